#include "app/GameOptions.h"

#include "app/KeyBindings.h"
#include "world/SafeFile.h"
#include "world/TypedNumber.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>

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

const std::vector<SettingRow>& settingTable() {
    static const std::vector<SettingRow> table = [] {
        // A window the driver can open; a view neither a pinhole nor a fish-eye; a turn per pixel that neither
        // crawls nor spins.
        std::vector<SettingRow> t = {
            {"XRES", SettingKind::Whole, "800", 1, 16384, "X Resolution"},
            {"YRES", SettingKind::Whole, "600", 1, 16384, "Y Resolution"},
            {"FOV", SettingKind::Real, "57", 30, 120, "FOV"},
            {"VOL", SettingKind::Real, "0.5", 0, 1, "Volume"},
            {"SENSITIVITY", SettingKind::Real, "0.03", 0.0001, 100, "Sensitivity"},
            {"SHADOWS", SettingKind::Whole, "3", 0, 3, "Shadows"},
            {"FULLSCREEN", SettingKind::Switch, "false", 0, 0, "FullScreen"},
            {"SINGULARITY", SettingKind::Switch, "true", 0, 0, "Singularities"},
            {"INVERT", SettingKind::Switch, "false", 0, 0, "Invert mouse"},
            // The share of the window the scene is drawn at, 0 for the automatic scale; no screen shows it.
            {"SCENE_SCALE", SettingKind::Whole, "0", 0, 100, "SCENE_SCALE"},
        };
        for (const ActionInfo& a : keyActions()) t.push_back({a.setting, SettingKind::Key, a.defName, 0, 0, a.caption});
        return t;
    }();
    return table;
}

const SettingRow* findSetting(const std::string& key) {
    for (const SettingRow& s : settingTable())
        if (key == s.key) return &s;
    return nullptr;
}

std::string settingRefusal(const SettingRow& s, const std::string& text) {
    switch (s.kind) {
        case SettingKind::Whole:
            return typedWhole(text, {s.row, static_cast<long long>(s.lo), static_cast<long long>(s.hi)}).refusal;
        case SettingKind::Real:
            return typedReal(text, {s.row, s.lo, s.hi}).refusal;
        case SettingKind::Key: {
            SDL_Keycode k;
            return keyFromName(text, k) ? "" : std::string(s.row) + " must be a key name";
        }
        case SettingKind::Switch:
            break;
    }
    // Any text is a switch: on when it is "true", off otherwise.
    return "";
}

namespace {
const SettingRow& tableRow(const std::string& key) {
    const SettingRow* s = findSetting(key);
    // A reader asking for a setting the table lacks is a slip in the game's own code, caught by the first test.
    if (!s) throw std::logic_error("no setting " + key);
    return *s;
}
}  // namespace

int GameOptions::getInt(const std::string& key) const { return getInt(key, std::atoi(tableRow(key).def)); }
float GameOptions::getFloat(const std::string& key) const {
    return getFloat(key, static_cast<float>(std::atof(tableRow(key).def)));
}
bool GameOptions::getBool(const std::string& key) const {
    return getBool(key, std::string(tableRow(key).def) == "true");
}
std::string GameOptions::getString(const std::string& key) const { return getString(key, tableRow(key).def); }

void GameOptions::dropBadSettings(std::ostream& err) {
    for (const SettingRow& s : settingTable()) {
        auto it = properties.find(s.key);
        if (it == properties.end()) continue;
        const std::string why = settingRefusal(s, it->second);
        if (why.empty()) continue;
        if (s.kind == SettingKind::Key)
            err << "Unknown key name \"" << it->second << "\" for " << s.key << "; using its default" << std::endl;
        else
            err << "settings.ini: " << s.key << "=" << it->second << " refused (" << why << "); using " << s.def
                << std::endl;
        properties.erase(it);
    }
}

SDL_Keycode stringToKey(const std::string& name) {
    SDL_Keycode k = SDLK_F15;
    return keyFromName(name, k) ? k : SDLK_F15;
}
