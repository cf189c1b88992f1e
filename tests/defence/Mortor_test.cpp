/*
 * Checks the mortar machine and the singularity shell it launches, driving both directly through
 * their update calls, with a fresh world for most cases. Each mortar test first sets the ship's
 * tech levels with shipWithLevels and then places a Mortor built from a comp cluster, so the
 * levels are in place before construction. The singularity tests build EntityMSingularity on its
 * own from a path, a damage budget and a size. They then watch murk cells, its position and its
 * distortion change from one update to the next. The last tests check that rendering makes no GL
 * objects without a context and that the lens camera puts its spot dead ahead.
 */
#include "defence/DefenceFixture.h"
#include "defence/EntityMSingularity.h"
#include "defence/Mortor.h"
#include "network/Activate.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {
// Core cell for every mortar here; the firing test expects the launched shell at (10.5, 9, 10.5),
// straight above its centre.
const vec3 kCore{10, 5, 10};
}

class Mortars : public DefenceTest {
protected:
    // Places a new Mortor through put and hands it back typed; size defaults to 4, the value the
    // firing test also passes explicitly.
    Mortor* mortarAt(vec3 p, resourceStruct c, float size = 4) {
        return put(p, new Mortor(world.get(), c, {}, {}, size));
    }
};

// Worked rows: five gens at levels 0 and 0 give dmg 3, rate 300, store 5 and range 10, while two
// caps at caps level 1 raise the store to 11 and one sensor raises range to 13. Relay levels 18
// and 40 both give rate 1, so the rate bottoms out at 1 however high the level goes.
TEST_F(Mortars, NumbersFollowTheClusterAndTheTechLevels) {
    struct Case {
        int gens, caps, sensors, capsLevel, relaysLevel;
        int dmg, rate;
        float capacity, range;
    } cases[] = {
        {5, 0, 0, 0, 0, 3, 300, 5, 10}, {4, 2, 1, 1, 3, 3, 290, 11, 13},
        {1, 0, 0, 0, 17, 0, 10, 5, 10}, {8, 1, 0, 0, 18, 6, 1, 7, 10},  // 350 - 360 would be no pace at all
        {8, 1, 0, 0, 40, 6, 1, 7, 10},
    };
    for (const Case& c : cases) {
        // A new world per case keeps earlier mortars and levels from leaking into the next row.
        world = std::make_unique<World>(30, 20, 30, nullptr);
        shipWithLevels(c.capsLevel, c.relaysLevel);
        Mortor* m = mortarAt(kCore, comp(2, c.gens, c.caps, 1, c.sensors));
        EXPECT_EQ(m->hp, 3);
        EXPECT_EQ(m->dmg, c.dmg) << c.gens;
        EXPECT_EQ(m->rate, c.rate) << c.relaysLevel;
        EXPECT_FLOAT_EQ(m->capacity, c.capacity) << c.caps;
        EXPECT_FLOAT_EQ(m->range, c.range) << c.sensors;
        // A few updates run with each configuration, so extreme values such as rate 1 go through
        // update as well as the constructor.
        for (long long tick = 0; tick < 3; ++tick) m->update(tick);
    }
}

// Murk at (9, 6, 9) is one cell from the core on each axis, and the expected target (8, 7, 8) is
// one step farther out along the same line. Energy 7 fires and leaves 1, so a shot costs 6, but
// exactly 6 does not fire: firing needs strictly more than the cost.
TEST_F(Mortars, LaunchesOneCellDeeperIntoMurkWhenItCanPay) {
    struct Case {
        const char* name;
        bool murkThere;
        float energy;
        bool fires;
        float left;
    } cases[] = {
        {"enough energy", true, 7, true, 1},
        {"exactly the cost is not enough", true, 6, false, 6},
        {"no murk in range: no shot, nothing spent", false, 50, false, 50},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        shipWithLevels(0, 0);
        // Five gens at level 0 give rate 300 in the table above, which is why update(300) below is
        // a firing tick.
        Mortor* m = mortarAt(kCore, comp(0, 5, 0, 1, 0), 4);
        if (c.murkThere) murk(9, 6, 9, 10);
        m->energy = c.energy;
        // Counts plays of "SG1": one per launched shell, none when nothing fires.
        SoundProbe sounds({"SG1"});
        m->update(300);
        // With no murk in range the target keeps its zero default.
        EXPECT_EQ(m->target, c.murkThere ? vec3(8, 7, 8) : vec3(0, 0, 0)) << c.name;
        EXPECT_FLOAT_EQ(m->energy, c.left) << c.name;
        auto shots = all<EntityMSingularity>();
        ASSERT_EQ(shots.size(), c.fires ? 1u : 0u) << c.name;
        EXPECT_EQ(sounds.played(), c.fires ? 1u : 0u) << c.name;
        if (!c.fires) continue;
        EntityMSingularity* s = shots.front();
        // The shell starts above the mortar, and its first path point is the centre of the target
        // cell (8, 7, 8).
        EXPECT_EQ(s->pos, vec3(10.5f, 9, 10.5f));
        EXPECT_EQ(s->path.front(), vec3(8.5f, 7.5f, 8.5f));
        EXPECT_EQ(s->dmg, 3);
        // Launched from a mortar of size 4, the shell has size 2 and carries the mortar's damage
        // of 3.
        EXPECT_FLOAT_EQ(s->size, 2);
    }
}

