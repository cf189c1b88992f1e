#include "defence/Entity.h"
#include "murk/ZovaVazi.h"
#include "network/Relay.h"
#include "network/Ship.h"
#include "world/WorldTestFixture.h"

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <list>

namespace {
// An active block of any class id that counts its updates and deletions.
class Stub : public ActiveBlock {
public:
    Stub(World* w, int type, int* updates = nullptr, int* deaths = nullptr)
        : ActiveBlock(w), type(type), updates(updates), deaths(deaths) {}
    ~Stub() override {
        if (deaths) ++*deaths;
    }
    void update(long long) override {
        if (updates) ++*updates;
    }
    int getType() override { return type; }
    int getBlock() override { return 14; }
    void render(unsigned int) override {}
    void onClick() override {}
    int type;
    int* updates;
    int* deaths;
};

std::vector<int> fired;
void note(Event* e, World*) { fired.push_back(static_cast<int>(e->items.size())); }
}  // namespace

class Tick : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        fired.clear();
        // A floor to stand on, a ship and a mind far from the player: a running match.
        for (int x = 0; x < 30; ++x)
            for (int z = 0; z < 30; ++z) w().setBlock(x, 0, z, 3, 0);
        w().player.pos = vec3(15, 5.5f, 15);
        w().actives.push_back(new Stub(world.get(), 2));
        mindBlock = new ZovaVazi(world.get(), 0, 10, 1000, 1);
        w().setActiveBlockAndUpdate(2, 1, 2, mindBlock);
    }
    Event event(long long time, void (*act)(Event*, World*), int tag) {
        Event e;
        e.time = time;
        e.activate = act;
        for (int i = 0; i < tag; ++i) e.items.emplace_back("", "", "");
        return e;
    }
    // A match with no dialog shown yet, whose player has been still long enough for one to show.
    void calmMatch(std::list<Event> events) {
        fired.clear();
        w().result = 0;
        w().lastDialogAt = 0;
        w().player.quietTicks = Player::quietForDialog;
        w().player.iVel = vec3(0);
        w().events = std::move(events);
    }
    ZovaVazi* mindBlock = nullptr;
};

TEST_F(Tick, EventsFireAtTheirTickInListOrder) {
    Event fresh;
    EXPECT_EQ(fresh.time, 2);
    w().events = {event(2, note, 1), event(1, note, 2), event(2, nullptr, 3), event(2, note, 4), event(-1, note, 5)};
    w().tick(1);
    EXPECT_EQ(fired, std::vector<int>({2}));
    w().tick(2);
    EXPECT_EQ(fired, std::vector<int>({2, 1, 4}));
    ASSERT_EQ(w().events.size(), 1u);
    EXPECT_EQ(w().events.front().time, -1);
    w().fireEvents(-1);
    EXPECT_EQ(fired, std::vector<int>({2, 1, 4, 5}));
    EXPECT_TRUE(w().events.empty());
}

// A lesson due while the player is pressing, clicking or walking waits until they have been still for
// Player::quietForDialog ticks, so it never lands in the middle of an act; it waits no longer than
// Event::longestWait, and a victory never waits.
TEST_F(Tick, ADialogDueWhileThePlayerIsBusyWaitsForTheirPause) {
    void (*before)(Event*, World*) = dialogLoop;
    dialogLoop = note;
    const long long due = 200;
    struct Case {
        const char* name;
        void (*act)(Event*, World*);
        long long pressFrom, pressTo;  // the player presses a key in every tick of this span (0 0: never)
        long long walkFrom, walkTo;    // and walks in every tick of this one
        long long want;                // the tick the event fires in
    } cases[] = {
        {"idle: on time", displayDialog, 0, 0, 0, 0, due},
        {"a press just before: after the pause", displayDialog, 190, 190, 0, 0, 190 + Player::quietForDialog},
        {"the last press a pause before: on time", displayDialog, 50, due - Player::quietForDialog, 0, 0, due},
        {"walking through it: after the walk", displayDialog, 0, 0, 150, 250, 250 + Player::quietForDialog},
        {"pressing on and on: at most longestWait late", displayDialog, 1, 2000, 0, 0, due + Event::longestWait},
        {"a victory: on time", victory, 190, 190, 0, 0, due},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calmMatch({event(due, c.act, 1)});
        long long firedAt = 0;
        for (long long t = 1; t <= due + Event::longestWait + 5 && firedAt == 0; ++t) {
            // As the input handlers do before the tick.
            if (t >= c.pressFrom && t <= c.pressTo) w().player.pressed();
            w().player.iVel = t >= c.walkFrom && t <= c.walkTo ? vec3(0.05f, 0, 0) : vec3(0);
            w().tick(t);
            if (!fired.empty() || w().result == 1) firedAt = t;
        }
        EXPECT_EQ(firedAt, c.want);
        EXPECT_TRUE(w().events.empty());
        if (c.act == displayDialog) {
            EXPECT_EQ(w().lastDialogAt, c.want) << "the tick a held lesson showed in";
        }
    }
    dialogLoop = before;
}

