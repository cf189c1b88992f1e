#include "app/GameOptions.h"
#include "defence/Entity.h"
#include "murk/ZovaVazi.h"
#include "network/Ship.h"
#include "render/BlockRenderer.h"
#include "world/WorldMaker.h"
#include "world/WorldTestFixture.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <sstream>

namespace {
// An active block that records what the world does to it.
class Probe : public ActiveBlock {
public:
    explicit Probe(World* w, int* deaths = nullptr, int* clicks = nullptr) : ActiveBlock(w), deaths(deaths), clicks(clicks) {}
    ~Probe() override {
        if (deaths) ++*deaths;
    }
    void update(long long) override {}
    int getType() override { return 7; }
    int getBlock() override { return 14; }
    void render(unsigned int) override {}
    void onClick() override {
        if (clicks) ++*clicks;
    }
    int* deaths;
    int* clicks;
};

class Dot : public Entity {
public:
    Dot(World* w, vec3 p, int* deaths) : Entity(w, p), deaths(deaths) {}
    ~Dot() override { ++*deaths; }
    void update() override {}
    void render(unsigned int) override {}
    int* deaths;
};
}  // namespace

TEST_F(WorldTest, ConstructionBuildsEmptyGridAndSectorTable) {
    EXPECT_EQ(getDims(world.get()), vec3(30, 20, 30));
    EXPECT_EQ(w().sectors.size(), 4u);
    EXPECT_EQ(w().sectors[3].size(), 4u);
    EXPECT_EQ(w().sectors[2][3].posX, 2);
    EXPECT_EQ(w().sectors[2][3].posZ, 3);
    EXPECT_EQ(w().result, 0);
    EXPECT_EQ(w().mapType, 0);
    EXPECT_EQ(w().sunPos, vec3(50, 500, 50));
    EXPECT_EQ(w().maxy, 20);
    EXPECT_EQ(w().SHADOWBUFF_X, 2048);
    EXPECT_EQ(w().SHADOWBUFF_Y, 4096);
    EXPECT_EQ(w().player.pos, vec3(50, 95, 50));
    for (int x = 0; x < 30; x += 7)
        for (int y = 0; y < 20; y += 3) EXPECT_EQ(type(x, y, 29), 0);
}

TEST_F(WorldTest, ReadsOutsideTheGridDependOnTheReader) {
    w().setBlock(0, 3, 3, 3, 0);
    w().setBlock(0, 0, 0, 4, 0);
    EXPECT_EQ(w().getBlock(vec3(-0.5f, 3, 3)).type, 0);  // not cell 0
    EXPECT_EQ(w().getBlock(vec3(0.5f, 3.9f, 3.2f)).type, 3);
    EXPECT_EQ(getWBlock(world.get(), -1, 0, 0).type, -1);
    EXPECT_EQ(getWBlock(world.get(), 30, 0, 0).type, -1);
    EXPECT_EQ(w().getBlock(vec3(-1, 0, 0)).type, 0);
    EXPECT_EQ(w().getBlock(vec3(30, 0, 0)).type, 0);
    EXPECT_EQ(w().getBlock(vec3(NAN, 0, 0)).type, 0);
    std::vector<Block> n = w().getNeighbors(vec3(0, 1, 0));
    ASSERT_EQ(n.size(), 6u);
    EXPECT_EQ(n[0].type, 0);  // outside
    EXPECT_EQ(n[2].type, 4);  // y - 1
}

TEST_F(WorldTest, SetBlockStoresDataAndIgnoresCellsOutside) {
    struct Case {
        int type, data, wantData;
    } cases[] = {{2, 0, 10}, {2, 7, 7}, {5, 0, 10}, {3, 0, 0}, {3, 5, 5}};
    for (const Case& c : cases) {
        w().setBlock(5, 5, 5, c.type, c.data);
        EXPECT_EQ(type(5, 5, 5), c.type);
        EXPECT_EQ(data(5, 5, 5), c.wantData) << "type " << c.type << " data " << c.data;
    }
    w().setBlock(-1, 0, 0, 3, 0);
    w().setBlock(0, 20, 0, 3, 0);
    w().setBlockData(0, 0, 30, 9);
    w().setBlockData(5, 5, 5, 42);
    EXPECT_EQ(data(5, 5, 5), 42);
    EXPECT_EQ(type(5, 5, 5), 3);
}

