/*
 * Covers resourceStruct and the links, routes, ranges, integrity check and lookups of network
 * nodes, built on the NetworkTest fixture. Nodes enter the world through setActiveBlockAndUpdate,
 * which links them to nodes in reach. The tests then read each node's adjacent list, connected
 * flag and path.
 */
#include "network/NetworkFixture.h"

#include <algorithm>

namespace {
// True only when each appears exactly once in the other's list, so a doubled or one-sided link
// also fails.
bool linked(Netable* a, Netable* b) {
    return std::count(a->adjacent.begin(), a->adjacent.end(), b) == 1 &&
           std::count(b->adjacent.begin(), b->adjacent.end(), a) == 1;
}
}  // namespace

TEST(ResourceStruct, NamedCountsAreTheDataArray) {
    resourceStruct r;
    EXPECT_TRUE(isEmpty(r));
    r.matter = 1;
    r.gens = 2;
    r.caps = 3;
    r.relays = 4;
    r.sensors = 5;
    // data[0] is matter = 1, and so on up to data[4], sensors = 5.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.data[i], i + 1);
    r.data[3] = 40;
    EXPECT_EQ(r.relays, 40);
    resourceStruct copy = r;
    EXPECT_EQ(copy.relays, 40);
    EXPECT_EQ(copy.data[0], 1);
}

TEST(ResourceStruct, EmptyMeansNoEnergyAndNoWholeUnit) {
    struct Case {
        int index;
        int count;
        float energy;
        bool empty;
    } cases[] = {
        {0, 0, 0.0f, true},  {0, 0, -3.0f, true}, {4, -1, 0.0f, true},  {0, 0, 0.01f, false},
        {0, 1, 0.0f, false}, {4, 1, 0.0f, false}, {2, 7, -1.0f, false},
    };
    for (const Case& c : cases) {
        // A fresh struct per case, which starts empty as the first test shows, so only one slot is
        // set.
        resourceStruct r;
        r.data[c.index] = c.count;
        r.energy = c.energy;
        EXPECT_EQ(isEmpty(r), c.empty) << "index " << c.index << " count " << c.count << " energy " << c.energy;
    }
}

// Two nodes link only when their distance is strictly below the sum of their ranges: at the 3-4-5
// offset, 5 is not below 5 but is below 5.1.
TEST_F(NetworkTest, LinksOnlyStrictlyInsideTheSummedRanges) {
    struct Case {
        float ra, rb;
        vec3 offset;
        bool linked;
    } cases[] = {
        {2, 3, {5, 0, 0}, false},  // exactly the sum: no link
        {2, 3, {4, 0, 0}, true},
        {2.5f, 2.5f, {3, 4, 0}, false},  // 3-4-5 triangle, exactly 5
        {2.5f, 2.6f, {3, 4, 0}, true},
        {1, 1, {1, 1, 1}, true},  // all three axes count: 3 < 4
        {1, 1, {0, 0, 2}, false},
        {0, 1, {0, 0, 1}, false},  // a site of range 0 needs the other's reach to cover it
        {0, 1.5f, {0, 0, 1}, true},
    };
    for (const Case& c : cases) {
        // A fresh world per case, so nodes from earlier cases cannot link.
        world = std::make_unique<World>(30, 20, 30, nullptr);
        vec3 a(10, 5, 10);
        ProbeNode* na = addNode(a, c.ra);
        ProbeNode* nb = addNode(a + c.offset, c.rb);
        EXPECT_EQ(linked(na, nb), c.linked) << c.ra << "+" << c.rb << " at " << c.offset;
        if (!c.linked) {
            EXPECT_TRUE(na->adjacent.empty());
            EXPECT_TRUE(nb->adjacent.empty());
        }
    }
}

