#include "network/Mine.h"
#include "network/NetworkFixture.h"

#include <cmath>

// The giver sends what it has, up to what was asked; -1 asks for everything.
TEST_F(NetworkTest, GiveRuleSendsWhatTheStockAllows) {
    struct Case {
        int stock, asked;
        float estock, easked;
        bool sent;
        int cargo, left;
        float ecargo, eleft;
    } cases[] = {
        {5, 7, 0, 0, true, 5, 0, 0, 0},     // more than the stock: all of it
        {9, 7, 0, 0, true, 7, 2, 0, 0},     // exactly what was asked
        {5, -1, 0, 0, true, 5, 0, 0, 0},    // -1: everything
        {0, -1, 0, -1, false, 0, 0, 0, 0},  // nothing to give: no packet
        {5, 0, 0, 0, false, 0, 5, 0, 0},    // a request of zeros never sends
        {5, -3, 0, 0, false, 0, 5, 0, 0},   // other negative amounts ask for nothing
        {0, 0, 3, -1, true, 0, 0, 3, 0},    // energy: -1 takes all
        {0, 0, 3, 1.5f, true, 0, 0, 1.5f, 1.5f}, {4, 2, 3, 4, true, 2, 2, 3, 0},  // energy beyond the store: all of it
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        Ship* ship = addShip({5, 5, 5});
        Relay* asker = addRelay({8, 5, 5});
        ship->store = resourceStruct();
        ship->store.caps = c.stock;
        ship->store.energy = c.estock;
        resourceStruct req;
        req.caps = c.asked;
        req.energy = c.easked;
        EXPECT_EQ(ship->handleRequest(req, asker), c.sent) << c.stock << " asked " << c.asked;
        EXPECT_EQ(ship->store.caps, c.left);
        EXPECT_FLOAT_EQ(ship->store.energy, c.eleft);
        auto ps = packets();
        ASSERT_EQ(ps.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(ps[0]->cargo.caps, c.cargo);
            EXPECT_FLOAT_EQ(ps[0]->cargo.energy, c.ecargo);
            EXPECT_EQ(ps[0]->pos, vec3(5.5f, 5.5f, 5.5f));
            EXPECT_EQ(ps[0]->path, (std::list<vec3>{{5, 5, 5}, {8, 5, 5}}));
        }
    }
}

TEST_F(NetworkTest, PacketFliesAtItsSpeedAndDeliversTheTickAfterLanding) {
    struct Case {
        int matterLevel;
        float distance;
        int deliveredOnUpdate;
        bool snaps;  // the last step is shorter than the speed
    } cases[] = {
        {6, 4, 14, true},   // speed 0.35: 11 full steps, a short one, then delivery
        {2, 5, 35, false},  // speed 0.15: 33 steps end 0.05 short, close enough to arrive
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        Ship* ship = addShip({5, 5, 5});
        ship->levels.matter = c.matterLevel;
        Relay* asker = addRelay({5 + c.distance, 5, 5});
        resourceStruct req;
        req.matter = 3;
        ASSERT_TRUE(ship->handleRequest(req, asker));
        EntityPacket* p = packets().at(0);
        EXPECT_FLOAT_EQ(p->speed, 0.05f * (c.matterLevel + 1));
        vec3 target = asker->pos + vec3(0.5f);
        int update = 0;
        bool landedExactly = false;
        while (p->alive && update < 1000) {
            ++update;
            p->update();
            if (p->alive && p->pos == target) landedExactly = true;
        }
        EXPECT_EQ(update, c.deliveredOnUpdate) << "matter level " << c.matterLevel;
        EXPECT_EQ(landedExactly, c.snaps);
        EXPECT_EQ(asker->store.matter, 3);
        EXPECT_EQ(ship->store.matter, 2);
    }
}

