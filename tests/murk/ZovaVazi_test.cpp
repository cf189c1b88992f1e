#include "graphics/Sound.h"
#include "murk/ZovaVazi.h"
#include "ui/StatusScreen.h"
#include "world/WorldTestFixture.h"

#include <cstdlib>

namespace {
// Stands for a machine the minds may aim at: class id 15 counts like a network node.
class Machine : public ActiveBlock {
public:
    explicit Machine(World* w) : ActiveBlock(w) {}
    void update(long long) override {}
    int getType() override { return 15; }
    int getBlock() override { return 14; }
    void render(unsigned int) override {}
    void onClick() override {}
};

struct Cell {
    int x, y, z;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
};
std::ostream& operator<<(std::ostream& o, const Cell& c) { return o << "(" << c.x << "," << c.y << "," << c.z << ")"; }

// Counts "dead" plays through the same lookup the game uses.
struct DeadCounter {
    DeadCounter() {
        soundManager.soundLib.push_back(sample{});
        soundManager.soundMap["dead"] = static_cast<int>(soundManager.soundLib.size()) - 1;
        soundManager.curSounds.clear();
    }
    ~DeadCounter() {
        soundManager.soundMap.erase("dead");
        soundManager.curSounds.clear();
    }
    size_t plays() const { return soundManager.curSounds.size(); }
};
}  // namespace

class Minds : public WorldTest {
protected:
    long long tick = 0;

    ZovaVazi* mind(int x, int y, int z, int ai, int size = 1, int strength = 33) {
        auto* m = new ZovaVazi(world.get(), ai, strength, 1, size);
        w().setActiveBlockAndUpdate(x, y, z, m);
        return m;
    }
    // One action of a speed-1 mind, through update as the tick runs it.
    void act(ZovaVazi* m) { m->update(++tick); }
    void box(int x0, int y0, int z0, int x1, int y1, int z1, int type, int data = 0) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z) w().setBlock(x, y, z, type, data);
    }
    // Fills the cube of radius r around a cell with murk, leaving the cell itself alone.
    void body(int x, int y, int z, int r) {
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy)
                for (int dz = -r; dz <= r; ++dz)
                    if (dx || dy || dz) w().setBlock(x + dx, y + dy, z + dz, 2, 10);
    }
    std::vector<int> snapshot() {
        std::vector<int> s;
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 20; ++y)
                for (int z = 0; z < 30; ++z) s.push_back(type(x, y, z));
        return s;
    }
    // Cells that became murk since the snapshot, in x, y, z order.
    std::vector<Cell> newMurk(const std::vector<int>& before) {
        std::vector<Cell> out;
        size_t i = 0;
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 20; ++y)
                for (int z = 0; z < 30; ++z, ++i)
                    if (before[i] != 2 && type(x, y, z) == 2) out.push_back({x, y, z});
        return out;
    }
    // The one cell an action laid.
    Cell laid(ZovaVazi* m) {
        auto before = snapshot();
        act(m);
        auto cells = newMurk(before);
        EXPECT_EQ(cells.size(), 1u);
        return cells.empty() ? Cell{-1, -1, -1} : cells[0];
    }
    int murkCount() {
        int n = 0;
        for (int t : snapshot()) n += t == 2;
        return n;
    }
};

