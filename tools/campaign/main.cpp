// The campaign builder: makes every mission map and the first campaign.dat from the mission descriptions.
#include "MissionBuilder.h"

#include "world/Block.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vov_campaign MISSION_FOLDER OUT_FOLDER\n");
        return 2;
    }
    setupBlockAttribs();
    std::string error;
    if (!buildCampaign(argv[1], argv[2], error, std::cout)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
