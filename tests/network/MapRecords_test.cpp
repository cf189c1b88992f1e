#include "network/Factory.h"
#include "network/Generator.h"
#include "network/NetworkFixture.h"

#include <algorithm>

// The ship and generators come back from a map; other machines are written as a bare record and skipped.
TEST_F(NetworkTest, MapsRestoreTheShipAndGenerators) {
    ScratchDir dir;
    Ship* ship = addShip({5, 5, 5});
    ship->special = 7;
    ship->store.matter = 40;
    ship->levels.caps = 3;
    put({8, 5, 5}, new Generator(world.get(), 4, 2, 2, {}));
    put({5, 5, 8}, new Factory(world.get(), 0, 1, 1, 1, 9, {}));
    put({9, 5, 9}, new Relay(world.get(), 0, 0, 0, 12, {}));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(w().write(dir.file("m.map")));
    World back(30, 20, 30, nullptr);
    ASSERT_TRUE(back.read(dir.file("m.map")));
    testing::internal::GetCapturedStdout();

    ASSERT_EQ(back.actives.size(), 2u);
    Ship* s = getShip(&back);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pos, vec3(5, 5, 5));
    EXPECT_EQ(s->special, 7);
    EXPECT_EQ(s->store.matter, 5);  // stock and levels start afresh
    EXPECT_EQ(s->levels.caps, 0);
    auto* g = dynamic_cast<Generator*>(back.actives.back());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->pos, vec3(8, 5, 5));
    EXPECT_EQ(g->speed, 0);
    EXPECT_TRUE(g->blocks.empty());
    // Read nodes are not linked until a node placed later finds them in reach.
    EXPECT_TRUE(s->adjacent.empty());
    auto* r = new Relay(&back, 0, 0, 0, 12, {});
    back.setActiveBlockAndUpdate(6, 5, 6, r);
    EXPECT_EQ(r->adjacent, (std::vector<Netable*>{s, g}));
    EXPECT_TRUE(r->connected);
}

// However a node goes, no other node keeps a pointer to it.
TEST_F(NetworkTest, DeletedNodeLeavesNoLinkBehind) {
    Ship* ship = addShip({5, 5, 5});
    ProbeNode* a = addNode({8, 5, 5}, 2);
    ProbeNode* b = addNode({10, 5, 5}, 2);
    ASSERT_EQ(a->adjacent.size(), 2u);
    world->actives.remove(a);
    delete a;
    EXPECT_EQ(ship->adjacent, std::vector<Netable*>{b});
    EXPECT_EQ(b->adjacent, std::vector<Netable*>{ship});
    world->actives.remove(ship);
    delete ship;
    EXPECT_EQ(b->adjacent, std::vector<Netable*>{});
    EXPECT_EQ(getShip(world.get()), nullptr);
}