TEST_F(Minds, AWalledInMindDiesAndStillActsThatTick) {
    struct Case {
        const char* name;
        int x;
        int openType;  // type of the one neighbour at x - 1; -1 leaves the world's edge there
        bool dies;
    } cases[] = {
        {"stone all round", 5, 3, true},
        {"machine and mind blocks count as walls", 5, 14, true},
        {"world edge counts as wall", 0, -1, true},
        {"one air neighbour", 5, 0, false},
        {"one murk neighbour", 5, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = std::make_unique<World>(30, 20, 30, nullptr);
        tick = 0;
        box(0, 4, 4, 7, 6, 6, 3);
        box(6, 4, 4, 6, 6, 6, 5);  // another mind's block at x + 1
        ZovaVazi* m = mind(c.x, 5, 5, 0);
        if (c.openType >= 0) w().setBlock(c.x - 1, 5, 5, c.openType, 0);
        auto before = snapshot();
        DeadCounter dead;
        act(m);
        EXPECT_EQ(m->alive, !c.dies);
        EXPECT_EQ(dead.plays(), c.dies ? 1u : 0u);
        EXPECT_EQ(type(c.x, 5, 5), c.dies ? 16 : 5);
        if (c.dies) {
            EXPECT_EQ(data(c.x, 5, 5), 10);
            // The action of the death tick ran: the vine walked its hundred steps and laid nothing.
            EXPECT_EQ(m->ticker, 1);
            EXPECT_TRUE(newMurk(before).empty());
        }
    }
}

TEST_F(Minds, ActsOnlyOnMultiplesOfItsSpeed) {
    ZovaVazi* m = mind(10, 10, 10, 0);
    m->speed = 7;
    for (long long t = 1; t <= 30; ++t) m->update(t);
    EXPECT_EQ(m->ticker, 4);
    EXPECT_EQ(murkCount(), 4);
}

TEST_F(Minds, UnknownBehavioursAreVines) {
    std::vector<int> grids[3];
    const int ais[3] = {0, 16, -1};
    for (int i = 0; i < 3; ++i) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        box(0, 0, 0, 29, 4, 29, 3);
        ZovaVazi* m = mind(15, 5, 15, ais[i]);
        world->rng.reseed(42);
        for (int k = 0; k < 40; ++k) act(m);
        grids[i] = snapshot();
    }
    EXPECT_EQ(grids[1], grids[0]);
    EXPECT_EQ(grids[2], grids[0]);
}

TEST_F(Minds, VineFillsSidesThenBelowThenClimbs) {
    // Stone all round; opening one cell shows the order the vine looks at.
    struct Case {
        Cell open;
        Cell want;
        int data;
    } cases[] = {
        {{9, 5, 10}, {9, 5, 10}, 33},
        {{10, 5, 9}, {10, 5, 9}, 33},
        {{11, 5, 10}, {11, 5, 10}, 33},
        {{10, 5, 11}, {10, 5, 11}, 33},
        {{10, 4, 10}, {10, 4, 10}, 33},
        {{10, 6, 10}, {10, 6, 10}, 10},  // laid on top with data 10, not the mind's strength
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open);
        world = std::make_unique<World>(30, 20, 30, nullptr);
        box(8, 3, 8, 12, 7, 12, 3);
        ZovaVazi* m = mind(10, 5, 10, 0);
        w().setBlock(c.open.x, c.open.y, c.open.z, 0, 0);
        EXPECT_EQ(laid(m), c.want);
        EXPECT_EQ(data(c.want.x, c.want.y, c.want.z), c.data);
    }
}

TEST_F(Minds, VineWalksOverItsMurkToTheEdge) {
    // An 11 x 11 sheet of murk under a stone lid: the walker crosses it and covers the first air beside it.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        world = std::make_unique<World>(30, 20, 30, nullptr);
        box(0, 4, 0, 29, 4, 29, 3);
        box(0, 6, 0, 29, 6, 29, 3);
        box(5, 5, 5, 15, 5, 15, 2, 10);
        ZovaVazi* m = mind(10, 5, 10, 0);
        world->rng.reseed(seed);
        Cell c = laid(m);
        EXPECT_EQ(c.y, 5);
        bool besideSheet =
            ((c.x == 4 || c.x == 16) && c.z >= 5 && c.z <= 15) || ((c.z == 4 || c.z == 16) && c.x >= 5 && c.x <= 15);
        EXPECT_TRUE(besideSheet) << c;
    }
}

