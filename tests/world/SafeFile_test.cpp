#include "world/SafeFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A pid no process has: a child that has already been reaped.
pid_t deadPid() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}
}  // namespace

TEST(SafeFile, TemporaryFilesAreHiddenFromEveryListOfTheGame) {
    EXPECT_EQ(temporaryPathFor("settings.ini", 42), ".settings.ini.tmp42");
    EXPECT_EQ(temporaryPathFor("Maps/my map.map", 7), "Maps/.my map.map.tmp7");
}

TEST(SafeFile, AFailedWriteSaysWhyInAPlayersWords) {
    ScratchDir dir;
    std::string why;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writeFileAtomically(dir.file("no/such/settings.ini"), "XRES=1\n", &why));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(why, "no such file or directory");
    EXPECT_TRUE(entries(dir.path()).empty());
}

TEST(SafeFile, StartUpRemovesOnlyTheLeftoversOfRunsThatAreGone) {
    ScratchDir dir;
    const std::string dead = std::to_string(deadPid());
    const std::string alive = std::to_string(getppid());
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {".settings.ini.tmp" + dead, true},
        {".my.map.tmp" + dead, true},
        {".01_Landing-1.replay.tmp" + dead, true},
        {".campaign.dat.tmp" + alive, false},  // a save going on in another run
        // Names a player could have given: the rewrite only ever makes hidden ones.
        {"old.map.tmp" + dead, false},
        {"castle.tmp99999", false},
        {"notes.tmp4000000", false},
        // Hidden, yet no pid the rewrite writes: zero, a leading zero, more than any system hands out, no name.
        {".a.map.tmp0", false},
        {".a.map.tmp0" + dead, false},
        {".a.map.tmp99999999999", false},
        {".tmp" + dead, false},
        {"notes.tmp", false},
        {"x.tmpl", false},
        {"keep.map", false},
    };
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        dir.write(c.name, "x");
        if (!c.removed) kept.push_back(c.name);
    }
    std::sort(kept.begin(), kept.end());
    testing::internal::CaptureStderr();
    EXPECT_EQ(removeStaleTemporaries(dir.path()), 3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(".my.map.tmp" + dead), std::string::npos) << err;
    EXPECT_EQ(entries(dir.path()), kept);
    EXPECT_EQ(removeStaleTemporaries(dir.file("no-such-folder")), 0);
}

TEST(SafeFile, StartUpCleansEveryFolderTheGameWritesTo) {
    ScratchDir dir;
    const std::string dead = std::to_string(deadPid());
    const std::vector<std::string> folders = {"", "Maps/", "Replays/", "Replays/Best/", "Screenshots/"};
    for (const std::string& f : folders) {
        std::filesystem::create_directories(dir.file(f));
        dir.write(f + ".x.tmp" + dead, "x");
        dir.write(f + "keep.tmp" + dead, "x");
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(removeInterruptedSaves(dir.path()), static_cast<int>(folders.size()));
    testing::internal::GetCapturedStderr();
    for (const std::string& f : folders) {
        EXPECT_FALSE(std::filesystem::exists(dir.file(f + ".x.tmp" + dead))) << f;
        EXPECT_TRUE(std::filesystem::exists(dir.file(f + "keep.tmp" + dead))) << f;
    }
}

// A save killed at any moment leaves the old file or the new one whole, and the next start-up removes what the
// killed save left behind.
TEST(SafeFile, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    ScratchDir dir;
    const std::string path = dir.file("campaign.dat");
    // Large enough that a write takes a while, so the kills land inside it as well as between writes.
    const std::string oldBytes(3 << 20, 'o'), newBytes(2 << 20, 'n');
    ASSERT_TRUE(writeFileAtomically(path, oldBytes));
    int sawOld = 0, sawNew = 0;
    for (int k = 0; k < 40; ++k) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) writeFileAtomically(path, i % 2 ? oldBytes : newBytes);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + (k * 7919) % 120000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::ifstream in(path, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "a partial file of " << now.size() << " bytes";
        (now == oldBytes ? sawOld : sawNew)++;
        testing::internal::CaptureStderr();
        removeStaleTemporaries(dir.path());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"campaign.dat"});
    }
    // Both outcomes came up, so the kills really fell at different moments.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}
