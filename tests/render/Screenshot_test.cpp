#include "graphics/Textures.h"
#include "render/Screenshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {
FrameImage twoByTwo() {
    FrameImage img;
    img.width = 2;
    img.height = 2;
    img.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    return img;
}
}  // namespace

TEST(Screenshot, NumbersFollowTheHighestShotInTheFolderAndNeverReuseAFile) {
    ScratchDir dir;
    const std::string shots = dir.file("Screenshots");
    EXPECT_EQ(claimScreenshotPath(shots), shots + "/0001.png");
    EXPECT_EQ(claimScreenshotPath(shots), shots + "/0002.png");
    dir.write("Screenshots/0041.png", "mine");
    dir.write("Screenshots/holiday.png", "x");
    dir.write("Screenshots/99999999999.png", "x");  // too long to be one of ours
    EXPECT_EQ(claimScreenshotPath(shots), shots + "/0042.png");
    EXPECT_EQ(dir.read("Screenshots/0041.png"), "mine");
}

TEST(Screenshot, SavesAPngThatReadsBackAndSaysWhere) {
    ScratchDir dir;
    const std::string shots = dir.file("Screenshots");
    std::filesystem::create_directory(shots);
    dir.write("Screenshots/0007.png", "an older shot");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(saveScreenshot(twoByTwo(), shots));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Screenshot saved: " + shots + "/0008.png\n");
    EXPECT_EQ(dir.read("Screenshots/0007.png"), "an older shot");
    testing::internal::CaptureStdout();
    PngImage png;
    ASSERT_TRUE(decodePNG((shots + "/0008.png").c_str(), png));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(png.width, 2);
    ASSERT_EQ(png.height, 2);
    EXPECT_EQ(png.pixel(1, 0)[1], 255);
    EXPECT_EQ(png.pixel(0, 1)[2], 255);
}

TEST(Screenshot, AFolderThatCannotBeMadeIsReportedNotFatal) {
    ScratchDir dir;
    dir.write("Screenshots", "a file where the folder should be");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(saveScreenshot(twoByTwo(), dir.file("Screenshots")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not save a screenshot"), std::string::npos);
}

// A disk that fills up half-way through the picture: no truncated PNG is left behind, and the player hears why.
TEST(Screenshot, AFullDiskLeavesNoPartShotAndSaysWhy) {
    ScratchDir dir;
    const std::string shots = dir.file("Screenshots");
    std::filesystem::create_directory(shots);
    FrameImage noise;
    noise.width = noise.height = 64;
    // Noise, so the picture does not compress below the limit.
    std::mt19937 rng(7);
    for (int i = 0; i < 64 * 64 * 3; ++i) noise.rgb.push_back(static_cast<uint8_t>(rng()));
    // The child runs with a file size limit far below the picture's size: every write past it fails as on a
    // full disk. It reports what saveScreenshot answered through its exit code and a file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{2000, 2000};
        setrlimit(RLIMIT_FSIZE, &small);
        std::freopen(dir.file("err.txt").c_str(), "w", stderr);
        std::string why;
        const bool saved = saveScreenshot(noise, shots, &why);
        std::ofstream(dir.file("why.txt")) << why;
        std::fflush(stderr);
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the save said it worked";
    EXPECT_TRUE(std::filesystem::is_empty(shots)) << "a part shot or a temporary file was left";
    EXPECT_EQ(dir.read("why.txt"), "file too large");
    const std::string err = dir.read("err.txt");
    EXPECT_NE(err.find("0001.png: File too large"), std::string::npos) << err;
}
