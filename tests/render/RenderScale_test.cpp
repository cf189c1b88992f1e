// The scene's scale follows the frame time: down in steps while frames are slow, never below the floor,
// back up when they are quick, and steady in between.
#include "render/RenderScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// Feeds n frames of ms each; returns how many of them changed the scale.
int feed(RenderScale& r, int n, double ms) {
    int changes = 0;
    for (int i = 0; i < n; ++i) changes += r.frameDone(ms);
    return changes;
}

// A scale past the match's first frames, which it does not count however slow they are.
RenderScale warmed() {
    RenderScale r;
    EXPECT_EQ(feed(r, RenderScale::kWarmUpFrames, 1000), 0) << "a warm-up frame changed the scale";
    EXPECT_FLOAT_EQ(r.scale, 1.0f);
    return r;
}
}  // namespace

TEST(RenderScale, FollowsTheFrameTimeWithinItsBounds) {
    RenderScale r = warmed();
    // One slow window between quick ones changes nothing; slow windows in a row do.
    EXPECT_EQ(feed(r, RenderScale::kWindow, 40), 0);
    EXPECT_EQ(feed(r, RenderScale::kWindow, 0.8 * RenderScale::kBudgetMs), 0);
    EXPECT_EQ(feed(r, RenderScale::kSlowWindows * RenderScale::kWindow - 1, 40), 0) << "no change before whole windows";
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

// A frame with costs that do not shrink with the scene runs within budget at a lowered scale but never at half
// of it: the full size is tried again after a while, kept when it holds, and tried less often each time it
// does not.
TEST(RenderScale, TriesTheNextSizeUpAfterAWhileWithinBudget) {
    const double slow = 1.5 * RenderScale::kBudgetMs, within = 0.85 * RenderScale::kBudgetMs;
    const int p = RenderScale::kPatience;
    const float down = RenderScale::kStep;
    struct Run {
        double ms;
        int windows;
        float scaleAfter;
    };
    struct Case {
        const char* what;
        std::vector<Run> runs;
    };
    const int s = RenderScale::kSlowWindows;  // slow windows that take a scale down (a try goes back after one)
    const Case cases[] = {
        {"a quiet machine gets the full size back and keeps it",
         {{slow, s, down}, {within, p - 1, down}, {within, 1, 1.0f}, {within, 10 * p, 1.0f}}},
        {"a try that runs over goes back down and waits twice as long for the next",
         {{slow, s, down}, {within, p, 1.0f}, {slow, 1, down}, {within, 2 * p - 1, down}, {within, 1, 1.0f}}},
        {"a try that holds brings the wait back to its start",
         {{slow, s, down}, {within, p, 1.0f}, {slow, 1, down}, {within, 2 * p, 1.0f}, {within, 1, 1.0f},
          {slow, s, down}, {within, p, 1.0f}}},
        {"the wait grows no further than its cap",
         {{slow, s, down},
          {within, p, 1.0f}, {slow, 1, down},
          {within, 2 * p, 1.0f}, {slow, 1, down},
          {within, 4 * p, 1.0f}, {slow, 1, down},
          {within, 8 * p, 1.0f}, {slow, 1, down},
          {within, RenderScale::kMaxPatience - 1, down}, {within, 1, 1.0f}}},
        {"a scale two steps down comes back one try at a time",
         {{slow, 2 * s, down * down}, {within, p, down}, {within, p - 1, down}, {within, 1, 1.0f}}},
        {"slow frames take it down, not a try",
         {{slow, s, down}, {within, p - 1, down}, {slow, s, down * down}, {within, p - 1, down * down}}},
        {"slow windows apart take nothing down",
         {{slow, 1, 1.0f}, {within, 1, 1.0f}, {slow, 1, 1.0f}, {within, 1, 1.0f}, {slow, 1, 1.0f}}},
    };
    for (const Case& c : cases) {
        RenderScale r = warmed();
        for (size_t i = 0; i < c.runs.size(); ++i) {
            feed(r, c.runs[i].windows * RenderScale::kWindow, c.runs[i].ms);
            EXPECT_NEAR(r.scale, c.runs[i].scaleAfter, 1e-4f) << c.what << ", after run " << i;
        }
    }
}

// A pinned scale stays put whatever the frames take, and a share outside the bounds is brought within them.
TEST(RenderScale, APinnedScaleIgnoresTheFrameTime) {
    const struct {
        float share, scale;
    } cases[] = {{1.0f, 1.0f}, {0.75f, 0.75f}, {0.2f, RenderScale::kMin}, {3.0f, 1.0f}};
    for (const auto& c : cases) {
        RenderScale r;
        r.pin(c.share);
        EXPECT_TRUE(r.pinned());
        EXPECT_EQ(feed(r, 20 * RenderScale::kWindow, 40), 0) << "slow frames, pinned at " << c.share;
        EXPECT_EQ(feed(r, 20 * RenderScale::kWindow, 1), 0) << "quick frames, pinned at " << c.share;
        EXPECT_FLOAT_EQ(r.scale, c.scale) << "pinned at " << c.share;
    }
}

TEST(RenderScale, SceneSideIsRoundedAndAtLeastOnePixel) {
    RenderScale r;
    EXPECT_EQ(r.side(800), 800);
    r.scale = 0.5f;
    EXPECT_EQ(r.side(601), 301);
    EXPECT_EQ(r.side(1), 1);
}