TEST_F(NetworkTest, RangeGrowsWithTheShipsSensorLevel) {
    ProbeNode* lone = addNode({3, 3, 3}, 4);
    EXPECT_FLOAT_EQ(lone->range, 4);
    Ship* ship = addShip({20, 3, 20});
    EXPECT_FLOAT_EQ(ship->range, 5);  // built while the world had no ship
    ship->levels.sensors = 2;
    ProbeNode* later = addNode({6, 3, 6}, 4);
    // With sensors at 2, a node of range 4 gets 5.6.
    EXPECT_FLOAT_EQ(later->range, 4 * 1.4f);
    EXPECT_FLOAT_EQ(lone->range, 4);  // ranges are fixed at construction
}

TEST_F(NetworkTest, RoutesRunThroughLinkedNodesToTheShip) {
    Ship* ship = addShip({5, 5, 5});
    ProbeNode* a = addNode({9, 5, 5}, 2);   // 4 from the ship: 5 + 2 reaches
    ProbeNode* b = addNode({12, 5, 5}, 2);  // 7 from the ship, 3 from a
    ProbeNode* lone = addNode({25, 5, 25}, 2);
    EXPECT_TRUE(linked(ship, a));
    EXPECT_TRUE(linked(a, b));
    EXPECT_FALSE(linked(ship, b));
    EXPECT_TRUE(b->connected);
    // A path runs from the node itself through each hop to the ship, both ends included.
    EXPECT_EQ(b->path, (std::list<Netable*>{b, a, ship}));
    EXPECT_EQ(ship->path, (std::list<Netable*>{ship}));
    EXPECT_FALSE(lone->connected);
    EXPECT_TRUE(lone->path.empty());

    // Removing the middle node drops every pointer to it and cuts b off.
    world->removeActiveBlock(9, 5, 5);
    EXPECT_TRUE(ship->adjacent.empty());
    EXPECT_TRUE(b->adjacent.empty());
    EXPECT_FALSE(b->connected);
    EXPECT_TRUE(b->path.empty());
    // The ship, b and lone remain.
    EXPECT_EQ(world->actives.size(), 3u);
}

TEST_F(NetworkTest, WithoutAShipNothingIsConnected) {
    ProbeNode* a = addNode({5, 5, 5}, 3);
    ProbeNode* b = addNode({7, 5, 5}, 3);
    EXPECT_TRUE(linked(a, b));
    EXPECT_FALSE(a->connected);
    EXPECT_FALSE(b->connected);
    // With no ship there are no levels.
    EXPECT_EQ(getLevels(world.get()), nullptr);
}

TEST_F(NetworkTest, RemovingTheShipForgetsIt) {
    Ship* ship = addShip({5, 5, 5});
    ProbeNode* a = addNode({7, 5, 5}, 2);
    EXPECT_TRUE(a->connected);
    EXPECT_EQ(getShip(world.get()), ship);
    world->removeActiveBlock(5, 5, 5);
    EXPECT_EQ(getShip(world.get()), nullptr);
    EXPECT_FALSE(a->connected);
    EXPECT_TRUE(a->adjacent.empty());
}

