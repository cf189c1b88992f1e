/*
 * Tests of the command-line front end. parseCommandLine turns the words of a line into a
 * CommandLine holding a mode and that mode's options; on a mistake it gives mode Invalid with an
 * error text. runCommandLine carries the result out, writing to the out and err streams it is
 * given and returning the exit status. The later tests run whole generate, simulate, record and
 * verify jobs on scratch maps. They compare the one-line summaries that simulationSummary builds
 * from a World.
 */
#include "app/CommandLine.h"
#include "murk/ZovaVazi.h"
#include "network/Ship.h"
#include "world/WorldTestFixture.h"

#include <filesystem>
#include <regex>
#include <sstream>

namespace {
CommandLine parse(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> args;
    // Splitting on whitespace honours no quotes, so no argument in these tests may hold a space.
    for (std::string w; in >> w;) args.push_back(w);
    return parseCommandLine(args);
}
}  // namespace

TEST(CommandLineParse, ModesAndTheirOptions) {
    // An empty line means the normal game, with no fixed seed.
    CommandLine c = parse("");
    EXPECT_EQ(c.mode, CommandLine::Play);
    EXPECT_FALSE(c.seeded);

    // The largest unsigned 32-bit value is accepted, while 4294967296 is refused in the table of
    // mistakes.
    c = parse("--seed 4294967295");
    EXPECT_EQ(c.mode, CommandLine::Play);
    EXPECT_TRUE(c.seeded);
    EXPECT_EQ(c.seed, 4294967295u);

    c = parse("--simulate Campaign/m1 --ticks 10000 --difficulty 4 --save out.map --seed 3");
    EXPECT_EQ(c.mode, CommandLine::Simulate);
    EXPECT_EQ(c.map, "Campaign/m1");
    EXPECT_EQ(c.ticks, 10000);
    EXPECT_EQ(c.difficulty, 4);
    EXPECT_EQ(c.save, "out.map");
    EXPECT_EQ(c.seed, 3u);

    // Options may come before their mode. Left out, the difficulty is 2 and the save path is
    // empty.
    c = parse("--ticks 5 --simulate a.map");
    EXPECT_EQ(c.mode, CommandLine::Simulate);
    EXPECT_EQ(c.difficulty, 2);
    EXPECT_TRUE(c.save.empty());

    // A negative height is accepted as given, and --floor fills settings.bed, which is -1 when
    // --floor is absent.
    c = parse("--generate w.map --trees 0 --enemies 9 --smoothness 40 --height -1 --floor 30");
    EXPECT_EQ(c.mode, CommandLine::Generate);
    EXPECT_EQ(c.out, "w.map");
    EXPECT_EQ(c.settings.trees, 0);
    EXPECT_EQ(c.settings.enemies, 9);
    EXPECT_EQ(c.settings.smoothness, 40);
    EXPECT_EQ(c.settings.height, -1);
    EXPECT_EQ(c.settings.bed, 30);
    EXPECT_EQ(parse("--generate w.map").settings.bed, -1);

    c = parse("--preview a.map shot.png");
    EXPECT_EQ(c.mode, CommandLine::Preview);
    EXPECT_EQ(c.map, "a.map");
    EXPECT_EQ(c.out, "shot.png");

    c = parse("--play Maps/ridge.map --seed 2");
    EXPECT_EQ(c.mode, CommandLine::PlayMap);
    EXPECT_EQ(c.map, "Maps/ridge.map");
    // PlayMap, Skirmish and the plain game open a window; Generate does not.
    EXPECT_TRUE(opensWindow(c));

    c = parse("--simulate a.map --ticks 9 --actions s.actions --human --stretch 1.5");
    EXPECT_EQ(c.mode, CommandLine::Simulate);
    EXPECT_TRUE(c.human);
    EXPECT_DOUBLE_EQ(c.stretch, 1.5);
    EXPECT_FALSE(parse("--simulate a.map --ticks 9").human);

    // Skirmish takes the same --enemies and --trees settings as Generate, and an unset height
    // stays -1.
    c = parse("--seed 7 --skirmish --enemies 2 --trees 0");
    EXPECT_EQ(c.mode, CommandLine::Skirmish);
    EXPECT_EQ(c.seed, 7u);
    EXPECT_EQ(c.settings.enemies, 2);
    EXPECT_EQ(c.settings.trees, 0);
    EXPECT_EQ(c.settings.height, -1);
    EXPECT_TRUE(opensWindow(c));
    EXPECT_TRUE(opensWindow(parse("")));
    EXPECT_FALSE(opensWindow(parse("--generate w.map")));

    EXPECT_EQ(parse("--help").mode, CommandLine::Help);
    EXPECT_EQ(parse("-h").mode, CommandLine::Help);
    EXPECT_EQ(parse("--version").mode, CommandLine::Version);
}

