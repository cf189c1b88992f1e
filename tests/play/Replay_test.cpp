#include "play/Replay.h"

#include "play/MatchStep.h"
#include "app/CommandLine.h"
#include "app/ReplayRun.h"
#include "murk/ZovaVazi.h"
#include "network/Factory.h"
#include "network/Ship.h"
#include "support/SdlEvents.h"
#include "support/TestSupport.h"
#include "ui/Input.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include "app/GameOptions.h"
#include "world/WorldMaker.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>

namespace {
const char* const kFullReplay =
    "replay 1\n"
    "game Vov Udid v0.96\n"
    "map Campaign/01 Landing\n"
    "maphash 00ff00ff12345678\n"
    "difficulty 3\n"
    "seed 4000000000\n"
    "result 1\n"
    "end 900\n"
    "1 move 0 0 -0.0500000007 1\n"
    "1 look -179.5 45.25\n"
    "2 tool 2 -1 0 1 4 0\n"
    "3 place 4 5 3 5\n"
    "3 dig 7 2 7\n"
    "4 panel 5 3 5 0 3\n"
    "5 discard\n"
    "6 pause\n"
    "6 resume\n"
    "7 stamp 2 9 3 9\n"
    "8 press\n"
    "120 check 0123456789abcdef\n"
    "899 leave\n"
    "900 quit\n";

ActionScript parsed(const std::string& text) {
    std::istringstream in(text);
    ActionScript s;
    std::string error;
    EXPECT_TRUE(s.parse(in, error)) << error;
    return s;
}
}  // namespace

TEST(ReplayFormat, ReadsTheHeaderAndWritesEveryLineBackAsItWasRead) {
    ActionScript s = parsed(kFullReplay);
    const ReplayHeader& h = s.header;
    EXPECT_EQ(h.format, 1);
    EXPECT_EQ(h.game, "Vov Udid v0.96");
    EXPECT_EQ(h.map, "Campaign/01 Landing");
    EXPECT_EQ(h.mapHash, 0x00ff00ff12345678ULL);
    EXPECT_EQ(h.difficulty, 3);
    EXPECT_EQ(h.seed, 4000000000u);
    EXPECT_EQ(h.result, 1);
    EXPECT_EQ(h.endTick, 900);
    // The writer and the reader agree on every verb: the lines come back byte for byte, header included.
    std::string lines = h.text();
    for (const auto& [tick, a] : s.actions) lines += scriptLine(a) + "\n";
    EXPECT_EQ(lines, kFullReplay);
    const ScriptAction& look = s.actions.find(1)->second.verb == ScriptAction::Look
                                   ? s.actions.find(1)->second
                                   : std::next(s.actions.find(1))->second;
    EXPECT_FLOAT_EQ(look.yaw, -179.5f);
    EXPECT_FLOAT_EQ(look.pitch, 45.25f);
}

TEST(ReplayFormat, AHeaderWithoutAMapWritesBackAHeaderThatReadsAgain) {
    // Found by fuzzing: the writer gave such a header an empty "map" line, which its own reader refuses.
    ActionScript s = parsed("replay 1\nmaphash 0000000000000000\nend 5\n3 panel 1 2 3 1000 999999\n");
    std::string text = s.header.text();
    for (const auto& [tick, a] : s.actions) text += scriptLine(a) + "\n";
    ActionScript again = parsed(text);
    EXPECT_EQ(again.header.map, "");
    EXPECT_EQ(again.header.text(), s.header.text());
    ASSERT_EQ(again.actions.size(), 1u);
    EXPECT_EQ(scriptLine(again.actions.begin()->second), "3 panel 1 2 3 1000 999999");
}

