// Act: one use of the player's tools on the world (dig, break, place, activate, deactivate, record, stamp), and the
// one function that applies it under the player's rules, whether it came from a click, a script or a replay.
#pragma once

#include "app/Helpers.h"

#include <string>

class World;

struct Act {
    // The order is a script's and a replay's verbs (ScriptAction::Verb), which name the same acts.
    enum Tool { Place, Dig, Break, Activate, Deactivate, Record, Stamp };
    Tool tool = Dig;
    // The component placed (0..4: matter, generator, capacitor, relay, sensor) or the template stamped (1..).
    int kind = 0;
    // The cell acted on: the pointed cell, or for a place and a stamp the cell in front of the pointed face.
    vec3 cell{0, 0, 0};
};

// What an act did: the refusal the HUD shows (empty when it was done) and the sound that goes with it.
struct ActOutcome {
    std::string refusal;
    const char* sound = nullptr;
    float volume = 1.0f;
    bool done() const { return refusal.empty(); }
};

// Applies `a` to `w` as the player's own act: the ship's store, the placement test, murk, the ship's core and the
// recorded templates decide it; reach is for the caller, which knows where the act came from. An act that took
// effect is taken down by the match's recorder, as is every activation tried (a refused one can still have
// changed the cluster it surveyed).
ActOutcome applyAct(World& w, const Act& a);
