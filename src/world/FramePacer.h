// The match loop's clock: the smoothed frame rate that decides when to skip drawing, and the wait that holds a match to
// 60 ticks a second.
#pragma once

class FramePacer {
public:
    float avg = 50;     // smoothed frames per second
    bool skip = false;  // draw nothing in the next iteration

    // Feeds one iteration's wall time in milliseconds (the work, not the wait) and whether it drew a frame;
    // updates the average and the skip flag, and returns how many milliseconds to wait before the next tick.
    double iterationDone(double elapsedMs, bool drew);
};
