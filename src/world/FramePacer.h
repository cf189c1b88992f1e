// The match loop's clock: the smoothed frame rate that decides when to skip drawing, and the wait that holds a match to
// 60 ticks a second.
#pragma once

class FramePacer {
public:
    float avg = 50;     // smoothed frames per second the work alone allows
    bool skip = false;  // draw nothing in the next iteration
    // How far the match has run past its sixtieths of wall time, the work and the swap's wait for the display
    // alike: the frames that follow wait that much less, so the pace holds at sixty ticks a second on average, and
    // a whole sixtieth behind leaves the next tick undrawn to catch up. Capped, so a long stall is not made up in a
    // burst of ticks.
    double late = 0;
    // The same for the work alone: waiting for the display is no work, and drawing less cannot shorten it.
    double workLate = 0;
    static constexpr double kMaxLateMs = 50;
    // The work behind by more than this, a frame leaves the shadow map as it is, but never more than kMaxShadowHolds frames
    // in a row: a machine that stays behind still gets its shadows redrawn, only less often.
    static constexpr double kHoldShadowsMs = 4;
    static constexpr int kMaxShadowHolds = 3;

    // Feeds one iteration's work in milliseconds of wall time (input, tick, drawing, checks: not the waits) and
    // whether it drew a frame, with how long that frame's swap blocked waiting for the display; updates the average
    // and the skip flag, and returns how many milliseconds to wait before the next tick.
    double iterationDone(double workMs, bool drew, double displayMs = 0);
    // Takes how much longer than asked the last wait took.
    void overslept(double ms);
    // Asked once for each frame about to be drawn: whether it should leave the shadow map as it is.
    bool holdShadows();

private:
    int shadowHolds = 0;  // frames in a row that held the shadow map
};
