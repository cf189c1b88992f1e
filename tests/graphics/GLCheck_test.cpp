/*
 * Tests the OpenGL start-up checks. They parse driver version texts into a major and minor number
 * and GLSL texts into a three-digit number, build the message that names every missing feature
 * next to what was found, and read the GLSL version that the shader files declare.
 */
#include "graphics/GLCheck.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(GLCheck, VersionTextsOfRealDriversParse) {
    int major = 0, minor = 0;
    ASSERT_TRUE(parseGLVersion("4.5 (Compatibility Profile) Mesa 22.3.6", major, minor));
    // Folding major and minor into one number checks both in a single comparison, for example 4
    // and 5 give 45.
    EXPECT_EQ(major * 10 + minor, 45);
    ASSERT_TRUE(parseGLVersion("OpenGL ES 3.2 Mesa 22.3.6", major, minor));
    EXPECT_EQ(major * 10 + minor, 32);
    EXPECT_FALSE(parseGLVersion("", major, minor));
    EXPECT_EQ(parseGlslVersion("4.50"), 450);
    EXPECT_EQ(parseGlslVersion("1.30 NVIDIA"), 130);
    EXPECT_EQ(parseGlslVersion("1.2"), 120);
    // A text with no version number in it gives 0 rather than failing.
    EXPECT_EQ(parseGlslVersion("junk"), 0);
}

TEST(GLCheck, NamesWhatIsMissingAndWhatWasFound) {
    GLFeatures modern{4, 5, 450, true, true, "4.5 Mesa"};
    EXPECT_EQ(missingGLFeatures(modern, 130), "");
    GLFeatures old{2, 1, 120, false, false, "2.1 Mesa"};
    EXPECT_EQ(missingGLFeatures(old, 130),
              "This OpenGL is too old for the game: it needs GLSL 1.30, framebuffer objects, vertex array objects; "
              "found OpenGL 2.1 Mesa with GLSL 1.20");
    GLFeatures shaderOnly{3, 0, 130, true, true, "3.0"};
    EXPECT_NE(missingGLFeatures(shaderOnly, 330).find("it needs GLSL 3.30; found OpenGL 3.0 with GLSL 1.30"),
              std::string::npos);
}

TEST(GLCheck, TheProgramsDecideTheShadingLanguageVersion) {
    ScratchDir dir;
    // The comment before the directive is skipped, and the highest version across the folder's
    // files wins, so 330 beats 130.
    dir.write("a.vert", "// comment first\n#version 330 core\nvoid main() {}\n");
    dir.write("a.frag", "#version 130\nvoid main() {}\n");
    EXPECT_EQ(neededGlslVersion(dir.path()), 330);
    EXPECT_EQ(neededGlslVersion(VOV_SOURCE_DIR "/assets/Shaders"), 130);
}
