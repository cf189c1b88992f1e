#include "app/GameOptions.h"

#include "app/SafeFile.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <fstream>
#include <sstream>

GameOptions::GameOptions(const std::string& path) {
    std::ifstream in(path);
    if (!in) return;
    std::string line;
    // The loop also stores the empty read at the end of the file, as the game always has.
    while (true) {
        bool got = static_cast<bool>(std::getline(in, line));
        if (!got) line.clear();
        // A file saved on Windows keeps a carriage return before each line end.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] != '#') {
            std::string::size_type eq = line.find('=');
            if (eq == std::string::npos)
                properties[line] = line;
            else
                properties[line.substr(0, eq)] = line.substr(eq + 1);
        }
        if (!got) break;
    }
}

const std::string* GameOptions::find(const std::string& key) const {
    auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
}

int GameOptions::getInt(const std::string& key, int def) const {
    const std::string* v = find(key);
    return v ? std::atoi(v->c_str()) : def;
}

bool GameOptions::getBool(const std::string& key, bool def) const {
    const std::string* v = find(key);
    return v ? *v == "true" : def;
}

float GameOptions::getFloat(const std::string& key, float def) const {
    const std::string* v = find(key);
    return v ? static_cast<float>(std::atof(v->c_str())) : def;
}

std::string GameOptions::getString(const std::string& key, const std::string& def) const {
    const std::string* v = find(key);
    return v ? *v : def;
}

SDL_Keycode GameOptions::getKey(const std::string& key, SDL_Keycode def) const {
    const std::string* v = find(key);
    return v ? stringToKey(*v) : def;
}

void GameOptions::setString(const std::string& key, const std::string& value) { properties[key] = value; }

bool GameOptions::writeOptions(const std::string& path, std::string* why) const {
    std::ostringstream out;
    for (const auto& kv : properties)
        if (!kv.second.empty()) out << kv.first << '=' << kv.second << '\n';
    return writeFileAtomically(path, out.str(), why);
}

namespace {
// A number key, the range a value must fall in, and whether it must be whole.
struct NumberKey {
    const char* key;
    bool whole;
    double lo, hi;
    const char* def;
};
const NumberKey kNumberKeys[] = {
    {"XRES", true, 1, 16384, "800"},   {"YRES", true, 1, 16384, "600"},  {"SHADOWS", true, 0, 3, "3"},
    {"FOV", false, 1, 179, "57"},      {"VOL", false, 0, 1, "0.5"},      {"SENSITIVITY", false, 0.0001, 100, "0.03"},
};

// The whole text (blanks around it allowed) is one finite number in range.
bool saneNumber(const std::string& text, const NumberKey& k) {
    const char* s = text.c_str();
    char* end = nullptr;
    const double v = k.whole ? static_cast<double>(std::strtoll(s, &end, 10)) : std::strtod(s, &end);
    if (end == s) return false;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0' && std::isfinite(v) && v >= k.lo && v <= k.hi;
}
}  // namespace

void GameOptions::dropBadNumbers(std::ostream& err) {
    for (const NumberKey& k : kNumberKeys) {
        auto it = properties.find(k.key);
        if (it == properties.end() || saneNumber(it->second, k)) continue;
        err << "settings.ini: " << k.key << "=" << it->second << " is not " << (k.whole ? "a whole number" : "a number")
            << " from " << k.lo << " to " << k.hi << "; using " << k.def << std::endl;
        properties.erase(it);
    }
}

SDL_Keycode stringToKey(const std::string& name) {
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
    };
    // Letters and digits are their own keycodes in SDL.
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<SDL_Keycode>(name[0]);
    auto it = named.find(name);
    return it == named.end() ? SDLK_F15 : it->second;
}