TEST_F(WorldTest, SetBlockAndUpdateMarksTheSectorAndBorderNeighbours) {
    struct Case {
        int x, z;
        std::vector<std::pair<int, int>> want;
    } cases[] = {
        {19, 5, {{1, 0}, {2, 0}}},
        {20, 5, {{1, 0}, {2, 0}}},
        {0, 0, {{0, 0}}},
        {15, 15, {{1, 1}}},
        {10, 20, {{0, 2}, {1, 1}, {1, 2}}},
        {29, 29, {{2, 2}, {2, 3}, {3, 2}}},
    };
    for (const Case& c : cases) {
        clearMarks();
        w().setBlockAndUpdate(c.x, 1, c.z, 3, 0);
        EXPECT_EQ(marked(), c.want) << "cell " << c.x << "," << c.z;
    }
    clearMarks();
    w().setBlockAndUpdate(-1, 1, 5, 3, 0);
    w().setBlockAndUpdate(5, 1, 30, 3, 0);
    EXPECT_TRUE(marked().empty());
    // setBlock alone never marks.
    w().setBlock(5, 1, 5, 3, 0);
    EXPECT_TRUE(marked().empty());
}

TEST_F(WorldTest, ActiveBlocksAreOwnedFoundAndRemoved) {
    int deaths = 0, clicks = 0;
    w().setActiveBlockAndUpdate(4, 5, 6, new Probe(world.get(), &deaths, &clicks));
    w().setActiveBlockAndUpdate(4, 5, 6, new Probe(world.get(), &deaths, &clicks));
    w().setActiveBlockAndUpdate(1, 1, 1, new Probe(world.get(), &deaths, &clicks));
    EXPECT_EQ(type(4, 5, 6), 14);
    ActiveBlock* first = w().actives.front();
    EXPECT_EQ(getActiveBlock(world.get(), vec3(4, 5, 6)), first);
    EXPECT_EQ(first->pos, vec3(4, 5, 6));

    w().onClick(4, 5, 6);
    EXPECT_EQ(clicks, 2);

    testing::internal::CaptureStderr();
    EXPECT_EQ(w().getActBlock(vec3(9, 9, 9)), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "get active block failed \n");

    w().removeActiveBlock(4, 5, 6);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(w().actives.size(), 1u);
    EXPECT_EQ(type(4, 5, 6), 14);  // the caller clears the cell
    world.reset();
    EXPECT_EQ(deaths, 3);
}

TEST_F(WorldTest, ActiveBlockRecordIsTypeThenPosition) {
    Probe p(world.get());
    p.pos = vec3(1, 2.5f, 3);
    std::ostringstream out;
    testing::internal::CaptureStdout();
    p.write(out);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "wrote a 7\n");
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x07\0\0\0", 4));
    EXPECT_EQ(bytes.substr(8, 4), std::string("\0\0\x20\x40", 4));  // 2.5f little-endian

    std::istringstream in(bytes.substr(4));
    Probe q(world.get());
    testing::internal::CaptureStdout();
    q.read(in);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "read a 7\n");
    EXPECT_EQ(q.pos, p.pos);
}

