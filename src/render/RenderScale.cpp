/*
 * Adjusts the scene's share of the window from wall times of drawn frames, averaged over windows
 * of kWindow frames once the warm-up frames have passed; pin stops all adjustment.
 */
#include "render/RenderScale.h"

#include <algorithm>
#include <cmath>

void RenderScale::pin(float share) {
    scale = std::clamp(share, kMin, 1.0f);
    fixed = true;
}

bool RenderScale::frameDone(double ms) {
    // The negated test turns away NaN as well as negative times.
    if (fixed || !(ms >= 0)) return false;
    if (warmUp > 0) {
        --warmUp;
        return false;
    }
    sumMs += ms;
    if (++frames < kWindow) return false;
    double avg = sumMs / frames;
    sumMs = 0;
    frames = 0;
    float next = scale;
    const bool tried = trying;
    trying = false;
    if (avg > kBudgetMs) {
        calmWindows = 0;
        // Straight after a try upwards one slow window steps down, e.g. 1.0 to 0.85; otherwise
        // kSlowWindows in a row are needed.
        if (tried || ++slowWindows >= kSlowWindows) {
            next = std::max(kMin, scale * kStep);
            slowWindows = 0;
        }
        if (tried) patience = std::min(kMaxPatience, patience * 2);
    } else if (avg < 0.6 * kBudgetMs) {
        // Up at once only well under budget, so one scale does not flip back and forth at the edge.
        next = std::min(1.0f, scale / kStep);
        calmWindows = 0;
    } else if (scale < 1.0f && ++calmWindows >= patience) {
        next = std::min(1.0f, scale / kStep);
        calmWindows = 0;
        trying = true;
    }
    if (avg <= kBudgetMs) slowWindows = 0;
    if (tried && avg <= kBudgetMs) patience = kPatience;
    // At scale 1 a quick window still computes 1, so no change is reported.
    if (std::fabs(next - scale) < 1e-4f) return false;
    scale = next;
    return true;
}

int RenderScale::side(int windowSide) const {
    // E.g. 1920 at 0.85 gives 1632.
    return std::max(1, static_cast<int>(std::lround(windowSide * static_cast<double>(scale))));
}
