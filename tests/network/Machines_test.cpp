/*
 * Tests the machines on their own, driven tick by tick through update. Covered are the generator's
 * pace, storage cap and requests; the factory's work steps and intake; the science center's
 * level-up; and the mine's numbers, digging and sharing. MineTest places one mine over stone
 * ground and runs it directly. Tests needing a partner put a ship or another machine nearby, so
 * requests leave as packets. mineMarker and mineMarkerWidth are checked as plain functions of
 * their inputs.
 */
#include "network/Factory.h"
#include "network/Generator.h"
#include "network/Mine.h"
#include "network/NetworkFixture.h"
#include "network/ScienceCenter.h"

TEST_F(NetworkTest, GeneratorPaceFollowsItsGens) {
    struct Case {
        int gens, rate, ticksPerUnit;
    } cases[] = {{1, 199, 200}, {16, 136, 9}, {34, 1, 1}, {50, 1, 1}, {4, 192, 49}};
    // Rate and spacing depend on the gens count alone. From 34 gens both stay at 1, so 50 gives
    // the same result.
    for (const Case& c : cases) {
        Generator g(world.get(), c.gens, 1000, 0, {});
        EXPECT_EQ(g.rate, c.rate) << c.gens;
        // Spacing is measured between the first and second unit, which skips any delay before the
        // first.
        int firstUnit = 0, secondUnit = 0;
        for (long long t = 1; t <= 1000 && !secondUnit; ++t) {
            g.update(t);
            if (g.storage == 1 && !firstUnit) firstUnit = int(t);
            if (g.storage == 2) secondUnit = int(t);
        }
        EXPECT_EQ(secondUnit - firstUnit, c.ticksPerUnit) << c.gens;
    }
    Generator restored(world.get(), 0, 0, 0, {});  // as maps restore it: makes nothing
    for (long long t = 1; t <= 1000; ++t) restored.update(t);
    // With zero gens and a zero capacity argument, storage never leaves 0, while maxStorage still
    // reports 10.
    EXPECT_FLOAT_EQ(restored.storage, 0);
    EXPECT_FLOAT_EQ(restored.maxStorage, 10);
}

TEST_F(NetworkTest, GeneratorStorageStaysWithinItsCapacity) {
    Generator g(world.get(), 34, 2, 0, {});
    // 16 caps storage. After 100 ticks at 34 gens it is full, and the 9 energy offered through
    // takeCargo is not added above it.
    EXPECT_FLOAT_EQ(g.maxStorage, 16);
    for (long long t = 1; t <= 100; ++t) g.update(t);
    EXPECT_FLOAT_EQ(g.storage, 16);
    resourceStruct c;
    c.energy = 9;
    g.takeCargo(c);
    EXPECT_FLOAT_EQ(g.storage, 16);
}

TEST_F(NetworkTest, GeneratorGivesOnlyEnergy) {
    Ship* ship = addShip({5, 5, 5});
    auto* g = put({7, 5, 5}, new Generator(world.get(), 1, 10, 0, {}));
    resourceStruct ask;
    ask.energy = 2;
    ask.matter = 5;
    // An empty generator refuses the request. The matter asked for is ignored in every case.
    EXPECT_FALSE(g->handleRequest(ask, ship));  // nothing stored
    g->storage = 5;
    EXPECT_TRUE(g->handleRequest(ask, ship));
    EXPECT_FLOAT_EQ(g->storage, 3);
    // A request of -1 takes everything left, here the remaining 3, and sends it as a second
    // packet.
    ask.energy = -1;
    EXPECT_TRUE(g->handleRequest(ask, ship));
    EXPECT_FLOAT_EQ(g->storage, 0);
    auto ps = packets();
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_FLOAT_EQ(ps[1]->cargo.energy, 3);
    EXPECT_EQ(ps[0]->cargo.matter + ps[1]->cargo.matter, 0);
}

TEST_F(NetworkTest, GeneratorsEvenOutTheirStocks) {
    // Generators with no gens only even out their stocks: a asks b when b holds enough more.
    auto* a = put({5, 5, 5}, new Generator(world.get(), 0, 10, 0, {}));
    auto* b = put({7, 5, 5}, new Generator(world.get(), 0, 10, 0, {}));
    b->storage = 5;
    a->update(5);
    EXPECT_TRUE(packets().empty());  // 5 more is not enough
    b->storage = 10;
    // A gap of ten is enough. b sends half the gap, 5, and a locks further requests until the
    // packet arrives.
    a->update(25);
    ASSERT_EQ(packets().size(), 1u);
    EXPECT_FLOAT_EQ(packets()[0]->cargo.energy, 5);
    EXPECT_TRUE(a->reqLock);
}

