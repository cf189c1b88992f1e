/*
 * Pure geometry tests for the logo, run without any GL context. logoQuads gives the letter blocks
 * as axis-aligned rectangles in menu units, and logoVertices expands each block into four corner
 * vertices. Helpers pick out one text line by height and join touching blocks into letters. With
 * them the tests check the upper line against a fixed table, letter height, spacing and centring,
 * stem widths, that no blocks overlap, and that a LogoVAO built without a context holds no GL
 * names.
 */
#include "app/Logo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

bool overlaps(const LogoQuad& a, const LogoQuad& b) {
    // Strict comparisons: rectangles that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool touches(const LogoQuad& a, const LogoQuad& b) {
    // Inclusive comparisons: blocks that share an edge or a corner count as touching and join into
    // one letter.
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// Joins blocks that touch into letters and returns each letter's bounding box, left to right.
std::vector<LogoQuad> letters(const std::vector<LogoQuad>& quads) {
    std::vector<int> group(quads.size());
    for (size_t i = 0; i < quads.size(); ++i) group[i] = static_cast<int>(i);
    bool changed = true;
    // Each block starts in its own group. Every pass lowers a block's group to that of any
    // touching block with a smaller label, until a pass changes nothing. Because touching is
    // symmetric, each connected shape ends up labelled with its lowest block index.
    while (changed) {
        changed = false;
        for (size_t i = 0; i < quads.size(); ++i)
            for (size_t j = 0; j < quads.size(); ++j)
                if (touches(quads[i], quads[j]) && group[j] < group[i]) {
                    group[i] = group[j];
                    changed = true;
                }
    }
    std::vector<LogoQuad> boxes;
    // Labels are block indices, so trying every index visits every label; an index that no block
    // carries any more yields no box.
    for (size_t g = 0; g < quads.size(); ++g) {
        bool any = false;
        // The brace order is left, right, bottom, top. The box starts inverted, so the first
        // member block sets every side.
        LogoQuad box{1e9f, -1e9f, 1e9f, -1e9f};
        for (size_t i = 0; i < quads.size(); ++i) {
            if (group[i] != static_cast<int>(g)) continue;
            any = true;
            box = {std::min(box.left, quads[i].left), std::max(box.right, quads[i].right),
                   std::min(box.bottom, quads[i].bottom), std::max(box.top, quads[i].top)};
        }
        if (any) boxes.push_back(box);
    }
    std::sort(boxes.begin(), boxes.end(), [](const LogoQuad& a, const LogoQuad& b) { return a.left < b.left; });
    return boxes;
}

// Keeps, in logoQuads order, the blocks lying wholly inside the height band from bottom to top.
std::vector<LogoQuad> line(float bottom, float top) {
    std::vector<LogoQuad> out;
    for (const LogoQuad& q : logoQuads())
        if (q.bottom >= bottom && q.top <= top) out.push_back(q);
    return out;
}

}  // namespace

TEST(Logo, UpperLineIsTheTabledVov) {
    const std::vector<LogoQuad> expected = {
        {22.5f, 27.5f, 76, 90}, {32.5f, 37.5f, 76, 90}, {27.5f, 32.5f, 70, 80},                         // V
        {42.5f, 47.5f, 70, 90}, {52.5f, 57.5f, 70, 90}, {47.5f, 52.5f, 86, 90}, {47.5f, 52.5f, 70, 74},  // O
        {62.5f, 67.5f, 76, 90}, {72.5f, 77.5f, 76, 90}, {67.5f, 72.5f, 70, 80},                         // V
    };
    // Compared entry by entry, so this also fixes the order in which logoQuads lists the upper
    // line's blocks.
    const std::vector<LogoQuad> upper = line(70, 90);
    ASSERT_EQ(upper.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(upper[i].left, expected[i].left);
        EXPECT_FLOAT_EQ(upper[i].right, expected[i].right);
        EXPECT_FLOAT_EQ(upper[i].bottom, expected[i].bottom);
        EXPECT_FLOAT_EQ(upper[i].top, expected[i].top);
    }
}

TEST(Logo, BothLinesAreBlockLettersTwentyHighFiveApart) {
    struct Case {
        const char* word;
        float bottom, top;
        size_t letterCount;
        float firstLeft;
    };
    const Case cases[] = {{"VOV", 70, 90, 3, 22.5f}, {"UDID", 40, 60, 4, 17.5f}};
    // For VOV the letters span 22.5 to 37.5, 42.5 to 57.5 and 62.5 to 77.5: gaps of 5, and a
    // centre of (22.5 + 77.5) / 2 = 50.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::vector<LogoQuad> quads = line(c.bottom, c.top);
        // Each letter is one connected shape: a block that floats loose would show as an extra letter.
        const std::vector<LogoQuad> boxes = letters(quads);
        // A block that touched no other would form a letter of its own and raise this count.
        ASSERT_EQ(boxes.size(), c.letterCount);
        EXPECT_FLOAT_EQ(boxes.front().left, c.firstLeft);
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_FLOAT_EQ(boxes[i].bottom, c.bottom);
            EXPECT_FLOAT_EQ(boxes[i].top, c.top);
            if (i > 0) {
                EXPECT_FLOAT_EQ(boxes[i].left - boxes[i - 1].right, 5.0f);
            }
        }
        // The word stands in the middle of the screen, give or take a stroke.
        EXPECT_NEAR((boxes.front().left + boxes.back().right) / 2, 50.0f, 2.5f);
    }
    // The lower line's stems are full-height strokes of the upper line's width, and it stays on the screen.
    int stems = 0;
    for (const LogoQuad& q : line(40, 60)) {
        // A stem is a block that runs the full line height, from 40 to 60.
        if (q.bottom == 40 && q.top == 60) {
            EXPECT_FLOAT_EQ(q.right - q.left, 5.0f);
            ++stems;
        }
        EXPECT_LE(q.right, 90.0f);
    }
    EXPECT_EQ(stems, 5);  // U has two, each D and the I one
}

TEST(Logo, BlocksNeverOverlapAndEveryBlockIsAQuadAtDepthMinus20) {
    const std::vector<LogoQuad>& quads = logoQuads();
    for (size_t i = 0; i < quads.size(); ++i)
        for (size_t j = i + 1; j < quads.size(); ++j) EXPECT_FALSE(overlaps(quads[i], quads[j])) << i << " " << j;

    const std::vector<float> v = logoVertices();
    // Twelve floats per block: four corners of x, y and z, in the order bottom-left, bottom-right,
    // top-right, top-left.
    ASSERT_EQ(v.size(), quads.size() * 12);
    for (size_t i = 0; i < quads.size(); ++i) {
        const float* q = &v[i * 12];
        const LogoQuad& b = quads[i];
        const float corners[4][2] = {{b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}, {b.left, b.top}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(q[k * 3], corners[k][0]);
            EXPECT_FLOAT_EQ(q[k * 3 + 1], corners[k][1]);
            EXPECT_FLOAT_EQ(q[k * 3 + 2], -20.0f);
        }
    }
}

TEST(Logo, ALogoWithoutAContextOwnsNoGLObjects) {
    // Built and destroyed with no GL context at all: nothing may be created or deleted.
    LogoVAO logo;
    // The counter starts at 0, so the first render sends 1, as the GL test expects.
    EXPECT_EQ(logo.time, 0);
    EXPECT_EQ(logo.vao, 0u);
    EXPECT_EQ(logo.vbo[0], 0u);
}
