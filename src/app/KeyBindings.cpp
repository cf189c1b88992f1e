/*
 * Ties each player action to a key. A fixed table gives every action its settings key, caption,
 * default key name, a short phrase and a bitmask of where it applies. Key names convert to SDL
 * keycodes and back through one shared name map. A bound key is read from a GameOptions, falling
 * back to the table's default. The remaining functions check bindings: keys that open screens may
 * not be shared where their places overlap, and any action sharing a key with another is flagged.
 */
#include "app/KeyBindings.h"

#include "app/GameOptions.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {
// The order must follow the Action enum, because actionInfo indexes this vector by the enum's
// value. Every default name here resolves through keyFromName.
const std::vector<ActionInfo> kActions = {
    {Action::Forward, Everywhere, "KEY_FORWARD", "Walk forward", "w", "walk forward"},
    {Action::Back, Everywhere, "KEY_BACK", "Walk back", "s", "walk back"},
    {Action::Left, Everywhere, "KEY_LEFT", "Step left", "a", "step left"},
    {Action::Right, Everywhere, "KEY_RIGHT", "Step right", "d", "step right"},
    {Action::Lift, Everywhere, "KEY_LIFT", "Fly up", "space", "fly up while held"},
    {Action::Run, Everywhere, "KEY_RUN", "Run", "lshift", "run while held"},
    {Action::Chooser, Everywhere, "KEY_CHOOSER", "Chooser", "e", "open or close the chooser"},
    {Action::Tool1, Everywhere, "KEY_TOOL1", "Tool 1", "1", "tool 1, or entry 1"},
    {Action::Tool2, Everywhere, "KEY_TOOL2", "Tool 2", "2", "tool 2, or entry 2"},
    {Action::Tool3, Everywhere, "KEY_TOOL3", "Tool 3", "3", "tool 3, or entry 3"},
    {Action::Tool4, Everywhere, "KEY_TOOL4", "Tool 4", "4", "tool 4, or entry 4"},
    {Action::Tool5, Everywhere, "KEY_TOOL5", "Tool 5", "5", "entry 5 of a chooser"},
    {Action::Discard, InMatch, "KEY_DISCARD", "Drop template", "t", "forget the last template"},
    {Action::Pause, Everywhere, "KEY_PAUSE", "Pause", "esc", "pause; close a panel, dialog"},
    {Action::Help, Everywhere, "KEY_HELP", "Help", "f1", "this help"},
    {Action::Screenshot, Everywhere, "KEY_SCREENSHOT", "Screenshot", "f2", "save a screenshot"},
    {Action::Log, InMatch, "KEY_LOG", "Dialog log", "l", "read the dialog lines again"},
    {Action::Save, InEditor, "KEY_SAVE", "Editor: save", "g", "save the map"},
    {Action::Strength, InEditor, "KEY_STRENGTH", "Editor: murk", "v", "strength of placed murk"},
    {Action::Dialogs, InEditor, "KEY_DIALOGS", "Editor: events", "b", "the map's events and dialogs"},
};

// Keys with a name of their own; letters and digits are named by themselves.
const std::map<std::string, SDL_Keycode>& namedKeys() {
    // Built once, on first use. Lookups are exact and case-sensitive, so "Space" or "F1" are not
    // found. Keypad keys take a "k" prefix to keep them apart from the main row's "0" or "+".
    static const std::map<std::string, SDL_Keycode> named = {
        {"k0", SDLK_KP_0},        {"k1", SDLK_KP_1},          {"k2", SDLK_KP_2},         {"k3", SDLK_KP_3},
        {"k4", SDLK_KP_4},        {"k5", SDLK_KP_5},          {"k6", SDLK_KP_6},         {"k7", SDLK_KP_7},
        {"k8", SDLK_KP_8},        {"k9", SDLK_KP_9},          {"k+", SDLK_KP_PLUS},      {"k-", SDLK_KP_MINUS},
        {"k*", SDLK_KP_MULTIPLY}, {"k/", SDLK_KP_DIVIDE},     {"k.", SDLK_KP_PERIOD},    {"kenter", SDLK_KP_ENTER},
        {"insert", SDLK_INSERT},  {"home", SDLK_HOME},        {"pgup", SDLK_PAGEUP},     {"pgdown", SDLK_PAGEDOWN},
        {"end", SDLK_END},        {"delete", SDLK_DELETE},    {"up", SDLK_UP},           {"down", SDLK_DOWN},
        {"left", SDLK_LEFT},      {"right", SDLK_RIGHT},      {"lctrl", SDLK_LCTRL},     {"lshift", SDLK_LSHIFT},
        {"lalt", SDLK_LALT},      {"rctrl", SDLK_RCTRL},      {"rshift", SDLK_RSHIFT},   {"ralt", SDLK_RALT},
        {"`", SDLK_BACKQUOTE},    {"[", SDLK_LEFTBRACKET},    {"]", SDLK_RIGHTBRACKET},  {"-", SDLK_MINUS},
        {"=", SDLK_EQUALS},       {"/", SDLK_SLASH},          {"\\", SDLK_BACKSLASH},    {",", SDLK_COMMA},
        {".", SDLK_PERIOD},       {";", SDLK_SEMICOLON},      {"'", SDLK_QUOTE},         {"backspace", SDLK_BACKSPACE},
        {"esc", SDLK_ESCAPE},     {"f1", SDLK_F1},            {"f2", SDLK_F2},           {"f3", SDLK_F3},
        {"f4", SDLK_F4},          {"f5", SDLK_F5},            {"f6", SDLK_F6},           {"f7", SDLK_F7},
        {"f8", SDLK_F8},          {"f9", SDLK_F9},            {"f10", SDLK_F10},         {"f11", SDLK_F11},
        {"f12", SDLK_F12},        {"f13", SDLK_F13},          {"f14", SDLK_F14},         {"f15", SDLK_F15},
        // The lift's default is Space, so it needs a name; the other common keys come with it.
        {"space", SDLK_SPACE},    {"tab", SDLK_TAB},          {"enter", SDLK_RETURN},    {"capslock", SDLK_CAPSLOCK},
        {"print", SDLK_PRINTSCREEN},
    };
    return named;
}

