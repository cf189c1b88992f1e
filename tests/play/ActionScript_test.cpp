#include "play/ActionScript.h"

#include "network/Ship.h"
#include "support/TestSupport.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(ActionScriptParse, ReadsEveryVerbInTickOrder) {
    std::istringstream in(
        "# a small base\n"
        "\n"
        "  # indented comment\n"
        "20 activate 5 3 5\n"
        "10 place 1 5 3 5\n"
        "10 place 4 -1 3 5\n"
        "30 dig 7 2 7\n"
        "31 break 7 3 7\n"
        "40 deactivate 5 3 5\n"
        "50 record 5 3 5\n"
        "60 stamp 2 9 3 9\n"
        "0 goto 50.5 12 40.25\n");
    ActionScript s;
    std::string err;
    ASSERT_TRUE(s.parse(in, err)) << err;
    std::vector<std::tuple<long long, ScriptAction::Verb, int, vec3, int>> got;
    for (const auto& [tick, a] : s.actions) got.emplace_back(tick, a.verb, a.kind, a.at, a.line);
    std::vector<std::tuple<long long, ScriptAction::Verb, int, vec3, int>> expected = {
        {0, ScriptAction::Goto, 0, {50.5f, 12, 40.25f}, 12},
        {10, ScriptAction::Place, 1, {5, 3, 5}, 5},
        {10, ScriptAction::Place, 4, {-1, 3, 5}, 6},
        {20, ScriptAction::Activate, 0, {5, 3, 5}, 4},
        {30, ScriptAction::Dig, 0, {7, 2, 7}, 7},
        {31, ScriptAction::Break, 0, {7, 3, 7}, 8},
        {40, ScriptAction::Deactivate, 0, {5, 3, 5}, 9},
        {50, ScriptAction::Record, 0, {5, 3, 5}, 10},
        {60, ScriptAction::Stamp, 2, {9, 3, 9}, 11},
    };
    EXPECT_EQ(got, expected);
}

TEST(ActionScriptParse, StopsAtTheFirstBadLineAndNamesIt) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"5 fly 1 2 3\n", "line 1: unknown verb \"fly\""},
        {"1 dig 1 2 3\nx dig 1 2 3\n", "line 2: the tick must be a whole number, 0 or more"},
        {"-4 dig 1 2 3\n", "line 1: the tick must be a whole number, 0 or more"},
        {"4\n", "line 1: a verb must follow the tick"},
        {"\n\n4 dig 1 2\n", "line 3: dig takes 3 numbers"},
        {"4 dig 1 2 3 4\n", "line 1: dig takes 3 numbers"},
        {"4 dig 1 2.5 3\n", "line 1: a cell is three whole numbers"},
        {"4 place 5 1 2 3\n", "line 1: a component is 0 to 4"},
        {"4 place 1 1 2\n", "line 1: place takes 4 numbers"},
        {"4 stamp 0 1 2 3\n", "line 1: templates count from 1"},
        {"4 goto 1 nan 3\n", "line 1: a position is three numbers"},
        {"4 dig 1 2 99999999999\n", "line 1: a cell is three whole numbers"},
        {"4 dig 1 2 3 # trailing note\n", "line 1: dig takes 3 numbers"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        ActionScript s;
        std::string err;
        EXPECT_FALSE(s.parse(in, err)) << c.text;
        EXPECT_EQ(err, c.error) << c.text;
    }
    ActionScript s;
    std::string err;
    EXPECT_FALSE(s.load("/no/such/folder/actions.txt", err));
    EXPECT_EQ(err, "cannot open /no/such/folder/actions.txt");
}

