// The campaign progress reader on any bytes: whatever it keeps writes back and reads again the same.
#include "FuzzInput.h"

#include "app/CampaignManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietConsole quiet;
    CampaignManager c(inputFile(data, size, ".dat"));
    if (!c.write()) std::abort();
    CampaignManager again(c.path);
    for (int x = 0; x < CampaignManager::kMissions; ++x)
        if (again.missions[x].name != c.missions[x].name || again.missions[x].beat != c.missions[x].beat) std::abort();
    return 0;
}