// Lessons held back together do not then come one straight after the other: each waits a calm stretch after
// the last one showed, even once they have waited their longest.
TEST_F(Tick, HeldLessonsComeAPauseApart) {
    void (*before)(Event*, World*) = dialogLoop;
    dialogLoop = note;
    const long long gap = Player::quietForDialog;
    struct Case {
        const char* name;
        long long pressTo;  // the player presses in every tick from 150 to this one
        long long want[2];  // the ticks the lessons due at 200 and 210 show in
    } cases[] = {
        {"a pause comes", 400, {400 + gap, 400 + 2 * gap}},
        {"pressing on and on", 3000, {200 + Event::longestWait, 200 + Event::longestWait + gap}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calmMatch({event(200, displayDialog, 1), event(210, displayDialog, 2)});
        std::vector<long long> shownAt;
        for (long long t = 1; t <= 2000 && shownAt.size() < 2; ++t) {
            if (t >= 150 && t <= c.pressTo) w().player.pressed();
            const size_t before = fired.size();
            w().tick(t);
            if (fired.size() > before) shownAt.push_back(t);
        }
        EXPECT_EQ(shownAt, (std::vector<long long>{c.want[0], c.want[1]}));
        EXPECT_EQ(fired, (std::vector<int>{1, 2})) << "in their order";
    }
    dialogLoop = before;
}

TEST_F(Tick, EndTestOrderLetsTheLastMindWin) {
    struct Case {
        const char* name;
        bool ship, mind;
        int health;
        bool victoryEvent;
        int want;
    } cases[] = {
        {"running", true, true, 50, false, 0},
        {"victory event", true, true, 50, true, 1},
        {"victory event, then the player dies", true, true, -1, true, 2},
        {"victory event, then the ship is gone", false, true, 50, true, 2},
        {"no mind left", true, false, 50, false, 1},
        {"no mind left and the player dead", true, false, -1, false, 1},
        {"no mind and no ship", false, false, 50, false, 1},
        {"no ship", false, true, 50, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = std::make_unique<World>(30, 20, 30, nullptr);
        w().player.pos = vec3(15, 15, 15);
        if (c.ship) w().actives.push_back(new Stub(world.get(), 2));
        if (c.mind) w().setActiveBlockAndUpdate(2, 1, 2, new ZovaVazi(world.get(), 0, 10, 1000, 1));
        if (c.victoryEvent) w().events.push_back(event(1, victory, 0));
        // Health falls by the amount the tick's regeneration gives back.
        w().player.health = c.health - 1;
        w().tick(1);
        EXPECT_EQ(w().getResult(), c.want);
    }
}

// A lost match says why on its end screen: what ended it, in the player's words; a won one says nothing.
TEST_F(Tick, ALostMatchKnowsWhy) {
    struct Case {
        const char* name;
        std::function<void(World&)> lose;
        int result;
        const char* reason;
    } cases[] = {
        {"the ship taken", [](World& w) { w.removeActiveBlock(0, 0, 0); }, 2, "The ship was overrun"},
        {"murk in the body", [](World& w) {
             w.player.health = 0;
             w.setBlock(15, 3, 15, 2, 10);
         }, 2, "You were caught in the murk"},
        {"a shot", [](World& w) {
             w.player.health = -20;
             w.player.hurtBy = "You were shot down";
         }, 2, "You were shot down"},
        {"murk on an objective", [](World& w) {
             w.setBlock(20, 1, 20, 34, 0);
             w.setBlock(21, 1, 20, 2, 10);
         }, 2, "The murk reached an objective"},
        {"the last mind caged while the ship fell", [this](World& w) {
             w.removeActiveBlock(0, 0, 0);
             mindBlock->alive = false;
         }, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The stub ship stands at the corner cell.
        w().actives.front()->pos = vec3(0, 0, 0);
        c.lose(w());
        w().tick(1);
        EXPECT_EQ(w().getResult(), c.result);
        EXPECT_EQ(w().lossReason, c.reason);
    }
}

TEST_F(Tick, DeadBlocksAreDeletedInTheSamePassEvenSideBySide) {
    int updates = 0, deaths = 0;
    auto* a = new Stub(world.get(), 7, &updates, &deaths);
    auto* b = new Stub(world.get(), 7, &updates, &deaths);
    auto* c = new Stub(world.get(), 7, &updates, &deaths);
    w().actives.push_back(a);
    w().actives.push_back(b);
    w().actives.push_back(c);
    a->alive = false;
    b->alive = false;
    w().tick(1);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(w().actives.size(), 3u);  // ship, mind and the living stub
}

TEST_F(Tick, ACagedMindIsGoneTheTickAfterAndTheMatchIsWon) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz)
                if (dx || dy || dz) w().setBlock(2 + dx, 1 + dy, 2 + dz, 3, 0);
    w().tick(1);
    EXPECT_FALSE(mindBlock->alive);
    EXPECT_EQ(type(2, 1, 2), 16);
    EXPECT_EQ(w().getResult(), 0);
    w().tick(2);
    EXPECT_EQ(w().getResult(), 1);
    EXPECT_EQ(w().actives.size(), 1u);
}

// Truncated, except that a weak mind at an easy level keeps strength 1: murk laid at 0 would be stored
// as full-strength 10. The result stays within what a cell's 16-bit data holds, and never below 0.
TEST_F(Tick, DifficultyScalesMindStrengthTruncated) {
    struct Case {
        int strength;
        float f;
        int want;
    } cases[] = {{7, 0.5f, 3},         {10, 0.25f, 2},       {10, 4, 40},           {3, 0.25f, 1},
                 {1, 0.5f, 1},         {0, 0.25f, 0},        {2000000000, 4, 32767}, {20000, 2, 32767},
                 {32767, 1, 32767},    {-500, 1, 0},         {-500, 4, 0}};
    for (const Case& c : cases) {
        mindBlock->strength = c.strength;
        w().applyDif(c.f);
        EXPECT_EQ(mindBlock->strength, c.want) << c.strength << " x " << c.f;
    }
}

TEST_F(Tick, StandingInMurkCostsOneHealthPerTickNet) {
    w().player.health = 100;
    w().updatePlayer();
    EXPECT_EQ(w().player.health, 100);
    w().setBlock(15, 3, 15, 2, 10);  // inside the body's box
    const int want[] = {98, 97, 96, 95};
    for (int h : want) {
        w().updatePlayer();
        EXPECT_EQ(w().player.health, h);
    }
    EXPECT_TRUE(w().hurtPlayer());
    w().setBlock(15, 3, 15, 0, 0);
    // Murk just above the eye is not in the sampled body.
    w().setBlock(15, static_cast<int>(w().player.pos.y) + 1, 15, 2, 10);
    EXPECT_FALSE(w().hurtPlayer());
}

TEST_F(Tick, ADigCompletesThirtyTicksAfterTheOrder) {
    w().setBlock(20, 1, 20, 3, 0);
    w().player.remBlock = vec3(20, 1, 20);
    w().player.remStatus = 30;
    for (int t = 1; t < 30; ++t) {
        w().updatePlayer();
        ASSERT_EQ(type(20, 1, 20), 3) << t;
    }
    clearMarks();
    w().updatePlayer();
    EXPECT_EQ(type(20, 1, 20), 0);
    EXPECT_EQ(w().player.remBlock, vec3(0, 0, 0));
    EXPECT_FALSE(marked().empty());  // the sector's mesh is rebuilt
}

TEST_F(Tick, SunTurnsAndTheViewRayFindsTheCell) {
    vec3 sun = w().sunPos;
    w().player.pit = 90;  // straight down onto the floor
    w().tick(1);
    vec3 want = vec3(glm::rotate(mat4(1.0f), glm::radians(0.001f), vec3(1, 0, 0)) * vec4(sun, 0));
    EXPECT_EQ(w().sunPos, want);
    EXPECT_NE(w().sunPos, sun);
    vec3 p = w().player.pos;
    EXPECT_EQ(w().player.selected, vec3(static_cast<int>(p.x), 0, static_cast<int>(p.z)));
    EXPECT_EQ(w().player.selFace, vec3(0, 1, 0));
}

TEST_F(Tick, MurkLaidByAMindConvertsItsTrunkNeighbourTheNextTick) {
    // Walled in but for one side, where the vine lays its murk beside a trunk.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz)
                if (dx || dy || dz) w().setBlock(2 + dx, 1 + dy, 2 + dz, 3, 0);
    w().setBlock(3, 1, 2, 0, 0);
    w().setBlock(4, 1, 2, 17, 0);
    mindBlock->speed = 1;
    w().tick(1);
    EXPECT_EQ(type(3, 1, 2), 2);
    EXPECT_EQ(type(4, 1, 2), 17);  // queued, converted at the start of the next tick
    w().tick(2);
    EXPECT_EQ(type(4, 1, 2), 2);
}

TEST_F(Tick, ADigPaysTheBlockBackIntoTheShip) {
    struct Case {
        int block;
        int resourceStruct::*field;
    } cases[] = {{3, &resourceStruct::matter}, {10, &resourceStruct::gens}, {13, &resourceStruct::sensors}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        world = std::make_unique<World>(30, 20, 30, nullptr);
        auto* ship = new Ship(world.get());
        w().theShip = ship;
        w().setActiveBlockAndUpdate(5, 1, 5, ship);
        int before = ship->store.*c.field;
        w().setBlock(20, 1, 20, c.block, 0);
        w().player.remBlock = vec3(20, 1, 20);
        w().player.remStatus = 1;
        w().updatePlayer();
        EXPECT_EQ(type(20, 1, 20), 0);
        EXPECT_EQ(ship->store.*c.field, before + 1);
    }
}

TEST_F(Tick, ADeadNodeIsUnlinkedBeforeItIsDeleted) {
    world = std::make_unique<World>(30, 20, 30, nullptr);
    w().setActiveBlockAndUpdate(2, 1, 2, new ZovaVazi(world.get(), 0, 10, 1000, 1));
    auto* ship = new Ship(world.get());
    w().theShip = ship;
    w().setActiveBlockAndUpdate(10, 1, 10, ship);
    auto* relay = new Relay(world.get(), 0, 0, 0, 12, {});
    w().setActiveBlockAndUpdate(12, 1, 10, relay);
    ASSERT_EQ(ship->adjacent.size(), 1u);
    ASSERT_TRUE(relay->connected);
    relay->alive = false;
    w().tick(1);
    EXPECT_TRUE(ship->adjacent.empty());
    EXPECT_EQ(w().actives.size(), 2u);
    EXPECT_EQ(w().getResult(), 0);

    // A dead ship is forgotten by the world, and the match is lost.
    w().setBlock(10, 1, 10, 3, 0);
    w().tick(2);  // the ship notices its core is gone
    w().tick(3);
    EXPECT_EQ(w().theShip, nullptr);
    EXPECT_EQ(w().getResult(), 2);
}

namespace {
class Mote : public Entity {
public:
    Mote(World* w, vec3 p, int* updates, int* deaths) : Entity(w, p), updates(updates), deaths(deaths) {}
    ~Mote() override { ++*deaths; }
    void update() override { ++*updates; }
    void render(unsigned int) override {}
    int* updates;
    int* deaths;
};
}  // namespace

TEST_F(Tick, EntitiesMoveLastAndTheDeadAreDeleted) {
    int updates = 0, deaths = 0;
    auto* live = new Mote(world.get(), vec3(3, 5, 3), &updates, &deaths);
    auto* dead = new Mote(world.get(), vec3(25, 5, 25), &updates, &deaths);
    dead->alive = false;
    w().placeEntity(live);
    w().placeEntity(dead);
    w().tick(1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(w().sectors[2][2].ents.empty());
    ASSERT_EQ(w().sectors[0][0].ents.size(), 1u);
}
