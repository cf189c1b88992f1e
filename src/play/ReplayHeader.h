// ReplayHeader: what a replay says about the match it holds (the game, the map or skirmish, difficulty, seed,
// result and end), as its first lines.
#pragma once

#include <string>
#include <vector>

// What a replay says about the match it holds, before its first action.
struct ReplayHeader {
    static constexpr int kFormat = 1;
    static constexpr long long kLongestMatch = 60LL * 60 * 60 * 24;  // ticks in a day
    int format = 0;  // 0: a plain action script with no header
    std::string game;  // the version line of the game that played it
    std::string map;  // the map file played, relative to the game folder; empty for a skirmish
    unsigned long long mapHash = 0;
    bool skirmish = false;
    int settings[5] = {-1, -1, -1, -1, -1};  // a skirmish's trees, enemies, smoothness, height and floor
    int difficulty = 2;
    unsigned int seed = 0;
    int result = 0;
    long long endTick = 0;
    // The header as the replay file's first lines.
    std::string text() const;
    // The range of each skirmish setting (-1 for a random one), for the skirmish screen, the command line and the
    // reader alike.
    static constexpr int kSettingLow = -1, kSettingHigh = 1000000;
};

// A skirmish box's number as a match takes and records it: held within the settings' range.
int skirmishSetting(int typed);
// Why a replay may not name `path` as its map (empty when it may): it must be printable, at most 200 characters,
// relative to the game folder and without "..".
std::string mapPathRefusal(const std::string& path);

// Reads one header line ("seed 12"), its words and the text after its key; false with `why` when it cannot be
// taken.
bool readHeaderLine(ReplayHeader& h, const std::vector<std::string>& words, const std::string& rest, std::string& why);
