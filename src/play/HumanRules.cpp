/*
 * Checks each scripted action under --human against what a person at the controls could do.
 * Between calls it keeps the tick and position of the last goto that passed, so each goto's speed
 * is measured from the one before.
 */
#include "play/HumanRules.h"

#include "play/ActionScript.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {
// True when the player's body fits with its eye at `eye`: the grid's own collision test, moving onto it.
bool bodyFits(World* w, vec3 eye) {
    const vec3 nudge(0, 0.001f, 0);
    // Moves from a hair below `eye` up to it; if the collision test returns `eye` unchanged, the
    // body fits there.
    return glm::length(w->playerCanMove(eye - nudge, nudge) - eye) < 0.0001f;
}
vec3 eye(World* w) { return w->player.pos; }
}  // namespace

long long HumanRules::dialogBefore(const World* w, long long tick) {
    const long long d = w->lastDialogAt;
    // The dialog's own tick is open: with a dialog at 300, ticks 301 to 360 fall in its pause.
    return d > 0 && tick > d && tick <= d + dialogPause ? d : 0;
}

std::string HumanRules::check(World* w, long long tick, const ScriptAction& a) {
    if (!started) {
        // The body starts where the map puts it.
        started = true;
        movedTo = w->player.pos;
    }
    if (long long d = dialogBefore(w, tick)) return "acts in the first second after the dialog of tick " + std::to_string(d);
    auto number = [](float f) { return std::to_string(static_cast<long long>(std::ceil(f))); };
    if (a.verb == ScriptAction::Goto) {
        const vec3 from = movedTo, to = a.at;
        float across = glm::length(vec2(to.x - from.x, to.z - from.z)), upDown = std::fabs(to.y - from.y);
        // From (0,0,0) to (3,0,4) the body goes 5 across, needing 16.7 ticks, which the message
        // rounds up to 17.
        float need = std::max(across / acrossSpeed, upDown / upDownSpeed);
        if (need > static_cast<float>(tick - movedAt) + 0.001f)
            return "moves the body faster than it can fly (" + number(need) + " ticks needed, " +
                   std::to_string(tick - movedAt) + " since the last goto)";
        if (!bodyFits(w, to)) return "puts the body where it does not fit";
        movedAt = tick;
        movedTo = a.at;
        return "";
    }
    float far = glm::length(a.at + vec3(0.5f) - eye(w));
    if (far > reach) return "acts on a cell out of the player's reach (" + number(far) + " cells from the eye)";
    return "";
}
