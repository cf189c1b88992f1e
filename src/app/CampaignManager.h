// Campaign progress: the 26 missions with their times per difficulty, kept in campaign.dat.
#pragma once

#include <string>

class Mission {
public:
    unsigned int time[5] = {0, 0, 0, 0, 0};  // the best victory's ticks per difficulty, 0 for never won
    std::string name;
    int diff = 2;
    bool beat = false;
};

class CampaignManager {
public:
    static const int kMissions = 26;
    Mission missions[kMissions];
    std::string path;

    // Loads the file; whatever could not be read keeps its default.
    explicit CampaignManager(const std::string& file = "campaign.dat");
    // Returns false (and says so) when the file could not be written; the old file then stays.
    bool write(std::string* why = nullptr) const;
    // Records an attempt (its tick count, 0 for a loss): the slot keeps the fewest ticks of any victory, and a
    // victory unlocks the next mission. True when the attempt is the slot's new best time.
    bool record(int mission, int difficulty, unsigned int result);
};

// The shipped missions' map files in Campaign/, in order; each name is also its row's title, so it stays short
// enough (13 characters) to end before the row's buttons.
extern const char* const firstCampaignNames[CampaignManager::kMissions];
// Writes a campaign.dat naming the shipped missions with every time 0, but only where no file exists yet, so a
// player's progress survives every build. True when it wrote the file.
bool installFirstCampaign(const std::string& path);

// Where the replay of a mission's best time at a difficulty level is kept: Replays/Best/<mission>-<level>.replay.
std::string bestReplayPath(const std::string& mission, int difficulty);
// Copies the replay at `replay` there through the safe rewrite, saying where on `out`. False when it could not.
bool keepBestReplay(const std::string& replay, const std::string& mission, int difficulty, std::ostream& out);

// The strength factor of a campaign difficulty level: 0.25, 0.5, 1, 2, 4.
float difficultyFactor(int level);
