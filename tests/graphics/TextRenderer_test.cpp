/*
 * Tests for TextRenderer covering four areas. The first is which sheet it takes from
 * loadedTextures, falling back to the "dne" entry for an unknown name. The second is how a byte
 * code maps to a cell of a 30 x 19 grid covering 0.995 of the sheet. The third is the quads
 * buildString emits below a vertical offset. The last is how layoutBox and getNextWord split text
 * into lines that fit a box.
 */
#include "graphics/TextRenderer.h"
#include "graphics/Textures.h"

#include <gtest/gtest.h>

namespace {
using Draws = std::vector<std::pair<std::string, float>>;
}

TEST(TextRenderer, TakesTheSheetFromTheRegistryWithTheDefaultGrid) {
    // The registry is replaced for this test and restored at its end, so later tests see the real
    // entries.
    auto saved = loadedTextures;
    loadedTextures = {{"TextAB", 12}, {"dne", 3}};
    TextRenderer t("TextAB");
    EXPECT_EQ(t.charSheet, 12u);
    EXPECT_EQ(t.text, "TextAB");
    EXPECT_EQ(TextRenderer("missing").charSheet, 3u);
    EXPECT_NEAR(t.renderWidth, 0.33167f, 1e-5);
    EXPECT_NEAR(t.renderHeight, 0.52368f, 1e-5);
    EXPECT_EQ(t.charsPerLine, 30);
    EXPECT_EQ(t.linesPerSheet, 19);
    loadedTextures = saved;
}

TEST(TextRenderer, GlyphCellsCountFromTheTopLeftForCodeOne) {
    TextRenderer t("TextAB");
    // Cell code - 1 goes to column (code - 1) % 30 and row (code - 1) / 30. For example, 'A' (65)
    // gives 64, so column 4 and row 2; byte 0xE9 (233) gives 232, so column 22 and row 7.
    const float w = 0.995f / 30, h = 0.995f / 19;
    struct Case {
        char c;
        int col, row;
    } cases[] = {
        {'\x01', 0, 0}, {' ', 1, 1},
        {'A', 4, 2},    {'~', 5, 4},
        {'0', 17, 1},   {'\x1e', 29, 0},
        {'\x1f', 0, 1}, {static_cast<char>(0xE9), 22, 7},  // a byte above 127 is its unsigned code, not a negative one
        {'\0', 1, 1},                                      // code 0 has no cell: it draws as a space
    };
    for (const Case& c : cases) {
        float uv[8];
        t.getTexCoords(c.c, uv);
        // Corner order is top-left, bottom-left, bottom-right, top-right, as (u, v) pairs.
        const float want[8] = {c.col * w,       c.row * h,       c.col * w,       (c.row + 1) * h,
                               (c.col + 1) * w, (c.row + 1) * h, (c.col + 1) * w, c.row * h};
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uv[i], want[i]) << int(c.c) << " corner value " << i;
    }
}

TEST(TextRenderer, AStringIsOneQuadPerCharacterHangingBelowTheOffset) {
    TextRenderer t("TextAB");
    std::vector<float> pos, tex;
    t.buildString("AB", 0.0f, pos, tex);
    // 2 characters x 4 corners give 24 position floats (3 each) and 16 texture floats (2 each).
    ASSERT_EQ(pos.size(), 24u);
    ASSERT_EQ(tex.size(), 16u);
    const float rw = 0.33167f, rh = 0.52368f;
    // Every vertex sits at z = -5. Each quad hangs from the offset down to -rh and advances rw per
    // character.
    const float want[24] = {0,  0, -5, 0,  -rh, -5, rw,     -rh, -5, rw,     0, -5,
                            rw, 0, -5, rw, -rh, -5, 2 * rw, -rh, -5, 2 * rw, 0, -5};
    for (int i = 0; i < 24; ++i) EXPECT_NEAR(pos[i], want[i], 1e-4) << i;
    float b[8];
    t.getTexCoords('B', b);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(tex[8 + i], b[i]);

    // Width 2 and height 3, so an offset of -6 puts the bottom at -9 and the right edge at 2.
    t.setRenderSize(2, 3);
    t.buildString("x", -6.0f, pos, tex);
    EXPECT_FLOAT_EQ(pos[1], -6.0f);
    EXPECT_FLOAT_EQ(pos[4], -9.0f);
    EXPECT_FLOAT_EQ(pos[6], 2.0f);
}

TEST(TextRenderer, BoxesWrapAtWordsAndDropWhatDoesNotFit) {
    TextRenderer t("TextAB");
    const float rh = t.renderHeight;
    struct Case {
        const char* what;
        std::string text;
        float width, height;
        Draws draws;
    } cases[] = {
        // 6 characters per line, 4 lines; each pass redraws the line so far.
        {"three words",
         "one two three",
         2,
         2,
         {{"one", 0}, {"one", 0}, {"two", -rh}, {"two", -rh}, {"three", -2 * rh}}},
        {"words that fit stay on one line", "a b cd", 2, 2, {{"a", 0}, {"a b", 0}, {"a b cd", 0}}},
        {"height below one character keeps only the first line", "one two three", 2, 0.3f, {{"one", 0}, {"one", 0}}},
        {"a word longer than a line leaves an empty line first", "abcdefghij", 2, 2, {{"", 0}, {"abcdefghij", -rh}}},
        {"the word that would open a line past the last is dropped",
         "aa bb cc dd",
         0.7f,
         1.1f,
         {{"aa", 0}, {"aa", 0}, {"bb", -rh}, {"bb", -rh}, {"cc", -2 * rh}, {"cc", -2 * rh}}},
        {"leading spaces belong to the first word", "  hi", 2, 2, {{"  hi", 0}}},
        {"empty text draws nothing", "", 2, 2, {}},
    };
    for (const Case& c : cases) {
        // layoutBox returns (text, y) pairs, in the order they are drawn.
        Draws got = t.layoutBox(c.text, c.width, c.height);
        ASSERT_EQ(got.size(), c.draws.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.draws[i].first) << c.what << " draw " << i;
            EXPECT_FLOAT_EQ(got[i].second, c.draws[i].second) << c.what << " draw " << i;
        }
    }
}

TEST(TextRenderer, NextWordSkipsSpacesThenTheWord) {
    struct Case {
        std::string s;
        int pos, end;
    } cases[] = {{"one two", 0, 3}, {"one two", 3, 7}, {"one two", 4, 7}, {"  x", 0, 3},
                 {"abc", 3, 3},     {"", 0, 0},        {"a   ", 1, 4}};
    // The returned index is one past the word that follows any spaces. At the end of the string it
    // is the length, and trailing spaces run to the end, e.g. "a   " from 1 gives 4.
    for (const Case& c : cases)
        EXPECT_EQ(getNextWord(c.s, c.pos, static_cast<int>(c.s.size())), c.end) << '"' << c.s << "\" from " << c.pos;
}
