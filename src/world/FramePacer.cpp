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
    // The work alone, against its sixtieths: what the shadow map may be spared for.
    const double workSpare = kTickMs - work - workLate;
    workLate = workSpare >= 0 ? 0 : std::min(kMaxLateMs, -workSpare);
    // The wall time, the swap's wait for the display included: ticks keep sixty a second, so a display slower
    // than 60 Hz is kept up with by leaving a frame undrawn now and then, never by slowing the match.
    // A tick drawn nothing for goes on at once and pays back what the drawn ones ran over.
    if (!drew) {
        late = std::max(0.0, late - (kTickMs - work));
        skip = avg < 60 || late >= kTickMs;
        return 0;
    }
    const double spent = work + (displayMs > 0 ? displayMs : 0);
    const double spare = kTickMs - spent - late;
    if (spare >= 0) {
        late = 0;
        skip = avg < 60;
        return spare;
    }
    late = std::min(kMaxLateMs, -spare);
    skip = avg < 60 || late >= kTickMs;
    return 0;
}

void FramePacer::overslept(double ms) {
    if (ms > 0) late = std::min(kMaxLateMs, late + ms);
}

bool FramePacer::holdShadows() {
    if (workLate > kHoldShadowsMs && shadowHolds < kMaxShadowHolds) {
        ++shadowHolds;
        return true;
    }
    shadowHolds = 0;
    return false;
}
