// The one panel widget of the game: a titled, scrolling list of labels, boxes and buttons used by menus and machine
// panels.
#pragma once

#include "world/TypedNumber.h"

#include <glm/glm.hpp>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

union SDL_Event;

// A row showing a caption and a live value or a progress bar. The pointers are not owned.
class SLabel {
public:
    int dispMode = 0;  // 0 whole numbers, 1 floats, 2 bar of num1/num2, other: caption only
    std::string name;
    int* num1 = nullptr;
    int* num2 = nullptr;

    SLabel(std::string name, int* num1, int* num2, int dispMode);
    // Mode 1 rows point at float fields; the bits are read back as floats.
    SLabel(std::string name, float* num1, float* num2, int dispMode);

    // The value text shown at x = 30 in modes 0 and 1; empty for other modes or a missing value.
    std::string valueText() const;
    // Fill of a mode-2 bar, 0..1; 0 when the total is not positive.
    float fill() const;
};

// A row with a button that steps an integer owned by someone else.
class SButton {
public:
    int mode = 0;  // 0 plain stepping button; 1 campaign row: action part and best-time readout
    std::map<int, std::string> tex;
    std::string name;
    int* toggle = nullptr;
    int num = 2;
    int callnum = 0;
    std::function<void(int, int)> callBack;
    unsigned int* times = nullptr;  // indexed by *toggle
    std::string buttonTex;
    // A campaign row's watch part: called like callBack, shown only for the states whose entry is true.
    std::function<void(int, int)> watchBack;
    std::vector<bool> watchable;
    // A locked campaign row: shown, but it takes no clicks.
    bool locked = false;

    SButton(std::string name, std::map<int, std::string> tex, int* toggle, int num, int mode);
    SButton(std::string name, std::map<int, std::string> tex, int* toggle, int num, int callnum,
            std::function<void(int, int)> callBack, unsigned int* times, std::string buttonTex, int mode);

    // One step: *toggle = (*toggle + 1) mod num.
    void activate();
    // The texture for the current state; empty when the state has none.
    std::string currentTex() const;
    // "Best Time: h:mm:ss" of the current state's recorded ticks, "Best Time: --" for a state never won.
    std::string bestTimeText() const;
    // Whether the current state has something to watch.
    bool canWatch() const;
};

// A row the player types into: a text box (letters too) or a number box.
class SNumBox {
public:
    std::string name;
    std::string text;
    bool mode = false;  // true: text box, false: number box
    bool warn = false;  // the text is drawn in the warning colour

    SNumBox(std::string name, std::string text, bool mode);
    // What the box shows: a long text only its last 11 characters.
    std::string shownText() const;
};

// One thing a panel draws, in HUD units (0..100 both ways, origin bottom left).
struct PanelItem {
    bool isText = false;
    std::string str;       // the text, or the texture name of a quad
    glm::vec2 at{0, 0};    // top-left corner
    glm::vec2 size{0, 0};  // character size for text; width and height for a quad
    int mode = 1;          // the "post" program's mode uniform
    float z = 0;           // -1 for the backing, behind everything else
};

// Ticks at 60 per second as h:mm:ss.
std::string ticksToClock(unsigned int ticks);

class StatusScreen {
public:
    std::string name;
    glm::vec3 source{0, 0, 0};
    std::vector<SLabel> labels;
    std::vector<SButton> buttons;
    std::vector<SNumBox> boxes;
    int selected = -1;  // index into boxes of the box receiving keys, -1 for none
    // Set when a box is clicked: the first character typed then replaces the box's text, as a player expects of
    // a field holding a value; Backspace first keeps the text and edits its end.
    bool replaceOnType = false;
    // How many of the last buttons stay at the bottom of the window while the rest scroll behind them, so a long
    // list keeps its way back in view.
    int pinned = 0;
    // A short line beside the title: what the screen refused, or what it did.
    std::string note;
    // Drawn on a dark plate, as a panel over the world is, so no text stands straight on the scene.
    bool opaque = false;
    // A click anywhere across a box's row selects the box, not only on the box itself.
    bool rowClicks = false;
    unsigned int vao = 0;
    unsigned int vbo[2] = {0, 0};
    int offset = 83;
    // Sees every key press before anything else does; true keeps it from the screen and the menu.
    std::function<bool(const SDL_Event&)> keyCatcher;

    explicit StatusScreen(std::string name = "", glm::vec3 source = glm::vec3(0, 0, 0));
    ~StatusScreen();
    StatusScreen(const StatusScreen&) = delete;
    StatusScreen& operator=(const StatusScreen&) = delete;
    StatusScreen(StatusScreen&& o) noexcept;
    StatusScreen& operator=(StatusScreen&& o) noexcept;

    void addLabel(const SLabel& l) { labels.push_back(l); }
    void addButton(const SButton& b) { buttons.push_back(b); }
    void addBox(const SNumBox& b) { boxes.push_back(b); }

    // Draws the panel with the "post" program; the quad is made at the first draw.
    void render();
    // Everything render draws, in order; kept apart from GL so the layout is testable.
    std::vector<PanelItem> layout() const;
    // A mouse button press: selects a box, steps a button or calls a campaign row's action.
    void input(const SDL_Event& e);
    // A key press typed into the selected box; true when the box took it as text.
    bool keyInput(const SDL_Event& e);
    // Offers a key press to the keyCatcher; true when it took it.
    bool catchKey(const SDL_Event& e) const { return keyCatcher && keyCatcher(e); }
    // Scrolls a screen of more than 18 rows; the offset stays within [83, max(83, 5 x rows)], or, with pinned
    // buttons, until the last scrolling row stands just above them.
    void setOffset(int d);
    // The text of the first box called n, "0" when there is none.
    std::string getText(const std::string& n) const;
    // The box named by the range read as a number in that range (TypedNumber.h says which texts are numbers);
    // a refused box turns to the warning colour.
    Typed<long long> whole(const WholeRange& r);
    Typed<double> real(const RealRange& r);
    // Shows the first refusal of the boxes just read beside the title; true when there is none.
    bool noteRefusals(std::initializer_list<std::string> refusals);
    int rowCount() const { return static_cast<int>(labels.size() + boxes.size() + buttons.size()); }

    // The top of row `row` (labels, then boxes, then buttons): scrolling rows follow the offset, pinned ones stand
    // at the bottom.
    float rowTop(int row) const;
    // Where the title stands: above the first row, but never so high that scrolling cuts it.
    float titleY() const;
    // Whether the scrolling rows run past what the window shows, and the part of them shown (0..1 from the top).
    bool scrolls() const;
    glm::vec2 shownPart() const;
    // Whether the row is drawn and takes clicks: a scrolling row that reached the pinned rows, or scrolled up
    // under the title, is hidden.
    bool rowShown(int row) const;

private:
    int pinnedCount() const;
    void releaseGL();
};
