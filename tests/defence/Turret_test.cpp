/*
 * Checks the Turret machine, from its angle helpers to firing. It covers the numbers from cluster
 * and levels, the energy store, the shell-by-shell target search and the firing condition. It also
 * covers energy requests to adjacent relays and the ship, and activation and shutdown. Tests place
 * turrets through turretAt with an optional head list, set energy or range directly, then drive
 * update with chosen ticks. Which ticks sight, fire or request therefore depends on the turret's
 * rate. Shots are found afterwards with all<EntityProjectile>() and requests with packets().
 */
#include "defence/DefenceFixture.h"
#include "defence/EntityKineticProjectile.h"
#include "defence/EntityProjectile.h"
#include "defence/Turret.h"
#include "network/Activate.h"

namespace {
const vec3 kCore{10, 5, 10};
}

class Turrets : public DefenceTest {
protected:
    // head lists the cells and block types passed to the Turret as its head; it is empty by
    // default.
    Turret* turretAt(vec3 p, resourceStruct c, std::list<std::pair<vec3, int>> head = {}) {
        return put(p, new Turret(world.get(), c, {}, head, 9));
    }
};

// Pitch examples: for (0, 3, 4), atan(3 / 4) ≈ 36.87°, and for (5, 3, 5) against (4, 0, 4), atan(3
// / √2) ≈ 64.76°. The yaw values sit slightly above 90, 180 and 45.
TEST_F(Turrets, AnglesUseTheGamesPi) {
    struct Case {
        vec3 a, b;
        float yaw, pit;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 0}, 90.0000760f, 0},
        {{0, 0, -1}, {0, 0, 0}, 180.000152f, 0},
        {{5, 3, 5}, {4, 0, 4}, 45.0000380f, 64.7606f},
        {{0, 3, 4}, {0, 0, 0}, 0, 36.8699288f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(getYawAngle(c.a, c.b), c.yaw) << c.a.x << " " << c.a.y << " " << c.a.z;
        EXPECT_NEAR(getPitAngel(c.a, c.b), c.pit, 1e-3) << c.a.x << " " << c.a.y << " " << c.a.z;
    }
}

// Worked rows: three relays at level 0 give rate 16, one relay at level 2 gives 50, and 50 or more
// relays give 1. The store is 5 with no caps and 7 with one cap at level 1 or two caps at level 0.
TEST_F(Turrets, NumbersFollowTheClusterAndTheTechLevels) {
    struct Case {
        int gens, caps, relays, capsLevel, relaysLevel;
        int dmg, rate;
        float capacity;
    } cases[] = {
        {2, 0, 3, 0, 0, 2, 16, 5},
        {2, 1, 3, 1, 0, 2, 16, 7},
        {3, 2, 1, 0, 2, 9, 50, 7},
        {1, 0, 50, 0, 0, 1, 1, 5},
        {1, 0, 51, 0, 0, 1, 1, 5},  // 50 / 51 is 0: never a divisor
        {1, 0, 200, 0, 0, 1, 1, 5},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        shipWithLevels(c.capsLevel, c.relaysLevel);
        Turret* t = turretAt(kCore, comp(4, c.gens, c.caps, c.relays, 0));
        EXPECT_EQ(t->hp, 5);
        EXPECT_EQ(t->dmg, c.dmg) << c.relays;
        EXPECT_EQ(t->rate, c.rate) << c.relays;
        EXPECT_FLOAT_EQ(t->capacity, c.capacity) << c.relays;
        // Ticking through a whole firing cycle must not divide by zero.
        for (long long tick = 0; tick < 3; ++tick) t->update(tick);
    }
}

