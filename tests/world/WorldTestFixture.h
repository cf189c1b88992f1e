// A small world for logic tests: no window, no GL context, no audio device.
#pragma once

#include "support/TestSupport.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>

// Gives each test a fresh 30 x 20 x 30 World with nullptr for its last argument, built after
// ensureBlockTypes, plus short reads of one cell's type and data. clearMarks and marked are used
// as a pair: clear every sector's needUpdate flag, make a change, then list the sectors it
// flagged.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureBlockTypes();
        world = std::make_unique<World>(30, 20, 30, nullptr);
    }
    World& w() { return *world; }
    int type(int x, int y, int z) { return getWBlock(world.get(), x, y, z).type; }
    int data(int x, int y, int z) { return getWBlock(world.get(), x, y, z).data; }
    void clearMarks() {
        for (auto& col : world->sectors)
            for (auto& s : col) s.needUpdate = false;
    }
    // Pairs are (posX, posZ), in the order the sectors table is walked, outer vector first.
    std::vector<std::pair<int, int>> marked() {
        std::vector<std::pair<int, int>> out;
        for (auto& col : world->sectors)
            for (auto& s : col)
                if (s.needUpdate) out.push_back({s.posX, s.posZ});
        return out;
    }
    std::unique_ptr<World> world;
};
