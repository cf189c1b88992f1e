// The match loop's frame-rate average, skip rule and wait.
#include "world/FramePacer.h"

#include "render/RenderScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

TEST(FramePacer, TheAverageUsesWholeMillisecondsAndDecidesTheSkip) {
    struct Case {
        float avgBefore;
        double elapsedMs;
        float avgAfter;
        bool skip;
    } cases[] = {
        {50, 4.9, 45 + 20, false},                                     // 1000 / 5 = 200
        {50, 0, 45 + 100, false},                                      // an instant iteration counts as 1 ms
        {50, 9.99, 45 + 10, true},                                     // 1000 / 10 = 100 leaves 55
        {100, 32, 90 + 3, false},                                      // 1000 / 33 = 30 (integer division)
        {62, 16.7, 55.8f + 5.8f, false}, {60, 16.7, 54 + 5.8f, true},  // a steady 60 Hz frame reads as 58
        {59, 0.5, 53.1f + 100, false},                                 // an undrawn iteration pulls it back up
    };
    for (const Case& c : cases) {
        FramePacer p;
        p.avg = c.avgBefore;
        p.iterationDone(c.elapsedMs, true);
        EXPECT_NEAR(p.avg, c.avgAfter, 1e-3) << c.avgBefore << " after " << c.elapsedMs << " ms";
        EXPECT_EQ(p.skip, c.skip) << c.avgBefore << " after " << c.elapsedMs << " ms";
    }
}

TEST(FramePacer, OnlyAnEarlyDrawnFrameWaitsOutItsSixtiethOfASecond) {
    struct Case {
        double elapsedMs;
        bool drew;
        double waitMs;
    } cases[] = {
        {0, true, 1000.0 / 60},
        {5, true, 1000.0 / 60 - 5},
        {16.6, true, 1000.0 / 60 - 16.6},
        {16.7, true, 0},
        {40, true, 0},
        {5, false, 0},
    };
    for (const Case& c : cases) {
        FramePacer p;
        EXPECT_NEAR(p.iterationDone(c.elapsedMs, c.drew), c.waitMs, 1e-9) << c.elapsedMs << (c.drew ? " drawn" : "");
    }
}

TEST(FramePacer, AFastLoopSettlesAboveSixtyAndNeverSkips) {
    FramePacer p;
    for (int i = 0; i < 200; ++i) p.iterationDone(6, true);
    EXPECT_NEAR(p.avg, 1000 / 7, 0.5);
    EXPECT_FALSE(p.skip);
    // Slow drawing (40 ms a frame) brings the skip in within a few frames.
    int frames = 0;
    while (!p.skip && frames < 100) {
        p.iterationDone(40, true);
        ++frames;
    }
    EXPECT_TRUE(p.skip);
    EXPECT_LT(frames, 15);
}

// Frames that run over their sixtieth, and waits that oversleep, are paid back by the early frames after them,
// so over a run the drawn frames keep 60 a second on average; a long stall is not made up in a burst.
TEST(FramePacer, LateFramesAreMadeUpByTheEarlyOnesAfterThem) {
    const double tick = 1000.0 / 60;
    struct Case {
        const char* what;
        std::vector<double> frames;  // work per drawn frame, ms
        double oversleep;            // each wait runs this much longer than asked
        double total;                // work, waits and oversleep over the run
    } cases[] = {
        {"one slow frame among quick ones", {25, 10, 10, 10}, 0, 4 * tick},
        {"waits that oversleep", {10, 10, 10, 10, 10}, 0.2, 5 * tick + 0.2},
        // Only the capped 50 ms of the stall are made up by the six quick frames after it.
        {"a stall is capped", {500, 5, 5, 5, 5, 5, 5}, 0, 500 + 6 * tick - FramePacer::kMaxLateMs},
    };
    for (const Case& c : cases) {
        FramePacer p;
        double total = 0;
        for (double work : c.frames) {
            double wait = p.iterationDone(work, true);
            total += work + wait + (wait > 0 ? c.oversleep : 0);
            if (wait > 0) p.overslept(c.oversleep);
        }
        EXPECT_NEAR(total, c.total, 1e-6) << c.what;
    }
}

