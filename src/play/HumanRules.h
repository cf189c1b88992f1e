// HumanRules: what a person at the controls could do, held against a script run with --human: nothing done in a
// dialog's first second, no act on a cell out of the eye's reach, no goto faster than the body can fly.
#pragma once

#include "app/Helpers.h"

#include <string>

class World;
struct ScriptAction;

class HumanRules {
public:
    // How fast the body can be moved by goto, in cells a tick: across (a run, a little slower while lifting)
    // and up or down (the lift's and the fall's top speed).
    static constexpr float acrossSpeed = 0.3f, upDownSpeed = 0.2f;
    // How far the player's hands reach: the view ray's length, to the centre of the cell acted on.
    static constexpr float reach = 10.0f;
    // Ticks after a dialog shows in which nothing is done: the second it takes to read one and close it.
    static constexpr long long dialogPause = 60;

    // The rule a person would break by doing `a` at `tick`, with the numbers that break it; empty when none. A goto
    // that keeps the rules is where the next one is measured from.
    std::string check(World* w, long long tick, const ScriptAction& a);
    // The tick of the dialog whose first second `tick` lies in; 0 when none. A lesson that waited for the
    // player's pause counts from when it showed.
    static long long dialogBefore(const World* w, long long tick);

private:
    bool started = false;
    long long movedAt = 0;  // the tick the body was last put somewhere by goto (or the start)
    vec3 movedTo{0, 0, 0};
};
