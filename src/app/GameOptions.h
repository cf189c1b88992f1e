// The key=value settings store read from settings.ini; every reader supplies its own default.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <iosfwd>
#include <map>
#include <string>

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

extern GameOptions gameOptions;
