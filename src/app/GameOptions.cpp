#include "app/GameOptions.h"

#include "app/KeyBindings.h"
#include "world/SafeFile.h"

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

const std::vector<SettingRange>& settingRanges() {
    // A window the driver can open; a view neither a pinhole nor a fish-eye; a turn per pixel that neither
    // crawls nor spins.
    static const std::vector<SettingRange> ranges = {
        {"XRES", true, 1, 16384, "800"},
        {"YRES", true, 1, 16384, "600"},
        {"SHADOWS", true, 0, 3, "3"},
        {"FOV", false, 30, 120, "57"},
        {"VOL", false, 0, 1, "0.5"},
        {"SENSITIVITY", false, 0.0001, 100, "0.03"},
        {"SCENE_SCALE", true, 0, 100, "0"},
    };
    return ranges;
}

const SettingRange* settingRange(const std::string& key) {
    for (const SettingRange& r : settingRanges())
        if (key == r.key) return &r;
    return nullptr;
}

bool inSettingRange(const SettingRange& r, const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    // A whole number is digits alone, as getInt reads it: 1024.5 or 1e3 would be read as 1024 or 1.
    const double v = r.whole ? static_cast<double>(std::strtoll(s, &end, 10)) : std::strtod(s, &end);
    if (end == s) return false;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0' && std::isfinite(v) && v >= r.lo && v <= r.hi;
}

std::string settingRangeWords(const SettingRange& r) {
    std::ostringstream out;
    if (r.whole) out << "a whole number, ";
    out << r.lo << " to " << r.hi;
    return out.str();
}

void GameOptions::dropBadNumbers(std::ostream& err) {
    for (const SettingRange& k : settingRanges()) {
        auto it = properties.find(k.key);
        if (it == properties.end() || inSettingRange(k, it->second)) continue;
        err << "settings.ini: " << k.key << "=" << it->second << " is not " << (k.whole ? "a whole number" : "a number")
            << " from " << k.lo << " to " << k.hi << "; using " << k.def << std::endl;
        properties.erase(it);
    }
}

SDL_Keycode stringToKey(const std::string& name) {
    SDL_Keycode k = SDLK_F15;
    return keyFromName(name, k) ? k : SDLK_F15;
}