TEST(CommandLineParse, MistakesAreNamed) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"--fly", "unknown option \"--fly\""},
        {"--seed", "--seed needs a value"},
        {"--seed -1", "--seed takes a whole number"},
        {"--seed 12x", "--seed takes a whole number"},
        {"--seed 4294967296", "--seed takes a whole number"},
        {"--simulate a.map", "--simulate needs --ticks N"},
        {"--simulate a.map --ticks -5", "--ticks takes a whole number"},
        {"--simulate a.map --ticks 9 --difficulty 5", "--difficulty takes a whole number from 0 to 4"},
        {"--ticks 9", "go with --simulate"},
        {"--generate w.map --save x", "go with --simulate"},
        {"--trees 3", "go with --generate"},
        {"--generate w.map --trees -2", "--trees takes a whole number from -1"},
        {"--generate w.map --simulate a.map --ticks 1", "cannot be combined"},
        {"--preview a.map", "--preview needs MAP and OUT.png"},
        {"--play", "--play needs a value"},
        {"--play a.map --skirmish", "cannot be combined"},
        {"--skirmish --ticks 100", "go with --simulate"},
        {"--play a.map --trees 2", "go with --generate or --skirmish"},
        {"--human", "go with --simulate"},
        {"--simulate a.map --ticks 9 --stretch 0", "--stretch takes a factor above 0 and at most 100"},
        {"--simulate a.map --ticks 9 --stretch 2x", "--stretch takes a factor above 0 and at most 100"},
        {"--simulate a.map --ticks 9 --stretch", "--stretch needs a value"},
    };
    for (const Case& c : cases) {
        // Each mistake gives mode Invalid, and the error only has to contain the listed fragment.
        CommandLine r = parse(c.line);
        EXPECT_EQ(r.mode, CommandLine::Invalid) << c.line;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.line << ": " << r.error;
    }
    std::ostringstream out, err;
    // A mistake exits with 2 and prints the program name, the error and a pointer to --help on err
    // only.
    EXPECT_EQ(runCommandLine(parse("--fly"), out, err), 2);
    EXPECT_EQ(err.str(), "vovudid: unknown option \"--fly\"\nTry vovudid --help\n");
    EXPECT_TRUE(out.str().empty());
}

TEST(CommandLineParse, HelpNamesEveryOption) {
    std::ostringstream out, err;
    EXPECT_EQ(runCommandLine(parse("--help"), out, err), 0);
    // The help text has to contain each fragment, including the summary line's format.
    for (const char* o : {"--help", "--version", "--seed N", "--simulate MAP --ticks N", "--difficulty", "--save OUT",
                          "--generate OUT", "--trees", "--enemies", "--smoothness", "--height", "--floor",
                          "--preview MAP OUT.png", "result=R ticks=T minds=M", "--play MAP", "--skirmish"})
        EXPECT_NE(out.str().find(o), std::string::npos) << o;
    std::ostringstream v;
    EXPECT_EQ(runCommandLine(parse("--version"), v, err), 0);
    EXPECT_EQ(v.str(), "Vov Udid v0.96\n");
}

TEST_F(WorldTest, SummaryCountsMindsMurkAndTheShipsStore) {
    // An empty world sums to zeros, apart from the player's health of 100.
    EXPECT_EQ(simulationSummary(w(), 0),
              "result=0 ticks=0 minds=0 murk=0 murkStrength=0 ship=0 health=100 energy=0 matter=0 gens=0 caps=0 "
              "relays=0 sensors=0");
    w().setActiveBlockAndUpdate(3, 3, 3, new ZovaVazi(world.get(), 0, 10, 50, 1));
    auto* dead = new ZovaVazi(world.get(), 0, 10, 50, 1);
    // A mind whose alive flag is cleared is not counted, so minds comes to 1.
    dead->alive = false;
    w().setActiveBlockAndUpdate(9, 3, 3, dead);
    w().setBlock(1, 1, 1, 2, 7);
    // Two blocks of type 2 with values 7 and 30 give murk=2 and murkStrength=7 + 30 = 37.
    w().setBlock(1, 2, 1, 2, 30);
    auto* ship = new Ship(world.get());
    ship->store.energy = 2.5f;
    ship->store.caps = 4;
    w().theShip = ship;
    w().setActiveBlockAndUpdate(20, 3, 20, ship);
    w().result = 1;
    w().player.health = -3;
    // The remaining fields come from theShip's store and the player; a negative health is printed
    // as it is.
    EXPECT_EQ(simulationSummary(w(), 1234),
              "result=1 ticks=1234 minds=1 murk=2 murkStrength=37 ship=1 health=-3 energy=2.5 matter=5 gens=5 caps=4 "
              "relays=5 sensors=0");
}

