/*
 * World generation tests reseed the world's rng, run genRandomWorld with stdout redirected into a
 * CaptureOut, and inspect the cells, active blocks, ship and player it leaves. Tests change the
 * shared makeSettings before generating, and TearDown puts back skirmishSettings() so no case
 * passes its settings to the next. The checks cover determinism per seed, the ship's cleared site,
 * and how settings are taken or drawn at random. They also cover ground layering, the restart
 * limit when no dry ground exists, noise, tree shape, and long tick() runs on full-size skirmish
 * worlds.
 */
#include "murk/ZovaVazi.h"
#include "network/Ship.h"
#include "world/WorldMaker.h"
#include "world/WorldTestFixture.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {
// The generator's progress lines, kept for the checks that need them.
class CaptureOut {
public:
    // Redirects std::cout into sink for the object's lifetime; sink is declared before old, so it
    // is built before the initializer hands its buffer to cout.
    CaptureOut() : old(std::cout.rdbuf(sink.rdbuf())) {}
    // The destructor body runs before sink is destroyed, so cout never points at a dead buffer.
    ~CaptureOut() { std::cout.rdbuf(old); }
    std::string text() const { return sink.str(); }

private:
    std::ostringstream sink;
    std::streambuf* old;
};

size_t occurrences(const std::string& s, const std::string& what) {
    size_t n = 0;
    // Restarts one past each hit, so overlapping matches count: "aaa" holds "aa" twice.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

class Generation : public WorldTest {
protected:
    void TearDown() override { makeSettings = skirmishSettings(); }
    // A world tall enough for the terrain (it reaches y = 70), narrow enough to be quick.
    std::unique_ptr<World> generate(unsigned seed, std::string* out = nullptr) {
        auto g = std::make_unique<World>(40, 80, 40, nullptr);
        // Reseeding before genRandomWorld makes the result depend only on the seed and
        // makeSettings.
        g->rng.reseed(seed);
        CaptureOut capture;
        g->genRandomWorld();
        // The text is copied out before capture is destroyed and cout is restored.
        if (out) *out = capture.text();
        return g;
    }
    static int at(World* g, int x, int y, int z) { return getWBlock(g, x, y, z).type; }
    static std::vector<ZovaVazi*> minds(World* g) {
        std::vector<ZovaVazi*> out;
        // Only blocks of type 1 are taken, which is what makes the static_cast to ZovaVazi hold.
        for (ActiveBlock* a : g->actives)
            if (a->getType() == 1) out.push_back(static_cast<ZovaVazi*>(a));
        return out;
    }
};

TEST_F(Generation, OneSeedGivesOneWorld) {
    std::string log;
    auto a = generate(77, &log);
    auto b = generate(77);
    auto c = generate(78);
    // Starts true and turns false at the first cell where seed 78 differs, so one differing cell
    // is enough.
    bool sameAsOther = true;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 80; ++y)
            for (int z = 0; z < 40; ++z) {
                ASSERT_EQ(at(a.get(), x, y, z), at(b.get(), x, y, z));
                ASSERT_EQ(getWBlock(a.get(), x, y, z).data, getWBlock(b.get(), x, y, z).data);
                sameAsOther = sameAsOther && at(a.get(), x, y, z) == at(c.get(), x, y, z);
            }
    EXPECT_FALSE(sameAsOther);
    ASSERT_EQ(a->actives.size(), b->actives.size());
    for (auto i = a->actives.begin(), j = b->actives.begin(); i != a->actives.end(); ++i, ++j) {
        EXPECT_EQ((*i)->getType(), (*j)->getType());
        EXPECT_EQ((*i)->pos, (*j)->pos);
    }
    EXPECT_EQ(a->player.pos, b->player.pos);
    // The log must open with the start line, then show populating, world built and done in that
    // order.
    EXPECT_EQ(log.find("started building world!\n"), 0u);
    size_t populating = log.find("populating\n"), built = log.find("world built\n"), done = log.find("done building world!\n");
    EXPECT_LT(populating, built);
    EXPECT_LT(built, done);
    EXPECT_NE(done, std::string::npos);
    // Every sector is left flagged for update.
    for (auto& column : a->sectors)
        for (auto& s : column) EXPECT_TRUE(s.needUpdate);
}