TEST_F(NetworkTest, FactoryMakesOneComponentPer51WorkSteps) {
    // These arguments give rate 4, room for 6 and 30 energy. One cap costs one matter and 51 work
    // steps spaced 10 ticks apart from tick 3, so it is done at 3 + 50 x 10 = 503. Each step costs
    // 0.4 energy, 20.4 in all.
    Factory f(world.get(), 0, 3, 2, 10, 9, {});
    EXPECT_EQ(f.rate, 4);
    EXPECT_EQ(f.maxStore, 6);
    EXPECT_FLOAT_EQ(f.maxEnergy, 30);
    f.mode = 1;  // caps
    f.store.matter = 2;
    f.store.energy = 30;
    long long done = 0;
    for (long long t = 0; t < 2000 && !done; ++t) {
        f.update(t);
        if (f.store.caps == 1) done = t;
    }
    EXPECT_EQ(done, 503);  // the 51st work step, counted from tick 3
    EXPECT_NEAR(f.store.energy, 30 - 20.4f, 1e-3);
    EXPECT_EQ(f.store.matter, 1);
    // Progress resets to 0 once the cap is made.
    EXPECT_EQ(f.progress, 0);
}

TEST_F(NetworkTest, FactoryWithoutEnoughEnergyMakesNoProgress) {
    struct Case {
        int matter;
        float energy;
        bool progresses;
    } cases[] = {{3, 0.3f, false}, {3, 0.31f, true}, {0, 10, false}};
    for (const Case& c : cases) {
        Factory f(world.get(), 0, 3, 2, 0, 9, {});
        f.store.matter = c.matter;
        f.store.energy = c.energy;
        f.update(3);
        EXPECT_EQ(f.progress > 0, c.progresses) << c.matter << " " << c.energy;
    }
}

TEST_F(NetworkTest, FactoryTurnsAwayMatterBeyondItsSpace) {
    // The room for 5 is shared by all components. With 2 gens and 1 matter held, only 2 of the 4
    // matter offered fit, making cargo 5. Energy is capped at 15.
    Factory f(world.get(), 0, 2, 0, 0, 9, {});  // room for 5
    f.store.gens = 2;
    f.store.matter = 1;
    resourceStruct c;
    c.matter = 4;
    c.energy = 100;
    f.takeCargo(c);
    EXPECT_EQ(f.store.matter, 3);
    EXPECT_EQ(f.store.gens, 2);
    EXPECT_EQ(f.cargo, 5);
    EXPECT_FLOAT_EQ(f.store.energy, 15);  // 1.5 x 10
}

TEST_F(NetworkTest, FactoryAsksItsNeighboursForWhatItLacks) {
    Ship* ship = addShip({5, 5, 5});
    ship->store.energy = 40;
    auto* f = put({8, 5, 5}, new Factory(world.get(), 0, 3, 2, 0, 9, {}));
    // The first update sends one request to the ship: 10 energy, plus matter up to the factory's
    // room of 6, of which the ship holds 5.
    f->update(5);
    ASSERT_EQ(packets().size(), 1u);
    EXPECT_FLOAT_EQ(packets()[0]->cargo.energy, 10);
    EXPECT_EQ(packets()[0]->cargo.matter, 5);  // the ship's five of the six it has room for
    EXPECT_TRUE(f->reqLock);
    // The lock holds, so the second update sends nothing new.
    f->update(15);
    EXPECT_EQ(packets().size(), 1u);
}

TEST_F(NetworkTest, ScienceCenterRaisesALevelAfter801PoweredTicks) {
    Ship* ship = addShip({5, 5, 5});
    resourceStruct comp;
    comp.gens = 10;
    // gens 10 gives capacity 20. Mode 3 raises the ship's relays level.
    ScienceCenter sc(world.get(), comp, {});
    sc.mode = 3;
    EXPECT_FLOAT_EQ(sc.capacity, 20);
    int powered = 0;
    for (long long t = 0; t < 5000 && ship->levels.relays == 0; ++t) {
        // Energy is topped up every tick, so each tick counts as powered. The level rises on the
        // 801st tick, after which difficulty reads 8000.
        sc.energy = 5;  // always powered
        sc.update(t);
        ++powered;
    }
    EXPECT_EQ(powered, 801);
    EXPECT_EQ(ship->levels.relays, 1);
    EXPECT_EQ(sc.difficulty, 8000);

    resourceStruct idle;
    // An empty composition makes no progress, even with energy.
    ScienceCenter none(world.get(), idle, {});
    none.energy = 5;
    for (long long t = 0; t < 100; ++t) none.update(t);
    EXPECT_EQ(none.progress, 0);
}