TEST_F(WorldTest, RayTraceHitsFirstSolidCellAndReportsTheFace) {
    w().setBlock(10, 5, 5, 3, 0);
    vec3 face;
    vec3 hit = w().rayTrace(vec3(5.5f, 5.5f, 5.5f), vec3(1, 0, 0), 10, &face);
    EXPECT_EQ(hit, vec3(10, 5, 5));
    EXPECT_EQ(face, vec3(-1, 0, 0));

    // Starting inside a solid cell: hit at t = 0, face from t = -0.1.
    hit = w().rayTrace(vec3(10.05f, 5.5f, 5.5f), vec3(1, 0, 0), 10, &face);
    EXPECT_EQ(hit, vec3(10, 5, 5));
    EXPECT_EQ(face, vec3(-1, 0, 0));

    // Murk and water stop the ray too.
    w().setBlock(7, 5, 5, 19, 0);
    EXPECT_EQ(w().rayTrace(vec3(5.5f, 5.5f, 5.5f), vec3(1, 0, 0), 10, nullptr), vec3(7, 5, 5));

    // Nothing in reach.
    face = vec3(9, 9, 9);
    EXPECT_EQ(w().rayTrace(vec3(5.5f, 5.5f, 5.5f), vec3(0, 1, 0), 10, &face), vec3(0, 0, 0));
    EXPECT_EQ(face, vec3(0, 0, 0));
}

// A mind in a pit whose only open side is its top, ringed with brick, seen from a player standing on the ring:
// wherever on the mind's top the crosshair rests, the ray reports the face it came in through, so the block
// the place tool sets goes into the open mouth, never into the ring beside it.
TEST_F(WorldTest, RayTraceFaceIsTheOneTheRayEnteredBy) {
    for (int x = 8; x <= 12; ++x)
        for (int z = 8; z <= 12; ++z) {
            w().setBlock(x, 4, z, 33, 0);
            w().setBlock(x, 5, z, 4, 0);
        }
    w().setBlock(10, 4, 10, 5, 10);  // the mind
    w().setBlock(10, 5, 10, 0, 0);   // the mouth
    const vec3 eyes[] = {{10.5f, 7.6f, 8.3f}, {8.7f, 7.6f, 9.1f}, {11.9f, 7.6f, 11.6f}, {10.2f, 7.6f, 12.4f}};
    int onMind = 0;
    for (const vec3& eye : eyes)
        for (int i = 0; i <= 40; ++i)
            for (int k = 0; k <= 40; ++k) {
                vec3 aim(10 + i / 40.0f, 5, 10 + k / 40.0f);
                vec3 face;
                vec3 hit = w().rayTrace(eye, glm::normalize(aim - eye), 10, &face);
                ASSERT_EQ(std::abs(face.x) + std::abs(face.y) + std::abs(face.z), 1) << eye << " to " << aim;
                vec3 t = hit + face;
                ASSERT_EQ(type(int(t.x), int(t.y), int(t.z)), 0) << eye << " to " << aim << " hit " << hit;
                if (hit == vec3(10, 4, 10)) {
                    ++onMind;
                    EXPECT_EQ(face, vec3(0, 1, 0)) << eye << " to " << aim;
                }
            }
    EXPECT_GT(onMind, 0);
}

TEST_F(WorldTest, RayTraceKeepsSamplingAfterLeavingTheGrid) {
    w().setBlock(2, 2, 2, 3, 0);
    // Starts outside, enters later: sampling does not stop at the edge.
    vec3 hit = w().rayTrace(vec3(-3.5f, 2.5f, 2.5f), vec3(1, 0, 0), 10, nullptr);
    EXPECT_EQ(hit, vec3(2, 2, 2));
    // A ray running exactly along the plane x = 0 never hits the cells there (the bounds test is strict).
    w().setBlock(0, 2, 4, 3, 0);
    EXPECT_EQ(w().rayTrace(vec3(0, 2.5f, 2.5f), vec3(0, 0, 1), 5, nullptr), vec3(0, 0, 0));
    EXPECT_EQ(w().rayTrace(vec3(0.01f, 2.5f, 2.5f), vec3(0, 0, 1), 5, nullptr), vec3(0, 2, 4));
}

