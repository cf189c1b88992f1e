/*
 * Checks the ship machine on its own: that it dies once its core cell changes type, how slowly it
 * trickles energy, which store slot each returned block pays into, and what its saved record
 * keeps. Each test builds on the NetworkTest fixture's world and its addShip helper.
 */
#include "network/NetworkFixture.h"

#include <sstream>

TEST_F(NetworkTest, ShipDiesWhenItsCoreIsNoLongerACore) {
    for (int coreTo : {2, 0, 9}) {
        // A fresh world and ship for each core type, so one case's dead ship cannot affect the
        // next.
        world = std::make_unique<World>(30, 20, 30, nullptr);
        Ship* ship = addShip({5, 5, 5});
        ship->update(7);
        EXPECT_TRUE(ship->alive);
        w().setBlock(5, 5, 5, coreTo, 0);
        ship->update(8);
        EXPECT_FALSE(ship->alive) << "core became " << coreTo;
    }
}

TEST_F(NetworkTest, ShipTricklesOneEnergyEveryFiftyTicks) {
    Ship* ship = addShip({5, 5, 5});
    EXPECT_EQ(ship->store.matter, 5);
    EXPECT_EQ(ship->store.gens, 5);
    EXPECT_EQ(ship->store.relays, 5);
    EXPECT_EQ(ship->store.caps + ship->store.sensors, 0);
    for (long long t = 0; t < 200; ++t) ship->update(t);
    EXPECT_FLOAT_EQ(ship->store.energy, 4);  // ticks 2, 52, 102, 152
}

TEST_F(NetworkTest, ReturnedBlocksPayBackTheirComponent) {
    struct Case {
        int type;
        int index;
    } cases[] = {{10, 1}, {11, 2}, {12, 3}, {13, 4}, {9, 0}, {3, 0}, {14, 0}, {24, 0}};
    // Each listed type must add exactly one to its mapped slot. Types 9, 3, 14 and 24 all pay into
    // slot 0.
    for (const Case& c : cases) {
        Ship s(world.get());
        resourceStruct before = s.store;
        returnMatter(&s, c.type);
        // All five slots are compared, so a type that also paid into a second slot would fail
        // here.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(s.store.data[i], before.data[i] + (i == c.index)) << "type " << c.type;
    }
}

TEST_F(NetworkTest, ShipRecordKeepsSpecialButNotItsStock) {
    Ship* ship = addShip({5, 6, 7});
    ship->special = 42;
    ship->store.matter = 99;
    std::stringstream buf;
    ship->write(buf);
    // The record is 20 bytes. Its leading int, 2, is consumed by readInt, so read starts right
    // after it.
    EXPECT_EQ(buf.str().size(), 20u);
    EXPECT_EQ(readInt(buf), 2);
    Ship back(world.get());
    back.read(buf);
    EXPECT_EQ(back.pos, vec3(5, 6, 7));
    EXPECT_EQ(back.special, 42);
    // The stock is not in the record: matter comes back as a new ship's 5, not 99.
    EXPECT_EQ(back.store.matter, 5);
}
