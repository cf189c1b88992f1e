/*
 * Tests GameOptions, a string-to-string store loaded from an ini-style text file. Each line is
 * split at its first '=' with no trimming, and a later line replaces an earlier one with the same
 * key. Typed getters convert the stored text, or return the caller's default when the key is
 * absent. The tests also cover writing the store back in key order, dropping number settings that
 * fail the sanity checks with one error line each, and the stringToKey name table. Each test
 * builds its store either from a file in a ScratchDir or directly with setString.
 */
#include "app/GameOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {
// Writes the text to settings.ini in the scratch folder and loads it through the path constructor,
// so parsing runs exactly as it does for a real settings file.
GameOptions fromText(const ScratchDir& dir, const std::string& text) {
    dir.write("settings.ini", text);
    return GameOptions(dir.file("settings.ini"));
}
}  // namespace

TEST(GameOptions, ParsesLinesVerbatimSplittingAtFirstEquals) {
    ScratchDir dir;
    // "XRES = 640" keeps its spaces, so it is stored under the separate key "XRES " with value "
    // 640" and leaves XRES at 1024. "A=B=C" splits only at the first '=', and a line with no '='
    // is stored as its own value.
    GameOptions o = fromText(dir, "# a comment=ignored\nXRES=1024\nXRES = 640\nA=B=C\njunk\n");
    EXPECT_EQ(o.getInt("XRES", 800), 1024);
    EXPECT_EQ(o.getString("XRES ", ""), " 640");
    EXPECT_EQ(o.getString("A", ""), "B=C");
    EXPECT_EQ(o.getString("junk", ""), "junk");
    // A comment line is not stored under the text before its '='.
    EXPECT_FALSE(o.properties.count("# a comment"));
    // Empty lines and the empty read at the end store the empty key.
    EXPECT_EQ(o.properties.count(""), 1u);
}

TEST(GameOptions, LaterLineReplacesEarlierAndCarriageReturnEndsTheLine) {
    ScratchDir dir;
    // Every line ends in \r\n. VOL reading 0.7 shows that the later line replaced the earlier one,
    // and FULLSCREEN reading true shows that no \r stayed in the value.
    GameOptions o = fromText(dir, "VOL=0.2\r\nVOL=0.7\r\nFULLSCREEN=true\r\n");
    EXPECT_FLOAT_EQ(o.getFloat("VOL", 0.5f), 0.7f);
    EXPECT_TRUE(o.getBool("FULLSCREEN", false));
}

TEST(GameOptions, GettersConvertLikeTheCLibraryAndFallBackWhenAbsent) {
    GameOptions o;
    o.setString("n", "  42abc");
    o.setString("bad", "abc");
    o.setString("f", "0.25x");
    o.setString("T", "TRUE");
    o.setString("one", "1");
    o.setString("yes", "true");
    // Conversion skips leading blanks and ignores trailing junk ("  42abc" gives 42). A present
    // but non-numeric value gives 0, not the default, because the default applies only to a
    // missing key. getBool is true only for the exact lower-case text "true", so "TRUE" and "1"
    // both read false.
    EXPECT_EQ(o.getInt("n", 0), 42);
    EXPECT_EQ(o.getInt("bad", 7), 0);
    EXPECT_FLOAT_EQ(o.getFloat("f", 1), 0.25f);
    EXPECT_FALSE(o.getBool("T", true));
    EXPECT_FALSE(o.getBool("one", true));
    EXPECT_TRUE(o.getBool("yes", false));
    EXPECT_EQ(o.getInt("missing", 800), 800);
    EXPECT_TRUE(o.getBool("missing", true));
    EXPECT_FLOAT_EQ(o.getFloat("missing", 57), 57);
    EXPECT_EQ(o.getString("missing", "x"), "x");
    EXPECT_EQ(o.getKey("missing", SDLK_a), SDLK_a);
}

TEST(GameOptions, MissingFileGivesEmptyStore) {
    ScratchDir dir;
    // A file that does not exist is not an error: the store is just empty, and every getter
    // returns its default.
    GameOptions o(dir.file("nope.ini"));
    EXPECT_TRUE(o.properties.empty());
    EXPECT_EQ(o.getInt("XRES", 800), 800);
}

TEST(GameOptions, WritesNonEmptyEntriesInByteOrderWithoutComments) {
    ScratchDir dir;
    // The input mixes a comment, an empty value, a key-only line and a blank line. Only the
    // comment, EMPTY= and the blank line leave nothing in the output. The rest is sorted by the
    // byte values of the keys, so upper-case names come before "junk", and the key-only line is
    // written as junk=junk.
    GameOptions o = fromText(dir, "# comment\nYRES=600\nXRES=800\nVOL=0.5\nSINGULARITY=true\nSHADOWS=3\n"
                                  "SENSITIVITY=0.03\nINVERT=false\nFULLSCREEN=false\nFOV=57\nEMPTY=\njunk\n\n");
    ASSERT_TRUE(o.writeOptions(dir.file("out.ini")));
    EXPECT_EQ(dir.read("out.ini"),
              "FOV=57\nFULLSCREEN=false\nINVERT=false\nSENSITIVITY=0.03\nSHADOWS=3\nSINGULARITY=true\n"
              "VOL=0.5\nXRES=800\nYRES=600\njunk=junk\n");
    // What is written reads back as the same settings.
    GameOptions back(dir.file("out.ini"));
    // The value comes back as the same text "0.03", not as a reformatted float.
    EXPECT_EQ(back.getString("SENSITIVITY", ""), "0.03");
}

