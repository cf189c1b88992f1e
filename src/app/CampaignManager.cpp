/*
 * Reads and writes campaign progress as one little-endian record per mission: a 32-bit name
 * length, the name's bytes, then five 32-bit best times. The constructor reads as many missions as
 * the file holds and then works out each mission's unlock from the times of the one before it.
 * record changes times and unlocks in memory, and write saves them through an atomic rewrite in
 * the same layout the constructor reads. The free functions copy a best-time replay into its
 * folder, write a fresh campaign file with the shipped names only where nothing exists yet, and
 * turn a difficulty index into a strength factor.
 */
#include "app/CampaignManager.h"

#include "app/GameFolders.h"
#include "world/SafeFile.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {
// Lowest byte first: bytes 05 01 00 00 give 5 + 256 = 261. On a short read it returns false and
// leaves v as it was. b[3] is widened before the shift because an int shifted 24 places would
// overflow for bytes of 0x80 and above.
bool readU32(std::istream& in, uint32_t& v) {
    unsigned char b[4];
    if (!in.read(reinterpret_cast<char*>(b), 4)) return false;
    v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

// The inverse of readU32, lowest byte first, so reading its four bytes gives v back.
void writeU32(std::ostream& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.write(b, 4);
}
}  // namespace

CampaignManager::CampaignManager(const std::string& file) : path(file) {
    // No mission comes before the first, so the unlock loop below never sets this flag, and the
    // first mission is always open.
    missions[0].beat = true;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        // The file's size bounds every name length read below, so a name can never allocate more
        // than the file holds.
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0);
        for (int x = 0; x < kMissions; ++x) {
            uint32_t len = 0;
            if (!readU32(in, len)) {
                std::cerr << "campaign.dat ends before mission " << x << ", keeping defaults for the rest" << std::endl;
                break;
            }
            // A name can never be longer than what is left of the file.
            const int32_t slen = static_cast<int32_t>(len);
            // A length of 2^31 or more turns negative here and is refused. In a 10-byte file,
            // after the 4-byte length 6 bytes are left, so a length of 7 is refused.
            if (slen < 0 || slen > size - in.tellg()) {
                std::cerr << "campaign.dat has a bad name length at mission " << x << ", keeping defaults for the rest"
                          << std::endl;
                break;
            }
            std::string name(static_cast<size_t>(slen), '\0');
            in.read(name.data(), slen);
            missions[x].name = name;
            bool complete = true;
            // The name is already stored, so a mission cut off inside its times keeps its name and
            // whichever times were read.
            for (unsigned int& t : missions[x].time) {
                uint32_t v = 0;
                if (!readU32(in, v)) {
                    complete = false;
                    break;
                }
                t = v;
            }
            if (!complete) {
                std::cerr << "campaign.dat ends inside mission " << x << ", keeping defaults for the rest" << std::endl;
                break;
            }
        }
    }
    // Unlocks come from the times, not from the file: mission x+1 is open when any time of mission
    // x is nonzero. For example, mission 3 with times {0,0,120,0,0} opens mission 4.
    for (int x = 0; x + 1 < kMissions; ++x) {
        bool won = false;
        for (unsigned int t : missions[x].time) won = won || t != 0;
        missions[x + 1].beat = won;
    }
    // The difficulty is not stored in the file, so every mission starts at index 2.
    for (Mission& m : missions) m.diff = 2;
}

// Only names and times are written, in the constructor's layout, so a round trip gives back the
// same names and times. The whole file is built in memory first so the atomic rewrite gets it in
// one piece.
bool CampaignManager::write(std::string* why) const {
    std::ostringstream out;
    for (const Mission& m : missions) {
        writeU32(out, static_cast<uint32_t>(m.name.size()));
        out.write(m.name.data(), static_cast<std::streamsize>(m.name.size()));
        for (unsigned int t : m.time) writeU32(out, t);
    }
    return writeFileAtomically(path, out.str(), why);
}

bool CampaignManager::record(int mission, int difficulty, unsigned int result) {
    if (mission < 0 || mission >= kMissions || difficulty < 0 || difficulty > 4) return false;
    // A slot keeps the fastest victory: a loss, a quit or a slower win never takes a player's best away.
    unsigned int& best = missions[mission].time[difficulty];
    // A result of 0 is never better. With a best of 300, a win in 250 becomes the new best, and a
    // win in 320 does not.
    const bool better = result != 0 && (best == 0 || result < best);
    if (better) best = result;
    // Any win opens the next mission, even one that is slower than the best.
    if (result != 0 && mission + 1 < kMissions) missions[mission + 1].beat = true;
    return better;
}

std::string bestReplayPath(const std::string& mission, int difficulty) {
    // A campaign.dat is outside input too: its names must not steer the file out of the folder.
    return gamePath(GameFile::BestReplays) + "/" + safeFileStem(mission, "mission") + "-" + std::to_string(difficulty) + ".replay";
}

bool keepBestReplay(const std::string& replay, const std::string& mission, int difficulty, std::ostream& out) {
    std::ifstream in(replay, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string path = bestReplayPath(mission, difficulty);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string why;
    // A source that could not be opened leaves `in` failed, so nothing is written; `why` is then
    // empty and the message gives only the path. A folder that create_directories could not make
    // shows up here as a failed write.
    if (!in || !writeFileAtomically(path, bytes.str(), &why)) {
        out << "Best time's replay not kept: " << path << (why.empty() ? "" : ": " + why) << std::endl;
        return false;
    }
    out << "Best time's replay kept: " << path << std::endl;
    return true;
}

const char* const firstCampaignNames[CampaignManager::kMissions] = {
    "01 Landing",  "02 Power",      "03 Workshop",  "04 Defence",  "05 Green Fire", "06 Quarry",   "07 Laboratory",
    "08 Blueprints", "09 Bulwark",  "10 Crawlers",  "11 Mortar",   "12 Long Haul",  "13 Hunters",  "14 Builders",
    "15 Tracer",   "16 Crossfire",  "17 Old Guns",  "18 Flood",    "19 Saucers",    "20 Borers",   "21 Centipede",
    "22 Canyon",   "23 Siege",      "24 Deep Murk", "25 Last Stand", "26 Murk Heart"};

bool installFirstCampaign(const std::string& path) {
    // Anything already at the path counts, even a file this process may not read; so does a path that cannot be
    // looked at.
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) return false;
    CampaignManager first(path);
    // The path was checked to be free, so the constructor found no file and every time is still 0;
    // only the names are filled in.
    for (int x = 0; x < CampaignManager::kMissions; ++x) first.missions[x].name = firstCampaignNames[x];
    return first.write();
}

// A power of two around index 2, so indexes outside 0 to 4 still give a value: 5 gives 8.
float difficultyFactor(int level) { return std::pow(2.0f, static_cast<float>(level - 2)); }