// After activation the new mortar is the last entry in world->actives. Clearing the block at (8,
// 3, 10) makes the next update shut it down.
TEST_F(Mortars, ActivationBuildsTheDishAndShutdownLeavesRelayBlocks) {
    shipWithLevels(0, 0);
    smallMortarBlocks();
    activate({10, 4, 10}, world.get());
    auto* m = dynamic_cast<Mortor*>(world->actives.back());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->pos, vec3(10, 4, 10));
    EXPECT_EQ(m->blockHead, 9);
    EXPECT_FLOAT_EQ(m->size, 1);  // one air cell held inside the dish
    EXPECT_EQ(m->top.size(), 5u);
    EXPECT_EQ(type(11, 6, 10), 6);
    // The small excess over 180 is the same kind of offset that AnglesUseTheGamesPi checks for the
    // yaw helper.
    EXPECT_FLOAT_EQ(m->dir, 180.000076f);
    EXPECT_FLOAT_EQ(m->yaw, m->dir);

    // Removing this supporting block is enough for update to find the build broken.
    w().setBlock(8, 3, 10, 0, 0);
    m->update(1);
    EXPECT_FALSE(m->alive);
    EXPECT_EQ(type(10, 4, 10), 9);
    // On shutdown the dish cells are given back as type 12 with data 10, and the core keeps its
    // type 9.
    for (vec3 c : {vec3(10, 5, 10), vec3(11, 6, 10), vec3(10, 7, 10)}) {
        EXPECT_EQ(type(int(c.x), int(c.y), int(c.z)), 12);
        EXPECT_EQ(data(int(c.x), int(c.y), int(c.z)), 10);
    }
}

using Singularities = DefenceTest;

// A singularity scans the 3×3×3 cube around its cell, cells 9 to 11 here. Murk weaker than the
// remaining budget is cleared to type 0 and data 10, and its strength comes off the budget. Murk
// at or above the budget is only worn down by the budget, and the budget stays as it is. Trace of
// the first case: 25 − 10 − 10 = 5, then both later cells go from 10 to 5.
TEST_F(Singularities, SwallowsWeakMurkAndWearsStrongMurkByItsWholeBudget) {
    // A singularity of size 1 centred in cell (10, 10, 10), still growing, so it stays put.
    struct Cell {
        vec3 at;
        int strength;
    };
    struct After {
        vec3 at;
        int type, data;
    };
    struct Case {
        const char* name;
        int budget, updates;
        std::vector<Cell> murk;
        std::vector<After> after;
        // In the second case, the second update wears 5 to 0 (equal to the budget), and the third
        // clears those zero cells at no cost. In the scan-order case (9, 9, 9) is met first and
        // cleared, so 12 − 5 = 7, and then (11, 9, 11) is worn 10 → 3.
        int budgetAfter;
    } cases[] = {
        {"budget 25 clears two of 10, then wears by 5",
         25,
         1,
         {{{9, 11, 9}, 10}, {{9, 11, 10}, 10}, {{9, 11, 11}, 10}, {{11, 9, 11}, 10}},
         {{{9, 11, 9}, 0, 10}, {{9, 11, 10}, 0, 10}, {{9, 11, 11}, 2, 5}, {{11, 9, 11}, 2, 5}},
         5},
        {"worn to nothing, then taken for free",
         25,
         3,
         {{{9, 11, 9}, 10}, {{9, 11, 10}, 10}, {{9, 11, 11}, 10}, {{11, 9, 11}, 10}},
         {{{9, 11, 11}, 0, 10}, {{11, 9, 11}, 0, 10}},
         5},
        {"strength equal to the budget stays as murk of 0", 10, 1, {{{10, 10, 10}, 10}}, {{{10, 10, 10}, 2, 0}}, 10},
        {"murk below 0 is taken for nothing and adds nothing", 10, 1, {{{10, 10, 10}, -500}}, {{{10, 10, 10}, 0, 10}}, 10},
        {"scan order: x, then y downward, then z",
         12,
         1,
         {{{11, 9, 11}, 10}, {{9, 9, 9}, 5}},
         {{{9, 9, 9}, 0, 10}, {{11, 9, 11}, 2, 3}},
         7},
        {"cells outside the cube are untouched",
         50,
         1,
         {{{12, 10, 10}, 3}, {{10, 12, 10}, 3}, {{10, 8, 10}, 3}, {{10, 10, 8}, 3}},
         {{{12, 10, 10}, 2, 3}, {{10, 12, 10}, 2, 3}, {{10, 8, 10}, 2, 3}, {{10, 10, 8}, 2, 3}},
         50},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        for (const Cell& m : c.murk) murk(int(m.at.x), int(m.at.y), int(m.at.z), m.strength);
        // The path leads away along x, but a size-1 shell that is still growing stays at its
        // start, as the position check below confirms.
        EntityMSingularity s(world.get(), vec3(10.5f), {vec3(20.5f, 10.5f, 10.5f)}, c.budget, 1);
        for (int i = 0; i < c.updates; ++i) s.update();
        for (const After& a : c.after) {
            EXPECT_EQ(type(int(a.at.x), int(a.at.y), int(a.at.z)), a.type) << c.name << " " << a.at.x;
            EXPECT_EQ(data(int(a.at.x), int(a.at.y), int(a.at.z)), a.data) << c.name << " " << a.at.x;
        }
        // The remaining budget is read back through dmg.
        EXPECT_EQ(s.dmg, c.budgetAfter) << c.name;
        EXPECT_EQ(s.pos, vec3(10.5f)) << c.name;
    }
}

