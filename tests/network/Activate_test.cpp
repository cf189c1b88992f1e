/*
 * Exercises the step from loose blocks to machines. getComposition walks a connected cluster and
 * tallies its kinds, and the shape checks (mortarShape, turretShape, shieldShape, dishVolume)
 * judge its geometry. activate and deactivate build a machine or take it apart, answering an empty
 * string on success and a reason otherwise. The Activation fixture lays stone ground up to y = 2,
 * and tests whose cases change blocks rebuild the world for each case. floodCells is checked for
 * its visit order against a plain recursive walk, and for covering a 200000-cell cluster.
 */
#include "network/Activate.h"
#include "network/Factory.h"
#include "network/FloodFill.h"
#include "network/Generator.h"
#include "network/Mine.h"
#include "network/NetworkFixture.h"
#include "network/ScienceCenter.h"

#include <cstdlib>
#include <functional>

namespace {
using Cells = std::vector<std::pair<vec3, int>>;
}

// Adds the ground and two helpers on top of NetworkTest's world.
class Activation : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        fill(0, 0, 0, 29, 2, 29, 3);  // stone ground up to y = 2
    }
    void put(const Cells& cs) {
        for (const auto& c : cs) w().setBlock(int(c.first.x), int(c.first.y), int(c.first.z), c.second, 0);
    }
    // Returns the first netable active whose pos equals p exactly, or nullptr. Machines are
    // therefore looked up by their core cell, not by the cell that was clicked.
    Netable* machineAt(vec3 p) {
        for (ActiveBlock* a : world->actives)
            if (a->pos == p && a->isNetable()) return static_cast<Netable*>(a);
        return nullptr;
    }
};

// Cells handed in count as walked: the walk stops at them, and the list comes back sorted with each cell once.
TEST_F(Activation, CompositionKeepsCellsHandedInAndWalksAroundThem) {
    // Two type-9 cells sit at x = 1, 2, then three type-10 cells at x = 3..5. Seeding (3,3,5) into
    // blocks makes the walk stop there, so only the two type-9 cells are counted and x = 4, 5 are
    // never reached.
    put({{{1, 3, 5}, 9}, {{2, 3, 5}, 9}, {{3, 3, 5}, 10}, {{4, 3, 5}, 10}, {{5, 3, 5}, 10}});
    resourceStruct comp, levels;
    CellSet blocks = {{0, 0, 0}, {3, 3, 5}, {25, 1, 2}};
    getComposition({1, 3, 5}, world.get(), comp, levels, blocks);
    // The unrelated seeds (0,0,0) and (25,1,2) stay, and the newly walked cells are merged in
    // sorted order.
    EXPECT_EQ(blocks, (CellSet{{0, 0, 0}, {1, 3, 5}, {2, 3, 5}, {3, 3, 5}, {25, 1, 2}}));
    EXPECT_EQ(comp.matter, 2);
    EXPECT_EQ(comp.gens, 0) << "the gens lie past a cell already walked";
}

TEST_F(Activation, CompositionCountsKindsCoresAndLevels) {
    Ship* ship = addShip({20, 3, 20});
    ship->levels.gens = 2;
    ship->levels.caps = 3;
    // The cluster holds one type 9, two type 10, a type-14 core at (7,4,5) and type-47 metal at
    // (7,5,5). (9,3,5) lies past the empty (8,3,5).
    put({{{5, 3, 5}, 9}, {{6, 3, 5}, 10}, {{7, 3, 5}, 10}, {{7, 4, 5}, 14}, {{7, 5, 5}, 47}, {{9, 3, 5}, 11}});
    resourceStruct comp, levels;
    CellSet blocks;
    getComposition({5, 3, 5}, world.get(), comp, levels, blocks);
    EXPECT_EQ(comp.matter, 1);
    EXPECT_EQ(comp.gens, 2);
    EXPECT_EQ(comp.caps, 0);  // (9,3,5) is not connected
    // The cluster has one core cell, and comp.energy comes out as 1.
    EXPECT_FLOAT_EQ(comp.energy, 1);
    // levels copies the ship's level only for kinds present in the cluster. Gens 2 carries over;
    // caps 3 does not, since there are no caps.
    EXPECT_EQ(levels.gens, 2);
    EXPECT_EQ(levels.caps, 0);     // no caps in the cluster: no level
    EXPECT_EQ(blocks.size(), 5u);  // metal joins without being counted
    CellSet none;
    resourceStruct c2, l2;
    // (1,3,1) is air above the ground, so the walk starts on nothing and adds no cells.
    getComposition({1, 3, 1}, world.get(), c2, l2, none);
    EXPECT_TRUE(none.empty());
}