// "place" is the player's right click: it only fills a cell the player could point into, and pays
// from the ship's stock only when it does.
TEST(ActionScriptApply, PlaceFillsOnlyCellsThePlayerCouldPointInto) {
    ensureBlockTypes();
    World w(20, 12, 20, nullptr);
    auto* ship = new Ship(&w);
    w.theShip = ship;
    w.setActiveBlockAndUpdate(2, 1, 2, ship);
    w.player.setPos(vec3(18, 8, 18));
    w.setBlock(10, 1, 10, 3, 0);  // stone
    w.setBlock(12, 1, 10, 2, 5);  // a lone murk cell
    w.setBlock(14, 1, 10, 19, 0);  // water
    struct Case {
        vec3 at;
        int type;  // what the cell holds afterwards
        const char* what;
    } cases[] = {
        {{10, 1, 10}, 3, "stone stays"},
        {{12, 1, 10}, 2, "murk stays"},
        {{11, 1, 10}, 0, "beside murk stays empty"},
        {{14, 1, 10}, 10, "water gives way"},
        {{6, 1, 6}, 10, "air takes it"},
    };
    std::ostringstream text;
    for (const Case& c : cases) text << "1 place 1 " << c.at.x << " " << c.at.y << " " << c.at.z << "\n";
    std::istringstream in(text.str());
    ActionScript s;
    std::string error;
    ASSERT_TRUE(s.parse(in, error)) << error;
    const int before = ship->store.data[1];
    s.apply(&w, 1);
    int placed = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(w.getBlock(c.at).type, c.type) << c.what;
        placed += c.type == 10;
    }
    EXPECT_EQ(ship->store.data[1], before - placed);
}

namespace {
// A stone floor two cells thick, a ship, the player standing at 5.5 6 5.5 and a dialog at tick 100.
struct HumanField {
    World w{30, 20, 30, nullptr};
    HumanField() {
        ensureBlockTypes();
        for (int x = 0; x < 30; ++x)
            for (int z = 0; z < 30; ++z)
                for (int y = 0; y < 2; ++y) w.setBlock(x, y, z, 3, 0);
        auto* ship = new Ship(&w);
        w.theShip = ship;
        w.setActiveBlockAndUpdate(2, 2, 2, ship);
        w.player.setPos(vec3(5.5f, 6, 5.5f));
        Event e;
        e.time = 100;
        e.activate = &displayDialog;
        e.items.emplace_back("Ann", "Read me", "pilot");
        w.events.push_back(e);
    }
    // Plays the script with --human up to tick `until`, the world ticking after each tick's acts as in a
    // simulation; what it broke, or "" when it kept to the rules.
    std::string play(const std::string& text, long long until, double stretch = 1) {
        std::istringstream in(text);
        ActionScript s;
        std::string error;
        if (!s.parse(in, error)) return "parse: " + error;
        s.human = true;
        s.stretch(stretch);
        for (long long t = 1; t <= until; ++t) {
            if (!s.apply(&w, t)) return s.broken;
            w.tick(t);
        }
        return "";
    }
};
}  // namespace

// With --human a script does only what a person at the controls could: each case breaks one rule, or none.
TEST(ActionScriptHuman, StopsAtTheFirstActAPersonCouldNotDo) {
    struct Case {
        const char* script;
        const char* broken;
    } cases[] = {
        {"40 goto 14.5 6 5.5\n50 place 0 16 2 5\n100 dig 6 1 7\n161 dig 6 1 6\n", ""},
        {"10 goto 14.5 6 5.5\n", "line 1: moves the body faster than it can fly (30 ticks needed, 10 since the last goto)"},
        {"10 goto 5.5 10 5.5\n", "line 1: moves the body faster than it can fly (20 ticks needed, 10 since the last goto)"},
        {"40 goto 14.5 6 5.5\n50 goto 18.5 6 5.5\n", "line 2: moves the body faster than it can fly (14 ticks needed, 10 since the last goto)"},
        {"40 goto 5.5 4 5.5\n", "line 1: puts the body where it does not fit"},
        {"10 place 0 20 2 5\n", "line 1: acts on a cell out of the player's reach (16 cells from the eye)"},
        {"10 dig 6 1 6\n130 activate 6 2 6\n", "line 2: acts in the first second after the dialog of tick 100"},
        {"160 dig 6 1 6\n", "line 1: acts in the first second after the dialog of tick 100"},
    };
    for (const Case& c : cases) {
        HumanField f;
        EXPECT_EQ(f.play(c.script, 200), c.broken) << c.script;
    }
}