// A store of 7 fills to at most 10.5, which is 1.5 × 7: 4, then 8, then 12 capped to 10.5.
// Negative cargo floors it at 0. Every delivery clears reqLock, and the matter in the cargo does
// not change the energy.
TEST_F(Turrets, StoreFillsToHalfAgainItsCapacityAndUnlocks) {
    shipWithLevels(1, 0);
    Turret* t = turretAt(kCore, comp(0, 2, 1, 3, 0));
    ASSERT_FLOAT_EQ(t->capacity, 7);
    struct Step {
        float arriving, stored;
    } steps[] = {{4, 4}, {4, 8}, {4, 10.5f}, {-20, 0}};
    for (const Step& s : steps) {
        t->reqLock = true;
        resourceStruct r;
        r.energy = s.arriving;
        r.matter = 5;
        t->takeCargo(r);
        EXPECT_FLOAT_EQ(t->energy, s.stored);
        EXPECT_FALSE(t->reqLock);
    }
}

TEST_F(Turrets, ShellSearchProbesInItsFixedOrderWithinRange) {
    const int px = 10, py = 8, pz = 10;
    struct Case {
        const char* name;
        std::vector<std::pair<vec3, int>> murk;
        float range;
        vec3 expected;  // kCore-like "unchanged" is the core itself
    } cases[] = {
        {"first probe of shell 1 wins over the cell straight above",
         {{{px, py + 1, pz}, 10}, {{px - 1, py + 1, pz - 1}, 10}},
         5,
         {px - 1, py + 1, pz - 1}},
        {"the six faces of one offset pair come before the next offset",
         {{{px - 1, py + 1, pz}, 10}, {{px - 1, py - 1, pz - 1}, 10}},
         5,
         {px - 1, py - 1, pz - 1}},
        {"the +1 corner is never probed", {{{px + 1, py + 1, pz + 1}, 10}}, 10, {px, py, pz}},
        {"the +s corner of a far shell is never probed either", {{{px + 3, py + 3, pz + 3}, 10}}, 10, {px, py, pz}},
        {"range 6 reaches shell 5", {{{px, py + 5, pz}, 10}}, 6, {px, py + 5, pz}},
        {"range 6 never searches shell 6", {{{px, py - 6, pz}, 10}}, 6, {px, py, pz}},
        {"a probed cell beyond range is skipped", {{{px - 4, py + 4, pz - 4}, 10}, {{px, py + 5, pz}, 10}},
         6, {px, py + 5, pz}},
        {"only murk is a target", {{{px - 1, py + 1, pz - 1}, 0}}, 5, {px, py, pz}},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        Turret* t = turretAt({px, py, pz}, comp(0, 1, 0, 1, 0));
        t->range = c.range;
        // An entry of strength 0 places a plain type-3 block with data 0 instead of murk, for the
        // case checking that only murk is a target.
        for (const auto& m : c.murk) {
            if (m.second)
                murk(int(m.first.x), int(m.first.y), int(m.first.z), m.second);
            else
                w().setBlock(int(m.first.x), int(m.first.y), int(m.first.z), 3, 0);
        }
        // When nothing is found, target keeps the core's own position, which is what the
        // "unchanged" cases expect.
        t->findTarget();
        EXPECT_EQ(t->target, c.expected) << c.name;
    }
}

// Even with a range of 10⁹ the search stops at the bounds of the 30×20×30 world, yet the far
// corner (0, 19, 29) is still reached.
TEST_F(Turrets, HugeRangeSearchEndsAtTheWorldsEdge) {
    Turret* t = turretAt(kCore, comp(0, 1, 0, 1, 0));
    t->range = 1e9f;
    t->findTarget();
    EXPECT_EQ(t->target, kCore);
    murk(0, 19, 29, 10);
    t->findTarget();
    EXPECT_EQ(t->target, vec3(0, 19, 29));
}