// Each case rebuilds the world and ground, lays its cells and clicks one of them. machine is the
// getType id, core is where the type-14 cell appears, and head is the type that cell held before.
TEST_F(Activation, EachCompositionBecomesItsMachine) {
    struct Case {
        const char* name;
        Cells cells;
        vec3 click;
        int machine;  // class id built, 0 for none
        vec3 core;
        int head;
    } cases[] = {
        {"four gens",
         {{{5, 3, 5}, 10}, {{6, 3, 5}, 10}, {{7, 3, 5}, 10}, {{8, 3, 5}, 10}},
         {6, 3, 5},
         4,
         {6, 3, 5},
         10},
        {"five gens is too big",
         {{{5, 3, 5}, 10}, {{6, 3, 5}, 10}, {{7, 3, 5}, 10}, {{8, 3, 5}, 10}, {{9, 3, 5}, 10}},
         {6, 3, 5},
         0,
         {},
         0},
        {"gens clicked on a cap", {{{5, 3, 5}, 10}, {{6, 3, 5}, 11}}, {6, 3, 5}, 0, {}, 0},
        {"relay core on the highest cell",
         {{{5, 3, 5}, 12}, {{5, 4, 5}, 13}, {{6, 3, 5}, 12}, {{6, 4, 5}, 9}},
         {6, 3, 5},
         6,
         {5, 4, 5},
         13},
        {"science center",
         {{{5, 3, 5}, 9}, {{6, 3, 5}, 9}, {{7, 3, 5}, 9}, {{5, 4, 5}, 12}, {{6, 4, 5}, 10}},
         {7, 3, 5},
         8,
         {7, 3, 5},
         9},
        {"science center clicked on its relay",
         {{{5, 3, 5}, 9}, {{6, 3, 5}, 9}, {{7, 3, 5}, 9}, {{5, 4, 5}, 12}, {{6, 4, 5}, 10}},
         {5, 4, 5},
         0,
         {},
         0},
        {"matter and caps make a factory",
         {{{5, 3, 5}, 9}, {{6, 3, 5}, 11}, {{7, 3, 5}, 9}},
         {6, 3, 5},
         7,
         {6, 3, 5},
         11},
        {"gens in a shape that is no shield", {{{5, 3, 5}, 9}, {{6, 3, 5}, 10}}, {5, 3, 5}, 7, {5, 3, 5}, 9},
        {"mine: one relay and a foot on the ground",
         {{{10, 3, 10}, 12}, {{11, 3, 10}, 10}, {{12, 3, 10}, 10}},
         {11, 3, 10},
         5,
         {10, 3, 10},
         12},
        {"two relays on the ground are no mine",
         {{{10, 3, 10}, 12}, {{11, 3, 10}, 10}, {{12, 3, 10}, 12}},
         {11, 3, 10},
         0,
         {},
         0},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        fill(0, 0, 0, 29, 2, 29, 3);
        put(c.cells);
        // In the relay case the click is at (6,3,5), but the core lands on (5,4,5) in the top
        // layer, and head records its former type 13.
        activate(c.click, world.get());
        if (c.machine == 0) {
            EXPECT_TRUE(world->actives.empty()) << c.name;
            continue;
        }
        // Exactly one active means nothing else was created. blocks counts every cell of the
        // cluster, the core included.
        ASSERT_EQ(world->actives.size(), 1u) << c.name;
        Netable* m = machineAt(c.core);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->getType(), c.machine) << c.name;
        EXPECT_EQ(type(int(c.core.x), int(c.core.y), int(c.core.z)), 14) << c.name;
        EXPECT_EQ(m->blockHead, c.head) << c.name;
        EXPECT_EQ(m->blocks.size(), c.cells.size()) << c.name;
        // A cluster with a core is not activated twice.
        activate(c.click, world.get());
        EXPECT_EQ(world->actives.size(), 1u) << c.name;
    }
}

