// A dialog shown over the frozen view: the lines of a map event, one at a time, until the player has read them all.
#pragma once

#include "world/MapRecord.h"

#include <deque>
#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Player;
union SDL_Event;

// One line of a map's story dialog: who speaks, what they say and the portrait shown beside it.
class DialogItem {
public:
    std::string speaker;
    std::string text;
    std::string tex;
    int editButton = 0;
    int saveButton = 0;
    int delButton = 0;

    DialogItem(std::string speaker, std::string text, std::string tex)
        : speaker(std::move(speaker)), text(std::move(text)), tex(std::move(tex)) {}
    // The stream form inside a map's event records: three length-prefixed strings.
    // Throws std::runtime_error when the file cannot hold what a length claims.
    explicit DialogItem(std::istream& in)
        : speaker(readString(in, "dialog speaker")), text(readString(in, "dialog text")),
          tex(readString(in, "dialog texture")) {}
    void write(std::ostream& out) const {
        writeString(out, speaker);
        writeString(out, text);
        writeString(out, tex);
    }
};

class Dialog {
public:
    std::deque<DialogItem> items;  // the front line is the one on screen
    unsigned int vao = 0;
    unsigned int vbo[2] = {0, 0};
    bool done = false;
    // When the front line appeared (SDL ticks, as event timestamps) and which keys and buttons were down
    // then; `held` follows every press and release since the dialog opened.
    unsigned int lineShownAt = 0;
    std::set<int> heldAtShow, held;
    // A line takes no input for this long after it appears, so a press already under way cannot skip it.
    static constexpr unsigned int settleMs = 400;
    // A lesson that waited its longest and came while the player was still pressing on: their next press, a
    // second or so away, was meant for the game. Its lines take none for this long.
    static constexpr unsigned int busySettleMs = 1500;
    unsigned int settle = settleMs;
    // Where every line shown is kept, in order (the match's dialog log); null keeps none.
    std::vector<DialogItem>* log = nullptr;

    Dialog() = default;
    ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    void addItem(const DialogItem& d) { items.push_back(d); }
    // One key or click (which one does not matter): the next line, or done once the last line has been read.
    // The next line appears at the event's timestamp, with the keys and buttons held then.
    void keyInput(const SDL_Event& e);
    // Starts showing the first line at `now`, with `down` already held (key codes and buttonId values).
    void open(unsigned int now, std::set<int> down);
    // Notes a press or release; true for a fresh press the front line may take: not a key repeat, not a
    // key or button held since before the line appeared, not within `settle` ms of its appearing.
    bool takes(const SDL_Event& e);
    // Mouse buttons share the held sets with key codes, as negative numbers.
    static int buttonId(int button) { return -button; }
    // Draws the front line with its portrait; nothing when there is no line.
    void render();
};

// Opens the map editor's event list on the player's world: one button per event, then "Add".
void DialogMenu(Player& p);