TEST_F(NetworkTest, PacketDiesWhenItsAskerIsGone) {
    struct Case {
        const char* name;
        int cellBecomes;  // what the asker's cell holds when its node is removed
        int matterAfter;  // the ship is never refunded
    } cases[] = {
        {"cell dug out", 0, 2},
        {"bare core left behind", 14, 2},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        Ship* ship = addShip({5, 5, 5});
        Relay* asker = addRelay({9, 5, 5});
        resourceStruct req;
        req.matter = 3;
        ASSERT_TRUE(ship->handleRequest(req, asker));
        EntityPacket* p = packets().at(0);
        for (int i = 0; i < 5; ++i) p->update();
        w().removeActiveBlock(9, 5, 5);
        w().setBlock(9, 5, 5, c.cellBecomes, 0);
        for (int i = 0; i < 200 && p->alive; ++i) p->update();
        EXPECT_FALSE(p->alive) << c.name;
        EXPECT_EQ(ship->store.matter, c.matterAfter) << c.name;
    }
}

// A packet lost on its way must free the machine that asked for it, or that machine never asks again.
TEST_F(NetworkTest, LostPacketLetsItsAskerAskAgain) {
    Ship* ship = addShip({5, 5, 5});
    ship->store.energy = 100;
    resourceStruct comp;
    comp.gens = 2;
    comp.relays = 1;
    comp.caps = 1;
    Mine* mine = put({8, 5, 5}, new Mine(world.get(), 5, 7, 4, 9, 6, comp, {}));
    ASSERT_EQ(mine->adjacent, std::vector<Netable*>{ship});
    mine->update(5);  // asks the ship for energy and waits
    ASSERT_TRUE(mine->reqLock);
    ASSERT_EQ(packets().size(), 1u);
    w().setBlock(5, 5, 5, 0, 0);  // the giver's cell is gone before the packet leaves it
    tickEntities();
    tickEntities();
    EXPECT_TRUE(packets().empty()) << "the packet died on its way";
    EXPECT_FALSE(mine->reqLock);
    EXPECT_FLOAT_EQ(mine->energy, 0);

    w().setBlock(5, 5, 5, 14, 0);
    mine->update(25);
    EXPECT_TRUE(mine->reqLock) << "it asked again";
    ASSERT_EQ(packets().size(), 1u);
    for (int i = 0; i < 200 && !packets().empty(); ++i) tickEntities();
    EXPECT_GT(mine->energy, 0);
    EXPECT_FALSE(mine->reqLock);
}

TEST_F(NetworkTest, PacketWithNoRouteIsNeverSent) {
    Ship* ship = addShip({5, 5, 5});
    resourceStruct cargo;
    cargo.matter = 2;
    EXPECT_FALSE(sendPacket(world.get(), ship->pos, {}, cargo));
    EXPECT_TRUE(packets().empty());
    EntityPacket stray(world.get(), vec3(1), {});
    EXPECT_FALSE(stray.alive);
    stray.update();  // must not read past its empty route
    EXPECT_FALSE(stray.alive);
}

TEST(PacketLook, ShowsItsFirstKindOfCargo) {
    struct Case {
        int matter, gens, caps, relays, sensors;
        float energy;
        bool shadow;
        const char* tex;
    } cases[] = {
        {1, 0, 0, 0, 0, 5, false, "matter"},  // matter and energy draw as matter
        {0, 1, 1, 0, 0, 0, false, "capBlock"},   {0, 1, 0, 1, 0, 0, false, "genBlock"},
        {0, 0, 0, 1, 1, 0, true, "relayBlock"},  {0, 0, 0, 0, 1, 0, false, "sensorBlock"},
        {0, 0, 0, 0, 0, 2, false, "energycube"}, {0, 0, 0, 0, 0, 2, true, ""},  // energy casts no shadow
        {0, 0, 0, 0, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        resourceStruct r;
        r.matter = c.matter;
        r.gens = c.gens;
        r.caps = c.caps;
        r.relays = c.relays;
        r.sensors = c.sensors;
        r.energy = c.energy;
        EXPECT_EQ(packetTexture(r, c.shadow), c.tex);
    }
}