TEST_F(Minds, CentipedHangsLegsAcrossItsHeading) {
    struct Case {
        int dir;
        Cell first[4];
    } cases[] = {
        {0, {{16, 12, 15}, {14, 12, 15}, {16, 11, 15}, {14, 11, 15}}},
        {1, {{15, 12, 16}, {15, 12, 14}, {15, 11, 16}, {15, 11, 14}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        world = std::make_unique<World>(30, 20, 30, nullptr);
        ZovaVazi* m = mind(15, 15, 15, 2);
        m->dir = c.dir;
        body(15, 15, 15, 2);  // legs start below the body's radius of 2
        for (const Cell& want : c.first) EXPECT_EQ(laid(m), want);
        // Ten cells down on both sides, three of each inside the body: 14 leg actions in all.
        for (int i = 4; i < 14; ++i) laid(m);
        EXPECT_EQ(type(15 + (c.dir ? 0 : 1), 6, 15 + (c.dir ? 1 : 0)), 2);
        EXPECT_EQ(m->pos, vec3(15, 15, 15));
        world->rng.reseed(3);
        act(m);  // legs done: a target 8 above a random column, two steps toward it
        EXPECT_NE(m->target, vec3(0, 0, 0));
        EXPECT_EQ(m->target.y, 8);  // an empty world's surface is 0
        vec3 moved = m->pos - vec3(15, 15, 15);
        EXPECT_EQ(std::fabs(moved.x) + std::fabs(moved.y) + std::fabs(moved.z), 2.0f);
        EXPECT_EQ(type(15, 15, 15), 2);
    }
}

TEST_F(Minds, SlimeRisesOffStoneOnce) {
    ZovaVazi* m = mind(10, 5, 10, 3);
    body(10, 5, 10, 1);
    w().setBlock(10, 4, 10, 3, 0);
    m->target = m->pos;  // arrived: the wall step fails and a new column is drawn
    act(m);
    EXPECT_EQ(m->pos, vec3(10, 6, 10));
    EXPECT_EQ(m->target.y, 0);
    EXPECT_EQ(type(10, 6, 10), 5);
    EXPECT_EQ(type(10, 5, 10), 2);  // its old cell: what it stands on now
    EXPECT_EQ(type(10, 4, 10), 3);
    // The bottom layer was the shell's: lifted. The eight cells re-laid on top, in scan order.
    int top = 0;
    for (int x = 9; x <= 11; ++x)
        for (int z = 9; z <= 11; ++z) {
            if (!(x == 10 && z == 10)) {
                EXPECT_EQ(type(x, 4, z), 0);
            }
            top += type(x, 7, z) == 2;
        }
    EXPECT_EQ(top, 8);
    EXPECT_EQ(type(11, 7, 11), 0);
}

TEST_F(Minds, SlimeTakesItsTrailAlongTheSlugLeavesIt) {
    struct Case {
        int ai;
        int trail;  // murk left in the old back face's bottom row
        int front;  // murk laid into the new front face
    } cases[] = {{3, 0, 9}, {4, 3, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ai);
        world = std::make_unique<World>(30, 20, 30, nullptr);
        box(0, 3, 0, 29, 3, 29, 3);
        ZovaVazi* m = mind(10, 5, 10, c.ai);
        body(10, 5, 10, 1);
        m->target = vec3(20, 5, 10);
        act(m);
        EXPECT_EQ(m->pos, vec3(11, 5, 10));
        int trail = 0, back = 0, front = 0;
        for (int z = 9; z <= 11; ++z) {
            trail += type(9, 4, z) == 2;
            back += (type(9, 5, z) == 2) + (type(9, 6, z) == 2);
            for (int y = 4; y <= 6; ++y) front += type(12, y, z) == 2;
        }
        EXPECT_EQ(trail, c.trail);
        EXPECT_EQ(back, 0);
        EXPECT_EQ(front, c.front);
        EXPECT_EQ(type(10, 5, 10), 2);
    }
}

TEST_F(Minds, SaucerRainsDownItsColumnThroughMachines) {
    box(0, 0, 0, 29, 3, 29, 3);
    ZovaVazi* m = mind(10, 10, 10, 5);
    box(9, 10, 9, 11, 10, 11, 2, 10);
    w().setBlock(10, 10, 10, 5, 10);
    w().setBlock(10, 6, 10, 10, 0);  // a generator block in the way
    m->target = vec3(10, 3, 10);
    for (int y = 9; y >= 3; --y) EXPECT_EQ(laid(m), (Cell{10, y, 10}));
    EXPECT_EQ(type(10, 2, 10), 3);
    EXPECT_EQ(m->pos, vec3(10, 10, 10));
}

TEST_F(Minds, TracerChasesThePlayerAndKeepsItsTrail) {
    ZovaVazi* m = mind(5, 5, 5, 13);
    body(5, 5, 5, 1);
    w().player.pos = vec3(15, 5, 5);
    for (int k = 0; k < 40; ++k) {
        vec3 was = m->pos;
        auto before = snapshot();
        act(m);
        EXPECT_TRUE(m->pos == was || m->pos == was + vec3(1, 0, 0));
        // Nothing is ever lifted: every murk cell stays, but for the one the mind steps into.
        size_t i = 0, lost = 0;
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 20; ++y)
                for (int z = 0; z < 30; ++z, ++i)
                    if (before[i] == 2 && type(x, y, z) != 2 && vec3(x, y, z) != m->pos) ++lost;
        EXPECT_EQ(lost, 0u);
        EXPECT_EQ(newMurk(before).size(), m->pos == was ? 1u : 2u);
    }
    EXPECT_GE(m->pos.x, 8);
    for (int x = 5; x < m->pos.x; ++x) EXPECT_EQ(type(x, 5, 5), 2);
}

TEST_F(Minds, UBoresThroughStoneToItsTarget) {
    box(0, 5, 0, 29, 15, 29, 3);
    ZovaVazi* m = mind(10, 10, 10, 14);
    m->target = vec3(10, 10, 15);
    // First the 26 cells around it, one per action, in scan order.
    EXPECT_EQ(laid(m), (Cell{9, 9, 9}));
    for (int k = 1; k < 26; ++k) act(m);
    EXPECT_EQ(murkCount(), 26);
    EXPECT_EQ(m->pos, vec3(10, 10, 10));
    // It tunnels straight on until its body swallows the target cell; only then does it pick another.
    vec3 last = m->pos;
    int actions = 0;
    world->rng.reseed(5);
    while (m->target == vec3(10, 10, 15) && actions < 300) {
        last = m->pos;
        act(m);
        ++actions;
    }
    EXPECT_EQ(last, vec3(10, 10, 14));
    for (int z = 10; z < 15; ++z) EXPECT_EQ(type(10, 10, z), 2);
    EXPECT_TRUE(type(10, 10, 15) == 2 || type(10, 10, 15) == 5);
}

TEST_F(Minds, ArchSamplesFallWhereFloatSumsPutThem) {
    ZovaVazi m(world.get(), 7, 10, 1, 1);
    m.pos = vec3(0, 5, 0);
    m.target = vec3(10, 5, 10);
    std::vector<vec3> s = m.archSamples();
    ASSERT_EQ(s.size(), 111u);
    EXPECT_EQ(s[0], vec3(0, 5, 0));
    // After 50 float additions a is just under 0.5: the top of the arch is in cell (4, 11, 4).
    EXPECT_EQ(static_cast<int>(s[50].x), 4);
    EXPECT_EQ(static_cast<int>(s[50].y), 11);
    EXPECT_EQ(static_cast<int>(s[50].z), 4);
    EXPECT_NEAR(s[50].y, 11.25f, 1e-4);
    // The last sample overshoots the target and dips below its level.
    EXPECT_NEAR(s[110].x, 10.999993f, 1e-4);
    EXPECT_NEAR(s[110].y, 5 - 2.75f, 1e-3);
}

TEST_F(Minds, ArchLaysItsSamplesThenTheTarget) {
    box(0, 0, 0, 29, 4, 29, 3);
    ZovaVazi* m = mind(2, 5, 2, 7);
    body(2, 5, 2, 1);
    m->target = vec3(12, 5, 12);
    std::vector<Cell> want;
    for (vec3 p : m->archSamples()) {
        Cell c{static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z)};
        int t = type(c.x, c.y, c.z);
        bool seen = std::find(want.begin(), want.end(), c) != want.end();
        if (!seen && t != 2 && t != 5 && t != -1) want.push_back(c);
    }
    for (const Cell& c : want) EXPECT_EQ(laid(m), c);
    EXPECT_EQ(laid(m), (Cell{12, 5, 12}));  // the target closes the arch
    EXPECT_EQ(m->pos, vec3(2, 5, 2));
}