TEST_F(NetworkTest, MineNumbersComeFromItsCluster) {
    struct Case {
        int gens, relays, relaysLevel, dmg, rate;
    } cases[] = {{2, 1, 0, 2, 60}, {2, 4, 0, 2, 15}, {3, 61, 0, 3, 1}, {1, 2, 2, 3, 30}};
    // The cases fit rate = 60 divided by the relays count, never below 1 (60 / 61 gives 1). They
    // also fit dmg = gens plus the ship's relays level (1 + 2 = 3). Caps 2 and matter 4 fix
    // capacity at 24 and the store at 14.
    for (const Case& c : cases) {
        // A fresh world for each case gives each its own ship with its own level.
        world = std::make_unique<World>(30, 20, 30, nullptr);
        addShip({25, 5, 25})->levels.relays = c.relaysLevel;
        resourceStruct comp;
        comp.gens = c.gens;
        comp.relays = c.relays;
        comp.caps = 2;
        comp.matter = 4;
        Mine m(world.get(), 5, 9, 9, 11, 11, comp, {});
        EXPECT_EQ(m.dmg, c.dmg);
        EXPECT_EQ(m.rate, c.rate);
        EXPECT_FLOAT_EQ(m.capacity, 24);
        EXPECT_EQ(m.maxStore, 14);
    }
}

// The mine's head is at (10,5,10) with a box of x and z 9..11, over stone filled to y = 4. The
// first cell to dig is therefore straight below the head.
class MineTest : public NetworkTest {
protected:
    Mine* mine = nullptr;
    void SetUp() override {
        NetworkTest::SetUp();
        fill(0, 0, 0, 29, 4, 29, 3);
        resourceStruct comp;
        comp.gens = 2;
        comp.relays = 60;  // works every tick
        mine = put({10, 5, 10}, new Mine(world.get(), 5, 9, 9, 11, 11, comp, {}));
    }
    // Runs until the target changes or the tick budget runs out; returns the ticks used.
    int runUntilDug(vec3 cell, int budget) {
        for (int t = 1; t <= budget; ++t) {
            mine->update(t);
            if (type(int(cell.x), int(cell.y), int(cell.z)) == 0) return t;
        }
        return -1;
    }
};

TEST_F(MineTest, DigsABlockInElevenWorkingTicks) {
    // 10 energy pays for the 11 working ticks at 0.2 each. The dug cell adds 1 to the store, and
    // the next update aims one cell lower.
    mine->energy = 10;
    mine->update(0);  // finds its first target
    EXPECT_EQ(mine->target, vec3(10, 4, 10));
    EXPECT_EQ(runUntilDug({10, 4, 10}, 100), 11);
    EXPECT_EQ(mine->store, 1);
    EXPECT_NEAR(mine->energy, 10 - 11 * 0.2f, 1e-4);
    mine->update(12);  // retargets
    EXPECT_EQ(mine->progress, 0);
    EXPECT_EQ(mine->target, vec3(10, 3, 10));
}

TEST_F(MineTest, WithoutEnergyItNeitherDigsNorLosesProgress) {
    mine->update(0);
    // 0.5 energy pays for two ticks of 0.2. After that the mine stalls, keeping its progress and
    // target, and the cell stays stone.
    mine->energy = 0.5f;
    for (int t = 1; t <= 10; ++t) mine->update(t);
    EXPECT_EQ(mine->progress, 4);  // two working ticks were paid for
    EXPECT_EQ(mine->target, vec3(10, 4, 10));
    EXPECT_EQ(type(10, 4, 10), 3);
}

TEST_F(MineTest, AFullStoreLosesWhatItDigs) {
    mine->energy = 10;
    // The dig takes just as long with a full store, and the store stays at maxStore.
    mine->store = mine->maxStore;
    mine->update(0);
    EXPECT_EQ(runUntilDug({10, 4, 10}, 100), 11);
    EXPECT_EQ(mine->store, mine->maxStore);
}

TEST_F(MineTest, DigsOnlyWithinItsRange) {
    resourceStruct comp;
    comp.relays = 60;
    comp.gens = 40;
    // The fixture's mine is removed and the ground cleared to air, so only the two stone cells
    // placed next can be dug.
    world->removeActiveBlock(10, 5, 10);
    fill(0, 0, 0, 29, 4, 29, 0);
    w().setBlock(10, 1, 10, 3, 0);  // within the box, 4 below: beyond range 3.5
    w().setBlock(10, 3, 10, 3, 0);  // 2 below: within range
    auto* m = put({10, 5, 10}, new Mine(world.get(), 5, 9, 9, 11, 11, comp, {}));
    // Range 3.5 is measured from the head at y = 5: y = 3 is 2 away, and y = 1 is 4 away.
    m->range = 3.5f;
    m->energy = 100;
    for (int t = 0; t < 20; ++t) m->update(t);
    EXPECT_EQ(type(10, 3, 10), 0);
    EXPECT_EQ(type(10, 1, 10), 3);
    EXPECT_EQ(m->store, 1);
}