TEST_F(Generation, ShipStandsOnDryGroundWithAClearedSiteAndObjectives) {
    // No trees and a single mind keep other blocks off the site checked below.
    makeSettings.trees = 0;
    makeSettings.enemies = 1;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        auto g = generate(seed);
        ASSERT_NE(g->theShip, nullptr);
        vec3 p = g->theShip->pos;
        int tx = p.x, ty = p.y, tz = p.z;
        EXPECT_EQ(at(g.get(), tx, ty, tz), 14);
        int below = at(g.get(), tx, ty - 1, tz);
        // The ship's cell is type 14 and the cell under it must not be type 0, 2 or 19.
        EXPECT_TRUE(below != 0 && below != 2 && below != 19) << below;
        // Behind the hull, on the ground, looking along it.
        EXPECT_EQ(g->player.pos.x, tx + 0.5f);
        EXPECT_EQ(g->player.pos.z, tz - 4.5f);
        EXPECT_LE(g->player.pos.y, ty + g->player.size.y);
        // The cell under the player's feet, one row behind the site at tz - 5, must not be empty,
        // so the player stands on ground.
        EXPECT_NE(at(g.get(), tx, static_cast<int>(g->player.pos.y - g->player.size.y) - 1, tz - 5), 0);
        EXPECT_EQ(g->player.yaw, 180);
        // The site is five columns across (dx -2..2) and four deep (dz 0..3) from the ship's level
        // to the top; only type 34 beside the ship at dx 1 and -1 and type 14 in its own cell may
        // stand there, besides minds.
        for (int dx = -2; dx <= 2; ++dx)
            for (int dz = 0; dz <= 3; ++dz)
                for (int y = ty; y < 80; ++y) {
                    int t = at(g.get(), tx + dx, y, tz + dz);
                    bool objective = y == ty && (dx == 1 || dx == -1);
                    bool core = y == ty && dx == 0 && dz == 0;
                    bool mind = t == 5;  // a mind may drop onto the site
                    if (!mind) {
                        EXPECT_EQ(t, objective ? 34 : (core ? 14 : 0)) << dx << " " << y << " " << dz;
                    }
                }
        // The ship is the first active block.
        ASSERT_EQ(g->actives.front(), static_cast<ActiveBlock*>(g->theShip));
    }
}

TEST_F(Generation, SettingsFromTheBoxOrAtRandom) {
    // enemies 0 and trees out of range are drawn between 1 and 5; other values are taken as given,
    // and trees 0 leaves no trunk (17) or leaves (18) anywhere.
    struct Case {
        const char* name;
        int enemies, trees, height, bed;
        int minMinds, maxMinds;
        bool anyTrunk;
    } cases[] = {
        {"enemies 0 asks for 1 to 5", 0, 0, -1, -1, 1, 5, false},
        {"enemies 3 taken", 3, 0, -1, -1, 3, 3, false},
        {"trees 4 taken", 1, 4, -1, -1, 1, 1, true},
        {"trees 1000 asks for 1 to 5", 1, 1000, -1, -1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSettings.enemies = c.enemies;
        makeSettings.trees = c.trees;
        auto g = generate(11);
        auto ms = minds(g.get());
        EXPECT_GE(static_cast<int>(ms.size()), c.minMinds);
        EXPECT_LE(static_cast<int>(ms.size()), c.maxMinds);
        for (ZovaVazi* m : ms) {
            // Every generated mind has ai 0..15, speed 60..129, strength 10 and size 1.
            EXPECT_TRUE(m->ai >= 0 && m->ai <= 15);
            EXPECT_TRUE(m->speed >= 60 && m->speed <= 129);
            EXPECT_EQ(m->strength, 10);
            EXPECT_EQ(m->size, 1);
        }
        bool trunk = false, leaves = false;
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 80; ++y)
                for (int z = 0; z < 40; ++z) {
                    trunk = trunk || at(g.get(), x, y, z) == 17;
                    leaves = leaves || at(g.get(), x, y, z) == 18;
                }
        EXPECT_EQ(trunk, c.anyTrunk);
        EXPECT_EQ(leaves, c.anyTrunk);
    }
}

