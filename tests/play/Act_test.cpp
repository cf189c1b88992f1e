// Every tool's act and each of its refusals, once as the player's right click and once as a script's line: the one
// rule behind both gives the same cells, the same store and the same refusal.
#include "play/Act.h"

#include "murk/ZovaVazi.h"
#include "network/Ship.h"
#include "network/Template.h"
#include "play/ActionScript.h"
#include "support/SdlEvents.h"
#include "support/TestSupport.h"
#include "ui/Input.h"
#include "world/World.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {
// A 30 x 20 x 30 world: a stone floor, the ship at (25, 3, 25) with two of each component, a mind far off so the
// match goes on, a factory's cluster (matter beside a capacitor) at (5, 3, 5), stone at (8, 3, 5), murk at
// (12, 3, 12), and the body hovering at (20.5, 8, 20.5).
std::unique_ptr<World> field() {
    ensureBlockTypes();
    auto w = std::make_unique<World>(30, 20, 30, nullptr);
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z)
            for (int y = 0; y <= 2; ++y) w->setBlock(x, y, z, 3, 0);
    auto* ship = new Ship(w.get());
    w->theShip = ship;
    w->setActiveBlockAndUpdate(25, 3, 25, ship);
    for (int k = 0; k < 5; ++k) {
        ship->store.data[k] = 2;
        ship->levels.data[k] = 3;
    }
    w->setActiveBlockAndUpdate(2, 10, 2, new ZovaVazi(w.get(), 0, 10, 50, 1));
    w->setBlock(5, 3, 5, 9, 0);
    w->setBlock(6, 3, 5, 11, 0);
    w->setBlock(8, 3, 5, 3, 0);
    w->setBlock(12, 3, 12, 2, 5);
    w->player.setPos(vec3(20.5f, 8, 20.5f));
    w->player.iVel = vec3(0, 0.04f, 0);
    return w;
}

struct Case {
    const char* what;
    const char* line;  // the act as a script's line at tick 1
    int mode, sub;  // the click's tool and its chooser (remMode, actMode, blockMode or tempMode)
    vec3 selected, face;  // where the click's ray ends, and the face it came through
    std::function<void(World&)> before;  // more of the world than the field has
    const char* refusal;
};

// What the act left: every cell, the ship's store, the templates, the machines, and the block being dug.
struct Outcome {
    unsigned long long cells = 0;
    int store[5] = {};
    size_t templates = 0, actives = 0;
    vec3 digging{0};
    std::string refusal;
    bool operator==(const Outcome& o) const {
        return cells == o.cells && std::equal(store, store + 5, o.store) && templates == o.templates &&
               actives == o.actives && digging == o.digging && refusal == o.refusal;
    }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    os << "cells " << o.cells << " store";
    for (int n : o.store) os << " " << n;
    return os << " templates " << o.templates << " actives " << o.actives << " digging " << o.digging.x << "," << o.digging.y << "," << o.digging.z
              << " refusal \"" << o.refusal << "\"";
}

Outcome outcomeOf(World& w, std::string refusal) {
    Outcome o;
    o.digging = w.player.remBlock;
    // The dig runs its course, so a dug cell shows in the cells too.
    for (long long t = 1; t <= 31; ++t) w.tick(t);
    o.cells = w.blocks().fingerprint();
    for (int k = 0; k < 5; ++k) o.store[k] = w.theShip ? w.theShip->store.data[k] : -1;
    o.templates = w.player.templates.size();
    o.actives = w.actives.size();
    o.refusal = std::move(refusal);
    return o;
}

Outcome byClick(const Case& c) {
    auto w = field();
    if (c.before) c.before(*w);
    Player& p = w->player;
    p.mode = c.mode;
    p.remMode = c.mode == 0 ? c.sub : 0;
    p.actMode = c.mode == 1 ? c.sub : 0;
    p.blockMode = c.mode == 2 ? c.sub : 0;
    p.tempMode = c.mode == 3 ? c.sub : 0;
    p.selected = c.selected;
    p.selFace = c.face;
    int result = 0;
    gameEvent(result, p, mouseDown(SDL_BUTTON_RIGHT, 0, 0));
    return outcomeOf(*w, p.refusal);
}