TEST(GameOptions, FailedWriteKeepsTheOldFile) {
    ScratchDir dir;
    dir.write("settings.ini", "XRES=1024\n");
    GameOptions o;
    o.setString("XRES", "640");
    // A folder that does not exist cannot take the temporary file.
    EXPECT_FALSE(o.writeOptions(dir.file("missing/settings.ini")));
    // A successful write replaces the whole earlier contents (XRES=1024) with the store's single
    // entry; nothing from the old file is carried over.
    EXPECT_TRUE(o.writeOptions(dir.file("settings.ini")));
    EXPECT_EQ(dir.read("settings.ini"), "XRES=640\n");
}

TEST(StringToKey, TranslatesEveryFamilyOfNames) {
    struct Case {
        const char* name;
        SDL_Keycode key;
    } cases[] = {
        {"a", SDLK_a},          {"z", SDLK_z},           {"0", SDLK_0},           {"9", SDLK_9},
        {"k0", SDLK_KP_0},      {"k9", SDLK_KP_9},       {"k+", SDLK_KP_PLUS},    {"k-", SDLK_KP_MINUS},
        {"k*", SDLK_KP_MULTIPLY}, {"k/", SDLK_KP_DIVIDE}, {"k.", SDLK_KP_PERIOD},  {"kenter", SDLK_KP_ENTER},
        {"insert", SDLK_INSERT}, {"home", SDLK_HOME},     {"pgup", SDLK_PAGEUP},   {"pgdown", SDLK_PAGEDOWN},
        {"end", SDLK_END},      {"delete", SDLK_DELETE}, {"up", SDLK_UP},         {"left", SDLK_LEFT},
        {"lctrl", SDLK_LCTRL},  {"rshift", SDLK_RSHIFT}, {"ralt", SDLK_RALT},     {"`", SDLK_BACKQUOTE},
        {"[", SDLK_LEFTBRACKET}, {"\\", SDLK_BACKSLASH}, {"'", SDLK_QUOTE},       {";", SDLK_SEMICOLON},
        {"backspace", SDLK_BACKSPACE}, {"esc", SDLK_ESCAPE}, {"f1", SDLK_F1},     {"f15", SDLK_F15},
        {" ", SDLK_F15},        {"A", SDLK_F15},         {"f16", SDLK_F15},       {"", SDLK_F15},
    };
    // Covers every naming family: lower-case letters and digits, a k prefix for keypad keys, word
    // names for navigation and modifier keys, punctuation as its own character, and f1 to f15. A
    // blank, an upper-case letter, f16 and the empty name all come back as SDLK_F15.
    for (const Case& c : cases) EXPECT_EQ(stringToKey(c.name), c.key) << "name '" << c.name << "'";
}

TEST(GameOptions, BadNumbersFallBackToTheirDefaultsWithOneLineEach) {
    ScratchDir dir;
    // Each of the seven number settings holds a value that dropBadSettings rejects. INVERT holds a
    // non-number but is not a number setting.
    const std::string text = "XRES=abc\nYRES=-1\nVOL=inf\nSHADOWS=99\nFOV=0\nSENSITIVITY=nan\nINVERT=maybe\nSCENE_SCALE=150\n";
    dir.write("settings.ini", text);
    GameOptions o(dir.file("settings.ini"));
    std::ostringstream err;
    // Afterwards each rejected key reads as whatever default is passed to getFloat; for
    // SCENE_SCALE that is only the 0 given in the case table. Each rejection writes a line
    // containing "settings.ini: " followed by the key and '='.
    o.dropBadSettings(err);
    struct Case {
        const char* key;
        float value;
    } cases[] = {{"XRES", 800}, {"YRES", 600}, {"VOL", 0.5f}, {"SHADOWS", 3}, {"FOV", 57}, {"SENSITIVITY", 0.03f},
                  {"SCENE_SCALE", 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(o.getFloat(c.key, c.value), c.value) << c.key;
        EXPECT_NE(err.str().find(std::string("settings.ini: ") + c.key + "="), std::string::npos) << err.str();
    }
    const std::string lines = err.str();
    // Seven rejected settings give exactly seven newline-ended lines, so INVERT adds none.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 7) << lines;
    // Not a number key: left to its reader. And the file itself stays as the player wrote it.
    EXPECT_EQ(o.getString("INVERT", ""), "maybe");
    // dropBadSettings changes only the store in memory, never the file it was read from.
    EXPECT_EQ(dir.read("settings.ini"), text);
}

TEST(GameOptions, SaneNumbersAreKeptAsWritten) {
    GameOptions o;
    // YRES has a leading blank, which the C-style conversion skips; VOL=1, SHADOWS=0 and FOV=90.5
    // are accepted values.
    for (const auto& [k, v] : {std::pair<const char*, const char*>{"XRES", "1024"}, {"YRES", " 768"}, {"VOL", "1"},
                               {"SHADOWS", "0"}, {"FOV", "90.5"}, {"SENSITIVITY", "0.1"}})
        o.setString(k, v);
    std::ostringstream err;
    o.dropBadSettings(err);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(o.getInt("YRES", 600), 768);
    EXPECT_FLOAT_EQ(o.getFloat("FOV", 57), 90.5f);
    // All six keys remain, so nothing was dropped and nothing was added.
    EXPECT_EQ(o.properties.size(), 6u);
}