TEST(ReplayFormat, RefusesHostileAndBrokenFilesNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"replay 2\n", "line 1: replay format 2 is not one this game reads (it reads 1)"},
        {"replay 1\nseed -1\n", "line 2: seed takes a whole number from 0 to 4294967295"},
        {"replay 1\nseed\n", "line 2: seed takes a whole number from 0 to 4294967295"},
        {"replay 1\nend 99999999999999999999\n", "line 2: end takes a whole number from 0 to 5184000"},
        {"replay 1\nend 5184001\n", "line 2: end takes a whole number from 0 to 5184000"},
        {"replay 1\nmaphash 12g4\n", "line 2: maphash takes 16 hexadecimal digits"},
        {"replay 1\nmaphash 00000000000000001\n", "line 2: maphash takes 16 hexadecimal digits"},
        {"replay 1\nmap \x01\x02\n", "line 2: map takes the map's path"},
        {"replay 1\nskirmish 1 2 3\n", "line 2: skirmish takes 5 numbers"},
        {"replay 1\nwhatever 3\n", "line 2: unknown header line \"whatever\""},
        {"replay 1\n1 dig 1 2 3\nseed 4\n", "line 3: the tick must be a whole number, 0 or more"},
        {"replay 1\n1 look 181 0\n", "line 2: a yaw is a number from -180 to 180"},
        {"replay 1\n1 look 0 nan\n", "line 2: a pitch is a number from -90 to 90"},
        // The walking keys set 0.05 across and forward, and the lift 0.04 up: nothing else reaches the step.
        {"replay 1\n1 move 0 0 5 0\n", "line 2: a walking key is a number from -0.05 to 0.05"},
        {"replay 1\n1 move -0.0500001 0 0 0\n", "line 2: a walking key is a number from -0.05 to 0.05"},
        {"replay 1\n1 move 0 -0.04 0 0\n", "line 2: the lift is a number from 0 to 0.04"},
        {"replay 1\n1 move 0 0.0400001 0 0\n", "line 2: the lift is a number from 0 to 0.04"},
        {"replay 1\n1 move 0 0 0 2\n", "line 2: run is 0 or 1"},
        {"replay 1\n1 tool 9 0 0 0 0 0\n", "line 2: tool choice 1 is from 0 to 3"},
        {"replay 1\n1 tool 0 0 0 0 7 0\n", "line 2: tool choice 5 is from 0 to 4"},
        {"replay 1\n1 panel 1 2 3 -1 0\n", "line 2: a panel's button is from 0 to 1000"},
        {"replay 1\n1 panel 1 2 3 0 99999999999\n", "line 2: a button's state is from 0 to 1000000"},
        {"replay 1\n1 check xyz\n", "line 2: a check is 16 hexadecimal digits"},
        {"replay 1\n1 quit now\n", "line 2: quit takes 0 numbers"},
        // A header says each thing once, and a map's path stays inside the game folder: a device, a pipe or
        // another player's files are never read through a replay.
        {"replay 1\nseed 1\nseed 2\n", "line 3: a second \"seed\" line"},
        {"replay 1\nreplay 1\n", "line 2: a second \"replay\" line"},
        {"replay 1\nmap /dev/zero\n", "line 2: map takes a path within the game folder (relative, without ..)"},
        {"replay 1\nmap Maps/../../../etc/passwd\n",
         "line 2: map takes a path within the game folder (relative, without ..)"},
        {"replay 1\nmap ..\n", "line 2: map takes a path within the game folder (relative, without ..)"},
        {"replay 1\nmap Maps/a.map\nskirmish -1 -1 -1 -1 -1\n", "line 3: a replay is of a map or of a skirmish, not both"},
        {"replay 1\nskirmish -1 -1 -1 -1 -1\nmaphash 0000000000000000\n",
         "line 3: a replay is of a map or of a skirmish, not both"},
        {"replay 1\nskirmish -2 -1 -1 -1 -1\n", "line 2: a skirmish setting is a whole number from -1 to 1000000"},
        // No act comes after the end the header gives, nor more than a day into a match.
        {"replay 1\nend 900\n901 press\n", "line 3: the tick is after the replay's end (900)"},
        {"5184001 dig 1 2 3\n", "line 1: a tick is at most 5184000 (a day of play)"},
        // A plain action script knows only the player's acts.
        {"5 look 0 0\n", "line 1: unknown verb \"look\""},
        {"seed 5\n", "line 1: the tick must be a whole number, 0 or more"},
        {"\xff\xfe\x00garbage\n", "line 1: the tick must be a whole number, 0 or more"},
    };
    for (const Case& c : cases) {
        std::istringstream in(
            std::string(c.text, std::char_traits<char>::length(c.text) + (c.text[0] == '\xff' ? 10 : 0)));
        ActionScript s;
        std::string err;
        EXPECT_FALSE(s.parse(in, err)) << c.text;
        EXPECT_EQ(err, c.error) << c.text;
    }
}

