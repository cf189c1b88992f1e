// The scene's scale follows the frame time: down in steps while frames are slow, never below the floor,
// back up when they are quick, and steady in between.
#include "render/RenderScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Feeds n frames of ms each; returns how many of them changed the scale.
int feed(RenderScale& r, int n, double ms) {
    int changes = 0;
    for (int i = 0; i < n; ++i) changes += r.frameDone(ms);
    return changes;
}
}  // namespace

TEST(RenderScale, FollowsTheFrameTimeWithinItsBounds) {
    RenderScale r;
    EXPECT_EQ(feed(r, RenderScale::kWindow - 1, 40), 0) << "no change before a whole window";
    EXPECT_TRUE(r.frameDone(40));
    EXPECT_FLOAT_EQ(r.scale, RenderScale::kStep);
    // Slow frames keep lowering it down to the floor and no further.
    feed(r, 50 * RenderScale::kWindow, 40);
    EXPECT_FLOAT_EQ(r.scale, RenderScale::kMin);
    EXPECT_EQ(feed(r, 5 * RenderScale::kWindow, 40), 0);
    // Frames near the budget hold it where it is.
    EXPECT_EQ(feed(r, 5 * RenderScale::kWindow, 0.8 * RenderScale::kBudgetMs), 0);
    // Quick frames raise it back to the full window, and not past it.
    feed(r, 50 * RenderScale::kWindow, 2);
    EXPECT_FLOAT_EQ(r.scale, 1.0f);
    EXPECT_EQ(feed(r, 5 * RenderScale::kWindow, 2), 0);
    // A frame time that is no number is not counted.
    EXPECT_FALSE(r.frameDone(std::nan("")));
}

TEST(RenderScale, SceneSideIsRoundedAndAtLeastOnePixel) {
    RenderScale r;
    EXPECT_EQ(r.side(800), 800);
    r.scale = 0.5f;
    EXPECT_EQ(r.side(601), 301);
    EXPECT_EQ(r.side(1), 1);
}
