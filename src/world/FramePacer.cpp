#include "world/FramePacer.h"

#include <algorithm>

namespace {
constexpr double kTickMs = 1000.0 / 60.0;
}

double FramePacer::iterationDone(double elapsedMs, bool drew) {
    long long whole = elapsedMs > 0 ? static_cast<long long>(elapsedMs) : 0;
    // Whole milliseconds plus one, so an instant iteration does not divide by zero.
    avg = static_cast<float>(0.9 * avg + 0.1 * static_cast<double>(1000 / (whole + 1)));
    skip = avg < 60;
    // A drawn frame that came early waits out its sixtieth of a second, less what earlier frames ran over;
    // an undrawn one lets the ticks catch up.
    if (!drew) return 0;
    double spare = kTickMs - (elapsedMs > 0 ? elapsedMs : 0) - late;
    if (spare >= 0) {
        late = 0;
        return spare;
    }
    late = std::min(kMaxLateMs, -spare);
    return 0;
}

void FramePacer::overslept(double ms) {
    if (ms > 0) late = std::min(kMaxLateMs, late + ms);
}