TEST_F(Minds, VectorBuildsThreeLegsAndNeverItsTarget) {
    ZovaVazi* m = mind(5, 5, 5, 9);
    body(5, 5, 5, 1);
    w().setBlock(8, 9, 3, 3, 0);
    m->target = vec3(8, 9, 3);
    const Cell legs[] = {{5, 7, 5}, {5, 8, 5}, {5, 9, 5}, {6, 9, 5}, {7, 9, 5}, {8, 9, 5}, {8, 9, 4}};
    for (const Cell& c : legs) EXPECT_EQ(laid(m), c);
    auto before = snapshot();
    for (int k = 0; k < 5; ++k) act(m);
    EXPECT_TRUE(newMurk(before).empty());
    EXPECT_EQ(type(8, 9, 3), 3);
}

TEST_F(Minds, StalkGrowsALineThenItsCrown) {
    ZovaVazi* m = mind(5, 5, 5, 11, 2);
    body(5, 5, 5, 1);
    w().setBlock(5, 15, 5, 3, 0);
    m->target = vec3(5, 15, 5);
    ASSERT_EQ(m->stalkSamples().size(), 101u);
    // The line stops size cells under the target: y 7 to 12 (6 is in the body).
    for (int y = 7; y <= 12; ++y) EXPECT_EQ(laid(m), (Cell{5, y, 5}));
    auto before = snapshot();
    act(m);
    const std::vector<Cell> crown = {{5, 13, 5}, {5, 14, 5}, {5, 15, 5}, {5, 16, 5}};
    EXPECT_EQ(newMurk(before), crown);
}