TEST(ReplayFormat, AToolLineCannotPutAMissingTemplateInHand) {
    // The HUD draws the template in hand: a replay may not name one the player never recorded.
    ensureBlockTypes();
    World w(10, 10, 10, nullptr);
    ActionScript s = parsed("replay 1\n1 tool 3 3 1 1 4 999\n");
    s.apply(&w, 1);
    const Player& p = w.player;
    EXPECT_EQ(std::vector<int>({p.mode, p.menu, p.remMode, p.actMode, p.blockMode, p.tempMode}),
              std::vector<int>({3, 3, 1, 1, 4, 0}));
}

TEST(ReplayFiles, TheMapsNameNeverSteersTheFileOutOfTheReplayFolder) {
    const std::time_t when = 1700000000;  // 14 Nov 2023, whatever the zone: only the stamp's shape is checked
    struct Case {
        const char* map;
        const char* name;
    } cases[] = {
        {"Campaign/01 Landing", "01_Landing"},
        {"Maps/castle.map", "castle"},
        {"../../../etc/passwd", "passwd"},
        {"Maps/..", "match"},
        {"/", "match"},
        {"..\\..\\evil.map", "evil"},
        {"a b/c:d*e?.map", "cde"},
        {"", "match"},
    };
    for (const Case& c : cases) {
        const std::string file = replayFileName(c.map, when);
        EXPECT_EQ(file.substr(0, file.size() - 23), c.name) << c.map;
        EXPECT_EQ(file.find('/'), std::string::npos) << c.map;
        EXPECT_EQ(file.find(".."), std::string::npos) << c.map;
        EXPECT_TRUE(std::regex_match(file.substr(file.size() - 23), std::regex("-[0-9]{8}-[0-9]{6}\\.replay"))) << file;
    }
    ScratchDir dir;
    ReplayRecorder r;
    r.header.format = 1;
    r.header.map = "../../x";
    std::ostringstream out;
    const std::string folder = dir.file("Replays");
    const std::string first = saveReplay(r, "../../x", out, folder);
    const std::string second = saveReplay(r, "../../x", out, folder);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.rfind(folder + "/x-", 0), 0u) << first;
    EXPECT_NE(first, second);  // two matches ending in one second keep both
    EXPECT_EQ(out.str(), "Replay saved: " + first + "\nReplay saved: " + second + "\n");
    EXPECT_EQ(dir.read("Replays/" + first.substr(folder.size() + 1)), r.text());
}

