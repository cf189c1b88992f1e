// The campaign builder: makes every mission map and the first campaign.dat from the mission descriptions.
#include "MissionBuilder.h"

#include "app/CampaignManager.h"
#include "world/Block.h"
#include "world/World.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vov_campaign MISSION_FOLDER OUT_FOLDER\n");
        return 2;
    }
    std::string in = argv[1], out = argv[2];
    setupBlockAttribs();
    std::vector<std::string> files = missionFiles(in);
    if (files.empty() || files.size() > static_cast<size_t>(CampaignManager::kMissions)) {
        std::fprintf(stderr, "%s: expected 1 to %d mission descriptions, found %zu\n", in.c_str(),
                     CampaignManager::kMissions, files.size());
        return 1;
    }
    // A fresh store (no file to load): every time starts at 0. Rows without a built mission yet keep
    // the campaign's planned name, so the campaign screen always lists 26 titled missions.
    CampaignManager camp("");
    for (int x = 0; x < CampaignManager::kMissions; ++x) camp.missions[x].name = firstCampaignNames[x];
    camp.path = out + "/campaign.dat";
    std::set<std::string> titles;
    int index = 0;
    for (const std::string& f : files) {
        std::ifstream file(f, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        MissionBuilder b;
        std::unique_ptr<World> w = b.build(text.str());
        if (!w) {
            std::fprintf(stderr, "%s: %s\n", f.c_str(), b.error.c_str());
            return 1;
        }
        if (!titles.insert(b.title).second) {
            std::fprintf(stderr, "%s: the title \"%s\" is used twice\n", f.c_str(), b.title.c_str());
            return 1;
        }
        // The map writer reports every record it writes; the builder only wants its own lines.
        std::streambuf* old = std::cout.rdbuf(nullptr);
        bool ok = w->write(out + "/" + b.title);
        std::cout.rdbuf(old);
        if (!ok) return 1;
        // The first campaign.dat installed into the game folder names the missions by the same table.
        if (b.title != firstCampaignNames[index]) {
            std::fprintf(stderr, "%s: mission %d is \"%s\" in the campaign's name table, not \"%s\"\n", f.c_str(),
                         index + 1, firstCampaignNames[index], b.title.c_str());
            return 1;
        }
        ++index;
        std::printf("built %s\n", b.title.c_str());
    }
    return camp.write() ? 0 : 1;
}