namespace {
// The match loop on a simulated clock: each iteration's input and tick take `tickMs`, a drawn frame `frameMs` more,
// its swap then blocks until the display's next refresh (every `refreshMs`; 0 for a swap that does not wait), and
// the pacer's wait follows.
struct LoopRun {
    float scale = 1;
    int scaleChanges = 0;
    int drawn = 0, iterations = 0;
    int heldShadows = 0, longestHold = 0;
    double seconds = 0;
};

LoopRun runLoop(double refreshMs, double tickMs, double frameMs, int iterations) {
    FramePacer pacer;
    RenderScale scale;
    LoopRun r;
    double now = 0;
    int holdRun = 0;
    for (int i = 0; i < iterations; ++i) {
        // A little jitter, as a real machine has.
        const double jitter = 1.0 + 0.05 * ((i * 7) % 5 - 2);
        const bool drew = !pacer.skip;
        const double w = (tickMs + (drew ? frameMs : 0)) * jitter;
        bool hold = false;
        double swap = 0;
        now += w;
        if (drew) {
            hold = pacer.holdShadows();
            if (refreshMs > 0) swap = std::ceil(now / refreshMs) * refreshMs - now;
            now += swap;
            // As the match loop does: the scale and the pacer judge the work, and the pacer hears of the swap's wait.
            r.scaleChanges += scale.frameDone(w);
            holdRun = hold ? holdRun + 1 : 0;
            r.heldShadows += hold;
            r.longestHold = std::max(r.longestHold, holdRun);
        }
        const double wait = pacer.iterationDone(w, drew, swap);
        now += wait;
        r.drawn += drew;
    }
    r.iterations = iterations;
    r.scale = scale.scale;
    r.seconds = now / 1000;
    return r;
}
}  // namespace

// A display with vertical sync makes the swap wait for its refresh: that wait is no work. Where the work is small
// the scene stays at full size and the shadow map keeps being redrawn, whatever the refresh, and the match keeps
// its sixty ticks a second.
TEST(FramePacer, ABlockingSwapIsNotCountedAsTheFramesWork) {
    const struct {
        const char* what;
        double refreshMs, tickMs, frameMs;
    } cases[] = {
        {"59.94 Hz, light work", 1000 / 59.94, 1, 2},
        {"50 Hz, light work", 1000.0 / 50, 1, 2},
        {"50 Hz, work near the budget", 1000.0 / 50, 2, 10},
        {"60 Hz, no wait in the swap", 0, 1, 2},
    };
    for (const auto& c : cases) {
        const LoopRun r = runLoop(c.refreshMs, c.tickMs, c.frameMs, 3000);
        EXPECT_FLOAT_EQ(r.scale, 1.0f) << c.what;
        EXPECT_EQ(r.scaleChanges, 0) << c.what;
        EXPECT_EQ(r.heldShadows, 0) << c.what;
        // The match keeps sixty ticks a second whatever the display; a display slower than that is shown every
        // frame it can take, and only the ticks between them go undrawn.
        EXPECT_NEAR(r.iterations / r.seconds, 60.0, 0.5) << c.what;
        const double rate = c.refreshMs > 0 ? std::min(60.0, 1000 / c.refreshMs) : 60.0;
        EXPECT_NEAR(r.drawn / r.seconds, rate, 1.5) << c.what;
    }
}

// A machine that cannot keep the pace stays behind it for good: the shadow map then waits some frames, never all.
TEST(FramePacer, ASlowMachineStillRedrawsItsShadowsNowAndThen) {
    for (double refreshMs : {0.0, 1000.0 / 60}) {
        const LoopRun r = runLoop(refreshMs, 2, 28, 600);
        EXPECT_GT(r.heldShadows, 0) << "a slow machine spares some frames the shadow map";
        EXPECT_LE(r.longestHold, FramePacer::kMaxShadowHolds) << refreshMs;
        EXPECT_GE(r.drawn - r.heldShadows, r.drawn / (FramePacer::kMaxShadowHolds + 1)) << refreshMs;
    }
}
