/*
 * Runs one tick of a match in a fixed order: the recorder's tick start, the acts' before, the
 * recorder's input notes, the world's tick (where the bound body sets keys and view), the pause
 * mark, the acts' after, then the recorder's tick end. The stepper holds the world's player-step
 * hook from construction to destruction.
 */
#include "play/MatchStep.h"

#include "play/ActionScript.h"
#include "play/Replay.h"
#include "world/World.h"

// `prior` is read before the hook is replaced, so the recorder's hook still runs after the acts'
// body.
MatchStepper::MatchStepper(World& w, TickActs a) : world(w), acts(std::move(a)), prior(w.beforePlayerStep) {
    // The acts' keys and view go in first, so a recorder already bound to the step takes down those.
    if (acts.body)
        world.beforePlayerStep = [this](long long t) {
            acts.body(world, t);
            if (prior) prior(t);
        };
}

// The hook captures `this`, so the stepper must be destroyed before another step of this world.
MatchStepper::~MatchStepper() { world.beforePlayerStep = prior; }

MatchStepper::Step MatchStepper::step(long long t) {
    if (world.recorder) world.recorder->beginTick(t);
    // A stop skips the world's tick and the recorder's later parts; its beginTick has already run.
    if (!acts.before(world, t)) return Stopped;
    if (world.recorder) world.recorder->afterInput(world);
    world.tick(t);
    // Kept before `after` can change it: a script's after turns an unanswered -1 into 0, and the
    // recorder then writes a Resume.
    const int resultAfterTick = world.result;
    if (world.result == -1) markPause(world);
    const bool same = !acts.after || acts.after(world, t);
    if (world.recorder) world.recorder->afterTick(world, resultAfterTick);
    return same ? Played : Diverged;
}

TickActs scriptActs(ActionScript& script) {
    TickActs a;
    a.before = [&script](World& w, long long t) { return script.apply(&w, t); };
    a.body = [&script](World& w, long long t) { script.applyBody(&w, t); };
    a.after = [&script](World& w, long long t) { return script.applyAfter(&w, t); };
    return a;
}

void markPause(World& w) { w.setBlock(0, 0, 0, BlockType::Machine, 0); }