// update(0) only sights the target. At tick 16, the rate for this cluster, a shot costs 0.4 and
// needs strictly more than that: 0.41 fires and leaves 0.01, while exactly 0.4 does not fire.
TEST_F(Turrets, FiresOnlyWithMoreEnergyThanAShotCosts) {
    struct Case {
        float energy;
        bool fires;
        float left;
    } cases[] = {{1.0f, true, 0.6f}, {0.41f, true, 0.01f}, {0.4f, false, 0.4f}, {0, false, 0}};
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        fill(0, 0, 0, 29, 2, 29, 3);
        shipWithLevels(0, 0);
        // The single head cell at core + (1, 1, 0) is what sets the muzzle checked below.
        Turret* t = turretAt(kCore, comp(0, 2, 0, 3, 0), {{kCore + vec3(1, 1, 0), 12}});
        murk(13, 7, 10, 10);
        t->update(0);  // sighting: the target is found, no shot
        EXPECT_EQ(t->target, vec3(13, 7, 10));
        EXPECT_TRUE(all<EntityProjectile>().empty());
        t->energy = c.energy;
        t->update(16);
        EXPECT_NEAR(t->energy, c.left, 1e-5) << c.energy;
        auto shots = all<EntityProjectile>();
        ASSERT_EQ(shots.size(), c.fires ? 1u : 0u) << c.energy;
        if (!c.fires) continue;
        EntityProjectile* s = shots.front();
        EXPECT_EQ(dynamic_cast<EntityKineticProjectile*>(s), nullptr);
        EXPECT_EQ(s->dmg, 2);
        // The shot is a plain beam carrying the turret's damage of 2. It is aimed at the centre of
        // the target cell.
        EXPECT_EQ(s->path.front(), vec3(13.5f, 7.5f, 10.5f));
        // The shot leaves from the head cell, turned toward the target: one cell out from the core's centre.
        EXPECT_NEAR(glm::length(s->start - (kCore + vec3(0.5f))), std::sqrt(2.0f), 1e-4);
        EXPECT_GT(s->start.y, kCore.y + 1);
        EXPECT_GT(s->start.x, kCore.x + 0.5f);
    }
}

TEST_F(Turrets, ATargetClearedBeforeAFiringTickStopsShotAndRequest) {
    // rate 5 (10 relay blocks) makes tick 25 a firing tick and a request tick at once.
    struct Case {
        bool targetStillThere;
        size_t shots, packets;
    } cases[] = {{true, 1, 1}, {false, 0, 0}};
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        shipWithLevels(0, 0);
        // The relay beside the core is the turret's only adjacent node, and its stock of 5 could
        // answer a request.
        Relay* relay = addRelay({12, 5, 10});
        relay->store.energy = 5;
        Turret* t = turretAt(kCore, comp(0, 1, 0, 10, 0));
        ASSERT_EQ(t->rate, 5);
        ASSERT_EQ(t->adjacent.size(), 1u);
        t->energy = 1;
        murk(10, 8, 7, 10);
        t->update(20);  // sighting
        ASSERT_EQ(t->target, vec3(10, 8, 7));
        // Clearing the target between sighting and tick 25 must suppress both the shot and the
        // energy request, and leave reqLock unset.
        if (!c.targetStillThere) w().setBlock(10, 8, 7, 0, 0);
        t->update(25);
        EXPECT_EQ(all<EntityProjectile>().size(), c.shots);
        EXPECT_EQ(packets().size(), c.packets);
        EXPECT_EQ(t->reqLock, c.packets == 1);
    }
}

