/*
 * Tests of the campaign progress store. A CampaignManager loads 26 missions from its path when it
 * is constructed. record() updates one mission's time for one difficulty and the unlock of the
 * mission after it, and write() saves the missions back. The tests compare the bytes on disk with
 * the record layout, feed damaged and random files to the loader while capturing stderr, and also
 * check difficultyFactor and installFirstCampaign.
 */
#include "app/CampaignManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// Gives the four little-endian bytes of v, the form each name length and time takes in the file;
// u32(1234) is 0xD2, 0x04, 0, 0.
std::string u32(uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}
}  // namespace

TEST(CampaignManager, MissingFileGivesDefaultsWithOnlyTheFirstUnlocked) {
    ScratchDir dir;
    CampaignManager c(dir.file("campaign.dat"));
    // Without a file, mission 0's beat flag is set so the first mission is playable, and every
    // other mission stays locked.
    EXPECT_TRUE(c.missions[0].beat);
    for (int x = 1; x < 26; ++x) EXPECT_FALSE(c.missions[x].beat) << x;
    for (const Mission& m : c.missions) {
        EXPECT_EQ(m.diff, 2);
        EXPECT_TRUE(m.name.empty());
    }
}

TEST(CampaignManager, RoundTripsTheRecordLayoutAndDerivesUnlocking) {
    ScratchDir dir;
    {
        CampaignManager c(dir.file("campaign.dat"));
        // Known names give the file a known size and a known first record.
        for (int x = 0; x < 26; ++x) c.missions[x].name = "m" + std::to_string(x);
        c.record(0, 3, 1234);  // win on hard
        // The write comes before the later calls to record, so the file holds only the win on
        // hard.
        ASSERT_TRUE(c.write());
        // Unlocking follows from a win: a nonzero time on mission 0 sets the beat flag of mission
        // 1.
        EXPECT_TRUE(c.missions[1].beat);
        c.record(0, 3, 0);  // a later loss keeps the best time and the unlock
        EXPECT_EQ(c.missions[0].time[3], 1234u);
        EXPECT_TRUE(c.missions[1].beat);
        c.record(25, 0, 99);  // the last mission unlocks nothing
        EXPECT_EQ(c.missions[25].time[0], 99u);
    }
    const std::string bytes = dir.read("campaign.dat");
    size_t names = 0;
    for (int x = 0; x < 26; ++x) names += ("m" + std::to_string(x)).size();
    // Each record is a 4-byte name length, the name and five 4-byte times, so 24 bytes plus the
    // name; the names m0 to m25 take 10 × 2 + 16 × 3 = 68 bytes, for 624 + 68 = 692.
    EXPECT_EQ(bytes.size(), 26 * 24 + names);
    EXPECT_EQ(bytes.substr(0, 6), u32(2) + "m0");
    // The header is 4 length bytes and the 2-byte "m0", so time[0] starts at offset 6 and time[3]
    // at 6 + 3 × 4 = 18.
    EXPECT_EQ(bytes.substr(6 + 12, 4), u32(1234));  // time[3] of mission 0

    // A fresh manager rebuilds the unlocks from the stored times: mission 1 is open, and mission 2
    // stays closed because mission 1 has no time.
    CampaignManager back(dir.file("campaign.dat"));
    EXPECT_EQ(back.missions[7].name, "m7");
    EXPECT_EQ(back.missions[0].time[3], 1234u);
    EXPECT_TRUE(back.missions[1].beat);
    EXPECT_FALSE(back.missions[2].beat);
}

// Whatever was read before the damage is kept, and the rest keeps its defaults. The length
// 0xFFFFFFF0 is negative when read as signed. In "name then short times" the name and the one
// whole time, 5, are kept, and that time alone unlocks mission 1.
TEST(CampaignManager, BadFilesKeepDefaultsForWhatCouldNotBeRead) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* firstName;
        bool secondUnlocked;
    } cases[] = {
        {"empty", "", "", false},
        {"short length", "\x02\x00", "", false},
        {"negative length", u32(0xFFFFFFF0u) + "abc", "", false},
        {"huge length", u32(0x7FFFFFFF) + "abc", "", false},
        {"name then short times", u32(2) + "ab" + u32(5) + u32(0), "ab", true},
        {"one whole record", u32(1) + "a" + u32(0) + u32(0) + u32(7) + u32(0) + u32(0), "a", true},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("campaign.dat", c.bytes);
        // Capturing stderr keeps the loader's reports out of the test log and lets the last check
        // see them.
        testing::internal::CaptureStderr();
        CampaignManager m(dir.file("campaign.dat"));
        std::string err = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m.missions[0].name, c.firstName);
        EXPECT_TRUE(m.missions[0].beat);
        EXPECT_EQ(m.missions[1].beat, c.secondUnlocked);
        EXPECT_TRUE(m.missions[25].name.empty());
        EXPECT_FALSE(err.empty());  // every damaged file is reported
    }
}