// Only lowercase ASCII counts. SDL's keycode for such a key equals its character, so "W" is not a
// valid name.
bool letterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Gives SDLK_UNKNOWN if the table's default name did not resolve.
SDL_Keycode defaultKey(const ActionInfo& a) {
    SDL_Keycode k = SDLK_UNKNOWN;
    keyFromName(a.defName, k);
    return k;
}
}  // namespace

const std::vector<ActionInfo>& keyActions() { return kActions; }

// Indexes without a bounds check, so the enum value must lie within the table.
const ActionInfo& actionInfo(Action a) { return kActions[static_cast<size_t>(a)]; }

SDL_Keycode boundKey(Action a, const GameOptions& o) {
    const ActionInfo& info = actionInfo(a);
    // getKey falls back to the table default when the setting is missing or its name is unknown.
    // An unknown name is reported on stderr once per key and value.
    return o.getKey(info.setting, defaultKey(info));
}

// Reads the global store on every call, so a key changed in gameOptions takes effect on the next
// press.
SDL_Keycode boundKey(Action a) { return boundKey(a, gameOptions); }

// A key event SDL could not identify never matches an action, even one whose binding came out as
// SDLK_UNKNOWN.
bool isKey(Action a, SDL_Keycode k) { return k != SDLK_UNKNOWN && boundKey(a) == k; }

bool keyFromName(const std::string& name, SDL_Keycode& k) {
    if (name.size() == 1 && letterOrDigit(name[0])) {
        k = static_cast<SDL_Keycode>(name[0]);
        return true;
    }
    auto it = namedKeys().find(name);
    if (it == namedKeys().end()) return false;
    k = it->second;
    return true;
}

std::string keyName(SDL_Keycode k) {
    // The range test comes before the char cast, so large keycodes such as the function keys
    // cannot wrap onto a letter. Other keys are found by a linear search of the map. The result is
    // "" for a key with no name.
    if (k >= 0 && k < 128 && letterOrDigit(static_cast<char>(k))) return std::string(1, static_cast<char>(k));
    for (const auto& [name, key] : namedKeys())
        if (key == k) return name;
    return "";
}

std::string keyLabel(SDL_Keycode k) {
    std::string s = keyName(k);
    // "lshift" becomes "LSHIFT" and "k+" becomes "K+". The unsigned char parameter keeps toupper
    // defined for every byte.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The actions whose key opens a screen, panel or dialog. Only these are kept from sharing a key in
// bindRefusal and screenKey.
bool opensScreen(Action a) {
    return a == Action::Pause || a == Action::Help || a == Action::Log || a == Action::Save || a == Action::Strength ||
           a == Action::Dialogs;
}

// Returns "" when the binding is allowed. For example, binding Help to esc returns "ESC already
// opens Pause", because both apply Everywhere.
std::string bindRefusal(Action a, SDL_Keycode k, const GameOptions& o) {
    // F11 is the window's own key everywhere: bound to an action, one press would do both.
    if (k == SDLK_F11) return "F11 is kept for fullscreen";
    // Ordinary actions may share a key as far as this check goes; keyClashes is what reports
    // those.
    if (!opensScreen(a)) return "";
    for (const ActionInfo& other : kActions) {
        if (other.action == a || !opensScreen(other.action) || !(other.where & actionInfo(a).where)) continue;
        if (boundKey(other.action, o) == k) return keyLabel(k) + " already opens " + other.caption;
    }
    return "";
}

// The first screen action in table order whose bound key matches wins. Matching goes through
// isKey, so it uses the global gameOptions.
bool screenKey(SDL_Keycode k, int where, Action& opens) {
    for (const ActionInfo& a : kActions)
        if (opensScreen(a.action) && (a.where & where) && isKey(a.action, k)) {
            opens = a.action;
            return true;
        }
    return false;
}

std::vector<bool> keyClashes(const GameOptions& o) {
    std::vector<SDL_Keycode> keys;
    for (const ActionInfo& a : kActions) keys.push_back(boundKey(a.action, o));
    std::vector<bool> clash(keys.size(), false);
    // Every action in a shared pair is flagged. With KEY_RUN=w, both Forward and Run come out
    // true.
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = 0; j < keys.size(); ++j)
            if (i != j && keys[i] == keys[j]) clash[i] = true;
    return clash;
}

void restoreDefaultKeys(GameOptions& o) {
    // Stores names rather than keycodes, so that writeOptions saves text the constructor and
    // keyFromName read back.
    for (const ActionInfo& a : kActions) o.setString(a.setting, a.defName);
}
