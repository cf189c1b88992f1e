#include "play/ReplayHeader.h"

#include "play/ScriptWords.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

int skirmishSetting(int typed) { return std::clamp(typed, ReplayHeader::kSettingLow, ReplayHeader::kSettingHigh); }

std::string mapPathRefusal(const std::string& path) {
    // Printable, and no longer than any path the game makes.
    bool printable = !path.empty() && path.size() <= 200;
    for (unsigned char c : path) printable = printable && c >= 32 && c <= 126;
    if (!printable) return "map takes the map's path";
    // A file of the game folder: a replay from someone else must not make the game read whatever it names.
    bool inside = path[0] != '/' && path[0] != '\\';
    for (size_t from = 0; inside && from <= path.size();) {
        size_t end = path.find_first_of("/\\", from);
        if (end == std::string::npos) end = path.size();
        inside = path.compare(from, end - from, "..") != 0;
        from = end + 1;
    }
    return inside ? "" : "map takes a path within the game folder (relative, without ..)";
}

bool readHeaderLine(ReplayHeader& h, const std::vector<std::string>& tok, const std::string& rest, std::string& why) {
    const std::string& key = tok[0];
    long long n = 0;
    auto number = [&](long long lo, long long hi) {
        if (tok.size() == 2 && toLong(tok[1], n) && n >= lo && n <= hi) return true;
        why = key + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    };
    if (key == "replay") {
        if (!number(1, 1000000)) return false;
        if (n != ReplayHeader::kFormat) {
            why = "replay format " + std::to_string(n) + " is not one this game reads (it reads " +
                  std::to_string(ReplayHeader::kFormat) + ")";
            return false;
        }
        h.format = static_cast<int>(n);
        return true;
    }
    if (h.format == 0) {
        // Not a replay: a word where the tick should be.
        why = "the tick must be a whole number, 0 or more";
        return false;
    }
    if (key == "game") {
        h.game = rest;
        return true;
    }
    if (key == "map") {
        why = mapPathRefusal(rest);
        if (!why.empty()) return false;
        h.map = rest;
        return true;
    }
    if (key == "maphash") {
        if (tok.size() == 2 && toHash(tok[1], h.mapHash)) return true;
        why = "maphash takes 16 hexadecimal digits";
        return false;
    }
    if (key == "skirmish") {
        if (tok.size() != 6) {
            why = "skirmish takes 5 numbers";
            return false;
        }
        for (int i = 0; i < 5; ++i) {
            if (!toLong(tok[1 + i], n) || n < ReplayHeader::kSettingLow || n > ReplayHeader::kSettingHigh) {
                why = "a skirmish setting is a whole number from " + std::to_string(ReplayHeader::kSettingLow) +
                      " to " + std::to_string(ReplayHeader::kSettingHigh);
                return false;
            }
            h.settings[i] = static_cast<int>(n);
        }
        h.skirmish = true;
        return true;
    }
    if (key == "difficulty") {
        if (!number(0, 4)) return false;
        h.difficulty = static_cast<int>(n);
        return true;
    }
    if (key == "seed") {
        if (!number(0, 4294967295LL)) return false;
        h.seed = static_cast<unsigned>(n);
        return true;
    }
    if (key == "result") {
        if (!number(0, 2)) return false;
        h.result = static_cast<int>(n);
        return true;
    }
    if (key == "end") {
        // A day of play at most: --verify plays every tick, and a file must not keep it busy for weeks.
        if (!number(0, ReplayHeader::kLongestMatch)) return false;
        h.endTick = n;
        return true;
    }
    why = "unknown header line \"" + key + "\"";
    return false;
}

std::string ReplayHeader::text() const {
    std::ostringstream o;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", mapHash);
    o << "replay " << kFormat << "\n"
      << "game " << game << "\n";
    if (skirmish) {
        o << "skirmish";
        for (int v : settings) o << " " << v;
        o << "\n";
    } else {
        // A header may name no map (the reader allows it; playing such a replay is refused): an empty "map"
        // line would not read back.
        if (!map.empty()) o << "map " << map << "\n";
        o << "maphash " << hex << "\n";
    }
    o << "difficulty " << difficulty << "\n"
      << "seed " << seed << "\n"
      << "result " << result << "\n"
      << "end " << endTick << "\n";
    return o.str();
}