namespace {
// Runs in a folder for as long as it lives: a replay names its map relative to the game folder it plays in.
struct InFolder {
    std::filesystem::path back;
    explicit InFolder(const std::string& dir) : back(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(back); }
};

// A small match saved as a map: a stone floor, the ship with stock, two matter blocks, a roaming mind that draws
// from the match's random source, and the player standing over the middle; with a lesson due at `lessonAt` when
// that is not 0. The map is written into the working folder, and its path is relative to it.
std::string writeSmallMatch(long long lessonAt = 0) {
    ensureBlockTypes();
    World w(30, 20, 30, nullptr);
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z)
            for (int y = 0; y < 3; ++y) w.setBlock(x, y, z, 3, 0);
    auto* ship = new Ship(&w);
    w.theShip = ship;
    w.setActiveBlockAndUpdate(24, 3, 24, ship);
    ship->store.matter = 20;
    // Two matter blocks: activated, they make a factory.
    w.setBlock(15, 3, 11, 9, 0);
    w.setBlock(15, 4, 11, 9, 0);
    w.setActiveBlockAndUpdate(4, 3, 4, new ZovaVazi(&w, 5, 10, 3, 1));
    w.player.setPos(vec3(15.5f, 8, 15.5f));
    if (lessonAt) {
        Event lesson;
        lesson.time = lessonAt;
        lesson.activate = &displayDialog;
        lesson.items.emplace_back("Ann", "Read me", "pilot");
        w.events.push_back(lesson);
    }
    const std::string path = "small.map";
    EXPECT_TRUE(w.write(path));
    return path;
}

// The header of a replay of that small match, written into the working folder, with the map's hash taken.
ReplayHeader smallMatchHeader(long long lessonAt = 0) {
    ReplayHeader h;
    h.format = 1;
    h.map = writeSmallMatch(lessonAt);
    EXPECT_TRUE(fileHash(h.map, h.mapHash));
    return h;
}

// A click on the panel's first button, where the panel draws it (an 800 x 600 window).
SDL_Event clickFirstButton(const StatusScreen& s) {
    const float top = s.rowTop(static_cast<int>(s.labels.size() + s.boxes.size()));
    return mouseDown(SDL_BUTTON_LEFT, static_cast<int>(45.0f / 100.0f * 800.0f),
                     static_cast<int>((100.0f - (top - 1.5f)) / 100.0f * 600.0f));
}

// Plays the match as the match loop does, with the player's input as events at chosen ticks, recording it;
// the pause screen comes up where the input asks for it and is resumed at once. Returns the replay's text.
std::string playAndRecord(const ReplayHeader& h, unsigned long long& finalHash, std::string& summary) {
    std::ostringstream quiet;
    std::unique_ptr<World> w = replayWorld(h, nullptr, quiet);
    EXPECT_TRUE(w);
    if (!w) return "";
    ReplayRecorder rec;
    rec.header = h;
    rec.attach(*w);
    std::multimap<long long, SDL_Event> input = {
        {2, keyEvent(SDLK_w)},
        {25, keyEvent(SDLK_w, false)},             // walk
        {26, mouseMotion(400 + 300, 300 + 1500)},  // look down and round
        {27, keyEvent(SDLK_d)},
        {27, keyEvent(SDLK_LSHIFT)},
        {40, keyEvent(SDLK_d, false)},
        {41, keyEvent(SDLK_LSHIFT, false)},
        {44, keyEvent(SDLK_3)},
        {45, mouseDown(SDL_BUTTON_RIGHT)},  // place matter
        {50, keyEvent(SDLK_1)},
        {51, mouseDown(SDL_BUTTON_RIGHT)},  // dig
        {60, keyEvent(SDLK_ESCAPE)},        // pause, then resume
        {70, keyEvent(SDLK_SPACE)},
        {90, keyEvent(SDLK_SPACE, false)},  // lift
    };
    long long t = 0;
    while (w->result == 0 && t < 400) {
        ++t;
        rec.beginTick(t);
        auto due = input.equal_range(t);
        for (auto it = due.first; it != due.second; ++it) gameEvent(w->result, w->player, it->second);
        if (t == 80) {
            // Aimed at the upper matter block (the view ray is the test's to point), the activate tool's click.
            gameEvent(w->result, w->player, keyEvent(SDLK_2));
            w->player.selected = vec3(15, 4, 11);
            gameEvent(w->result, w->player, mouseDown(SDL_BUTTON_RIGHT));
        }
        if (t == 82) {
            // The factory's panel, opened as a left click on it would, and its mode button pressed.
            ActiveBlock* factory = getActiveBlock(w.get(), vec3(15, 4, 11));
            if (!factory) factory = getActiveBlock(w.get(), vec3(15, 3, 11));
            EXPECT_TRUE(factory && factory->getType() == 7);
            if (!factory) break;
            w->onClick(static_cast<int>(factory->pos.x), static_cast<int>(factory->pos.y),
                       static_cast<int>(factory->pos.z));
            EXPECT_TRUE(getStatusScreen(w.get()));
            if (!getStatusScreen(w.get())) break;
            gameEvent(w->result, w->player, clickFirstButton(*getStatusScreen(w.get())));
            gameEvent(w->result, w->player, keyEvent(SDLK_ESCAPE));
        }
        if (t == 300) {
            SDL_Event close{};
            close.type = SDL_QUIT;
            gameEvent(w->result, w->player, close);
        }
        rec.afterInput(*w);
        w->tick(t);
        const int after = w->result;
        if (w->result == -1) {
            w->setBlock(0, 0, 0, 14, 0);  // as the pause screen does
            w->result = 0;
        }
        rec.afterTick(*w, after);
    }
    w->endTick = t;
    rec.finish(*w);
    finalHash = w->stateHash();
    summary = simulationSummary(*w, t);
    return rec.text();
}
}  // namespace

