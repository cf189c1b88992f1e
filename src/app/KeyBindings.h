// The keyboard's actions: each one's settings.ini key, default key, caption and help text, and the key names.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <string>
#include <vector>

class GameOptions;

// Every action the game reads from the keyboard, in a match, in the editor, in panels and dialogs.
enum class Action {
    Forward,
    Back,
    Left,
    Right,
    Lift,
    Run,
    Chooser,
    Tool1,
    Tool2,
    Tool3,
    Tool4,
    Tool5,
    Discard,
    Pause,
    Help,
    Screenshot,
    Log,
    Save,
    Strength,
    Dialogs,
};

// Where an action's key does something.
enum KeyPlace { InMatch = 1, InEditor = 2, Everywhere = 3 };

struct ActionInfo {
    Action action;
    int where;            // KeyPlace bits
    const char* setting;  // its key in settings.ini, "KEY_" and the action in capitals
    const char* caption;  // its row on the Controls screen and line in the help
    const char* defName;  // today's key, as a key name
    const char* help;     // what the key does, for the help overlay
};

// Every action in the order the Controls screen and the help list them.
const std::vector<ActionInfo>& keyActions();
const ActionInfo& actionInfo(Action a);

// The key bound to the action in the store (read through getKey): the default when unset or not a key name.
SDL_Keycode boundKey(Action a, const GameOptions& o);
SDL_Keycode boundKey(Action a);  // in the live settings
// Whether k is the key bound to a in the live settings. Two actions may share one key: both then fire.
bool isKey(Action a, SDL_Keycode k);

// A key name as settings.ini writes it ("w", "space", "f1"); false when the name is not one.
bool keyFromName(const std::string& name, SDL_Keycode& k);
// The name of a key, "" for a key that has none (it cannot be bound).
std::string keyName(SDL_Keycode k);
// The name as the screen shows it, in capitals ("W", "SPACE", "F1").
std::string keyLabel(SDL_Keycode k);

// Pause, Help, the dialog log and the editor's Save, Strength and Dialogs each open a screen of their own, and only one
// screen can be up: two of them may not share a key where both act.
bool opensScreen(Action a);
// Why k cannot be bound to a in the store: "" when it can, else which screen the key already opens there.
std::string bindRefusal(Action a, SDL_Keycode k, const GameOptions& o);
// The one screen a key opens where `where` (a KeyPlace) is: the first such action in list order bound to k
// in the live settings; false when k opens none. A hand-written settings.ini may still pair two of them.
bool screenKey(SDL_Keycode k, int where, Action& opens);
// For each action of keyActions(), whether another action is bound to the same key.
std::vector<bool> keyClashes(const GameOptions& o);
// Binds every action to its default key in the store.
void restoreDefaultKeys(GameOptions& o);