TEST_F(WorldTest, PlayerCanMoveBlocksWholeMoveOnAnySolidCell) {
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) w().setBlock(x, 0, z, 3, 0);
    vec3 p(10.5f, 5.5f, 10.5f);
    EXPECT_EQ(w().playerCanMove(p, vec3(0.1f, 0, 0)), p + vec3(0.1f, 0, 0));
    // Falling into the floor: refused.
    EXPECT_EQ(w().playerCanMove(p, vec3(0, -0.6f, 0)), p);
    // A wall ahead blocks the diagonal move as a whole: no sliding.
    w().setBlock(12, 3, 10, 3, 0);
    EXPECT_EQ(w().playerCanMove(p, vec3(0.6f, 0, 0.3f)), p);
    // Water and murk are passable.
    w().setBlock(12, 3, 10, 19, 0);
    EXPECT_EQ(w().playerCanMove(p, vec3(0.6f, 0, 0)), p + vec3(0.6f, 0, 0));
    // The body top is half a cell above the eye, not size.y.
    w().setBlock(10, 6, 10, 3, 0);
    EXPECT_EQ(w().playerCanMove(p, vec3(0, 0.4f, 0)), p);
    w().setBlock(10, 6, 10, 0, 0);
    w().setBlock(10, 8, 10, 3, 0);
    EXPECT_EQ(w().playerCanMove(p, vec3(0, 0.4f, 0)), p + vec3(0, 0.4f, 0));
}

TEST_F(WorldTest, PlayerCanMoveTreatsTheGridsSidesAsWallsAndClampsItsTopAndBottom) {
    vec3 p(1.5f, 10, 15);
    // A side blocks the whole move, as a solid cell does: no sliding along it and no stepping up it.
    EXPECT_EQ(w().playerCanMove(p, vec3(-1, 0, 0.5f)), p);
    EXPECT_EQ(w().playerCanMove(p, vec3(-1, 1, 0)), p);
    EXPECT_EQ(w().playerCanMove(vec3(15, 10, 28.5f), vec3(0, 1, 1)), vec3(15, 10, 28.5f));
    // Up to the side is allowed.
    EXPECT_EQ(w().playerCanMove(p, vec3(-0.5f, 0, 0)), vec3(1, 10, 15));
    // Top and bottom drop only the vertical part.
    vec3 r = w().playerCanMove(vec3(15, 16.5f, 15), vec3(0.5f, 1, 0));
    EXPECT_FLOAT_EQ(r.y, 16.5f);
    EXPECT_FLOAT_EQ(r.x, 15.5f);
}