TEST(ReplayRecording, WhatTheInputDidPlaysBackToTheSameMatch) {
    ScratchDir dir;
    InFolder here(dir.path());
    ReplayHeader h = smallMatchHeader();
    h.seed = 77;
    unsigned long long live = 0;
    std::string liveSummary;
    const std::string text = playAndRecord(h, live, liveSummary);
    // Every kind of thing the player did is in it.
    for (const char* verb : {" move ", " look ", " tool ", " place 0 ", " dig ", " activate 15 4 11", " panel 15 ",
                             " 0 1\n", " pause", " resume", " quit", " check "})
        EXPECT_NE(text.find(verb), std::string::npos) << verb << "\n" << text;

    dir.write("match.replay", text);
    std::ostringstream out, err;
    EXPECT_EQ(verifyReplay(dir.file("match.replay"), out, err), 0) << err.str() << text;
    EXPECT_EQ(out.str(), liveSummary + "\nverified\n");
    EXPECT_NE(liveSummary.find("result=2 ticks=300 "), std::string::npos) << liveSummary;

    // Without its dig it is another match: the first check after it says where.
    std::string late = text;
    const size_t dig = late.find("\n51 dig ");
    ASSERT_NE(dig, std::string::npos);
    late.erase(dig, late.find('\n', dig + 1) - dig);
    dir.write("late.replay", late);
    std::ostringstream out2, err2;
    EXPECT_EQ(verifyReplay(dir.file("late.replay"), out2, err2), 3);
    EXPECT_NE(out2.str().find("diverged at tick 120\n"), std::string::npos) << out2.str();
    (void)live;
}

