// The key=value settings store read from settings.ini; every reader supplies its own default.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class GameOptions {
public:
    std::map<std::string, std::string> properties;

    GameOptions() = default;
    explicit GameOptions(const std::string& path);

    int getInt(const std::string& key, int def) const;
    bool getBool(const std::string& key, bool def) const;
    float getFloat(const std::string& key, float def) const;
    std::string getString(const std::string& key, const std::string& def) const;
    SDL_Keycode getKey(const std::string& key, SDL_Keycode def) const;
    void setString(const std::string& key, const std::string& value);
    // Returns false (and says so on stderr) when the file could not be written;
    // the previous file is then left as it was.
    bool writeOptions(const std::string& path, std::string* why = nullptr) const;
    // Forgets every known number key whose value is not a sane number (XRES=abc, FOV=0, VOL=inf), with one line
    // on `err` naming the key, so that each reader falls back to its default. The file is not touched.
    void dropBadNumbers(std::ostream& err);

private:
    const std::string* find(const std::string& key) const;
};

SDL_Keycode stringToKey(const std::string& name);

// A number setting: its key, whether it must be whole, the range it must fall in, and its default.
struct SettingRange {
    const char* key;
    bool whole;
    double lo, hi;
    const char* def;
};
// Every number setting the game reads. Start-up and the Settings screen both judge values by this one table, so
// whatever the screen saves the next start keeps.
const std::vector<SettingRange>& settingRanges();
// The row of `key`, or null when it is no number setting.
const SettingRange* settingRange(const std::string& key);
// Whether the whole text (blanks around it allowed) is one finite number in the range, whole when it must be.
bool inSettingRange(const SettingRange& r, const std::string& text);
// The range in words: "30 to 120", or "a whole number, 1 to 16384".
std::string settingRangeWords(const SettingRange& r);

extern GameOptions gameOptions;