TEST(CampaignManager, RandomFilesNeverCrashOrOverAllocate) {
    // The fixed seed gives the same 500 files, each 0 to 199 bytes long, on every run.
    std::mt19937 rng(7);
    ScratchDir dir;
    for (int i = 0; i < 500; ++i) {
        std::string bytes(rng() % 200, '\0');
        for (char& ch : bytes) ch = static_cast<char>(rng());
        dir.write("campaign.dat", bytes);
        testing::internal::CaptureStderr();
        CampaignManager m(dir.file("campaign.dat"));
        testing::internal::GetCapturedStderr();
        size_t total = 0;
        for (const Mission& mi : m.missions) total += mi.name.size();
        // Names can only come from bytes present in the file, so their total cannot exceed its
        // size, whatever the length fields claim.
        EXPECT_LE(total, bytes.size());
    }
}

TEST(CampaignManager, FailedWriteLeavesTheOldProgress) {
    ScratchDir dir;
    CampaignManager c(dir.file("campaign.dat"));
    c.missions[0].name = "first";
    ASSERT_TRUE(c.write());
    const std::string before = dir.read("campaign.dat");
    // Writing into a folder that does not exist has to fail.
    c.path = dir.file("no/such/folder/campaign.dat");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(c.write());
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    // The failed write leaves the earlier file byte for byte as it was.
    EXPECT_EQ(dir.read("campaign.dat"), before);
}

TEST(CampaignManager, DifficultyFactorsArePowersOfTwo) {
    const float want[5] = {0.25f, 0.5f, 1, 2, 4};
    // The factor is 2 to the power of level minus 2: level 0 gives 0.25 and level 4 gives 4.
    for (int level = 0; level < 5; ++level) EXPECT_FLOAT_EQ(difficultyFactor(level), want[level]);
}

TEST(CampaignManager, FirstCampaignIsInstalledOnlyWhereNoneExists) {
    ScratchDir dir;
    const std::string path = dir.file("campaign.dat");
    ASSERT_TRUE(installFirstCampaign(path));
    const std::string fresh = dir.read("campaign.dat");
    size_t names = 0;
    for (const char* n : firstCampaignNames) {
        names += std::string(n).size();
        // Each first-campaign name is at most 13 bytes.
        EXPECT_LE(std::string(n).size(), 13u) << n;
    }
    // The installed file uses the same 24-bytes-plus-name records, with every time zero.
    EXPECT_EQ(fresh.size(), 26 * 24 + names);
    CampaignManager c(path);
    for (int x = 0; x < 26; ++x) {
        EXPECT_EQ(c.missions[x].name, firstCampaignNames[x]);
        for (unsigned int t : c.missions[x].time) EXPECT_EQ(t, 0u);
    }

    // A player's progress, or anything else at that path, is never replaced.
    c.record(0, 2, 4242);
    ASSERT_TRUE(c.write());
    const std::string progress = dir.read("campaign.dat");
    // Any existing file blocks the install, whether it holds progress or unrelated text, and its
    // bytes stay unchanged.
    EXPECT_FALSE(installFirstCampaign(path));
    EXPECT_EQ(dir.read("campaign.dat"), progress);
    dir.write("other.dat", "not a campaign");
    EXPECT_FALSE(installFirstCampaign(dir.file("other.dat")));
    EXPECT_EQ(dir.read("other.dat"), "not a campaign");
}

TEST(CampaignManager, EachDifficultyKeepsItsFastestVictoryWhateverComesAfter) {
    ScratchDir dir;
    CampaignManager c(dir.file("campaign.dat"));
    struct Attempt {
        const char* what;
        int difficulty;
        unsigned int result;
        unsigned int best;  // the slot afterwards
    } attempts[] = {
        {"a loss before any win", 2, 0, 0},
        {"the first win", 2, 5000, 5000},
        {"a loss (or a quit, or a missing map)", 2, 0, 5000},
        {"a slower win", 2, 7000, 5000},
        {"a faster win", 2, 4000, 4000},
        {"another difficulty has its own slot", 4, 9000, 9000},
        {"a loss there leaves normal alone", 4, 0, 9000},
    };
    for (const Attempt& a : attempts) {
        // A result of 0 is a loss. A slot takes a nonzero time only when the slot is 0 or the new
        // time is smaller, and each difficulty index has its own slot.
        c.record(0, a.difficulty, a.result);
        EXPECT_EQ(c.missions[0].time[a.difficulty], a.best) << a.what;
    }
    EXPECT_EQ(c.missions[0].time[2], 4000u);
}