// Presses that leave nothing else in the match (a tool key for the tool in hand, a click on nothing) still hold a
// lesson back until the player's pause; the replay must hold it to the same tick, or what it shows is not what
// the player saw.
TEST(ReplayRecording, ALessonHeldByPressesIsHeldToTheSameTickInTheReplay) {
    ScratchDir dir;
    InFolder here(dir.path());
    ReplayHeader h = smallMatchHeader(100);
    h.seed = 5;
    std::ostringstream quiet;
    std::unique_ptr<World> live = replayWorld(h, nullptr, quiet);
    ASSERT_TRUE(live);
    ReplayRecorder rec;
    rec.header = h;
    rec.attach(*live);
    const std::multimap<long long, SDL_Event> input = {
        {30, keyEvent(SDLK_1)}, {60, keyEvent(SDLK_1)}, {95, keyEvent(SDLK_1)}, {150, mouseDown(SDL_BUTTON_LEFT)},
    };
    const long long end = 400;
    for (long long t = 1; t <= end; ++t) {
        rec.beginTick(t);
        auto due = input.equal_range(t);
        for (auto it = due.first; it != due.second; ++it) gameEvent(live->result, live->player, it->second);
        rec.afterInput(*live);
        live->tick(t);
        rec.afterTick(*live, live->result);
    }
    live->endTick = end;
    rec.finish(*live);
    EXPECT_EQ(live->lastDialogAt, 150 + Player::quietForDialog);
    const std::string text = rec.text();
    EXPECT_NE(text.find("\n150 press\n"), std::string::npos) << text;

    ActionScript script;
    std::istringstream in(text);
    std::string error;
    ASSERT_TRUE(script.parse(in, error)) << error;
    std::unique_ptr<World> again = replayWorld(script.header, nullptr, quiet);
    ASSERT_TRUE(again);
    MatchStepper stepper(*again, scriptActs(script));
    for (long long t = 1; t <= end; ++t) EXPECT_EQ(stepper.step(t), MatchStepper::Played) << "tick " << t;
    EXPECT_EQ(again->lastDialogAt, live->lastDialogAt);
}

TEST(ReplayRecording, AMissingOrChangedMapIsRefusedNotPlayedWrong) {
    ScratchDir dir;
    InFolder here(dir.path());
    ReplayHeader h = smallMatchHeader();
    h.endTick = 10;
    dir.write("r.replay", h.text());
    std::ostringstream out, err;
    ASSERT_EQ(verifyReplay(dir.file("r.replay"), out, err), 0) << err.str();

    {
        std::ofstream grow(h.map, std::ios::binary | std::ios::app);
        grow << 'x';
    }
    std::ostringstream out2, err2;
    EXPECT_EQ(verifyReplay(dir.file("r.replay"), out2, err2), 1);
    EXPECT_EQ(err2.str(), "Cannot play the replay: the map " + h.map + " is not the one it was played on\n");
    EXPECT_EQ(out2.str(), "");

    std::filesystem::remove(h.map);
    std::ostringstream out3, err3;
    EXPECT_EQ(verifyReplay(dir.file("r.replay"), out3, err3), 1);
    EXPECT_EQ(err3.str(), "Cannot play the replay: its map " + h.map + " is missing\n");

    // A plain action script is no replay, and a truncated replay says which line.
    dir.write("plain.actions", "5 dig 1 2 3\n");
    std::ostringstream out4, err4;
    EXPECT_EQ(verifyReplay(dir.file("plain.actions"), out4, err4), 1);
    EXPECT_NE(err4.str().find("it names no map or skirmish"), std::string::npos) << err4.str();
    dir.write("cut.replay", "replay 1\nmap x\nmaphash 0000");
    std::ostringstream out5, err5;
    EXPECT_EQ(verifyReplay(dir.file("cut.replay"), out5, err5), 1);
    EXPECT_NE(err5.str().find("line 3: maphash takes 16 hexadecimal digits"), std::string::npos) << err5.str();
}

TEST(ReplayRecording, ASkirmishIsRebuiltFromItsSeedAndSettings) {
    // The same seed and settings give the same world; another seed another one.
    ReplayHeader h;
    h.format = 1;
    h.skirmish = true;
    h.settings[0] = 2;  // trees
    h.settings[1] = 2;  // enemies
    std::ostringstream err;
    std::unique_ptr<World> a, b, c;
    {
        std::ostringstream quiet;
        std::streambuf* chatter = std::cout.rdbuf(quiet.rdbuf());
        h.seed = 9;
        a = replayWorld(h, nullptr, err);
        std::srand(12345);  // the old shared generator has no say in it
        b = replayWorld(h, nullptr, err);
        h.seed = 10;
        c = replayWorld(h, nullptr, err);
        std::cout.rdbuf(chatter);
    }
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->stateHash(), b->stateHash());
    EXPECT_NE(a->stateHash(), c->stateHash());
}

