#include "render/RenderScale.h"

#include <algorithm>
#include <cmath>

bool RenderScale::frameDone(double ms) {
    if (!(ms >= 0)) return false;
    sumMs += ms;
    if (++frames < kWindow) return false;
    double avg = sumMs / frames;
    sumMs = 0;
    frames = 0;
    float next = scale;
    // Up only well under budget, so one scale does not flip back and forth at the edge.
    if (avg > kBudgetMs)
        next = std::max(kMin, scale * kStep);
    else if (avg < 0.6 * kBudgetMs)
        next = std::min(1.0f, scale / kStep);
    if (std::fabs(next - scale) < 1e-4f) return false;
    scale = next;
    return true;
}

int RenderScale::side(int windowSide) const {
    return std::max(1, static_cast<int>(std::lround(windowSide * static_cast<double>(scale))));
}
