/*
 * Checks Template recording and TemplateBlock construction sites. Recording surveys the connected
 * cells from a start cell and stores each type as an offset from an anchor cell. A recorded
 * machine's core is stored as its pre-activation type. A site placed from a plan works out which
 * components it still needs and draws matter and gens from the ship by packets. Once everything
 * has arrived it writes the plan's blocks and dies. It also dies when its own cell is overwritten.
 */
#include "network/Activate.h"
#include "network/NetworkFixture.h"
#include "network/TemplateBlock.h"

namespace {
using Entries = std::set<std::pair<vec3, int>, paircomp>;
// The set's paircomp order fixes the vector's order, so expected lists must be written in that
// order.
std::vector<std::pair<vec3, int>> listOf(const Entries& e) { return {e.begin(), e.end()}; }
}  // namespace

TEST_F(NetworkTest, RecordingKeepsTheShapeRelativeToItsLowestCell) {
    cells({{{5, 5, 5}, 9}, {{5, 4, 5}, 10}, {{6, 4, 5}, 10}, {{6, 3, 5}, 11}, {{7, 3, 5}, 6}, {{4, 3, 5}, 3}});
    Template t(world.get(), {5, 5, 5});
    // Offsets are taken from (6,3,5). For example, (5,4,5) becomes (-1,1,0) and (5,5,5) becomes
    // (-1,2,0). The stone at (4,3,5) is not part of the shape.
    EXPECT_EQ(t.start, vec3(6, 3, 5));
    // The cell of type 6 belongs to a machine's moving parts and stops the survey.
    EXPECT_EQ(listOf(t.data),
              (std::vector<std::pair<vec3, int>>{{{-1, 1, 0}, 10}, {{-1, 2, 0}, 9}, {{0, 0, 0}, 11}, {{0, 1, 0}, 10}}));

    // A lone stone block gives an empty shape.
    Template nothing(world.get(), {4, 3, 5});  // a plain stone block
    EXPECT_TRUE(nothing.data.empty());
}

TEST_F(NetworkTest, RecordingAMachineRecordsItsCoreAsItsHead) {
    cells({{{5, 3, 5}, 12}, {{5, 4, 5}, 13}, {{6, 3, 5}, 12}});
    activate({5, 3, 5}, world.get());  // a relay, core on the sensor at (5,4,5)
    ASSERT_EQ(type(5, 4, 5), 14);
    Template t(world.get(), {6, 3, 5});
    // Offsets trace from (6,3,5), and the core cell is recorded as 13 even though it now holds 14.
    EXPECT_EQ(listOf(t.data), (std::vector<std::pair<vec3, int>>{{{-1, 0, 0}, 12}, {{-1, 1, 0}, 13}, {{0, 0, 0}, 12}}));
}

TEST_F(NetworkTest, SiteAsksForWhatItNeedsUntilEverythingArrives) {
    Ship* ship = addShip({3, 3, 3});
    ship->store = resourceStruct();
    ship->store.matter = 5;
    ship->store.gens = 1;
    ship->store.energy = 50;
    Template plan;
    // Each type 9 cell needs one matter and each type 10 cell one gen, so this plan needs 3 matter
    // and 2 gens. Type 47 costs nothing.
    plan.data = {{{0, 0, 0}, 9}, {{1, 0, 0}, 9}, {{2, 0, 0}, 9}, {{0, 1, 0}, 10}, {{1, 1, 0}, 10}, {{2, 1, 0}, 47}};
    auto* site = put({20, 3, 20}, new TemplateBlock(world.get(), plan));  // far out of reach: served anyway
    EXPECT_EQ(site->needs.matter, 3);
    EXPECT_EQ(site->needs.gens, 2);
    EXPECT_TRUE(site->adjacent.empty());

    long long t = 1;
    for (; t <= 2000 && !(site->needs.matter == 0 && site->needs.gens == 1); ++t) step(t);  // a slow 24-cell flight
    // The ship started with 5 matter and 1 gen, so 3 matter and the lone gen have left.
    EXPECT_EQ(ship->store.matter, 2);
    EXPECT_EQ(ship->store.gens, 0);
    EXPECT_FLOAT_EQ(ship->store.energy, 50 + (t - 1 + 48) / 50);  // energy never leaves for a site
    EXPECT_FALSE(site->reqLock);

    // A short delivery leaves the rest; with no gen at home nothing more flies.
    for (long long end = t + 100; t < end; ++t) step(t);
    EXPECT_EQ(site->needs.gens, 1);
    EXPECT_TRUE(packets().empty());
    // The site's own cell holds type 14 while the site waits.
    EXPECT_EQ(type(20, 3, 20), 14);

    // With gens back in the store, the last gen flies and the site completes.
    ship->store.gens = 3;
    w().setBlock(22, 3, 20, 3, 0);  // an occupied cell of the plan is left as it is
    for (long long end = t + 2000; t < end && site->alive; ++t) step(t);
    EXPECT_FALSE(site->alive);
    EXPECT_EQ(ship->store.gens, 2);
    // The array is indexed [x][y]. (22,3,20) stays stone because it was occupied; the type 47
    // block above it is still written.
    int expected[3][2] = {{9, 10}, {9, 10}, {3, 47}};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(type(20 + x, 3 + y, 20), expected[x][y]) << x << "," << y;
    EXPECT_EQ(data(20, 3, 20), 10);
}

TEST_F(NetworkTest, SiteOfFreeBlocksBuildsAtItsFirstCheck) {
    addShip({3, 3, 3});
    Template plan;
    plan.data = {{{0, 0, 0}, 47}, {{0, 1, 0}, 15}};
    auto* site = put({10, 3, 10}, new TemplateBlock(world.get(), plan));
    // Free blocks need no delivery: the first update leaves the site alive and the next one
    // builds.
    site->update(1);
    EXPECT_TRUE(site->alive);
    site->update(3);
    EXPECT_FALSE(site->alive);
    EXPECT_EQ(type(10, 3, 10), 47);
    EXPECT_EQ(type(10, 4, 10), 15);
}

TEST_F(NetworkTest, SiteWhoseCellIsDestroyedShutsDown) {
    addShip({3, 3, 3});
    Template plan;
    plan.data = {{{0, 0, 0}, 9}};
    auto* site = put({10, 3, 10}, new TemplateBlock(world.get(), plan));
    w().setBlock(10, 3, 10, 2, 10);  // murk
    // The site dies without restoring or clearing the murk cell.
    site->update(21);
    EXPECT_FALSE(site->alive);
    EXPECT_EQ(type(10, 3, 10), 2);
}

TEST_F(NetworkTest, RecordingATurretKeepsItsBarrel) {
    cells({{{5, 3, 5}, 9}, {{5, 4, 5}, 11}, {{5, 5, 5}, 9}, {{5, 6, 5}, 10}, {{5, 7, 5}, 12}, {{6, 6, 5}, 13}});
    activate({5, 3, 5}, world.get());
    ASSERT_EQ(world->actives.size(), 1u);
    ASSERT_EQ(world->actives.front()->getType(), 3);
    Template t(world.get(), {5, 3, 5});
    // Recording from (5,3,5) keeps all six cells, including the side block at (6,6,5) as (1,3,0).
    EXPECT_EQ(listOf(t.data),
              (std::vector<std::pair<vec3, int>>{
                  {{0, 0, 0}, 9}, {{0, 1, 0}, 11}, {{0, 2, 0}, 9}, {{0, 3, 0}, 10}, {{0, 4, 0}, 12}, {{1, 3, 0}, 13}}));
}