// A replay is shared between players: the busiest ten minutes the recorder can write read with room to spare, and
// a file of millions of short lines is refused long before its actions fill the memory.
TEST(ReplayFormat, HoldsATenMinuteMatchWithRoomToSpareButNotMillionsOfLines) {
    std::string busy = "replay 1\nskirmish -1 -1 -1 -1 -1\nend 36000\n";
    for (int t = 1; t <= 36000; ++t) {
        const std::string tick = std::to_string(t);
        busy += tick + " move -0.0500000007 0.0399999991 -0.0500000007 1\n" + tick + " look -179.999985 -89.9999924\n" +
                tick + " tool 3 3 1 1 4 12\n" + tick + " press\n";
        if (t % 120 == 0) busy += tick + " check 0123456789abcdef\n";
    }
    ActionScript fits = parsed(busy);
    EXPECT_EQ(fits.actions.size(), 36000u * 4 + 300);
    EXPECT_LT(busy.size() * 3, static_cast<size_t>(ActionScript::kMostBytes));

    std::string flood = "replay 1\nend 5\n";
    for (long long i = 0; i < ActionScript::kMostLines; ++i) flood += "1 press\n";
    std::istringstream in(flood);
    ActionScript s;
    std::string err;
    EXPECT_FALSE(s.parse(in, err));
    EXPECT_EQ(err, "line " + std::to_string(ActionScript::kMostLines + 1) + ": a script holds at most " +
                       std::to_string(ActionScript::kMostLines) + " lines");
    EXPECT_LE(s.actions.size(), static_cast<size_t>(ActionScript::kMostLines));

    // A file too large is refused by its size, before a byte of it is read.
    ScratchDir dir;
    dir.write("huge.replay", "replay 1\n");
    std::filesystem::resize_file(dir.file("huge.replay"), 64u << 20);
    ActionScript huge;
    EXPECT_FALSE(huge.load(dir.file("huge.replay"), err));
    EXPECT_EQ(err, dir.file("huge.replay") + " holds more than " + std::to_string(ActionScript::kMostBytes) + " bytes");
}

// A device, a pipe or a folder would block the reader or never end: only regular files are read, whether the path
// came from the command line, the campaign screen or a replay's map line.
TEST(ReplayFiles, OnlyRegularFilesAreRead) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    for (const std::string& path : {dir.file("folder"), std::string("/dev/zero"), dir.file("pipe")}) {
        unsigned long long hash = 0;
        EXPECT_FALSE(fileHash(path, hash)) << path;
        ActionScript s;
        std::string err;
        EXPECT_FALSE(s.load(path, err)) << path;
        EXPECT_EQ(err, path + " is not a regular file");
    }
    InFolder here(dir.path());
    dir.write("r.replay", "replay 1\nmap pipe\nmaphash 0000000000000000\nend 5\n");
    std::ostringstream out, err;
    EXPECT_EQ(verifyReplay("r.replay", out, err), 1);
    EXPECT_EQ(err.str(), "Cannot play the replay: its map pipe is not a regular file\n");
    EXPECT_EQ(out.str(), "");
}

// Every cell and position is checked against the map before anything plays: past about 8.4 million cells a
// float's step no longer moves, and a body sent there never finished its step.
TEST(ReplayRecording, AnActOutsideTheMapIsRefusedNamingItsLine) {
    ScratchDir dir;
    InFolder here(dir.path());
    ReplayHeader h = smallMatchHeader();
    h.endTick = 10;
    struct Case {
        const char* act;
        const char* error;
    } cases[] = {
        {"2 dig 30 2 2", "line 9: cell 30 2 2 lies outside the map (0 to 29, 0 to 19, 0 to 29)"},
        {"2 panel 1 -1 1 0 0", "line 9: cell 1 -1 1 lies outside the map (0 to 29, 0 to 19, 0 to 29)"},
        {"2 goto 30.5 8 8", "line 9: position 30.5 8 8 lies outside the map (0 to 30, 0 to 20, 0 to 30)"},
        {"1 goto 10000000 50 50", "line 9: position 10000000 50 50 lies outside the map (0 to 30, 0 to 20, 0 to 30)"},
    };
    for (const Case& c : cases) {
        dir.write("r.replay", h.text() + c.act + "\n");
        std::ostringstream out, err;
        EXPECT_EQ(verifyReplay("r.replay", out, err), 1) << c.act;
        EXPECT_EQ(err.str(), std::string("Cannot play the replay r.replay: ") + c.error + "\n");
        EXPECT_EQ(out.str(), "");
    }
    // Right at the edges is still the map.
    dir.write("r.replay", h.text() + "2 dig 29 19 0\n3 goto 30 20 0\n");
    std::ostringstream out, err;
    EXPECT_EQ(verifyReplay("r.replay", out, err), 0) << err.str();
}

