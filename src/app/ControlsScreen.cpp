/*
 * Runs the Controls screen. The constructor adds one box per key action, then Defaults and Back,
 * and installs a key catcher that passes each fresh key-down to press(). open() records every
 * action's setting in `opened` so cancel() can put it back; press() checks a key and writes it
 * straight into gameOptions; refresh() rebuilds row texts, clash marks and the note from the live
 * settings. The screen's selected index is the waiting row, -1 for none, and every method reads or
 * resets it.
 */
#include "app/ControlsScreen.h"

#include "app/GameOptions.h"
#include "app/KeyBindings.h"

#include <SDL2/SDL_events.h>

#include <algorithm>

namespace {
const std::map<int, std::string> kPlainTex = {{0, "button"}, {1, "unbutton"}};
}  // namespace

ControlsScreen::ControlsScreen() : screen("Controls") {
    // Boxes are added in keyActions() order, so box i belongs to action i; refresh() and press()
    // index by that.
    for (const ActionInfo& a : keyActions()) screen.addBox(SNumBox(a.caption, "", false));
    screen.addButton(SButton("Defaults", kPlainTex, &defaults, 2, 0));
    screen.addButton(SButton("Back", kPlainTex, &back, 2, 0));
    // The list runs past the window; Defaults and Back stay in view.
    screen.pinned = 2;
    // A row is a caption and a key: a click on either asks for the new key.
    screen.rowClicks = true;
    screen.keyCatcher = [this](const SDL_Event& e) {
        // Auto-repeat events are skipped so a held key is seen once; press() returns false when no
        // row waits.
        return e.type == SDL_KEYDOWN && !e.key.repeat && press(e.key.keysym.sym);
    };
    refresh();
}

void ControlsScreen::open() {
    screen.selected = -1;
    screen.offset = 83;
    refused = false;
    refusal.clear();
    opened.clear();
    // An unset setting is recorded as "" through the getString default, which cancel() reads as
    // unset.
    for (const ActionInfo& a : keyActions()) opened[a.setting] = gameOptions.getString(a.setting, "");
    refresh();
}

void ControlsScreen::cancel() {
    for (const auto& [setting, value] : opened) {
        // An entry that was unset at open() is erased, so it is left unset rather than stored
        // empty.
        if (value.empty())
            gameOptions.properties.erase(setting);
        else
            gameOptions.setString(setting, value);
    }
    screen.selected = -1;
    refused = false;
    refusal.clear();
    refresh();
}

void ControlsScreen::refresh() {
    // The Defaults button only sets this flag; refresh() clears it, drops any waiting row and
    // restores every default key.
    if (defaults) {
        defaults = 0;
        screen.selected = -1;
        refused = false;
        refusal.clear();
        restoreDefaultKeys(gameOptions);
    }
    const auto& actions = keyActions();
    std::vector<bool> clash = keyClashes(gameOptions);
    for (size_t i = 0; i < actions.size(); ++i) {
        SNumBox& row = screen.boxes[i];
        bool waits = screen.selected == static_cast<int>(i);
        // The waiting row shows "..." and never carries the clash mark.
        row.text = waits ? "..." : keyLabel(boundKey(actions[i].action));
        row.warn = clash[i] && !waits;
    }
    std::string& line = screen.note;
    // The note picks the first that holds: a named refusal, an unnamed key or the prompt, any
    // clash, else the hint.
    if (waiting() >= 0 && !refusal.empty())
        line = refusal + ": press another";
    else if (waiting() >= 0)
        line = refused ? "That key cannot be bound: press another"
                       : std::string("Press the new key for ") + actions[static_cast<size_t>(waiting())].caption;
    else if (std::find(clash.begin(), clash.end(), true) != clash.end())
        line = "Red rows share a key: it does both";
    else
        line = "Click a row, then press its new key";
}

bool ControlsScreen::press(SDL_Keycode k) {
    int row = waiting();
    if (row < 0 || static_cast<size_t>(row) >= keyActions().size()) return false;
    const ActionInfo& action = keyActions()[static_cast<size_t>(row)];
    const std::string name = keyName(k);
    // A key with no name could not be written to settings.ini nor read back.
    refused = !settingRefusal(*findSetting(action.setting), name).empty();
    // Two screens cannot open on one press: the row keeps its key and waits for another.
    refusal = refused ? "" : bindRefusal(action.action, k, gameOptions);
    // Only a key that passes both checks binds; otherwise selected stays, so the row keeps
    // waiting.
    if (!refused && refusal.empty()) {
        gameOptions.setString(action.setting, name);
        screen.selected = -1;
    }
    refresh();
    // True for every key while a row waits, refused ones included.
    return true;
}

bool ControlsScreen::save(const std::string& path, std::string* why) const {
    GameOptions file(path);
    // The file is loaded first so its other entries survive; each action's key is written under
    // its own setting name.
    for (const ActionInfo& a : keyActions()) file.setString(a.setting, keyName(boundKey(a.action)));
    return file.writeOptions(path, why);
}
