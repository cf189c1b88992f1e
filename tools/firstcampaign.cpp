// Installs the first campaign.dat into the game folder, never over one a player already has.
#include "app/CampaignManager.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER/campaign.dat\n", argv[0]);
        return 2;
    }
    if (installFirstCampaign(argv[1])) std::printf("installed %s\n", argv[1]);
    return 0;
}
