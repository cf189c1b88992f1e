#include "app/CommandLine.h"
#include "murk/ZovaVazi.h"
#include "network/Ship.h"
#include "support/TestSupport.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {
// The numbers of a summary line, by name.
std::map<std::string, double> summary(const std::string& out) {
    std::map<std::string, double> v;
    std::istringstream in(out.substr(out.find("result=")));
    for (std::string kv; in >> kv;) {
        size_t eq = kv.find('=');
        if (eq != std::string::npos) v[kv.substr(0, eq)] = std::stod(kv.substr(eq + 1));
    }
    return v;
}

// A stone field with the ship on it and one sleeping mind far off, so the match runs its course.
void writeField(const std::string& path) {
    ensureBlockTypes();
    World w(30, 20, 30, nullptr);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y <= 2; ++y)
            for (int z = 0; z < 30; ++z) w.setBlock(x, y, z, 3, 0);
    auto* ship = new Ship(&w);
    w.theShip = ship;
    w.setActiveBlockAndUpdate(10, 3, 10, ship);
    w.setActiveBlockAndUpdate(28, 12, 28, new ZovaVazi(&w, 0, 10, 1000000, 1));
    w.player.setPos(vec3(25, 10, 25));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(w.write(path));
    testing::internal::GetCapturedStdout();
}

std::map<std::string, double> simulate(const std::string& map, const std::string& actions, int ticks, int& code,
                                       std::string& errText) {
    CommandLine c =
        parseCommandLine({"--seed", "3", "--simulate", map, "--ticks", std::to_string(ticks), "--actions", actions});
    std::ostringstream out, err;
    testing::internal::CaptureStdout();
    code = runCommandLine(c, out, err);
    testing::internal::GetCapturedStdout();
    errText = err.str();
    return code == 0 ? summary(out.str()) : std::map<std::string, double>{};
}
}  // namespace

// The same script without one of its lines, to see what that machine brought.
std::string without(const ScratchDir& dir, const std::string& script, const std::string& line) {
    std::ifstream in(script);
    std::ostringstream kept;
    for (std::string l; std::getline(in, l);)
        if (l != line) kept << l << "\n";
    std::string name = "without " + line + ".actions";
    dir.write(name, kept.str());
    return dir.file(name);
}

TEST(Scenario, ASmallEconomyFeedsTheShip) {
    ScratchDir dir;
    writeField(dir.file("field.map"));
    const std::string script = VOV_SOURCE_DIR "/tests/network/small_economy.actions";
    dir.write("idle.actions", "");
    struct Run {
        const char* name;
        std::string actions;
        int ticks;
        std::map<std::string, double> end;
    } runs[] = {
        {"idle", dir.file("idle.actions"), 8000, {}},
        {"before the relay", script, 2990, {}},
        {"built", script, 8000, {}},
        {"no generator", without(dir, script, "13 activate 14 3 10"), 8000, {}},
    };
    for (Run& r : runs) {
        int code = 0;
        std::string err;
        r.end = simulate(dir.file("field.map"), r.actions, r.ticks, code, err);
        ASSERT_EQ(code, 0) << r.name << ": " << err;
        EXPECT_EQ(r.end["result"], 0) << r.name;
        EXPECT_EQ(r.end["ship"], 1) << r.name;
        EXPECT_EQ(r.end["ticks"], r.ticks) << r.name;
    }
    auto& idle = runs[0].end;
    auto& early = runs[1].end;
    auto& built = runs[2].end;
    // Left alone the ship only trickles energy and keeps its stock.
    EXPECT_EQ(idle["energy"], 160);
    EXPECT_EQ(idle["matter"], 5);
    EXPECT_EQ(idle["gens"], 5);
    // Before the relay and factory exist, the mine's stones and the hand-dug one are home as matter.
    EXPECT_GE(early["matter"], 5 + 1 + 3);
    EXPECT_EQ(early["gens"], 0);
    EXPECT_EQ(early["relays"], 4);
    // Every gen the ship had went into the generator and the mine: any gen it holds at the end was made by
    // the factory, which sits out of the ship's reach, and came home through the relay.
    EXPECT_GE(built["gens"], 1);
    EXPECT_EQ(built["relays"], 2);
    // The generator's energy reaches the ship over the links.
    EXPECT_GT(built["energy"], runs[3].end["energy"]);
}

TEST(Scenario, ABadActionLineStopsTheRunWithItsNumber) {
    ScratchDir dir;
    writeField(dir.file("field.map"));
    dir.write("bad.actions", "# fine\n5 place 1 3 3 3\n7 plaec 1 3 3 3\n");
    int code = 0;
    std::string err;
    auto v = simulate(dir.file("field.map"), dir.file("bad.actions"), 100, code, err);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, "Not simulating: actions line 3: unknown verb \"plaec\"\n");
}

TEST(Scenario, ActionsGoWithASimulation) {
    CommandLine c = parseCommandLine({"--simulate", "m.map", "--ticks", "5", "--actions", "a.txt"});
    EXPECT_EQ(c.mode, CommandLine::Simulate);
    EXPECT_EQ(c.actions, "a.txt");
    EXPECT_EQ(parseCommandLine({"--actions", "a.txt"}).mode, CommandLine::Invalid);
    EXPECT_EQ(parseCommandLine({"--simulate", "m.map", "--ticks", "5", "--actions"}).mode, CommandLine::Invalid);
    EXPECT_NE(helpText().find("stamp K X Y Z"), std::string::npos);
}