Outcome byScript(const Case& c) {
    auto w = field();
    if (c.before) c.before(*w);
    ActionScript script;
    std::istringstream in(std::string("1 ") + c.line + "\n");
    std::string error;
    EXPECT_TRUE(script.parse(in, error)) << error;
    EXPECT_TRUE(script.apply(w.get(), 1));
    std::string refusal = script.refused;
    // "line N: why" as the script tells it; the reason itself is the HUD's.
    if (!refusal.empty()) refusal = refusal.substr(refusal.find(": ") + 2);
    return outcomeOf(*w, refusal);
}

void recordFactory(World& w) { w.player.templates.emplace_back(&w, vec3(5, 3, 5)); }
}  // namespace

TEST(PlayerActs, AClickAndAScriptLineAreOneRule) {
    const vec3 up(0, 1, 0);
    const Case cases[] = {
        {"digging stone", "dig 8 3 5", 0, 0, {8, 3, 5}, up, nullptr, ""},
        {"digging a mind", "dig 2 10 2", 0, 0, {2, 10, 2}, up, nullptr, "Cannot dig this"},
        {"digging murk", "dig 12 3 12", 0, 0, {12, 3, 12}, up, nullptr, "Murk blocks this"},
        {"digging the ship's core", "dig 25 3 25", 0, 0, {25, 3, 25}, up, nullptr, "The ship stays whole"},
        {"breaking a machine block", "break 9 3 9", 0, 1, {9, 3, 9}, up, [](World& w) { w.setBlock(9, 3, 9, 14, 0); },
         ""},
        {"breaking stone", "break 8 3 5", 0, 1, {8, 3, 5}, up, nullptr, "Not a machine block"},
        {"breaking the ship's core", "break 25 3 25", 0, 1, {25, 3, 25}, up, nullptr, "The ship stays whole"},
        {"placing a generator", "place 1 10 3 10", 2, 1, {10, 2, 10}, up, nullptr, ""},
        {"placing from an empty store", "place 2 10 3 10", 2, 2, {10, 2, 10}, up,
         [](World& w) { w.theShip->store.data[2] = 0; }, "Out of capacitor blocks"},
        {"placing beside murk", "place 1 12 3 13", 2, 1, {12, 2, 13}, up, nullptr, "Murk blocks this"},
        {"placing into the body", "place 1 20 6 20", 2, 1, {20, 5, 20}, up, [](World& w) { w.setBlock(20, 5, 20, 3, 0); },
         "You are in the way"},
        {"placing into stone", "place 1 8 3 5", 2, 1, {8, 3, 4}, {0, 0, 1}, nullptr, "A block is there"},
        {"placing above the world's top", "place 1 10 20 10", 2, 1, {10, 19, 10}, up, nullptr, "Outside the world"},
        {"activating a cluster", "activate 5 3 5", 1, 0, {5, 3, 5}, up, nullptr, ""},
        {"activating stone", "activate 8 3 5", 1, 0, {8, 3, 5}, up, nullptr, "No machine here"},
        {"deactivating a factory", "deactivate 5 3 5", 1, 1, {5, 3, 5}, up,
         [](World& w) { applyAct(w, {Act::Activate, 0, vec3(5, 3, 5)}); }, ""},
        {"deactivating a cluster that is no machine", "deactivate 5 3 5", 1, 1, {5, 3, 5}, up, nullptr,
         "No machine here"},
        {"recording a cluster", "record 5 3 5", 3, 0, {5, 3, 5}, up, nullptr, ""},
        {"recording stone", "record 8 3 5", 3, 0, {8, 3, 5}, up, nullptr, "No machine here"},
        {"stamping in the open", "stamp 1 10 3 10", 3, 1, {10, 2, 10}, up, recordFactory, ""},
        {"stamping beside murk", "stamp 1 12 3 13", 3, 1, {12, 2, 13}, up, recordFactory, "Murk blocks this"},
        {"stamping into the body", "stamp 1 20 6 20", 3, 1, {20, 5, 20}, up,
         [](World& w) {
             recordFactory(w);
             w.setBlock(20, 5, 20, 3, 0);
         },
         "You are in the way"},
    };
    for (const Case& c : cases) {
        const Outcome click = byClick(c), line = byScript(c);
        EXPECT_EQ(click.refusal, c.refusal) << c.what;
        EXPECT_EQ(click, line) << c.what;
    }
}
