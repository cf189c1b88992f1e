#include "graphics/Sound.h"
#include "world/WorldTestFixture.h"

namespace {
// Counts "break" plays through the same lookup the game uses.
struct BreakCounter {
    BreakCounter() {
        soundManager.soundLib.push_back(sample{});
        soundManager.soundMap["break"] = static_cast<int>(soundManager.soundLib.size()) - 1;
        soundManager.curSounds.clear();
    }
    ~BreakCounter() {
        soundManager.soundMap.erase("break");
        soundManager.curSounds.clear();
    }
    size_t plays() const { return soundManager.curSounds.size(); }
};
}  // namespace

using MurkContact = WorldTest;

TEST_F(MurkContact, NeighboursReactByTheirFlags) {
    struct Case {
        int neighbour, becomes;
        bool queued;
        int result;
    } cases[] = {
        {10, 8, false, 0},   // genBlock breaks
        {14, 8, false, 0},   // machine core breaks
        {47, 8, false, 0},   // metal is machine-like
        {24, 33, false, 0},  // grass to dirt
        {23, 33, false, 0},  // clover too
        {33, 33, false, 0},  // dirt stays
        {3, 3, false, 0},    // stone stays
        {17, 17, true, 0},   // trunk queued, not changed yet
        {19, 19, true, 0},   // water is organic
        {34, 34, false, 2},  // objective: match lost, block stays
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        BreakCounter breaks;
        w().setBlock(5, 5, 6, c.neighbour, 0);
        w().placeMurk(5, 5, 5, 0);
        SCOPED_TRACE(c.neighbour);
        EXPECT_EQ(type(5, 5, 6), c.becomes);
        EXPECT_EQ(w().convertQueue.count(vec3(5, 5, 6)), c.queued ? 1u : 0u);
        EXPECT_EQ(w().result, c.result);
        EXPECT_EQ(breaks.plays(), c.becomes == 8 ? 1u : 0u);
        EXPECT_EQ(type(5, 5, 5), 2);
        EXPECT_EQ(data(5, 5, 5), 10);
    }
}

TEST_F(MurkContact, VisitsAllSixFacesAndNotDiagonals) {
    const int faces[6][3] = {{4, 5, 5}, {6, 5, 5}, {5, 4, 5}, {5, 6, 5}, {5, 5, 4}, {5, 5, 6}};
    for (const auto& f : faces) w().setBlock(f[0], f[1], f[2], 24, 0);
    w().setBlock(6, 6, 5, 24, 0);
    w().setBlockAndUpdate(5, 5, 5, 2, 3);
    for (const auto& f : faces) EXPECT_EQ(type(f[0], f[1], f[2]), 33);
    EXPECT_EQ(type(6, 6, 5), 24);
    EXPECT_EQ(data(5, 5, 5), 3);
}

TEST_F(MurkContact, MindBlockWithoutDataDamagesLikeMurk) {
    BreakCounter breaks;
    w().setBlock(5, 5, 6, 9, 0);
    w().setBlock(5, 5, 5, 5, 0);
    EXPECT_EQ(data(5, 5, 5), 10);
    EXPECT_EQ(type(5, 5, 6), 8);
    EXPECT_EQ(breaks.plays(), 1u);
}

TEST_F(MurkContact, OrganicMatterIsEatenOneLayerPerTick) {
    // A trunk with leaves on top, murk placed beside the trunk.
    w().setBlock(5, 5, 5, 17, 0);
    w().setBlock(5, 6, 5, 18, 0);
    w().setBlock(5, 7, 5, 18, 0);
    w().setBlock(4, 5, 5, 24, 0);  // grass beside the trunk
    w().placeMurk(6, 5, 5, 40);

    w().updateConverts();
    EXPECT_EQ(type(5, 5, 5), 2);
    EXPECT_EQ(data(5, 5, 5), 10);
    EXPECT_EQ(type(4, 5, 5), 33);  // grass next to the new murk turns at once
    EXPECT_EQ(type(5, 6, 5), 18);  // leaves wait for the next step
    EXPECT_EQ(w().convertQueue.size(), 1u);

    w().updateConverts();
    EXPECT_EQ(type(5, 6, 5), 2);
    EXPECT_EQ(type(5, 7, 5), 18);
    w().updateConverts();
    EXPECT_EQ(type(5, 7, 5), 2);
    w().updateConverts();
    EXPECT_TRUE(w().convertQueue.empty());
}

TEST_F(MurkContact, QueuedCellBecomesMurkWhateverItHoldsNow) {
    w().setBlock(5, 5, 5, 39, 0);
    w().placeMurk(5, 5, 6, 0);
    w().setBlock(5, 5, 5, 0, 0);  // the player cleared it meanwhile
    w().updateConverts();
    EXPECT_EQ(type(5, 5, 5), 2);
    EXPECT_EQ(data(5, 5, 5), 10);
}

TEST_F(MurkContact, APositionIsQueuedOnceAndEdgesAreAir) {
    w().setBlock(5, 5, 5, 19, 0);
    w().placeMurk(4, 5, 5, 0);
    w().placeMurk(6, 5, 5, 0);
    w().placeMurk(5, 6, 5, 0);
    EXPECT_EQ(w().convertQueue.size(), 1u);
    // Murk on the grid's corner: the missing neighbours are air and nothing happens.
    w().placeMurk(0, 0, 0, 0);
    w().placeMurk(29, 19, 29, 0);
    EXPECT_EQ(w().convertQueue.size(), 1u);
    EXPECT_EQ(w().result, 0);
    // Outside the grid: nothing at all.
    w().setBlock(5, 5, 30, 19, 0);
    w().placeMurk(5, 5, 30, 0);
    EXPECT_EQ(w().convertQueue.size(), 1u);
}
