// The match and editor HUD drawn over the scene, the wire cube around a block being dug, and the open panel.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

class Player;
class StatusScreen;

// One thing the HUD draws, in HUD units (0..100 both ways, origin bottom left).
struct HudItem {
    enum Kind { Icon, Text, TemplateIcon };
    Kind kind = Icon;
    std::string name;  // the texture of an icon, or the text
    glm::vec3 pos{0, 0, 0};
    float scale = 1;           // an icon's size: 1 is 2.34 units wide; a blueprint's radius in units
    float aspect = 1;          // an icon's width over its height (a backing plate is wider than tall)
    glm::vec3 color{1, 0, 0};  // the tint of mode 2
    glm::vec2 textSize{0, 0};  // character width and height of a text
    int mode = 1;              // the "post" program's mode uniform
    int templateIndex = -1;    // the player's template drawn as an icon
};

class PlayerRenderer {
public:
    Player* player = nullptr;
    StatusScreen* screen = nullptr;  // the open panel, owned; replaced through setStatusScreen
    unsigned int vao = 0;
    unsigned int vbo[3] = {0, 0, 0};
    // A line shown over the match for hintMs from the first frame that draws it; empty when there is none.
    std::string hint;
    unsigned int hintMs = 0;
    unsigned int hintShownAt = 0;  // SDL ticks of that first frame, 0 before it

    explicit PlayerRenderer(Player* p = nullptr) : player(p) {}
    ~PlayerRenderer();
    PlayerRenderer(const PlayerRenderer&) = delete;
    PlayerRenderer& operator=(const PlayerRenderer&) = delete;

    void renderHUD();
    void renderEditorHUD();
    // The wire cube around the player's remBlock, in the scene's "block" program.
    void renderRemoval();

    // What the two HUDs draw, in order; kept apart from GL so they can be checked without a window.
    std::vector<HudItem> hudLayout() const;
    std::vector<HudItem> editorHudLayout() const;
    // Closes a machine panel whose machine is gone; true while a panel is still open.
    bool closeOrphanPanel();

    static std::string modeToIcon(int m);
    static std::string getTemplateTex(int slot);
    // Swells from 0 to 15 and back as the dig timer counts through 0..30.
    static int removalLineWidth(int remStatus);
    // A stock count as the resource bar shows it: at most six characters, a whole number.
    static std::string countText(double v);

private:
    void drawItems(const std::vector<HudItem>& items);
};
