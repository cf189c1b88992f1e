// The match loop's clock: the smoothed frame rate that decides when to skip drawing, and the wait that holds a match to
// 60 ticks a second.
#pragma once

class FramePacer {
public:
    float avg = 50;     // smoothed frames per second
    bool skip = false;  // draw nothing in the next iteration
    // How far drawn frames and waits have run past their sixtieths: the early frames that follow wait that much
    // less, so the pace holds on average. Capped, so a long stall is not made up in a burst of ticks.
    double late = 0;
    static constexpr double kMaxLateMs = 50;

    // Feeds one iteration's wall time in milliseconds (the work, not the wait) and whether it drew a frame;
    // updates the average and the skip flag, and returns how many milliseconds to wait before the next tick.
    double iterationDone(double elapsedMs, bool drew);
    // Takes how much longer than asked the last wait took.
    void overslept(double ms);
};
