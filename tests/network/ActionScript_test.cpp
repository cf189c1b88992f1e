/*
 * Checks ActionScript from text to world. parse turns each non-comment line of tick, verb and
 * numbers into a ScriptAction keyed by its tick. It stops at the first malformed line with a
 * message naming that line's number, and load reports a path it cannot open. apply carries out the
 * actions due at a given tick against a World. The apply test builds a small world with a ship so
 * that place has a stock to draw on.
 */
#include "network/ActionScript.h"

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

// Each case is a fresh script. A trailing note is read as a fourth number, so comments only work
// as whole lines. 99999999999 does not fit an int and fails as a cell, and nan fails as a
// position.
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
    // load fails before any parsing when the file cannot be opened, and the message carries the
    // path exactly as given.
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
    // Every case is scheduled at tick 1, so the single apply at tick 1 runs all five.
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
        // Only cells that now hold type 10 were placed. Here water and air take it, so placed is 2
        // and the ship's component-1 stock falls by 2.
        placed += c.type == 10;
    }
    EXPECT_EQ(ship->store.data[1], before - placed);
}