// A node whose cluster cell stops being a machine block dies on a check tick, and the core cell's
// type and data are checked afterwards. Ticks 1, 21 and 41 run the check in these cases; tick 20
// does not.
TEST_F(NetworkTest, BrokenClusterShutsTheMachineDownOnTheCheckTick) {
    struct Case {
        const char* name;
        vec3 broken;  // cluster cell that stops being a machine block
        int breakTo;  // its new type
        int coreTo;   // what the core cell holds at the check (14 = untouched)
        long long tick;
        bool dies;
        int coreAfter;
        int coreDataAfter;
    } cases[] = {
        {"component dug out", {11, 5, 5}, 0, 14, 21, true, 12, 10},
        {"not a check tick", {11, 5, 5}, 0, 14, 20, false, 14, 0},
        {"component broken by murk", {11, 5, 5}, 8, 14, 41, true, 12, 10},
        {"murk ate the core too", {11, 5, 5}, 0, 2, 1, true, 2, 10},
        {"core emptied by deactivation", {10, 5, 5}, 0, 0, 1, true, 12, 10},
        {"metal is still machine", {11, 5, 5}, 47, 14, 21, false, 14, 0},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        for (int x = 10; x <= 12; ++x) w().setBlock(x, 5, 5, 12, 0);
        ProbeNode* n = new ProbeNode(world.get(), 2, 12);
        n->blocks = {{10, 5, 5}, {11, 5, 5}, {12, 5, 5}};
        put({10, 5, 5}, n);
        // Distance from (10,5,5) is sqrt(4+1), about 2.24, below the summed ranges of 4.
        ProbeNode* neighbour = addNode({12, 6, 5}, 2);
        ASSERT_TRUE(linked(n, neighbour));
        w().setBlock(int(c.broken.x), int(c.broken.y), int(c.broken.z), c.breakTo, 0);
        // 14 means the case leaves the core cell as it is.
        if (c.coreTo != 14) w().setBlock(10, 5, 5, c.coreTo, 0);
        n->update(c.tick);
        EXPECT_EQ(!n->alive, c.dies) << c.name;
        EXPECT_EQ(type(10, 5, 5), c.coreAfter) << c.name;
        EXPECT_EQ(data(10, 5, 5), c.coreDataAfter) << c.name;
        if (c.dies) {
            // The world unlinks a dead node before deleting it: its neighbours lose the link.
            w().unlink(n);
            EXPECT_TRUE(neighbour->adjacent.empty()) << c.name;
        }
    }
}

TEST_F(NetworkTest, ClusterCellOutsideTheGridCountsAsBroken) {
    ProbeNode* n = new ProbeNode(world.get(), 2, 10);
    // x = -1 lies outside the grid.
    n->blocks = {{-1, 5, 5}, {0, 5, 5}};
    put({0, 5, 5}, n);
    n->update(1);
    EXPECT_FALSE(n->alive);
    EXPECT_EQ(type(0, 5, 5), 10);
}

TEST_F(NetworkTest, ClosestNodePicksNodesAndAutoTurretsOnly) {
    EXPECT_EQ(getClosestNetable(world.get(), {5, 5, 5}), nullptr);
    PlainActive* mind = put({5, 5, 6}, new PlainActive(world.get(), 1));
    EXPECT_EQ(getClosestNetable(world.get(), {5, 5, 5}), nullptr);
    ProbeNode* far = addNode({20, 5, 20}, 1);
    ProbeNode* tieA = addNode({5, 5, 9}, 1);
    ProbeNode* tieB = addNode({5, 5, 1}, 1);
    (void)mind;
    (void)tieB;
    // tieA at (5,5,9) and tieB at (5,5,1) are both 4 away; tieA was placed first.
    EXPECT_EQ(getClosestNetable(world.get(), {5, 5, 5}), tieA);  // equal distances keep the earlier block
    PlainActive* turret = put({6, 5, 5}, new PlainActive(world.get(), 15));
    // A type 15 active one cell away beats every node; the type 1 active is never picked.
    EXPECT_EQ(getClosestNetable(world.get(), {5, 5, 5}), turret);
    EXPECT_EQ(getClosestNetable(world.get(), {21, 5, 21}), far);
}

TEST_F(NetworkTest, ActiveBlockTypeIsTheNodesHead) {
    ProbeNode* n = put({4, 4, 4}, new ProbeNode(world.get(), 1, 11));
    (void)n;
    PlainActive* mind = put({8, 4, 4}, new PlainActive(world.get(), 1));
    (void)mind;
    EXPECT_EQ(getActiveBlockType(world.get(), {4, 4, 4}), 11);
    // A node reports its head, here 11; another active reports its getBlock(), which is 5 for type
    // 1.
    EXPECT_EQ(getActiveBlockType(world.get(), {8, 4, 4}), 5);
}