TEST_F(Generation, FlatGroundHasTwoGrassLayersOverStone) {
    // Height 0 gives flat ground: y 1..37 of types 3, 20 or 21, then y 38 and 39 of types 23..28,
    // with the ship at y 40.
    makeSettings.height = 0;
    makeSettings.bed = 40;
    makeSettings.trees = 0;
    makeSettings.enemies = 1;
    auto g = generate(5);
    for (int x = 0; x < 40; x += 3)
        for (int z = 0; z < 40; z += 3) {
            SCOPED_TRACE(testing::Message() << x << " " << z);
            int t = at(g.get(), x, 0, z);
            // Columns under the ship, its objectives or a mind are skipped.
            if (t == 14 || t == 34 || t == 5) continue;
            EXPECT_EQ(t, 0);  // the bottom layer stays empty
            for (int y = 1; y <= 37; ++y) {
                int s = at(g.get(), x, y, z);
                EXPECT_TRUE(s == 3 || s == 20 || s == 21) << y << ": " << s;
            }
            for (int y = 38; y <= 39; ++y) {
                int s = at(g.get(), x, y, z);
                EXPECT_TRUE(s >= 23 && s <= 28) << y << ": " << s;
            }
        }
    EXPECT_EQ(g->theShip->pos.y, 40);
}

TEST_F(Generation, ADrownedWorldStopsRestartingAndTakesTheBestSite) {
    // A fixed floor under the water level with no hills can never give dry ground.
    makeSettings.height = 0;
    makeSettings.bed = 20;
    makeSettings.trees = 0;
    std::string log;
    auto g = generate(9, &log);
    // Six start lines: the first try and five restarts, after which generation stops and keeps the
    // best site it found.
    EXPECT_EQ(occurrences(log, "started building world!"), 6u);
    ASSERT_NE(g->theShip, nullptr);
    EXPECT_EQ(g->theShip->pos.y, 29);  // on the water
    EXPECT_EQ(at(g.get(), 10, 28, 10), 19);
    EXPECT_EQ(at(g.get(), 10, 19, 10) == 3 || at(g.get(), 10, 19, 10) >= 20, true);
}

TEST_F(Generation, FloorOneIsRandomFloorTwoIsTaken) {
    makeSettings.height = 0;
    makeSettings.trees = 0;
    makeSettings.enemies = 1;
    makeSettings.bed = 2;
    auto two = generate(3);
    // Ground only in the layer y = 1: the floor of 2 was taken (and the world is under water).
    EXPECT_NE(at(two.get(), 20, 1, 20), 19);
    EXPECT_EQ(at(two.get(), 20, 2, 20), 19);
    // A bed of 1 is taken as a request for a random floor.
    makeSettings.bed = 1;
    auto one = generate(3);
    EXPECT_NE(at(one.get(), 20, 20, 20), 19);  // a random floor is at least 21
}

TEST_F(Generation, NoiseIsSmoothAndBounded) {
    // perm[255] is checked as a fixed value, so a changed table shows up here.
    EXPECT_EQ(perm[255], 180);
    double lo = 0, hi = 0;
    for (double x = -3; x < 9; x += 0.173)
        for (double y = -2; y < 7; y += 0.131) {
            double n = simplexnoise(x, y);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            // A step of 1e-4 moves the value by less than 0.01, and the same point always gives
            // the same value.
            EXPECT_NEAR(simplexnoise(x + 1e-4, y), n, 0.01);
            EXPECT_EQ(simplexnoise(x, y), n);
        }
    // Values stay within -1..1 yet must reach past 0.5 and -0.5 somewhere on the grid.
    EXPECT_GE(lo, -1.0);
    EXPECT_LE(hi, 1.0);
    EXPECT_LT(lo, -0.5);
    EXPECT_GT(hi, 0.5);
    // dot(1, -1, 0.25, 2) is 1 * 0.25 + (-1) * 2 = -1.75.
    EXPECT_EQ(dot(1, -1, 0.25, 2), -1.75);
}

