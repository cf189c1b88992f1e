/*
 * Builds one small economy in the fixture: a ship, then four loose clusters clicked into a
 * generator, a relay, a factory and a mine. Each machine is found again by its core position. The
 * tests check which machines link to which, that energy and matter flow home over many ticks with
 * matter conserved, and that losing the relay cuts the factory off.
 */
#include "network/Activate.h"
#include "network/Factory.h"
#include "network/Generator.h"
#include "network/Mine.h"
#include "network/NetworkFixture.h"

// A whole small economy built from loose blocks and activated as a player would.
class Economy : public NetworkTest {
protected:
    Ship* ship = nullptr;
    Generator* gen = nullptr;
    Relay* relay = nullptr;
    Factory* factory = nullptr;
    Mine* mine = nullptr;

    // Returns the active at p cast to T, or nullptr when none is there or it is of another type.
    // The tests catch a nullptr with ASSERT_TRUE.
    template <typename T>
    T* machineAt(vec3 p) {
        for (ActiveBlock* a : world->actives)
            if (a->pos == p) return dynamic_cast<T*>(a);
        return nullptr;
    }
    void SetUp() override {
        NetworkTest::SetUp();
        fill(0, 0, 0, 29, 2, 29, 3);
        // The core block is set before addShip, so the ship's cell holds type 14 like a built
        // core.
        w().setBlock(5, 3, 5, 14, 0);
        ship = addShip({5, 3, 5});
        cells({{{9, 3, 5}, 10}, {{10, 3, 5}, 10}, {{9, 3, 6}, 10}, {{10, 3, 6}, 10}});                 // generator
        cells({{{12, 3, 9}, 12}, {{12, 4, 9}, 13}, {{12, 5, 9}, 13}});                                 // relay, range 5
        cells({{{15, 3, 12}, 9}, {{16, 3, 12}, 11}});                                                  // factory
        cells({{{2, 3, 2}, 12}, {{3, 3, 2}, 10}, {{4, 3, 2}, 10}, {{4, 3, 3}, 10}, {{4, 3, 4}, 10}});  // mine
        for (vec3 click : {vec3(9, 3, 5), vec3(12, 3, 9), vec3(15, 3, 12), vec3(3, 3, 2)}) activate(click, world.get());
        gen = machineAt<Generator>({9, 3, 5});
        // The relay's core is at (12,5,9), the top of its column, not at the clicked cell.
        relay = machineAt<Relay>({12, 5, 9});
        factory = machineAt<Factory>({15, 3, 12});
        mine = machineAt<Mine>({2, 3, 2});
    }
    // Counts empty cells in the 2 x 2 x 2 ground block under the mine's head and first foot,
    // spanning x 2..3, y 1..2 and z 2..3.
    int dugCells() {
        int dug = 0;
        for (int x = 2; x <= 3; ++x)
            for (int y = 1; y <= 2; ++y)
                for (int z = 2; z <= 3; ++z) dug += type(x, y, z) == 0;
        return dug;
    }
    // Sensors are counted with matter, since each one was made from matter.
    int matterInFlight() {
        int m = 0;
        for (EntityPacket* p : packets()) m += p->cargo.matter + p->cargo.sensors;
        return m;
    }
};

TEST_F(Economy, MachinesLinkAsBuilt) {
    ASSERT_TRUE(gen && relay && factory && mine);
    auto linkedTo = [](Netable* n) { return std::set<Netable*>(n->adjacent.begin(), n->adjacent.end()); };
    EXPECT_EQ(linkedTo(ship), (std::set<Netable*>{gen, relay, mine}));
    EXPECT_EQ(linkedTo(factory), (std::set<Netable*>{relay}));
    // The factory reaches the ship only through the relay.
    EXPECT_EQ(factory->path, (std::list<Netable*>{factory, relay, ship}));
    for (Netable* n : {static_cast<Netable*>(gen), static_cast<Netable*>(relay), static_cast<Netable*>(factory),
                       static_cast<Netable*>(mine)})
        EXPECT_TRUE(n->connected);
}

TEST_F(Economy, EnergyAndMatterFlowHomeAndComponentsAreMade) {
    ASSERT_TRUE(gen && relay && factory && mine);
    factory->mode = 3;  // sensors: the ship starts with none
    long long firstPacketTick = 0, firstDelivery = 0;
    float shipEnergyBefore = ship->store.energy;
    for (long long t = 1; t <= 6000; ++t) {
        size_t before = packets().size();
        int sensorsBefore = ship->store.sensors;
        step(t);
        if (!firstPacketTick && packets().size() > before) firstPacketTick = t;
        if (!firstDelivery && ship->store.sensors > sensorsBefore) firstDelivery = t;
    }
    // Sensors were made from matter and energy that reached the factory only through the relay.
    EXPECT_GE(ship->store.sensors, 1);
    EXPECT_GT(firstDelivery, firstPacketTick);
    EXPECT_GT(ship->store.energy + relay->store.energy + factory->store.energy, shipEnergyBefore);
    // The mine dug, and not one unit of matter was lost or made up on the way.
    int dug = dugCells();
    EXPECT_GE(dug, 3);
    int held = ship->store.matter + ship->store.sensors + relay->store.matter + relay->store.sensors +
               factory->store.matter + factory->store.sensors + mine->store + matterInFlight();
    // 5 is the matter the ship starts with, the same five FactoryAsksItsNeighboursForWhatItLacks
    // sees. Every dug cell adds one.
    EXPECT_EQ(held, 5 + dug);
}

TEST_F(Economy, BreakingTheRelayCutsTheFactoryOff) {
    ASSERT_TRUE(relay && factory);
    for (long long t = 1; t <= 100; ++t) step(t);
    w().setBlockAndUpdate(12, 3, 9, 0, 0);  // dig out the relay's bottom block
    long long t = 101;
    // Stops as soon as the relay dies, with tick 121 as a cap. t is then the next tick to run.
    for (; t <= 121 && relay->alive; ++t) step(t);
    EXPECT_FALSE(relay->alive);
    EXPECT_EQ(type(12, 5, 9), 13);  // the core turns back into its sensor
    // One tick after the relay's death, the factory's links, connection and path are cleared.
    step(t);
    EXPECT_TRUE(factory->adjacent.empty());
    EXPECT_FALSE(factory->connected);
    EXPECT_TRUE(factory->path.empty());
}