// --stretch plays the same acts later by a factor; with --human, an act it pushes into a dialog's first
// second waits, with every act after it, until that second is over rather than breaking the rule.
TEST(ActionScriptHuman, StretchedActsWaitOutADialogsFirstSecond) {
    std::istringstream in("10 goto 8.5 6 5.5\n45 dig 6 1 6\n45 dig 7 1 6\n");
    ActionScript s;
    std::string error;
    ASSERT_TRUE(s.parse(in, error)) << error;
    s.stretch(2.5);
    std::vector<long long> ticks;
    for (const auto& [tick, a] : s.actions) ticks.push_back(tick);
    EXPECT_EQ(ticks, (std::vector<long long>{25, 113, 113}));
    HumanField f;
    EXPECT_EQ(f.play("10 goto 8.5 6 5.5\n45 dig 6 1 6\n45 dig 7 1 6\n", 160, 2.5), "");
    EXPECT_EQ(f.w.player.remBlock, vec3(0, 0, 0)) << "nothing dug in the dialog's first second";
    HumanField g;
    EXPECT_EQ(g.play("10 goto 8.5 6 5.5\n45 dig 6 1 6\n45 dig 7 1 6\n50 dig 8 1 6\n", 161, 2.5), "");
    EXPECT_EQ(g.w.player.remBlock, vec3(7, 1, 6)) << "both digs done at tick 161, in their order";
    HumanField h;
    EXPECT_EQ(h.play("10 goto 8.5 6 5.5\n45 dig 6 1 6\n50 dig 8 1 6\n", 172, 2.5), "");
    EXPECT_EQ(h.w.player.remBlock, vec3(6, 1, 6)) << "the next act keeps its 12 ticks after the one that waited";
    HumanField k;
    EXPECT_EQ(k.play("10 goto 8.5 6 5.5\n45 dig 6 1 6\n50 dig 8 1 6\n", 173, 2.5), "");
    EXPECT_EQ(k.w.player.remBlock, vec3(8, 1, 6));
}

// Far outside any map a float's step of half a cell no longer moves it: the body's step there must still end,
// and the body stays where it was put.
TEST(ActionScriptApply, ABodyFarOutsideTheMapStillEndsItsStep) {
    ensureBlockTypes();
    World w(10, 10, 10, nullptr);
    for (const vec3& far : {vec3(1e7f, 5, 5), vec3(5, 5, -3e7f), vec3(3e38f, 5, 5)}) {
        w.player.setPos(far);
        w.player.iVel = vec3(0, 0, -0.05f);
        w.player.vel = vec3(0);
        w.player.update();
        EXPECT_EQ(w.player.pos, far);
    }
}

// A script is checked against the map it plays on before it plays: each cell acted on lies in the grid, each
// position the body is put at within the map's box. The first line that does not is named.
TEST(ActionScriptParse, NamesTheFirstLineThatLiesOutsideTheMap) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"5 dig 0 0 0\n6 place 1 19 11 19\n7 goto 20 12 0\n8 goto 0.5 0 19.5\n", ""},
        {"9 dig 1 1 1\n5 dig 20 1 1\n", "line 2: cell 20 1 1 lies outside the map (0 to 19, 0 to 11, 0 to 19)"},
        {"9 stamp 1 1 1 -1\n1 dig 1 12 1\n", "line 1: cell 1 1 -1 lies outside the map (0 to 19, 0 to 11, 0 to 19)"},
        {"3 goto 10 -0.5 10\n", "line 1: position 10 -0.5 10 lies outside the map (0 to 20, 0 to 12, 0 to 20)"},
        {"3 goto 10000000 50 50\n",
         "line 1: position 10000000 50 50 lies outside the map (0 to 20, 0 to 12, 0 to 20)"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        ActionScript s;
        std::string error;
        ASSERT_TRUE(s.parse(in, error)) << error;
        EXPECT_EQ(s.outsideOf(vec3(20, 12, 20)), c.error) << c.text;
    }
}