// A size-0.5 shell grows in place for 99 updates, with distort.y falling by 0.01 per update and w
// kept at 1.5 times y. It then drifts 0.1 per update toward its point and plays "SH1" once, only
// when it arrives and dies.
TEST_F(Singularities, GrowsInPlaceThenDriftsAndEndsOnArrival) {
    SoundProbe sounds({"SH1"});
    EntityMSingularity s(world.get(), vec3(5.5f, 8.5f, 5.5f), {vec3(5.5f, 8.5f, 7.5f)}, 10, 0.5f);
    EXPECT_EQ(s.distort, vec4(1, 0, 0, 0));
    for (int i = 0; i < 99; ++i) s.update();
    EXPECT_EQ(s.pos, vec3(5.5f, 8.5f, 5.5f));
    EXPECT_FLOAT_EQ(s.distort.y, -0.99f);
    EXPECT_FLOAT_EQ(s.distort.w, -1.485f);
    s.update();
    EXPECT_NEAR(s.pos.z, 5.6f, 1e-5);
    int updates = 100;
    // The cap of 200 updates keeps the loop bounded if the shell never arrives.
    while (s.alive && updates < 200) {
        s.update();
        ++updates;
        if (s.alive) {
            EXPECT_EQ(sounds.played(), 0u);
        }
    }
    EXPECT_FALSE(s.alive);
    // Twenty steps of 0.1 cover the two cells; within a tenth counts as there.
    EXPECT_GE(updates, 119);
    EXPECT_LE(updates, 121);
    EXPECT_LE(glm::length(s.pos - vec3(5.5f, 8.5f, 7.5f)), 0.1001f);
    EXPECT_EQ(sounds.played(), 1u);
}

// Without a GL context, render leaves every handle at 0 and the rendering flag unset. A shell
// built with an empty path is dead from the start, and update does not bring it back.
TEST_F(Singularities, MakesNoGLObjectsWithoutAContext) {
    EntityMSingularity s(world.get(), vec3(5), {vec3(6)}, 10, 1);
    s.render(0);
    EXPECT_EQ(s.texture, 0u);
    EXPECT_EQ(s.frameBuffer, 0u);
    EXPECT_EQ(s.frameDepth, 0u);
    EXPECT_EQ(s.vao, 0u);
    EXPECT_FALSE(rendering);
    EntityMSingularity lost(world.get(), vec3(5), {}, 10, 1);
    EXPECT_FALSE(lost.alive);
    lost.update();
    EXPECT_FALSE(lost.alive);
}

// The view matrix must map the spot to (0, 0, −distance), straight down the camera's −z axis. The
// tolerance grows with distance, and the case (0, 5, 0.001) keeps the spot just off the vertical
// line through the eye.
TEST_F(Singularities, LensCameraLooksStraightAtTheSpot) {
    struct Case {
        vec3 eye, spot;
    } cases[] = {
        {{0, 0, 0}, {0, 0, -5}}, {{0, 0, 0}, {5, 0, 0}},       {{0, 0, 0}, {0, 5, 0.001f}},
        {{3, 4, 5}, {7, 2, 1}},  {{50, 90, 50}, {40, 20, 70}},
    };
    for (const Case& c : cases) {
        vec4 seen = lensView(c.eye, c.spot) * vec4(c.spot, 1);
        float dist = glm::length(c.spot - c.eye);
        EXPECT_NEAR(seen.x, 0, 1e-3 * dist) << c.spot.x;
        EXPECT_NEAR(seen.y, 0, 1e-3 * dist) << c.spot.x;
        EXPECT_NEAR(seen.z, -dist, 1e-3 * dist) << c.spot.x;
    }
}