// Machine blocks are minable, but the ship's core lying in a mine's box is passed over: digging it loses the match.
TEST_F(MineTest, NeverDigsTheShipsCore) {
    // The ship's core sits right on the mine's first target, (10,4,10).
    Ship* ship = addShip({10, 4, 10});
    mine->energy = 100;
    for (int t = 0; t < 40; ++t) mine->update(t);
    EXPECT_EQ(type(10, 4, 10), 14);
    EXPECT_EQ(world->theShip, ship);
    EXPECT_EQ(type(10, 3, 10), 0) << "the mine digs on below the ship";
    EXPECT_GT(mine->store, 0);
}

TEST_F(MineTest, HandsOutMatterAndEnergyOnRequest) {
    struct Case {
        int store;
        int asked;
        bool sent;
        int left;
    } cases[] = {{10, -1, true, 0}, {10, 3, true, 7}, {2, 3, true, 0}, {0, -1, false, 0}};
    // -1 asks for the whole store. Asking for more than is held sends what there is, and an empty
    // store refuses. A ship is placed as the receiver in each case and removed afterwards.
    for (const Case& c : cases) {
        Ship* ship = addShip({14, 5, 10});
        mine->store = c.store;
        mine->energy = 0;
        resourceStruct r;
        r.matter = c.asked;
        EXPECT_EQ(mine->handleRequest(r, ship), c.sent) << c.store << " " << c.asked;
        EXPECT_EQ(mine->store, c.left);
        world->removeActiveBlock(14, 5, 10);
    }
}

TEST_F(MineTest, ARicherMineSharesItsMatter) {
    resourceStruct comp;
    comp.relays = 1;
    // other's box starts at x = 11, beside the mine, and the two link.
    auto* other = put({12, 5, 10}, new Mine(world.get(), 5, 11, 9, 13, 11, comp, {}));
    ASSERT_EQ(mine->adjacent.size(), 1u);
    other->store = 10;
    mine->store = 4;
    mine->energy = 100;  // no energy wanted from the other mine
    mine->update(5);
    EXPECT_TRUE(packets().empty());  // 6 more is needed
    // With 10 against 3 the gap is 7, which is enough, whereas the earlier gap of 6 was not. other
    // sends 3 and keeps 7.
    mine->store = 3;
    mine->update(25);
    ASSERT_EQ(packets().size(), 1u);
    EntityPacket* p = packets()[0];
    EXPECT_EQ(p->cargo.matter, 3);
    EXPECT_EQ(other->store, 7);
    while (p->alive) p->update();
    EXPECT_EQ(mine->store, 6);
    EXPECT_FALSE(mine->reqLock);
}

TEST(MineMarker, BoxesTheTargetAndRaysToTheMine) {
    // The result is 9 points of 3 floats each. The first 8 are the corners of the target cell,
    // from (4,2,7) to (5,3,8); the last is the centre of the mine's cell, (1.5,5.5,1.5).
    std::vector<float> v = mineMarker({4, 2, 7}, {1, 5, 1});
    ASSERT_EQ(v.size(), 27u);
    const float expected[27] = {4, 3, 7, 5, 3, 7, 5, 2, 7, 4, 2,    7,    4,   3,
                                8, 5, 3, 8, 5, 2, 8, 4, 2, 8, 1.5f, 5.5f, 1.5f};
    for (int i = 0; i < 27; ++i) EXPECT_FLOAT_EQ(v[i], expected[i]) << i;
    // Twelve cell edges, each one unit long, then a ray from the centre to each corner.
    for (int s = 0; s < 12; ++s) {
        int a = mineMarkerLines[s * 2], b = mineMarkerLines[s * 2 + 1];
        vec3 pa(v[a * 3], v[a * 3 + 1], v[a * 3 + 2]), pb(v[b * 3], v[b * 3 + 1], v[b * 3 + 2]);
        EXPECT_FLOAT_EQ(glm::length(pa - pb), 1.0f) << "edge " << s;
    }
    for (int s = 12; s < 20; ++s) {
        EXPECT_EQ(mineMarkerLines[s * 2], 8);
        EXPECT_EQ(mineMarkerLines[s * 2 + 1], s - 12);
    }
}

TEST(MineMarker, LineSwellsWithProgress) {
    struct Case {
        int progress;
        float width;
    } cases[] = {{0, 1}, {5, 10}, {10, 20}, {15, 10}, {20, 1}, {22, 4}};
    // The cases fit a width that rises by 2 per step of progress to 20 at 10, falls back to its
    // floor of 1 at 20, then starts again, so 22 gives 4.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(mineMarkerWidth(c.progress), c.width) << c.progress;
}
