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
    // Forgets every setting of the table whose value it may not hold (XRES=abc, FOV=0, VOL=inf, KEY_LIFT=blip),
    // with one line on `err` naming the key, so that each reader falls back to its default. The file is not
    // touched.
    void dropBadSettings(std::ostream& err);
    // A setting of the table read with the table's default.
    int getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    bool getBool(const std::string& key) const;
    std::string getString(const std::string& key) const;

private:
    const std::string* find(const std::string& key) const;
};

SDL_Keycode stringToKey(const std::string& name);

// What a setting holds. A switch is on exactly when its value is "true"; a key is a key name (see KeyBindings.h).
enum class SettingKind { Whole, Real, Switch, Key };

// One key of settings.ini: what it holds, its default as the file would hold it, the range a number must fall in,
// and the row that shows it on the Settings or Controls screen.
struct SettingRow {
    const char* key;
    SettingKind kind;
    const char* def;
    double lo, hi;    // numbers only
    const char* row;  // its caption on a screen; the key itself when no screen shows it
};
// Every setting the game reads. Start-up drops what this table refuses, the Settings and Controls screens save
// only what it takes, and readers without a default of their own take its default: whatever a screen saves, the
// next start keeps.
const std::vector<SettingRow>& settingTable();
// The row of `key`, or null when the game reads no such setting.
const SettingRow* findSetting(const std::string& key);
// Why the setting cannot hold `text` ("FOV must be 30 to 120", with the row's caption), or "" when it can. A
// number is read as every number box reads it (TypedNumber.h); a whole one drops a typed fraction.
std::string settingRefusal(const SettingRow& s, const std::string& text);

extern GameOptions gameOptions;
