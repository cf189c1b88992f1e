#include "app/GameOptions.h"

#include "app/KeyBindings.h"
#include "app/SafeFile.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <fstream>
#include <iostream>
#include <set>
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
    if (!v) return def;
    SDL_Keycode k = def;
    if (keyFromName(*v, k)) return k;
    // A misspelt binding keeps the key the player knows rather than one nobody presses; say so once a value.
    static std::set<std::string> told;
    if (told.insert(key + "=" + *v).second)
        std::cerr << "Unknown key name \"" << *v << "\" for " << key << "; using its default" << std::endl;
    return def;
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
    {"SCENE_SCALE", true, 0, 100, "0"},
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
    SDL_Keycode k = SDLK_F15;
    return keyFromName(name, k) ? k : SDLK_F15;
}