TEST_F(Minds, NearestMachineTiesGoToTheFirstInTheList) {
    struct Case {
        const char* name;
        vec3 a, b, want;
    } cases[] = {
        {"tie: first in list", vec3(20, 5, 10), vec3(0, 5, 10), vec3(20, 5, 10)},
        {"nearer second", vec3(25, 5, 10), vec3(12, 5, 10), vec3(12, 5, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = std::make_unique<World>(30, 20, 30, nullptr);
        ZovaVazi* m = mind(10, 5, 10, 6);
        w().setActiveBlockAndUpdate(c.a.x, c.a.y, c.a.z, new Machine(world.get()));
        w().setActiveBlockAndUpdate(c.b.x, c.b.y, c.b.z, new Machine(world.get()));
        EXPECT_EQ(m->getClosestMachine(), c.want);
    }
}

TEST_F(Minds, HuntersWithoutAMachineKeepTheirAim) {
    for (int ai : {1, 6, 8, 10, 12, 15}) {
        SCOPED_TRACE(ai);
        world = std::make_unique<World>(30, 20, 30, nullptr);
        ZovaVazi* m = mind(10, 5, 10, ai);
        m->target = vec3(4, 2, 7);
        EXPECT_EQ(m->getClosestMachine(), vec3(4, 2, 7));
        m->ticker = 49;
        act(m);
        EXPECT_TRUE(m->alive);
    }
}

TEST_F(Minds, TheHuntingVineStepsTowardTheMachineEveryFiftiethAction) {
    box(0, 0, 0, 29, 4, 29, 3);
    ZovaVazi* m = mind(10, 5, 10, 1);
    w().setActiveBlockAndUpdate(20, 5, 10, new Machine(world.get()));
    w().setBlock(11, 5, 10, 3, 0);  // stone in the way is overwritten
    world->rng.reseed(7);
    for (int k = 1; k < 50; ++k) act(m);
    EXPECT_EQ(m->pos, vec3(10, 5, 10));
    act(m);
    EXPECT_EQ(m->pos, vec3(11, 5, 10));
    EXPECT_EQ(type(11, 5, 10), 5);
    EXPECT_EQ(type(10, 5, 10), 2);
    EXPECT_EQ(m->target, vec3(20, 5, 10));
}

TEST_F(Minds, MovesLeaveMurkAndStepOutsideWithoutWriting) {
    ZovaVazi* m = mind(0, 5, 5, 0, 1, 21);
    m->move(vec3(-1, 5, 5));
    EXPECT_EQ(m->pos, vec3(-1, 5, 5));
    EXPECT_EQ(type(0, 5, 5), 2);
    EXPECT_EQ(data(0, 5, 5), 21);
    m->move(vec3(0, 5, 5));
    EXPECT_EQ(type(0, 5, 5), 5);
    EXPECT_EQ(data(0, 5, 5), 10);
}

TEST_F(Minds, EditorPanelShowsAndSavesTheSettings) {
    ZovaVazi* m = mind(4, 5, 6, 9, 2, 40);
    m->speed = 33;
    m->onClick();
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);  // only in the editor

    w().editorMode = true;
    m->onClick();
    StatusScreen* s = getStatusScreen(world.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "ZovaVazi");
    EXPECT_EQ(s->source, vec3(4, 5, 6));
    ASSERT_EQ(s->boxes.size(), 4u);
    const char* names[] = {"Size", "Speed", "Strength", "Type"};
    const char* values[] = {"2", "33", "40", "9"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->boxes[i].name, names[i]);
        EXPECT_EQ(s->boxes[i].text, values[i]);
    }
    ASSERT_EQ(s->buttons.size(), 1u);
    EXPECT_EQ(s->buttons[0].name, "Save");
    EXPECT_EQ(s->buttons[0].tex.at(0), "button");
    EXPECT_EQ(s->buttons[0].tex.at(1), "unbutton");

    m->editorUpdate();  // nothing saved yet: the panel stays
    EXPECT_EQ(getStatusScreen(world.get()), s);

    // Non-positive settings get safe values; a number past what a map holds, or no number, is refused: the panel
    // stays, saying the range of the first refused box, and the mind keeps every setting it had.
    struct Case {
        const char *size, *speed, *strength, *type;
        int wantSize, wantSpeed, wantStrength, wantAi;
        const char* refusal;
    } cases[] = {
        {"3", "12.9", "25", "4", 3, 12, 25, 4, ""},
        {"0", "0", "0", "15", 1, 10, 1, 15, ""},
        {"-2", "-5", "-7", "0", 1, 10, 1, 0, ""},
        {"2", "3", "4", "16", 1, 10, 1, 0, "Type must be 0 to 15"},
        {"2", "3", "x", "-1", 1, 10, 1, 0, "Strength must be 1 to 32767"},
        {"900", "1e30", "7", "2", 1, 10, 1, 0, "Size must be 1 to 50"},
        {"5", "1e30", "7", "2", 1, 10, 1, 0, "Speed must be 1 to 2147483647"},
        {"1", "1", "70000", "0", 1, 10, 1, 0, "Strength must be 1 to 32767"},
        {"50", "2147483647", "32767", "9", ZovaVazi::kMaxSize, 2147483647, 32767, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + c.speed + " " + c.strength + " " + c.type);
        m->onClick();
        s = getStatusScreen(world.get());
        s->boxes[0].text = c.size;
        s->boxes[1].text = c.speed;
        s->boxes[2].text = c.strength;
        s->boxes[3].text = c.type;
        s->buttons[0].activate();
        EXPECT_EQ(m->edited, 1);
        m->editorUpdate();
        EXPECT_EQ(m->edited, 0);
        if (*c.refusal) {
            ASSERT_EQ(getStatusScreen(world.get()), s);
            EXPECT_EQ(s->note, c.refusal);
        } else {
            EXPECT_EQ(getStatusScreen(world.get()), nullptr);
        }
        EXPECT_EQ(m->size, c.wantSize);
        EXPECT_EQ(m->speed, c.wantSpeed);
        EXPECT_EQ(m->strength, c.wantStrength);
        EXPECT_EQ(m->ai, c.wantAi);
    }
}

TEST_F(Minds, RemovingAMindClosesOnlyItsOwnPanel) {
    w().editorMode = true;
    ZovaVazi* a = mind(4, 5, 6, 0);
    mind(8, 5, 6, 0);
    a->onClick();
    w().removeActiveBlock(8, 5, 6);
    EXPECT_NE(getStatusScreen(world.get()), nullptr);
    w().removeActiveBlock(4, 5, 6);
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);
}