// The first request, at tick 5, takes 5 energy from the adjacent relay if it has any, otherwise
// from the ship, and sets reqLock only when someone paid. While locked, tick 25 sends nothing
// more, so the single packet counted is the first one.
TEST_F(Turrets, EnergyRequestsAskRelaysFirstThenGeneratorsAndTheShip) {
    struct Case {
        const char* name;
        float relayEnergy, shipEnergy;
        bool lockAfter;
        float relayLeft, shipLeft;
    } cases[] = {
        {"a stocked relay answers first", 20, 50, true, 15, 50},
        {"an empty relay leaves it to the ship", 0, 50, true, 0, 45},
        {"nobody has energy", 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        // The ship at (14, 5, 10) and the relay at (10, 5, 13) are the turret's two adjacent
        // nodes.
        Ship* ship = shipWithLevels(0, 0, {14, 5, 10});
        ship->store.energy = c.shipEnergy;
        Relay* relay = addRelay({10, 5, 13});
        relay->store.energy = c.relayEnergy;
        Turret* t = turretAt(kCore, comp(0, 1, 0, 1, 0));
        ASSERT_EQ(t->adjacent.size(), 2u) << c.name;
        t->update(5);
        EXPECT_EQ(t->reqLock, c.lockAfter) << c.name;
        EXPECT_FLOAT_EQ(relay->store.energy, c.relayLeft) << c.name;
        EXPECT_FLOAT_EQ(ship->store.energy, c.shipLeft) << c.name;
        // Locked: no more asking until cargo arrives.
        t->update(25);
        EXPECT_EQ(packets().size(), c.lockAfter ? 1u : 0u) << c.name;
    }
}

// Activating at (5, 3, 5) adds the turret after the ship and places it on the upper type-9 cell
// (5, 4, 5). Its head cells become type 6 with data 10. The farthest head cell, (6, 5, 5), gives
// tip (1, 1, 0) and a dir equal to the helper's yaw for +x, with yaw stored as −dir.
TEST_F(Turrets, ActivationBuildsTheHeadAndShutdownGivesItBack) {
    shipWithLevels(0, 0);
    cells({{{5, 3, 5}, 9}, {{5, 4, 5}, 9}, {{5, 5, 5}, 12}, {{6, 5, 5}, 10}});
    activate({5, 3, 5}, world.get());
    ASSERT_EQ(world->actives.size(), 2u);
    auto* t = dynamic_cast<Turret*>(world->actives.back());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pos, vec3(5, 4, 5));
    EXPECT_EQ(t->blockHead, 9);
    EXPECT_EQ(t->hp, 3);
    ASSERT_EQ(t->top.size(), 2u);
    for (vec3 h : {vec3(5, 5, 5), vec3(6, 5, 5)}) {
        EXPECT_EQ(type(int(h.x), int(h.y), int(h.z)), 6);
        EXPECT_EQ(data(int(h.x), int(h.y), int(h.z)), 10);
    }
    // The farthest head cell across the ground sets the base turn and the muzzle offset.
    EXPECT_EQ(t->tip, vec3(1, 1, 0));
    EXPECT_FLOAT_EQ(t->dir, 90.0000760f);
    EXPECT_FLOAT_EQ(t->yaw, -t->dir);

    // Breaking the foot makes the next update shut the turret down and give each head cell back
    // its type and data from before activation.
    w().setBlock(5, 3, 5, 0, 0);  // a foot is broken
    t->update(1);
    EXPECT_FALSE(t->alive);
    EXPECT_EQ(type(5, 4, 5), 9);
    EXPECT_EQ(type(5, 5, 5), 12);
    EXPECT_EQ(type(6, 5, 5), 10);
    EXPECT_EQ(data(6, 5, 5), 10);
}

// With every head cell in the core's own column, tip is zero, and muzzleOf returns the core's
// centre whatever the aim.
TEST_F(Turrets, HeadStraightAboveTheCoreAimsFromItsCentre) {
    // With no head cell off the core's column the core itself is the farthest: the muzzle stays home.
    Turret* t = turretAt(kCore, comp(0, 1, 0, 1, 0), {{kCore + vec3(0, 1, 0), 12}, {kCore + vec3(0, 2, 0), 12}});
    EXPECT_EQ(t->tip, vec3(0, 0, 0));
    EXPECT_EQ(muzzleOf(t->pos, vec3(20, 5, 10), t->tip, t->dir), kCore + vec3(0.5f));
}