TEST_F(Generation, TreesStandOnTheGroundWithACrownAbove) {
    world = std::make_unique<World>(30, 40, 30, nullptr);
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) w().setBlock(x, 0, z, 3, 0);
    world->rng.reseed(4);
    w().genTrees(1);
    int trunks = 0, leaves = 0;
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 40; ++y)
            for (int z = 0; z < 30; ++z) {
                trunks += type(x, y, z) == 17;
                leaves += type(x, y, z) == 18;
            }
    // Four trunk cells per level, from the ground cell up, 3 to 12 levels.
    EXPECT_EQ(trunks % 4, 0);
    // 12 to 48 trunk cells is 3 to 12 levels of four.
    EXPECT_GE(trunks, 12);
    EXPECT_LE(trunks, 48);
    EXPECT_GT(leaves, 0);
    // The trunk replaces the ground cell it stands on.
    int groundTrunks = 0;
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) groundTrunks += type(x, 0, z) == 17;
    EXPECT_EQ(groundTrunks, 4);
}

// The default settings, as the skirmish screen opens with them: over a hundred seeds a player who does nothing
// at all for two minutes still has the ship, the objectives and their body.
TEST_F(Generation, AnIdlePlayerSurvivesTheFirstTwoMinutesOfEverySkirmish) {
    // Each seed builds a 100x100x100 world with the default settings and runs up to 7200 ticks,
    // stopping early once result is set; result 2 is the loss this test forbids.
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        World g(100, 100, 100, nullptr);
        g.rng.reseed(seed);
        {
            CaptureOut quiet;
            g.genRandomWorld();
        }
        long long t = 1;
        for (; t <= 7200 && g.result == 0; ++t) g.tick(t);
        // t - 1 is the last tick run, printed with lossReason when the run is lost.
        EXPECT_NE(g.result, 2) << g.lossReason << " at tick " << t - 1;
    }
}

TEST_F(Generation, SkirmishMindsSleepThroughTheOpeningFarFromShipAndPlayer) {
    makeSettings.enemies = 40;
    World g(100, 100, 100, nullptr);
    g.rng.reseed(4);
    {
        CaptureOut quiet;
        g.genRandomWorld();
    }
    ASSERT_NE(g.theShip, nullptr);
    const vec3 ship = g.theShip->pos, body = g.player.pos;
    auto ms = minds(&g);
    ASSERT_EQ(ms.size(), 40u);
    std::vector<vec3> start;
    for (ZovaVazi* m : ms) {
        // Every mind starts at least 40 cells from the ship and from the player, measured in x and
        // z only.
        EXPECT_GE(glm::length(vec2(m->pos.x - ship.x, m->pos.z - ship.z)), 40.0f);
        EXPECT_GE(glm::length(vec2(m->pos.x - body.x, m->pos.z - body.z)), 40.0f);
        start.push_back(m->pos);
    }
    ASSERT_GT(g.mindsWake, 0);
    // Runs ticks 1 up to one before mindsWake.
    for (long long t = 1; t < g.mindsWake; ++t) g.tick(t);
    // Nothing moved and no murk was laid while they slept...
    for (size_t i = 0; i < ms.size(); ++i) EXPECT_EQ(ms[i]->pos, start[i]);
    long long murk = 0;
    // Counts type 2 cells across every block; none may exist yet.
    for (const Block& b : g.blocks()) murk += b.type == 2;
    EXPECT_EQ(murk, 0);
    // ...and they are awake once it is over.
    for (long long t = g.mindsWake; t < g.mindsWake + 200; ++t) g.tick(t);
    // The counter is not reset, which is harmless since it was 0; after 200 more ticks from
    // mindsWake some murk must exist.
    for (const Block& b : g.blocks()) murk += b.type == 2;
    EXPECT_GT(murk, 0);
}