TEST_F(WorldTest, CanPlayerPlaceRefusesMurkNeighboursAndThePlayersBody) {
    w().player.pos = vec3(15, 10, 15);
    EXPECT_TRUE(w().canPlayerPlace(vec3(20, 10, 20)));
    w().setBlock(3, 3, 4, 2, 5);
    EXPECT_FALSE(w().canPlayerPlace(vec3(3, 3, 3)));  // next to murk, far from the player
    EXPECT_TRUE(w().canPlayerPlace(vec3(3, 3, 2)));
    EXPECT_FALSE(w().canPlayerPlace(vec3(3, 3, 4))) << "into the murk itself";
    w().setBlock(20, 10, 21, 4, 0);
    EXPECT_EQ(w().placeRefusal(vec3(20, 10, 21)), "A block is there") << "a brick would be overwritten";
    w().setBlock(20, 10, 22, 19, 0);
    EXPECT_TRUE(w().canPlayerPlace(vec3(20, 10, 22))) << "water gives way";
    struct Case {
        vec3 d;
        bool ok;
    } cases[] = {{{0, 0, 0}, false},  {{1.9f, 0, 0}, false}, {{2, 0, 0}, true},    {{0, -3.9f, 0}, false},
                 {{0, -4, 0}, true},  {{0, 0.9f, 0}, false}, {{0, 1, 0}, true},    {{-1.5f, -2, 1.5f}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(w().canPlayerPlace(w().player.pos + c.d), c.ok) << c.d;
}

TEST_F(WorldTest, MassPlaceFillsTheInclusiveBoxAndResetsCorners) {
    w().player.mass1 = vec3(5, 3, 2);
    w().player.mass2 = vec3(3, 1, 4);
    w().player.blockMode = 4;
    w().player.placeData = 7;
    w().massPlace();
    int count = 0;
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y)
            for (int z = 0; z < 30; ++z)
                if (type(x, y, z) == 4) {
                    ++count;
                    EXPECT_EQ(data(x, y, z), 7);
                }
    EXPECT_EQ(count, 27);
    EXPECT_EQ(w().player.mass1, vec3(0, 0, 0));
    EXPECT_EQ(w().player.mass2, vec3(0, 0, 0));
}

// A box filled over a ship or a mind takes its record away with its cell; one outside the box stays.
TEST_F(WorldTest, MassPlaceOverAShipOrAMindTakesItsRecordToo) {
    w().editorMode = true;
    auto* ship = new Ship(world.get());
    w().theShip = ship;
    w().setActiveBlockAndUpdate(4, 2, 3, ship);
    w().setActiveBlockAndUpdate(3, 1, 2, new ZovaVazi(world.get(), 0, 10, 50, 1));
    w().setActiveBlockAndUpdate(9, 1, 9, new ZovaVazi(world.get(), 0, 10, 50, 1));
    w().player.mass1 = vec3(5, 3, 2);
    w().player.mass2 = vec3(3, 1, 4);
    w().player.blockMode = 0;
    w().massPlace();
    ASSERT_EQ(w().actives.size(), 1u);
    EXPECT_EQ(w().actives.front()->pos, vec3(9, 1, 9));
    EXPECT_EQ(getActiveBlock(world.get(), vec3(4, 2, 3)), nullptr);
    // A ship can stand on the cleared cell again, alone.
    auto* again = new Ship(world.get());
    w().theShip = again;
    w().setActiveBlockAndUpdate(4, 2, 3, again);
    EXPECT_EQ(w().actives.size(), 2u);
}

TEST_F(WorldTest, EntitiesGoToTheirSectorAndNeverOutsideTheTable) {
    int deaths = 0;
    struct Case {
        vec3 pos;
        int sx, sz;
    } cases[] = {{{15, 3, 25}, 1, 2}, {{-4, 3, 5}, 0, 0},   {{35, 3, 5}, 3, 0},
                 {{5, 3, 99}, 0, 3},  {{1e9f, 3, -1e9f}, 3, 0}, {{NAN, 3, 5}, 0, 0}};
    for (const Case& c : cases) {
        placeEntity(world.get(), new Dot(world.get(), c.pos, &deaths));
        EXPECT_EQ(w().sectors[c.sx][c.sz].ents.size(), 1u) << c.pos;
        delete w().sectors[c.sx][c.sz].ents.front();
        w().sectors[c.sx][c.sz].ents.clear();
    }
    placeEntity(world.get(), new Dot(world.get(), vec3(1, 1, 1), &deaths));
    int before = deaths;
    world.reset();
    EXPECT_EQ(deaths, before + 1);  // the sector deleted it
}

TEST_F(WorldTest, ShadowMapSizeFollowsTheSetting) {
    struct Case {
        const char* value;
        int x, y;
    } cases[] = {{"3", 2048, 4096}, {"2", 1024, 2048}, {"1", 512, 1024}, {"0", 512, 1024}, {"7", 512, 1024}};
    for (const Case& c : cases) {
        gameOptions.setString("SHADOWS", c.value);
        World small(10, 10, 10, nullptr);
        EXPECT_EQ(small.SHADOWBUFF_X, c.x);
        EXPECT_EQ(small.SHADOWBUFF_Y, c.y);
    }
    gameOptions.properties.erase("SHADOWS");
}

TEST_F(WorldTest, TheEndScreenReddensAFailureButClearsAVictory) {
    // The post pass reddens the view as health falls: a won match must not look like a lost one.
    struct Case {
        int result;
        int health;
        int after;  // health after 30 end-screen frames
    } cases[] = {{2, 100, 70}, {1, 100, 100}, {1, 40, 70}};
    for (const Case& c : cases) {
        w().result = c.result;
        w().player.health = c.health;
        for (int i = 0; i < 30; ++i) w().endScreenStep();
        EXPECT_EQ(w().player.health, c.after) << c.result << " from " << c.health;
    }
}

// The land drawn around the map lies level with the map's own ground along its edge, whatever height that is:
// a map whose ground is low must not sit in a pit below a landscape hung at a fixed height.
TEST_F(WorldTest, TheLandscapeLiesLevelWithTheGroundAlongTheMapsEdge) {
    EXPECT_EQ(w().edgeGround(), -1) << "an empty map: at its floor";
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z)
            for (int y = 0; y <= 4; ++y) w().setBlock(x, y, z, 3, 0);
    EXPECT_EQ(w().edgeGround(), 4);
    // A tree at a corner, a wall along part of one side and a hill inside the map do not lift it.
    for (int y = 5; y < 12; ++y) w().setBlock(0, y, 0, 3, 0);
    for (int x = 0; x < 10; ++x) w().setBlock(x, 5, 29, 3, 0);
    for (int y = 5; y < 19; ++y) w().setBlock(15, y, 15, 3, 0);
    EXPECT_EQ(w().edgeGround(), 4);
    // Ground that rises along most of the edge lifts it.
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) w().setBlock(x, 5, z, 3, 0);
    EXPECT_EQ(w().edgeGround(), 5);
    // The landscape's top face is then the ground's top surface.
    EXPECT_EQ(BlockRenderer::landscapeModel(vec3(30, w().edgeGround(), 30)) * glm::vec4(0, 1, 0, 1),
              glm::vec4(-150, 6, -150, 1));
}