TEST(CommandLineRun, GenerateThenSimulateRepeatsWithTheSameSeed) {
    ensureBlockTypes();
    ScratchDir dir;
    std::string map = dir.file("gen.map"), again = dir.file("again.map"), saved = dir.file("end.map");
    std::ostringstream out, err;
    testing::internal::CaptureStdout();
    // With the same seed and settings, two generations must write identical bytes; stdout is
    // captured because generating prints to it.
    EXPECT_EQ(runCommandLine(parse("--seed 21 --generate " + map + " --trees 2 --enemies 3"), out, err), 0);
    EXPECT_EQ(runCommandLine(parse("--seed 21 --generate " + again + " --trees 2 --enemies 3"), out, err), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(dir.read("gen.map"), dir.read("again.map"));

    World check(5, 5, 5, nullptr);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(check.read(map));
    testing::internal::GetCapturedStdout();
    int minds = 0;
    // Actives of type 1 are counted as minds, so --enemies 3 must have placed three.
    for (ActiveBlock* a : check.actives) minds += a->getType() == 1;
    EXPECT_EQ(minds, 3);
    EXPECT_NE(check.theShip, nullptr);

    std::string lines[2];
    // Two simulation runs with seed 8 must print exactly the same summary line.
    for (std::string& line : lines) {
        std::ostringstream sim;
        testing::internal::CaptureStdout();
        EXPECT_EQ(runCommandLine(parse("--seed 8 --simulate " + map + " --ticks 4200 --difficulty 3 --save " + saved),
                                 sim, err),
                  0);
        testing::internal::GetCapturedStdout();
        line = sim.str();
    }
    EXPECT_EQ(lines[0], lines[1]);
    std::smatch m;
    // Groups 1, 2, 4, 5 and 6 capture result, ticks, murk, murkStrength and ship, which the checks
    // below read.
    ASSERT_TRUE(std::regex_match(lines[0], m,
                                 std::regex("result=([012]) ticks=(\\d+) minds=(\\d+) murk=(\\d+) murkStrength=(\\d+) "
                                            "ship=([01]) health=(-?\\d+) energy=\\S+ matter=\\d+ gens=\\d+ caps=\\d+ "
                                            "relays=\\d+ sensors=\\d+\n")))
        << lines[0];
    // The match keeps running for all 4200 ticks (the minds wake after the first minute): three minds, a ship, a
    // player on the ground.
    EXPECT_EQ(m[1], "0");
    EXPECT_EQ(m[2], "4200");
    EXPECT_EQ(m[6], "1");
    // Difficulty 3 doubles the minds' strength 10: their murk is laid at 20.
    long long murk = std::stoll(m[4]), strength = std::stoll(m[5]);
    EXPECT_GT(murk, 0);
    EXPECT_EQ(strength, 20 * murk);

    World end(5, 5, 5, nullptr);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(end.read(saved));
    testing::internal::GetCapturedStdout();
    // The grid, minds and ship come back; the ship's store and the player's health are not part of a map.
    std::string cut = " health=";
    std::string reread = simulationSummary(end, 4200);
    // Only the part before " health=" is compared, since the player's health and the store are not
    // saved with the map.
    EXPECT_EQ(reread.substr(0, reread.find(cut)), lines[0].substr(0, lines[0].find(cut)));
}

TEST(CommandLineRun, MissingOrBrokenMapsAreNotSimulated) {
    ensureBlockTypes();
    ScratchDir dir;
    // Forty identical bytes make a file that exists but that the map reader rejects.
    dir.write("broken.map", std::string(40, '\x7f'));
    std::ostringstream out, err;
    testing::internal::CaptureStderr();
    EXPECT_EQ(runCommandLine(parse("--simulate " + dir.file("none.map") + " --ticks 5"), out, err), 1);
    // Both a missing map and a broken map exit with 1, and nothing is written to out.
    EXPECT_EQ(runCommandLine(parse("--simulate " + dir.file("broken.map") + " --ticks 5"), out, err), 1);
    std::string reader = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.str().find("Could not open map " + dir.file("none.map")), std::string::npos);
    EXPECT_NE(err.str().find("Not simulating " + dir.file("broken.map") + ": the map is broken"), std::string::npos);
    // The reader's own "Broken map" report goes to the process's stderr, apart from the err stream
    // that runCommandLine writes to.
    EXPECT_NE(reader.find("Broken map"), std::string::npos);
    EXPECT_TRUE(out.str().empty());
}