// Whatever the game takes down it reads back: a turn of many circles in one motion at the highest sensitivity,
// and skirmishes with every box typed past either end of its range.
TEST(ReplayRecording, WhatTheGameRecordsAtItsExtremesReadsBackAndVerifies) {
    ensureBlockTypes();
    ScratchDir dir;
    const std::string sensitivity = gameOptions.getString("SENSITIVITY", "0.03");
    const skirmishSettings settingsBefore = makeSettings;
    gameOptions.setString("SENSITIVITY", "100");
    const int typed[2][5] = {{-2, -7, INT_MIN, -1000, -2}, {INT_MAX, 1000001, 2000000000, 1000000, 5000000}};
    const char* recorded[2] = {"skirmish -1 -1 -1 -1 -1\n",
                               "skirmish 1000000 1000000 1000000 1000000 1000000\n"};
    for (int i = 0; i < 2; ++i) {
        std::ostringstream quiet;
        std::streambuf* chatter = std::cout.rdbuf(quiet.rdbuf());
        makeSettings.trees = skirmishSetting(typed[i][0]);
        makeSettings.enemies = skirmishSetting(typed[i][1]);
        makeSettings.smoothness = skirmishSetting(typed[i][2]);
        makeSettings.height = skirmishSetting(typed[i][3]);
        makeSettings.bed = skirmishSetting(typed[i][4]);
        World w(100, 100, 100, nullptr);
        w.rng.reseed(31);
        w.genRandomWorld();
        w.mapType = 1;
        ReplayRecorder rec;
        startRecording(rec, w, "", 2);
        float turned = 0;
        const long long end = 30;
        for (long long t = 1; t <= end; ++t) {
            rec.beginTick(t);
            // Right across the window and back, up and down: thousands of degrees a motion.
            const float before = w.player.yaw;
            if (t % 3 == 0) gameEvent(w.result, w.player, mouseMotion(t % 2 ? 797 : 3, t % 2 ? 599 : 1));
            turned += std::fabs(w.player.yaw - before);
            EXPECT_LE(std::fabs(w.player.yaw), 180.0f) << "tick " << t;
            rec.afterInput(w);
            w.tick(t);
            rec.afterTick(w, w.result);
        }
        w.endTick = end;
        rec.finish(w);
        w.recorder = nullptr;
        std::cout.rdbuf(chatter);
        EXPECT_GT(turned, 0.0f);
        const std::string text = rec.text();
        EXPECT_NE(text.find(recorded[i]), std::string::npos) << text.substr(0, 200);
        EXPECT_NE(text.find(" look "), std::string::npos);
        dir.write("extreme.replay", text);
        std::ostringstream out, err;
        std::cout.rdbuf(quiet.rdbuf());
        const int code = verifyReplay(dir.file("extreme.replay"), out, err);
        std::cout.rdbuf(chatter);
        EXPECT_EQ(code, 0) << err.str() << out.str();
        EXPECT_NE(out.str().find("verified"), std::string::npos);
    }
    gameOptions.setString("SENSITIVITY", sensitivity);
    makeSettings = settingsBefore;
}
