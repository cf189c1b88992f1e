// The first-person body of the player: eye position, look angles, velocity, health and the tool modes.
#pragma once

#include "network/Template.h"

#include <glm/glm.hpp>
#include <vector>

class World;

class Player {
public:
    float yaw = 180;
    float pit = 0;
    glm::vec3 iVel{0, 0, 0};
    glm::vec3 size{1, 4, 1};
    glm::vec3 selected{0, 0, 0};
    glm::vec3 selFace{0, 0, 0};
    glm::vec3 mass1{0, 0, 0};
    glm::vec3 mass2{0, 0, 0};
    World* world;
    std::vector<Template> templates;
    int health = 100;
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

    explicit Player(World* w);
    ~Player();

    // One tick of movement, regeneration and the dig timer.
    void update();
    glm::vec3 getPos() const { return pos; }
    void setPos(glm::vec3 p) { pos = p; }
};
