// Every campaign map played headless for 100 000 ticks with a fixed seed: no crash, and no memory that keeps
// growing once the match has settled.
#include "app/CampaignManager.h"
#include "graphics/Sound.h"
#include "support/TestSupport.h"
#include "world/Block.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {
long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

std::vector<std::string> campaignMaps() {
    std::vector<std::string> maps;
    for (const char* name : firstCampaignNames) maps.push_back(name);
    return maps;
}

class CampaignSoak : public testing::TestWithParam<std::string> {};
}  // namespace

TEST_P(CampaignSoak, RunsAHundredThousandTicksInSteadyMemory) {
    ensureBlockTypes();
    const std::string path = std::string(VOV_GAME_DIR) + "/Campaign/" + GetParam();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    std::streambuf* chatter = std::cout.rdbuf(nullptr);
    World w(100, 100, 100, nullptr);
    const bool read = w.read(path);
    std::cout.rdbuf(chatter);
    ASSERT_TRUE(read);
    w.applyDif(difficultyFactor(2));
    w.rng.reseed(12345);
    long atTenThousand = 0;
    int endedAt = 0;
    std::cout.rdbuf(nullptr);
    // The match goes on being ticked after it ends: the world must stay sound whatever state it is left in.
    for (long long t = 1; t <= 100000; ++t) {
        w.tick(t);
        // Nothing mixes these without a device; the simulator clears them the same way.
        soundManager.curSounds.clear();
        if (!endedAt && w.result != 0) endedAt = static_cast<int>(t);
        if (t == 10000) atTenThousand = residentBytes();
    }
    std::cout.rdbuf(chatter);
    const long atEnd = residentBytes();
    std::cout << GetParam() << ": resident " << atTenThousand / 1024 << " KiB at 10 000 ticks, " << atEnd / 1024
              << " KiB at 100 000; result " << w.result << (endedAt ? " from tick " + std::to_string(endedAt) : "")
              << std::endl;
    EXPECT_LE(atEnd, atTenThousand + atTenThousand / 10);
}

INSTANTIATE_TEST_SUITE_P(Missions, CampaignSoak, testing::ValuesIn(campaignMaps()),
                         [](const testing::TestParamInfo<std::string>& p) {
                             std::string n;
                             for (char c : p.param) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });
