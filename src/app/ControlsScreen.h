// The Controls screen: one row per keyboard action showing its key; click a row, press a key, and it is bound.
#pragma once

#include "ui/StatusScreen.h"

#include <SDL2/SDL_keycode.h>

#include <string>

class ControlsScreen {
public:
    StatusScreen screen;
    int defaults = 0;  // "Defaults": every action back to its own key
    int back = 0;      // "Back": the owner saves and leaves
    bool refused = false;  // the last key pressed for a waiting row has no name
    std::string refusal;   // or it already opens another screen where this row's action acts: which
    std::map<std::string, std::string> opened;  // the KEY_ entries of the live settings at open(), "" for unset

    ControlsScreen();
    // The key catcher holds this screen's address.
    ControlsScreen(const ControlsScreen&) = delete;
    ControlsScreen& operator=(const ControlsScreen&) = delete;

    // Shown afresh: no row waiting, the screen at its top, the bindings remembered for cancel().
    void open();
    // Escape: every binding back as it was when the screen opened.
    void cancel();
    // The rows' keys, clash marks and the note by the title from the live settings; also acts on "Defaults".
    void refresh();
    // A key pressed while a row waits for one binds that row's action in the live settings, at once.
    // True when the key was taken (every key is, while a row waits: Escape may be bound too).
    bool press(SDL_Keycode k);
    // The row waiting for a key, -1 for none.
    int waiting() const { return screen.selected; }
    // Writes every binding into the settings file at path, keeping all its other entries.
    bool save(const std::string& path, std::string* why = nullptr) const;
};
