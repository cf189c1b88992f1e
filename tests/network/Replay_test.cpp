#include "network/Replay.h"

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

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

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
        {"replay 1\n1 move 0 0 5 0\n", "line 2: a walking speed is a number from -1 to 1"},
        {"replay 1\n1 move 0 0 0 2\n", "line 2: run is 0 or 1"},
        {"replay 1\n1 tool 9 0 0 0 0 0\n", "line 2: tool choice 1 is from 0 to 3"},
        {"replay 1\n1 tool 0 0 0 0 7 0\n", "line 2: tool choice 5 is from 0 to 4"},
        {"replay 1\n1 panel 1 2 3 -1 0\n", "line 2: a panel's button is from 0 to 1000"},
        {"replay 1\n1 panel 1 2 3 0 99999999999\n", "line 2: a button's state is from 0 to 1000000"},
        {"replay 1\n1 check xyz\n", "line 2: a check is 16 hexadecimal digits"},
        {"replay 1\n1 quit now\n", "line 2: quit takes 0 numbers"},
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
// A small match saved as a map: a stone floor, the ship with stock, two matter blocks, a roaming mind that draws
// from the match's random source, and the player standing over the middle; with a lesson due at `lessonAt` when
// that is not 0.
std::string writeSmallMatch(const ScratchDir& dir, long long lessonAt = 0) {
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
    const std::string path = dir.file("small.map");
    EXPECT_TRUE(w.write(path));
    return path;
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
    ReplayHeader h;
    h.format = 1;
    h.map = writeSmallMatch(dir);
    ASSERT_TRUE(fileHash(h.map, h.mapHash));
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
    ReplayHeader h;
    h.format = 1;
    h.map = writeSmallMatch(dir, 100);
    ASSERT_TRUE(fileHash(h.map, h.mapHash));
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
    again->beforePlayerStep = [&script, world = again.get()](long long t) { script.applyBody(world, t); };
    for (long long t = 1; t <= end; ++t) EXPECT_TRUE(replayTick(*again, script, t)) << "tick " << t;
    EXPECT_EQ(again->lastDialogAt, live->lastDialogAt);
}

TEST(ReplayRecording, AMissingOrChangedMapIsRefusedNotPlayedWrong) {
    ScratchDir dir;
    ReplayHeader h;
    h.format = 1;
    h.map = writeSmallMatch(dir);
    ASSERT_TRUE(fileHash(h.map, h.mapHash));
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
