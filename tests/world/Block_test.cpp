/*
 * Tests the block-type table that ensureBlockTypes fills. It checks that chosen ids carry fixed
 * textures, render passes, flags and shine values, and that the flat flag lookup agrees with the
 * full attribute row for every id. It also checks that ids outside the table read as a default row
 * without adding entries, and what the constructors default to.
 */
#include "support/TestSupport.h"
#include "world/Block.h"

#include <gtest/gtest.h>

#include <algorithm>

class BlockTypes : public ::testing::Test {
protected:
    // Filling the table before each test means every test reads the same rows, whichever test runs
    // first.
    void SetUp() override { ensureBlockTypes(); }
};

TEST_F(BlockTypes, TableHasTheFixedRows) {
    struct Row {
        int id;
        const char* tex;
        int pass;
        bool passable, machine, organic, minable, grass;
        // Compared against shiny.x and shiny.y respectively.
        float shine, exponent;
    } rows[] = {
        {0, "", 0, true, false, false, false, false, 0.15f, 2},
        {1, "", 1, false, false, false, false, false, 0.15f, 2},
        {2, "murk", 2, true, false, false, false, false, 0, 1},
        {3, "stone", 1, false, false, false, true, false, 0.15f, 2},
        {5, "mind", 1, false, false, false, false, false, 0.15f, 2},
        {6, "", 0, false, true, false, false, false, 0.15f, 2},
        {7, "", 0, true, false, false, false, false, 0.15f, 2},
        {14, "machine", 1, false, true, false, true, false, 0.15f, 2},
        {15, "machine", 0, false, true, false, true, false, 0.15f, 2},
        {18, "leaves", 1, false, false, true, true, false, 0.1f, 2},
        {19, "water", 3, true, false, true, true, false, 0.6f, 10},
        {24, "grass", 1, false, false, false, true, true, 0.15f, 2},
        {34, "obj", 1, false, false, false, false, false, 0.15f, 2},
        {41, "window", 7, false, false, false, true, false, 0.15f, 2},
        {47, "metal", 1, false, true, false, true, false, 0.6f, 10},
        {53, "roof2", 1, false, false, false, true, false, 0.15f, 2},
    };
    for (const Row& r : rows) {
        const BlockAttrib& a = blockAttribs[r.id];
        // Tags any failure inside this iteration with the id, since all sixteen rows share one set
        // of expectations.
        SCOPED_TRACE(r.id);
        EXPECT_EQ(a.tex, r.tex);
        EXPECT_EQ(a.renderPass, r.pass);
        EXPECT_EQ(a.passable, r.passable);
        EXPECT_EQ(a.machine, r.machine);
        EXPECT_EQ(a.organic, r.organic);
        EXPECT_EQ(a.minable, r.minable);
        EXPECT_EQ(a.grass, r.grass);
        EXPECT_FLOAT_EQ(a.shiny.x, r.shine);
        EXPECT_FLOAT_EQ(a.shiny.y, r.exponent);
    }
}

TEST_F(BlockTypes, FlagSetsMatchTheDesign) {
    std::vector<int> passable, machine, organic, grass, seeThrough;
    // Ids 0 to 53, the same 54 rows the size check below expects.
    for (int id = 0; id < 54; ++id) {
        const BlockAttrib& a = blockAttribs[id];
        if (a.passable) passable.push_back(id);
        if (a.machine) machine.push_back(id);
        if (a.organic) organic.push_back(id);
        if (a.grass) grass.push_back(id);
        // Collects the pass number rather than the id, so the sorted list at the end speaks of
        // passes.
        if (a.renderPass >= 2) seeThrough.push_back(a.renderPass);
        // The flat table answers exactly what the map says.
        const BlockFlags& f = blockAttribs.flags(id);
        EXPECT_EQ(f.passable, a.passable);
        EXPECT_EQ(f.machine, a.machine);
        EXPECT_EQ(f.organic, a.organic);
        EXPECT_EQ(f.minable, a.minable);
        EXPECT_EQ(f.grass, a.grass);
        EXPECT_EQ(f.renderPass, a.renderPass);
    }
    EXPECT_EQ(blockAttribs.size(), 54u);
    // Ids were pushed in rising order, so each list must match in order as well as in content.
    EXPECT_EQ(passable, (std::vector<int>{0, 2, 7, 19}));
    EXPECT_EQ(machine, (std::vector<int>{6, 9, 10, 11, 12, 13, 14, 15, 47}));
    EXPECT_EQ(organic, (std::vector<int>{17, 18, 19, 39, 40}));
    EXPECT_EQ(grass, (std::vector<int>{23, 24, 25, 26, 27, 28}));
    // Each see-through pass holds one type.
    std::sort(seeThrough.begin(), seeThrough.end());
    EXPECT_EQ(seeThrough, (std::vector<int>{2, 3, 4, 5, 6, 7}));
}

TEST_F(BlockTypes, UnknownIdsReadAsTheDefaultRowWithoutGrowingTheTable) {
    // Both negative ids and ids past the last row, including 16-bit extremes and a value beyond
    // them.
    for (int id : {-1, 54, 999, 32767, -32768, 70000}) {
        const BlockAttrib& a = blockAttribs[id];
        EXPECT_EQ(a.tex, "");
        EXPECT_EQ(a.renderPass, 0);
        EXPECT_FALSE(a.passable);
        EXPECT_FALSE(a.minable);
        EXPECT_FALSE(blockAttribs.flags(id).passable);
        EXPECT_FALSE(blockAttribs.flags(id).machine);
    }
    // Looking up unknown ids must not insert rows for them.
    EXPECT_EQ(blockAttribs.size(), 54u);
}

TEST_F(BlockTypes, ConstructorDefaults) {
    Block b(7);
    EXPECT_EQ(b.type, 7);
    EXPECT_EQ(b.data, 0);
    EXPECT_EQ(b.mark, 0);
    // The three-argument constructor gives a minable, non-machine type with shine 0.15, while a
    // default-constructed one is not minable and has exponent 0.
    BlockAttrib plain("x", 1, false);
    EXPECT_TRUE(plain.minable);
    EXPECT_FALSE(plain.machine);
    EXPECT_FLOAT_EQ(plain.shiny.x, 0.15f);
    BlockAttrib empty;
    EXPECT_FALSE(empty.minable);
    EXPECT_FLOAT_EQ(empty.shiny.y, 0);
}
