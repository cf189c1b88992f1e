/*
 * Tests how relays trade energy, matter and components with the ship and with each other. Each
 * test places nodes through the fixture, sets their stores, calls update on one node, then checks
 * the packets that call made and the stores left behind. A packet's path ends at the node that
 * receives its cargo. A request sets reqLock, and takeCargo clears it when the cargo lands, so a
 * node makes no second request while one is still on its way.
 */
#include "network/NetworkFixture.h"

// The ship takes half of a clear surplus from a relay: more than 2 energy, more than 1 matter.
TEST_F(NetworkTest, ShipTakesHalfOfARelaysClearSurplus) {
    // Relay stock, then the expected packet. For example, in {4, 9}: energy 4 is 4 over the ship's
    // 0, so half is 2; matter 9 is 4 over the ship's 5, so half is 2.
    struct Case {
        float relayEnergy;
        int relayMatter;
        bool sent;
        float energy;
        int matter;
    } cases[] = {
        {2, 5, false, 0, 0},    // 2 richer in energy, 0 in matter: nothing
        {3, 5, true, 1.5f, 0},  // 3 richer: half of it
        {0, 6, false, 0, 0},    // 1 more matter: nothing
        {0, 8, true, 0, 1},     // 3 more: integer half
        {4, 9, true, 2, 2},
    };
    for (const Case& c : cases) {
        // A fresh world per case, so packets() sees only the packet from this case.
        world = std::make_unique<World>(30, 20, 30, nullptr);
        Ship* ship = addShip({5, 5, 5});  // holds 5 matter, no energy
        Relay* relay = addRelay({8, 5, 5}, 0, 0, 10);
        relay->store.energy = c.relayEnergy;
        relay->store.matter = c.relayMatter;
        ship->update(5);
        auto ps = packets();
        ASSERT_EQ(ps.size(), c.sent ? 1u : 0u) << c.relayEnergy << " " << c.relayMatter;
        if (c.sent) {
            EXPECT_FLOAT_EQ(ps[0]->cargo.energy, c.energy);
            EXPECT_EQ(ps[0]->cargo.matter, c.matter);
            // The packet goes from the relay to the ship, because the ship is the one that asked.
            EXPECT_EQ(ps[0]->path.back(), ship->pos);
        }
    }
}

TEST_F(NetworkTest, ShipCollectsEveryComponentFromARelay) {
    Ship* ship = addShip({5, 5, 5});
    Relay* relay = addRelay({8, 5, 5});
    relay->store.gens = 2;
    relay->store.sensors = 1;
    ship->update(5);
    auto ps = packets();
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0]->cargo.gens, 2);
    EXPECT_EQ(ps[0]->cargo.sensors, 1);
    EXPECT_EQ(relay->store.gens + relay->store.sensors, 0);
    while (ps[0]->alive) ps[0]->update();
    // The 7 is the ship's own gens plus the 2 the packet carried.
    EXPECT_EQ(ship->store.gens, 7);
    EXPECT_EQ(ship->store.sensors, 1);
}

TEST_F(NetworkTest, RelayStoreKeepsToItsCapacity) {
    addShip({20, 5, 20});
    Ship* ship = getShip(world.get());
    ship->levels.caps = 1;
    Relay* relay = addRelay({5, 5, 5}, 2, 4, 6);
    EXPECT_FLOAT_EQ(relay->range, 5);             // 2 + 1.5 x 2 sensors, no sensor level
    EXPECT_FLOAT_EQ(relay->maxStore.energy, 22);  // 4 caps x (1 + 2) + 10
    EXPECT_EQ(relay->maxStore.matter, 16);
    relay->store.gens = 1;
    relay->reqLock = true;
    resourceStruct c;
    c.gens = 5;
    c.matter = 40;
    c.energy = 100;
    relay->takeCargo(c);
    EXPECT_EQ(relay->store.gens, 2);  // the other 4 are lost
    EXPECT_EQ(relay->store.matter, 16);
    EXPECT_FLOAT_EQ(relay->store.energy, 33);  // up to half again its capacity
    // Landing cargo frees the relay to ask again.
    EXPECT_FALSE(relay->reqLock);
}

TEST_F(NetworkTest, RelaysBalanceOnlyClearDifferencesTheyHaveRoomFor) {
    struct Case {
        float mineE, otherE;
        int mineM, otherM;
        bool sent;
        float energy;
        // {0, 2, 0, 1}: energy 2 apart and matter 1 apart are not clear differences. {0, 3, 0, 3}:
        // half of 3 is 1.5 energy and 1 matter. {9, 20}: (20 - 9) / 2 = 5.5.
        int matter;
    } cases[] = {
        {0, 2, 0, 1, false, 0, 0},    {0, 3, 0, 3, true, 1.5f, 1},
        {9, 20, 0, 0, true, 5.5f, 0}, {10, 20, 0, 0, false, 0, 0},  // already at capacity (10): no room
        {0, 0, 10, 20, false, 0, 0},                                // matter at capacity
        {0, 0, 9, 20, true, 0, 5},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        Relay* mine = addRelay({5, 5, 5});
        Relay* other = addRelay({7, 5, 5});
        // Lets the other relay hold the 20 matter that some cases give it.
        other->maxStore.matter = 100;
        mine->store.energy = c.mineE;
        other->store.energy = c.otherE;
        mine->store.matter = c.mineM;
        other->store.matter = c.otherM;
        // Only this relay updates, so any packet comes from the other relay to it.
        mine->update(5);
        auto ps = packets();
        ASSERT_EQ(ps.size(), c.sent ? 1u : 0u) << c.mineE << "/" << c.otherE << " " << c.mineM << "/" << c.otherM;
        if (c.sent) {
            EXPECT_FLOAT_EQ(ps[0]->cargo.energy, c.energy);
            EXPECT_EQ(ps[0]->cargo.matter, c.matter);
            EXPECT_EQ(ps[0]->path.back(), mine->pos);
        }
    }
}

TEST_F(NetworkTest, RelayStopsAskingTheShipAfterAFullEnergyRequest) {
    Ship* ship = addShip({5, 5, 5});
    Relay* relay = addRelay({8, 5, 5});  // energy capacity 10
    ship->store.energy = 20;             // (max(20, 10) - 0) / 2 = 10: exactly the capacity
    ship->store.matter = 0;
    relay->update(5);
    EXPECT_TRUE(relay->reqLock);
    EXPECT_FLOAT_EQ(ship->store.energy, 10);
    // The relay is still locked here, because its packet has not landed yet.
    relay->update(15);
    EXPECT_EQ(packets().size(), 1u);  // locked: no second request
    EntityPacket* p = packets().at(0);
    while (p->alive) p->update();
    // Delivery clears the lock, and the relay ends full at its capacity of 10.
    EXPECT_FALSE(relay->reqLock);
    EXPECT_FLOAT_EQ(relay->store.energy, 10);
}