// With no ship, four type-10 cells build and five do not. Here the ship's gens level of 1 lets all
// eight build, and speed equals the eight cells.
TEST_F(Activation, GeneratorSizeLimitGrowsWithTheGensLevel) {
    Ship* ship = addShip({25, 3, 25});
    ship->levels.gens = 1;
    for (int x = 2; x < 10; ++x) w().setBlock(x, 3, 5, 10, 0);  // eight gens: the limit at level 1
    activate({2, 3, 5}, world.get());
    // The ship was added first, so back() is the new generator.
    ASSERT_EQ(world->actives.size(), 2u);
    auto* g = static_cast<Generator*>(world->actives.back());
    EXPECT_EQ(g->speed, 8);
}

// The relay lies on y = 0, overwriting the ground, and all three cells share that layer. The core
// is expected on (4,0,5), the type-13 cell.
TEST_F(Activation, RelayOnTheBottomLayerTakesItsFirstCell) {
    put({{{5, 0, 5}, 12}, {{6, 0, 5}, 12}, {{4, 0, 5}, 13}});
    activate({6, 0, 5}, world.get());
    ASSERT_EQ(world->actives.size(), 1u);
    EXPECT_EQ(world->actives.front()->pos, vec3(4, 0, 5));
}

// The head is a type 12 at (10,3,10). Three type-10 feet and a type 11 at (12,3,12) lead away from
// it, and a type 13 sits above it.
TEST_F(Activation, MineBoxSpansTheHeadAndItsFeet) {
    put({{{10, 3, 10}, 12},
         {{11, 3, 10}, 10},
         {{12, 3, 10}, 10},
         {{12, 3, 11}, 10},
         {{12, 3, 12}, 11},
         {{10, 4, 10}, 13}});
    activate({10, 3, 10}, world.get());
    ASSERT_EQ(world->actives.size(), 1u);
    auto* m = static_cast<Mine*>(world->actives.front());
    EXPECT_EQ(m->getType(), 5);
    EXPECT_EQ(m->maxY, 3);
    // The box is the head's column widened by one each way (x and z 9..11), then stretched to the
    // feet, which reach x = 12 and z = 12.
    EXPECT_EQ(m->minX, 9);
    EXPECT_EQ(m->maxX, 12);
    EXPECT_EQ(m->minZ, 9);
    EXPECT_EQ(m->maxZ, 12);
    // dmg equals the three type-10 cells here. This matches MineNumbersComeFromItsCluster with
    // relays level 0.
    EXPECT_EQ(m->dmg, 3);
    EXPECT_FLOAT_EQ(m->range, 5.5f);
}

