#include "world/MatchRandom.h"

#include "murk/ZovaVazi.h"
#include "network/Ship.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldMaker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

TEST(MatchRandom, ASeedGivesOneSequenceAndDrawsStayInRange) {
    auto draws = [](uint32_t seed) {
        MatchRandom r(seed);
        std::vector<int> v;
        for (int i = 0; i < 64; ++i) v.push_back(r.next());
        return v;
    };
    EXPECT_EQ(draws(5), draws(5));
    EXPECT_NE(draws(5), draws(6));
    MatchRandom r(5);
    r.next();
    r.reseed(5);
    EXPECT_EQ(r.next(), draws(5)[0]);  // reseeding starts the sequence afresh
    EXPECT_EQ(r.seed(), 5u);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int d = r.below(7);
        ASSERT_GE(d, 0);
        ASSERT_LT(d, 7);
        ++seen[static_cast<size_t>(d)];
        ASSERT_GE(r.next(), 0);
    }
    for (int n : seen) EXPECT_GT(n, 800);  // every value comes up, about evenly
    EXPECT_EQ(r.below(0), 0);
    EXPECT_EQ(r.below(-3), 0);
}

namespace {
// A floor, a ship and a saucer mind, which picks random columns to fly to: its murk shows every draw it made.
std::unique_ptr<World> saucerMatch(uint32_t seed) {
    ensureBlockTypes();
    auto w = std::make_unique<World>(30, 20, 30, nullptr);
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) w->setBlock(x, 0, z, 3, 0);
    auto* ship = new Ship(w.get());
    w->theShip = ship;
    w->setActiveBlockAndUpdate(25, 1, 25, ship);
    w->setActiveBlockAndUpdate(5, 6, 5, new ZovaVazi(w.get(), 5, 10, 1, 1));
    w->player.setPos(vec3(15, 6, 15));
    w->rng.reseed(seed);
    return w;
}
}  // namespace

TEST(MatchRandom, EachMatchDrawsFromItsOwnSourceAlone) {
    // Two matches of one seed ticked in turn with a third of another seed and with draws from the old shared
    // generator in between: the two stay alike, the third goes its own way.
    auto a = saucerMatch(3), b = saucerMatch(3), c = saucerMatch(4);
    std::srand(1);
    for (long long t = 1; t <= 300; ++t) {
        a->tick(t);
        (void)std::rand();
        c->tick(t);
        b->tick(t);
    }
    EXPECT_EQ(a->stateHash(), b->stateHash());
    EXPECT_NE(a->stateHash(), c->stateHash());
}

TEST(MatchRandom, GeneratingAWorldLeavesTheSharedGeneratorAlone) {
    // Drawing, sound and menus may use std::rand; a world's generation must neither take from it nor depend on it.
    ensureBlockTypes();
    std::srand(11);
    const int first = std::rand(), second = std::rand();
    std::srand(11);
    (void)std::rand();
    World w(40, 80, 40, nullptr);
    w.rng.reseed(2);
    std::ostringstream quiet;
    std::streambuf* chatter = std::cout.rdbuf(quiet.rdbuf());
    w.genRandomWorld();
    std::cout.rdbuf(chatter);
    EXPECT_EQ(std::rand(), second);
    (void)first;
}
