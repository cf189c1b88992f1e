// A dialog shown over the frozen view: the lines of a map event, one at a time, until the player has read them all.
#pragma once

#include "world/MapRecord.h"

#include <deque>
#include <istream>
#include <ostream>
#include <string>
#include <utility>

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

    Dialog() = default;
    ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    void addItem(const DialogItem& d) { items.push_back(d); }
    // One key or click (which one does not matter): the next line, or done once the last line has been read.
    void keyInput(const SDL_Event& e);
    // Draws the front line with its portrait; nothing when there is no line.
    void render();
};

// Opens the map editor's event list on the player's world: one button per event, then "Add".
void DialogMenu(Player& p);
