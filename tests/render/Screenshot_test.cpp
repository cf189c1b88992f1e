#include "graphics/Textures.h"
#include "render/Screenshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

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
