// The match loop's frame-rate average, skip rule and wait.
#include "world/FramePacer.h"

#include <gtest/gtest.h>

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