// The mortar has five type-10 cells at (15, 3..7, 15) and the type-9 top at y = 8. Five type-12
// cells curl round the empty (15,10,15), which is the one enclosed cell.
TEST_F(Activation, WeaponAndShieldShapes) {
    // A mortar: matter top alone on its level, gens below, a relay dish above.
    Cells mortar = {{{15, 8, 15}, 9},   {{15, 7, 15}, 10},  {{15, 6, 15}, 10}, {{15, 5, 15}, 10},
                    {{15, 4, 15}, 10},  {{15, 3, 15}, 10},  {{15, 9, 15}, 12}, {{16, 9, 15}, 12},
                    {{16, 10, 15}, 12}, {{16, 11, 15}, 12}, {{15, 11, 15}, 12}};
    struct Case {
        const char* name;
        Cells extra;  // changes to the mortar above
        bool isMortar;
        int size;
    } cases[] = {
        {"dish encloses one cell", {}, true, 1},
        {"dish filled in", {{{15, 10, 15}, 12}}, false, 0},
        {"more relays than gens", {{{14, 11, 15}, 12}}, false, 1},
        {"a second cell on the top level", {{{14, 8, 15}, 11}}, false, 1},
        {"a relay below the top", {{{14, 7, 15}, 12}}, false, 1},
        {"a gen in the dish", {{{17, 9, 15}, 10}}, false, 1},
    };
    // Filling (15,10,15) leaves no enclosed air and makes six relays against five gens. Adding
    // (14,11,15) keeps one enclosed cell but again gives six relays against five gens. Both fail.
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        put(mortar);
        put(c.extra);
        resourceStruct comp, levels;
        CellSet blocks;
        getComposition({15, 8, 15}, world.get(), comp, levels, blocks);
        MortarPlan plan;
        EXPECT_EQ(mortarShape(world.get(), comp, blocks, plan), c.isMortar) << c.name;
        if (c.isMortar) {
            EXPECT_EQ(plan.top, vec3(15, 8, 15));
            EXPECT_EQ(plan.size, c.size);
            // The base is the five type-10 cells under the top.
            EXPECT_EQ(plan.base.size(), 5u);
        }
    }

    // For the turret, the top found is (5,5,5), the upper of the two type-9 cells. topBlock lists
    // the cells above it with their types, in order.
    world = std::make_unique<World>(30, 20, 30, nullptr);
    put({{{5, 3, 5}, 9}, {{5, 4, 5}, 11}, {{5, 5, 5}, 9}, {{5, 6, 5}, 10}, {{5, 7, 5}, 12}, {{6, 6, 5}, 13}});
    TurretPlan turret;
    resourceStruct comp, levels;
    CellSet blocks;
    getComposition({5, 3, 5}, world.get(), comp, levels, blocks);
    ASSERT_TRUE(turretShape(world.get(), blocks, turret));
    EXPECT_EQ(turret.top, vec3(5, 5, 5));
    EXPECT_EQ(turret.head, 9);
    EXPECT_EQ(turret.topBlock, (Cells{{{5, 6, 5}, 10}, {{5, 7, 5}, 12}, {{6, 6, 5}, 13}}));
    w().setBlock(6, 4, 5, 10, 0);  // a gen below the top level spoils it
    // blocks must be emptied before a fresh walk, since getComposition treats any cell already
    // present as walked.
    blocks.clear();
    getComposition({5, 3, 5}, world.get(), comp, levels, blocks);
    EXPECT_FALSE(turretShape(world.get(), blocks, turret));

    // The shield has a type 11 at the bottom, a type 9 above it and two type-10 cells on top. The
    // top reported is the type-9 cell (5,4,5).
    world = std::make_unique<World>(30, 20, 30, nullptr);
    put({{{5, 3, 5}, 11}, {{5, 4, 5}, 9}, {{5, 5, 5}, 10}, {{6, 5, 5}, 10}});
    blocks.clear();
    getComposition({5, 3, 5}, world.get(), comp, levels, blocks);
    vec3 top;
    EXPECT_TRUE(shieldShape(world.get(), blocks, top));
    EXPECT_EQ(top, vec3(5, 4, 5));
    w().setBlock(5, 2, 5, 10, 0);  // a gen at the bottom
    blocks.clear();
    getComposition({5, 3, 5}, world.get(), comp, levels, blocks);
    EXPECT_FALSE(shieldShape(world.get(), blocks, top));
}

// The cases fit a per-column count of the air between the lowest and highest solid cells. In "two
// columns", x = 5 has y = 5 and 7 (1 cell) and x = 6 has y = 5 and 9 (3 cells), giving 4. A column
// with a single solid cell adds nothing.
TEST_F(Activation, DishVolumeCountsOnlyAirBetweenSolidCells) {
    struct Case {
        const char* name;
        std::vector<vec3> solid;
        int volume;
    } cases[] = {
        {"open bowl holds nothing", {{5, 5, 5}, {4, 6, 5}, {6, 6, 5}}, 0},
        {"a gap of two", {{5, 5, 5}, {5, 8, 5}}, 2},
        {"two columns", {{5, 5, 5}, {5, 7, 5}, {6, 5, 5}, {6, 9, 5}}, 4},
        {"air below the first solid cell is not counted", {{5, 5, 5}, {5, 7, 5}, {6, 7, 5}}, 1},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        for (const vec3& p : c.solid) w().setBlock(int(p.x), int(p.y), int(p.z), 12, 0);
        EXPECT_EQ(dishVolume(world.get(), c.solid), c.volume) << c.name;
    }
}

