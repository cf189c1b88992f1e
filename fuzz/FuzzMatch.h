// Shared by the script and replay targets: what a script reads is played for a bounded number of ticks on a small
// match, so a hang or a crash in playback is found as surely as one in reading.
#pragma once

#include "graphics/Sound.h"
#include "murk/ZovaVazi.h"
#include "play/ActionScript.h"
#include "play/MatchStep.h"
#include "network/Ship.h"
#include "world/Block.h"
#include "world/World.h"

#include <memory>

// Ticks played of each input: enough for the acts of its first seconds, few enough for thousands of inputs a
// minute.
constexpr long long kFuzzTicks = 90;

// A stone floor, the ship with some stock, a mind, and the player standing over the middle: every verb has
// something to act on.
inline std::unique_ptr<World> fuzzMatch() {
    static const bool types = (setupBlockAttribs(), true);
    (void)types;
    auto w = std::make_unique<World>(16, 12, 16, nullptr);
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z)
            for (int y = 0; y < 2; ++y) w->setBlock(x, y, z, 3, 0);
    auto* ship = new Ship(w.get());
    w->theShip = ship;
    w->setActiveBlockAndUpdate(12, 2, 12, ship);
    ship->store.matter = 10;
    ship->store.gens = 10;
    w->setActiveBlockAndUpdate(2, 2, 2, new ZovaVazi(w.get(), 5, 10, 3, 1));
    w->player.setPos(vec3(8.5f, 6, 8.5f));
    return w;
}

// Plays `script` on the small match as the simulator (a plain script) or --verify (a replay) would, for at most
// kFuzzTicks ticks. A script the map refuses is not played, as the game would not play it.
inline void playForFuzz(ActionScript& script) {
    std::unique_ptr<World> w = fuzzMatch();
    if (!script.outsideOf(getDims(w.get())).empty()) return;
    w->rng.reseed(script.header.seed);
    MatchStepper stepper(*w, scriptActs(script));
    for (long long t = 1; t <= kFuzzTicks && w->result == 0; ++t) {
        if (stepper.step(t) != MatchStepper::Played) break;
        // Nothing mixes these without a device.
        soundManager.curSounds.clear();
    }
}