// A recording checks the fingerprint every two seconds inside the match loop: on the largest skirmish world it
// must cost far less than a frame, not a pass over millions of cells.
TEST(WorldFingerprint, CostsWellUnderAMillisecondOnALargeWorld) {
    ensureBlockTypes();
    World w(200, 64, 200, nullptr);
    for (int x = 0; x < 200; ++x)
        for (int z = 0; z < 200; ++z)
            for (int y = 0; y < 20 + (x * z) % 7; ++y) w.setBlock(x, y, z, 3, 0);
    // The quickest of a few tries, so a busy machine does not fail it.
    double best = 1e9;
    unsigned long long h = 0;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        h ^= w.stateHash();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    EXPECT_NE(h, 0u);
    EXPECT_LT(best, 1.0) << "ms for one fingerprint of 200 x 64 x 200 cells";
}

// Every change of a cell, the body or the ship's store changes the fingerprint, and undoing it gives the old one
// back; the fingerprint kept as cells change always equals one worked out from the cells.
TEST_F(WorldTest, TheFingerprintFollowsEveryChangeOfTheMatch) {
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) w().setBlock(x, 0, z, 3, 0);
    w().setBlock(5, 1, 5, 24, 0);
    w().setBlock(6, 1, 5, 2, 40);
    auto* ship = new Ship(world.get());
    w().theShip = ship;
    w().setActiveBlockAndUpdate(25, 1, 25, ship);
    w().player.setPos(vec3(15, 6, 15));
    const unsigned long long base = w().stateHash();
    const struct {
        const char* what;
        std::function<void(World&)> change, undo;
    } cases[] = {
        {"a cell's type", [](World& v) { v.setBlockAndUpdate(3, 4, 3, 3, 0); },
         [](World& v) { v.setBlockAndUpdate(3, 4, 3, 0, 0); }},
        {"a cell dug out", [](World& v) { v.setBlock(7, 0, 7, 0, 0); }, [](World& v) { v.setBlock(7, 0, 7, 3, 0); }},
        {"a murk cell's strength", [](World& v) { v.setBlockData(6, 1, 5, 39); },
         [](World& v) { v.setBlockData(6, 1, 5, 40); }},
        {"data on an empty cell", [](World& v) { v.setBlockData(9, 9, 9, 1); },
         [](World& v) { v.setBlockData(9, 9, 9, 0); }},
        {"two cells trade places",
         [](World& v) {
             v.setBlock(5, 1, 5, 2, 40);
             v.setBlock(6, 1, 5, 24, 0);
         },
         [](World& v) {
             v.setBlock(5, 1, 5, 24, 0);
             v.setBlock(6, 1, 5, 2, 40);
         }},
        {"the body moves", [](World& v) { v.player.pos.x += 0.25f; }, [](World& v) { v.player.pos.x -= 0.25f; }},
        {"the body is hurt", [](World& v) { v.player.health -= 2; }, [](World& v) { v.player.health += 2; }},
        {"the ship's matter", [](World& v) { v.theShip->store.matter += 1; },
         [](World& v) { v.theShip->store.matter -= 1; }},
        {"the ship's energy", [](World& v) { v.theShip->store.energy += 0.5f; },
         [](World& v) { v.theShip->store.energy -= 0.5f; }},
    };
    for (const auto& c : cases) {
        c.change(w());
        EXPECT_NE(w().stateHash(), base) << c.what;
        EXPECT_EQ(w().blocks().fingerprint(), w().blocks().fingerprintFromScratch()) << c.what;
        c.undo(w());
        EXPECT_EQ(w().stateHash(), base) << c.what << " undone";
    }
}