// Deactivation moves the factory's 4 matter into the ship at once and empties the core cell, but
// the machine lives on until a later check. The loop runs to tick 21, when the test expects it
// dead and its cell restored to type 11.
TEST_F(Activation, DeactivatingAFactoryReturnsItsMatterAndShutsItDown) {
    Ship* ship = addShip({25, 3, 25});
    put({{{5, 3, 5}, 9}, {{6, 3, 5}, 11}});
    activate({6, 3, 5}, world.get());
    auto* f = static_cast<Factory*>(machineAt({6, 3, 5}));
    ASSERT_NE(f, nullptr);
    f->store.matter = 4;
    int before = ship->store.matter;
    deactivate({5, 3, 5}, world.get());
    EXPECT_EQ(ship->store.matter, before + 4);
    EXPECT_EQ(f->store.matter, 0);
    EXPECT_EQ(type(6, 3, 5), 0);
    for (long long t = 2; t <= 21; ++t) step(t);  // the check at tick 21 shuts it down
    EXPECT_FALSE(f->alive);
    EXPECT_EQ(type(6, 3, 5), 11);  // back to the block the core stood for
    // One more tick drops the dead factory from actives and from the ship's links.
    step(22);
    EXPECT_EQ(machineAt({6, 3, 5}), nullptr);
    EXPECT_TRUE(ship->adjacent.empty());
}

// Both acts answer with a reason string rather than failing. A lone type-9 cell is a cluster
// without a core, so deactivate leaves it untouched.
TEST_F(Activation, ClicksOnNothingDoNothingAndSayWhy) {
    EXPECT_EQ(activate({5, 5, 5}, world.get()), "No machine here");  // air
    EXPECT_EQ(activate({5, 1, 5}, world.get()), "No machine here");  // stone
    EXPECT_EQ(deactivate({5, 1, 5}, world.get()), "No machine here");
    put({{{5, 3, 5}, 9}});
    EXPECT_EQ(deactivate({5, 3, 5}, world.get()), "No machine here");  // a cluster with no core
    EXPECT_TRUE(world->actives.empty());
    EXPECT_EQ(type(5, 3, 5), 9);
    // Gens clicked on a cap: a cluster, but no machine's shape.
    put({{{8, 3, 5}, 10}, {{9, 3, 5}, 11}});
    // Only that the reason is non-empty is checked, not its wording.
    EXPECT_FALSE(activate({9, 3, 5}, world.get()).empty());
    EXPECT_TRUE(world->actives.empty());
}

// Clicking another cell of the already built factory answers "Already a machine" and builds
// nothing.
TEST_F(Activation, DoneActsAnswerNothingAndARunningMachineIsNotBuiltAgain) {
    put({{{5, 3, 5}, 9}, {{6, 3, 5}, 11}});
    EXPECT_EQ(activate({6, 3, 5}, world.get()), "");
    ASSERT_EQ(world->actives.size(), 1u);
    EXPECT_EQ(activate({5, 3, 5}, world.get()), "Already a machine");
    EXPECT_EQ(world->actives.size(), 1u);
    // Deactivating from the type-9 cell still reaches the factory through its cluster and empties
    // its core cell.
    EXPECT_EQ(deactivate({5, 3, 5}, world.get()), "");
    EXPECT_EQ(type(6, 3, 5), 0);
}