// What --simulate reads from outside is checked before a tick runs: only regular files, every act within the map,
// and a recording only of a map the replay can name inside the game folder.
TEST(CommandLineRun, OutsideFilesAreCheckedBeforeTheSimulationRuns) {
    ensureBlockTypes();
    ScratchDir dir;
    {
        // A 20 × 12 × 20 map with a floor of type 3 at height 0 and the player above it.
        World w(20, 12, 20, nullptr);
        for (int x = 0; x < 20; ++x)
            for (int z = 0; z < 20; ++z) w.setBlock(x, 0, z, 3, 0);
        w.player.setPos(vec3(10, 6, 10));
        testing::internal::CaptureStdout();
        ASSERT_TRUE(w.write(dir.file("field.map")));
        testing::internal::GetCapturedStdout();
    }
    std::filesystem::create_directory(dir.file("folder"));
    dir.write("far.actions", "4 dig 1 1 1\n7 goto 10000000 50 50\n");
    dir.write("fine.actions", "4 dig 1 0 1\n");
    const std::string map = dir.file("field.map");
    struct Case {
        std::string line;
        std::string error;
    } cases[] = {
        {"--simulate /dev/zero --ticks 5", "Could not open map /dev/zero: it is not a regular file\n"},
        {"--simulate " + dir.file("folder") + " --ticks 5",
         "Could not open map " + dir.file("folder") + ": it is not a regular file\n"},
        {"--simulate " + map + " --ticks 5 --actions " + dir.file("folder"),
         "Not simulating: actions " + dir.file("folder") + " is not a regular file\n"},
        {"--simulate " + map + " --ticks 5 --actions " + dir.file("far.actions"),
         "Not simulating: actions line 2: position 10000000 50 50 lies outside the map (0 to 20, 0 to 12, 0 to 20)\n"},
        {"--simulate " + map + " --ticks 5 --actions " + dir.file("fine.actions") + " --record " + dir.file("r.replay"),
         "Not simulating: " + map + " lies outside the game folder, and a replay names its map within it\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        testing::internal::CaptureStdout();
        // Each case must stop with exit 1, give exactly the expected err text and print nothing on
        // out.
        EXPECT_EQ(runCommandLine(parse(c.line), out, err), 1) << c.line;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(err.str(), c.error) << c.line;
        EXPECT_EQ(out.str(), "") << c.line;
    }

    // Run from the folder that holds it, the same map is recorded by its path there, and the replay verifies.
    const std::filesystem::path back = std::filesystem::current_path();
    // With the working folder moved to the scratch folder, relative paths resolve there. Only
    // EXPECT checks come before the directory is changed back, so it is always restored.
    std::filesystem::current_path(dir.path());
    std::ostringstream out, err, verified;
    testing::internal::CaptureStdout();
    EXPECT_EQ(runCommandLine(parse("--simulate " + map + " --ticks 5 --actions fine.actions --record r.replay"), out,
                             err),
              0)
        << err.str();
    // The replay stores the map's path relative to the working folder, field.map.
    EXPECT_NE(dir.read("r.replay").find("\nmap field.map\n"), std::string::npos) << dir.read("r.replay");
    EXPECT_EQ(runCommandLine(parse("--verify r.replay"), verified, err), 0) << err.str();
    testing::internal::GetCapturedStdout();
    std::filesystem::current_path(back);
    // Verifying prints the same summary as the recorded run, followed by "verified".
    EXPECT_EQ(verified.str(), out.str() + "verified\n");
}
