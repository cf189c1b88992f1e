// The first-person body of the player: eye position, look angles, velocity, health and the tool modes.
#pragma once

#include "network/Template.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

class World;

class Player {
public:
    float yaw = 180;
    float pit = 0;
    // The walking keys as they are held: sideways and forward at walkKey either way, the lift at liftKey up.
    glm::vec3 iVel{0, 0, 0};
    static constexpr float walkKey = 0.05f, liftKey = 0.04f;
    glm::vec3 size{1, 4, 1};
    glm::vec3 selected{0, 0, 0};
    glm::vec3 selFace{0, 0, 0};
    glm::vec3 mass1{0, 0, 0};
    glm::vec3 mass2{0, 0, 0};
    World* world;
    std::vector<Template> templates;
    int health = 100;
    // What last hurt the body, in the end screen's words: why a match was lost when the health ran out.
    const char* hurtBy = "";
    int remStatus = 0;
    glm::vec3 remBlock{0, 0, 0};
    int mode = 0;
    int blockMode = 0;
    int actMode = 0;
    int tempMode = 0;
    int remMode = 0;
    int menu = -1;
    int placeData = 10;
    bool run = false;
    glm::vec3 pos{50, 95, 50};
    glm::vec3 vel{0, 0, 0};
    float speed = 0.15f;
    float grav = 0.02f;
    // Why the last act was refused, shown on the HUD while refusalTicks counts down.
    std::string refusal;
    int refusalTicks = 0;
    // The pointer roamed while a panel, the pause screen, the help or a dialog was up, or before the match
    // started (the menu left it anywhere): the next motion turns the view by its own step only and brings the
    // pointer back to the centre.
    bool lookResumed = true;
    // Ticks since the player last pressed a key or a button, or walked or flew. A lesson that falls due while
    // this is short waits for the player's pause: it must not land in the middle of an act, and the next press,
    // meant for the game, must not skip it unread. Only what the match itself takes in per tick counts (the
    // input handlers' fresh presses, a replay's press lines, the walking keys at the step), so a replay holds
    // its lessons to the very tick the match did.
    int quietTicks = quietForDialog;
    static constexpr int quietForDialog = 90;  // a second and a half at 60 ticks a second
    void pressed() { quietTicks = 0; }
    bool busy() const { return quietTicks < quietForDialog; }

    explicit Player(World* w);
    ~Player();

    // One tick of movement, regeneration and the dig timer.
    void update();
    glm::vec3 getPos() const { return pos; }
    void setPos(glm::vec3 p) { pos = p; }
    // A refused act: the "OFF" sound and a one-line reason on the HUD for about two seconds.
    void refuse(const std::string& reason);
    static constexpr int refusalShown = 120;
};
