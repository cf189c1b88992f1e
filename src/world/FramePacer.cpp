#include "world/FramePacer.h"

#include <algorithm>

namespace {
constexpr double kTickMs = 1000.0 / 60.0;
}

double FramePacer::iterationDone(double workMs, bool drew, double displayMs) {
    const double work = workMs > 0 ? workMs : 0;
    const long long whole = static_cast<long long>(work);
    // Whole milliseconds plus one, so an instant iteration does not divide by zero.
    avg = static_cast<float>(0.9 * avg + 0.1 * static_cast<double>(1000 / (whole + 1)));
    skip = avg < 60;
    // A tick drawn nothing for lets the ticks catch up what the drawn ones ran over.
    if (!drew) {
        late = std::max(0.0, late - (kTickMs - work));
        return 0;
    }
    // A drawn frame that came early waits out its sixtieth of a second, less what earlier frames ran over and less
    // what the swap already waited for the display. A display slower than 60 Hz sets the pace by itself: its wait
    // is not running late.
    const double spare = kTickMs - work - late;
    if (spare >= 0) {
        late = 0;
        return std::max(0.0, spare - std::max(0.0, displayMs));
    }
    late = std::min(kMaxLateMs, -spare);
    return 0;
}

void FramePacer::overslept(double ms) {
    if (ms > 0) late = std::min(kMaxLateMs, late + ms);
}

bool FramePacer::holdShadows() {
    if (late > kHoldShadowsMs && shadowHolds < kMaxShadowHolds) {
        ++shadowHolds;
        return true;
    }
    shadowHolds = 0;
    return false;
}