// Cells written one by one, with the meshes told, or read from a map all at once: one fingerprint for one grid.
TEST(WorldFingerprint, IsTheSameHoweverTheCellsWereWritten) {
    ensureBlockTypes();
    auto build = [](World& v, bool update) {
        for (int x = 0; x < 12; ++x)
            for (int z = 0; z < 9; ++z)
                for (int y = 0; y <= (x + z) % 4; ++y) {
                    const int type = y == 0 ? 3 : (x * z) % 5 == 0 ? 2 : 24;
                    const int data = type == 2 ? 1 + x + z : 0;
                    if (update)
                        v.setBlockAndUpdate(x, y, z, type, data);
                    else
                        v.setBlock(x, y, z, type, data);
                }
        v.player.setPos(vec3(4, 7, 4));
    };
    World one(12, 8, 9, nullptr), two(12, 8, 9, nullptr), loaded(30, 30, 30, nullptr), other(12, 8, 9, nullptr);
    build(one, false);
    build(two, true);
    ScratchDir dir;
    std::ostringstream quiet;
    std::streambuf* was = std::cout.rdbuf(quiet.rdbuf());
    const bool ok = one.write(dir.file("m.map")) && loaded.read(dir.file("m.map"));
    std::cout.rdbuf(was);
    ASSERT_TRUE(ok);
    EXPECT_EQ(one.stateHash(), two.stateHash());
    EXPECT_EQ(one.stateHash(), loaded.stateHash()) << "a map read whole";
    EXPECT_EQ(loaded.blocks().fingerprint(), loaded.blocks().fingerprintFromScratch());
    // The same cells in a grid of another shape are another world.
    build(other, false);
    World wider(13, 8, 9, nullptr);
    build(wider, false);
    EXPECT_EQ(one.stateHash(), other.stateHash());
    EXPECT_NE(one.stateHash(), wider.stateHash());
}

// A generated skirmish played for a while (murk laid and spreading, grass turning, cells dug by minds): the kept
// fingerprint never strays from the cells.
TEST(WorldFingerprint, StaysTrueThroughAGeneratedMatch) {
    ensureBlockTypes();
    World w(40, 80, 40, nullptr);
    makeSettings = skirmishSettings();
    makeSettings.enemies = 3;
    w.rng.reseed(5);
    std::ostringstream quiet;
    std::streambuf* was = std::cout.rdbuf(quiet.rdbuf());
    w.genRandomWorld();
    makeSettings = skirmishSettings();
    // A skirmish's minds sleep through its first minute: woken now, they change cells within these ticks.
    w.mindsWake = 0;
    const unsigned long long start = w.blocks().fingerprint();
    EXPECT_EQ(start, w.blocks().fingerprintFromScratch()) << "after generation";
    for (long long t = 1; t <= 600 && w.result == 0; ++t) {
        w.tick(t);
        if (t % 100 == 0) {
            ASSERT_EQ(w.blocks().fingerprint(), w.blocks().fingerprintFromScratch()) << "tick " << t;
        }
    }
    std::cout.rdbuf(was);
    EXPECT_NE(w.blocks().fingerprint(), start) << "the match changed no cell: the test shows nothing";
}