// Blocks laid against the ship join its cluster. Neither act may take the ship's core: that loses the match.
TEST_F(Activation, TheShipsCoreIsNeverTakenApart) {
    Ship* ship = addShip({10, 3, 10});
    put({{{11, 3, 10}, 10}});
    // A cell laid against the ship joins its cluster, so both acts are refused for it just as for
    // the core cell itself. The type-14 core stays.
    EXPECT_EQ(deactivate({11, 3, 10}, world.get()), "The ship stays whole");
    EXPECT_EQ(activate({11, 3, 10}, world.get()), "The ship stays whole");
    EXPECT_EQ(deactivate({10, 3, 10}, world.get()), "The ship stays whole");
    EXPECT_EQ(type(10, 3, 10), 14);
    // Running 25 ticks shows no later check shuts the ship down.
    for (long long t = 1; t <= 25; ++t) step(t);
    EXPECT_TRUE(ship->alive);
    EXPECT_EQ(world->actives.size(), 1u);

    // A factory joined to the ship later: deactivating takes the factory apart and leaves the ship.
    put({{{12, 3, 12}, 9}, {{13, 3, 12}, 11}});
    ASSERT_EQ(activate({13, 3, 12}, world.get()), "");
    // The bridge joins ship and factory into one cluster. Deactivating from the factory side still
    // takes only the factory apart: its core (13,3,12) empties and the ship's cell stays type 14.
    put({{{12, 3, 10}, 10}, {{12, 3, 11}, 10}});  // the bridge: ship, gens, factory in one cluster
    EXPECT_EQ(deactivate({12, 3, 12}, world.get()), "");
    EXPECT_EQ(type(10, 3, 10), 14);
    EXPECT_EQ(type(13, 3, 12), 0);
    // After the later check the factory is gone and the ship is the only active.
    for (long long t = 26; t <= 45; ++t) step(t);
    EXPECT_TRUE(ship->alive);
    EXPECT_EQ(world->actives.size(), 1u);
}

// The walk must visit cells exactly as the recursive survey did: a template's anchor depends on it.
TEST(FloodCells, VisitsInTheRecursiveOrder) {
    // The fixed seed gives the same 20 random grids on every run. Each cell is solid with a chance
    // of 6 in 10.
    srand(7);
    for (int trial = 0; trial < 20; ++trial) {
        bool solid[8][8][8];
        for (auto& a : solid)
            for (auto& b : a)
                for (bool& c : b) c = rand() % 10 < 6;
        auto ok = [&](vec3 p) {
            return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x < 8 && p.y < 8 && p.z < 8 &&
                   solid[int(p.x)][int(p.y)][int(p.z)];
        };
        std::vector<vec3> expected, got;
        std::set<vec3, veccomp> seenA, seenB;
        // The reference walk is depth first, trying +x, -x, +y, -y, +z, -z in that order.
        // floodCells must produce the same sequence.
        std::function<void(vec3)> recurse = [&](vec3 p) {
            if (!ok(p) || !seenA.insert(p).second) return;
            expected.push_back(p);
            for (vec3 d : {vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0), vec3(0, 0, 1), vec3(0, 0, -1)})
                recurse(p + d);
        };
        vec3 start(rand() % 8, rand() % 8, rand() % 8);
        recurse(start);
        // The callback both filters and marks cells. Returning false stops the walk at that cell;
        // returning true lets it go on to the cell's neighbours.
        floodCells(start, [&](vec3 p) {
            if (!ok(p) || !seenB.insert(p).second) return false;
            got.push_back(p);
            return true;
        });
        EXPECT_EQ(got, expected) << "trial " << trial;
    }
}

// Filling 100 x 20 x 100 with type 47 makes one cluster of 200000 cells. getComposition and
// Template must each cover all of it.
TEST(FloodCells, SurveysAHugeClusterWithoutOverflowing) {
    ensureBlockTypes();
    World big(100, 20, 100, nullptr);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 20; ++y)
            for (int z = 0; z < 100; ++z) big.setBlock(x, y, z, 47, 0);  // metal: a machine block
    resourceStruct comp, levels;
    CellSet blocks;
    getComposition({50, 10, 50}, &big, comp, levels, blocks);
    EXPECT_EQ(blocks.size(), 200000u);
    Template t(&big, {50, 10, 50});
    EXPECT_EQ(t.data.size(), 200000u);
    // The template's start lies on the bottom layer, y = 0.
    EXPECT_EQ(t.start.y, 0);
    activate({50, 10, 50}, &big);  // nothing to build, and no crash
    EXPECT_TRUE(big.actives.empty());
}
