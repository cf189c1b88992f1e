// The campaign builder: mission descriptions become worlds, bad lines are named, and every mission
// of the campaign builds and survives its first 3000 ticks when the player does nothing.
#include "MissionBuilder.h"

#include "app/CampaignManager.h"
#include "defence/AutoTurret.h"
#include "murk/ZovaVazi.h"
#include "network/Ship.h"
#include "support/TestSupport.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {
// A small mission shared by several tests. A height of "s" is the first empty level above the
// ground, and "s+1" is one level higher. The fill line builds despite its trailing # comment,
// while the say line keeps its # text. It makes three events: a two-line dialog at tick 5, one
// line at tick 9, and the win line.
const char* kSmall =
    "title 99 Test Field\n"
    "size 20 16 20\n"
    "ground 6\n"
    "fill 2 s 2 3 s+1 2 brick   # a little wall\n"
    "ship 10 s 4\n"
    "obj 12 s 4\n"
    "player 10 6 2\n"
    "mind arch 15 s 15 strength 12 speed 70 size 2\n"
    "say 5 | Ann | pilot | First line # not a comment\n"
    "say 5 | Bob | engineer | Second line\n"
    "say 9 | Ann | pilot | Later\n"
    "win | Ann | pilot | Won\n";

// Reads the whole file as bytes, so line endings come back unchanged.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the world and reads it back as the game loads a map, with their chatter kept off the output.
bool throughFile(World& w, const ScratchDir& dir, World& back) {
    // While cout points at a null buffer its output is discarded. The read is attempted only if
    // the write succeeded, and cout is restored before returning.
    std::streambuf* old = std::cout.rdbuf(nullptr);
    bool ok = w.write(dir.file("m")) && back.read(dir.file("m"));
    std::cout.rdbuf(old);
    return ok;
}

// Returns the first active block whose getType() is 1, cast to ZovaVazi, or null when there is
// none.
ZovaVazi* firstMind(World& w) {
    for (ActiveBlock* a : w.actives)
        if (a->getType() == 1) return static_cast<ZovaVazi*>(a);
    return nullptr;
}
}  // namespace

TEST(MissionBuilder, BuildsTerrainShipMindsObjectivesAndDialogs) {
    ensureBlockTypes();
    MissionBuilder b;
    std::unique_ptr<World> w = b.build(kSmall);
    ASSERT_TRUE(w) << b.error;
    EXPECT_EQ(b.title, "99 Test Field");
    EXPECT_EQ(w->width, 20u);
    EXPECT_EQ(w->height, 16u);
    // Flat ground below y = 6: stone, then dirt, then grass on top; "s" is the first empty cell.
    EXPECT_EQ(w->cell(0, 0, 0).type, 3);
    EXPECT_EQ(w->cell(0, 4, 0).type, 33);
    EXPECT_EQ(w->cell(0, 5, 0).type, 24);
    EXPECT_EQ(w->cell(0, 6, 0).type, 0);
    // Both corners of the fill, (2, 6, 2) and (3, 7, 2) with s = 6, carry the same block type.
    EXPECT_EQ(w->cell(2, 6, 2).type, 4);
    EXPECT_EQ(w->cell(3, 7, 2).type, 4);
    EXPECT_EQ(w->cell(12, 6, 4).type, 34);
    ASSERT_NE(w->theShip, nullptr);
    // The ship's "s" resolves to y = 6, the first level above ground 6.
    EXPECT_EQ(w->theShip->pos, vec3(10, 6, 4));
    EXPECT_EQ(w->cell(10, 6, 4).type, 14);
    ZovaVazi* m = firstMind(*w);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->pos, vec3(15, 6, 15));
    EXPECT_EQ(m->ai, 7);
    EXPECT_EQ(m->strength, 12);
    EXPECT_EQ(m->speed, 70);
    EXPECT_EQ(m->size, 2);
    EXPECT_EQ(w->cell(15, 6, 15).type, 5);
    // The given 10 6 2 is stored as (10.5, 10, 2.5): x and z moved by half a cell, and y differs
    // from the given 6.
    EXPECT_EQ(w->player.pos, vec3(10.5f, 10.0f, 2.5f));
    // Lines of one tick make one dialog in their order; the victory lines wait for time -1.
    ASSERT_EQ(w->events.size(), 3u);
    auto e = w->events.begin();
    EXPECT_EQ(e->time, 5);
    ASSERT_EQ(e->items.size(), 2u);
    EXPECT_EQ(e->items.front().speaker, "Ann");
    EXPECT_EQ(e->items.front().text, "First line # not a comment");
    EXPECT_EQ(e->items.front().tex, "pilot");
    EXPECT_EQ(e->items.back().speaker, "Bob");
    EXPECT_EQ((++e)->time, 9);
    // After ticks 5 and 9 comes the win event at time -1, which runs displayDialog.
    EXPECT_EQ((++e)->time, -1);
    EXPECT_EQ(e->activate, &displayDialog);
}

TEST(MissionBuilder, MapReadsBackAsTheGameLoadsIt) {
    ensureBlockTypes();
    ScratchDir dir;
    MissionBuilder b;
    std::unique_ptr<World> w = b.build(kSmall);
    ASSERT_TRUE(w) << b.error;
    // No window is passed. The sizes given here do not survive reading: back.width then matches
    // the map's 20.
    World back(100, 100, 100, nullptr);
    ASSERT_TRUE(throughFile(*w, dir, back));
    EXPECT_EQ(back.width, 20u);
    ASSERT_NE(back.theShip, nullptr);
    EXPECT_EQ(back.theShip->pos, vec3(10, 6, 4));
    ZovaVazi* m = firstMind(back);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->speed, 70);
    ASSERT_EQ(back.events.size(), 3u);
    // The dialog's lines keep their order through the file.
    EXPECT_EQ(back.events.front().items.back().text, "Second line");
}

// A map's gun keeps its settings through the file, and the match gathers its head from the cells above.
TEST(MissionBuilder, AutoTurretReadsBackWithItsHead) {
    ensureBlockTypes();
    ScratchDir dir;
    MissionBuilder b;
    // A hostile gun at x 5, z 12 on the ground level, with damage 3, rate 20 and range 14.
    std::unique_ptr<World> w = b.build(std::string(kSmall) + "autoturret 5 s 12 hostile damage 3 rate 20 range 14\n");
    ASSERT_TRUE(w) << b.error;
    World back(100, 100, 100, nullptr);
    ASSERT_TRUE(throughFile(*w, dir, back));
    AutoTurret* gun = nullptr;
    for (ActiveBlock* a : back.actives)
        if (a->getType() == 15) gun = static_cast<AutoTurret*>(a);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->pos, vec3(5, 6, 12));
    EXPECT_EQ(gun->ammo, 2);
    EXPECT_EQ(gun->dmg, 3);
    EXPECT_EQ(gun->rate, 20);
    EXPECT_EQ(gun->range, 14.0f);
    EXPECT_EQ(gun->top.size(), 2u);
    EXPECT_EQ(back.cell(5, 6, 12).type, 14);
    EXPECT_EQ(back.cell(6, 7, 12).type, 0);
}

TEST(MissionBuilder, NamesTheLineItCannotUse) {
    ensureBlockTypes();
    const std::string head = "title T\nsize 20 16 20\nground 6\nship 10 s 4\n";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {head + "dance 1 2 3\n", "line 5: unknown command dance"},
        {head + "mind spinner 3 s 3\n", "line 5: unknown mind kind spinner"},
        {head + "mind vine 3 s 3 speed 0\n", "line 5: speed \"0\" is out of range"},
        {head + "mind vine 3 s 3 colour 4\n", "line 5: a mind has strength, speed and size"},
        {head + "fill 0 0 0 25 1 1 stone\n", "line 5: x \"25\" is not a column of the map"},
        {head + "fill 0 0 0 1 s+20 1 stone\n", "line 5: height \"s+20\" is outside the map"},
        {head + "fill 0 0 0 1 1 1 cheese\n", "line 5: unknown block cheese"},
        {head + "ship 3 s 3\n", "line 5: a mission has one ship"},
        {head + "autoturret 3 s 3 laser\n", "line 5: an auto turret is beam, kinetic or hostile"},
        {head + "autoturret 19 s 3 beam\n", "line 5: the auto turret's head leaves the map"},
        {head + "autoturret 3 s 3 beam rate 1\n", "line 5: rate \"1\" is out of range"},
        // What a map cannot hold: a mind stronger than a cell, two machines on one cell.
        {head + "mind vine 3 s 3 strength 40000\n", "line 5: strength \"40000\" is out of range"},
        {head + "autoturret 10 6 4 beam\n", "line 5: a machine stands at 10 6 4 already"},
        {"title T\nsize 20 16 20\nground 6\nautoturret 10 6 4 beam\nship 10 6 4\n", "line 5: a machine stands at 10 6 4 already"},
        {head + "size 30 30 30\n", "line 5: size must be the first command"},
        {head + "say 0 | A | pilot | too early\n", "line 5: say needs a tick from 1 on"},
        {head + "say 3 | A | text without a portrait\n", "line 5: a dialog line is"},
        {head + "say 3 if near 1 1 1 1 | A | pilot | Hi\n", "line 5: say takes \"when CONDITION\" before its first |"},
        {head + "say 3 when | A | pilot | Hi\n", "line 5: when needs a condition"},
        {head + "say 3 when built castle | A | pilot | Hi\n", "line 5: unknown machine castle"},
        {head + "say 3 when block cheese 1 1 1 1 | A | pilot | Hi\n", "line 5: unknown block cheese"},
        {head + "say 3 when block dirt 1 1 1 20 | A | pilot | Hi\n",
         "line 5: event condition range 20 is outside 0 to 16"},
        {head + "win when minds 0 | A | pilot | Hi\n", "line 5: event condition minds 0 is outside 1 to 9999"},
        {"size 20 16 20\nground 6\nship 10 s 4\n", "the mission has no title"},
        {"title T\nsize 20 16 20\nground 6\n", "the mission has no ship"},
        {"title A/B\nsize 20 16 20\n", "line 1: title needs a name that can be a file name"},
        {"# a mission\ntitle ..\n", "line 2: title needs a name that can be a file name"},
        {"title .\n", "line 1: title needs a name that can be a file name"},
        {std::string("title Cut\0Short\n", 16), "line 1: title needs a name that can be a file name"},
        {"\ntitle Bell\a\n", "line 2: title needs a name that can be a file name"},
        {"title Tab\tIn\n", "line 1: title needs a name that can be a file name"},
        {"title T\nsize 1000 500 1000\nground 6\n", "line 2: size 1000 x 500 x 1000 is more than 8000000 cells"},
        {"title T\nsize 200 201 200\n", "line 2: size 200 x 201 x 200 is more than 8000000 cells"},
    };
    for (const Case& c : cases) {
        MissionBuilder b;
        EXPECT_FALSE(b.build(c.text)) << c.text;
        // rfind from position 0 checks that the error begins with the expected text, so a case may
        // give only the start of a longer message.
        EXPECT_EQ(b.error.rfind(c.error, 0), 0u) << "got: " << b.error << "\nfor:\n" << c.text;
    }
}

TEST(MissionBuilder, ACampaignWithOneBadMissionWritesNothing) {
    ensureBlockTypes();
    ScratchDir in, out;
    const std::string body = "size 20 16 20\nground 6\nship 10 s 4\n";
    // Titles must come from firstCampaignNames, so the two files take its first two names.
    in.write("01.txt", std::string("title ") + firstCampaignNames[0] + "\n" + body);
    in.write("02.txt", std::string("title ") + firstCampaignNames[1] + "\n" + body);
    std::string error;
    std::ostringstream log;
    ASSERT_TRUE(buildCampaign(in.path(), out.path(), error, log)) << error;
    EXPECT_NE(log.str().find(std::string("built ") + firstCampaignNames[1]), std::string::npos);

    struct Case {
        const char* name;
        std::string second;
        const char* error;
    } cases[] = {
        {"a bad line", std::string("title ") + firstCampaignNames[1] + "\n" + body + "dance\n", "02.txt: line 5: unknown command dance"},
        {"a title used twice", std::string("title ") + firstCampaignNames[0] + "\n" + body, "is used twice"},
        {"a title off the name table", "title Elsewhere\n" + body, "in the campaign's name table"},
        {"a title with a control character", "title Bad\x1b[0m\n" + body, "02.txt: line 1: title needs a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh output folder for each case lets is_empty show that nothing at all was written,
        // not even the valid first mission.
        ScratchDir fresh;
        // Only the second mission changes; 01.txt stays valid in every case.
        in.write("02.txt", c.second);
        EXPECT_FALSE(buildCampaign(in.path(), fresh.path(), error, log));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(std::filesystem::is_empty(fresh.path())) << "the first mission was written before the second was checked";
    }
}

TEST(MissionBuilder, HillsAndTreesComeOutTheSameForTheSameSeed) {
    ensureBlockTypes();
    // The mission relies on a seed, hills, a water level and trees over the whole map, all of it
    // generated terrain that must repeat exactly.
    const std::string text = "title H\nsize 40 30 40\nseed 7\nhills 12 5 10\nwater 11\ntrees 6 0 0 39 39\nship 20 s 20\n";
    MissionBuilder a, b;
    std::unique_ptr<World> wa = a.build(text), wb = b.build(text);
    ASSERT_TRUE(wa && wb);
    int differences = 0, heights = 0, water = 0, leaves = 0;
    for (int x = 0; x < 40; ++x)
        for (int z = 0; z < 40; ++z) {
            int top = 0;
            for (int y = 0; y < 30; ++y) {
                if (wa->cell(x, y, z).type != wb->cell(x, y, z).type) ++differences;
                if (wa->cell(x, y, z).type == 19) ++water;
                if (wa->cell(x, y, z).type == 18) ++leaves;
                // top is the highest cell of type 24 or 33 in the column.
                if (wa->cell(x, y, z).type == 24 || wa->cell(x, y, z).type == 33) top = std::max(top, y);
            }
            // The low four bits of each column's top height set one bit, so a popcount over 3
            // means at least four different heights modulo 16.
            heights |= 1 << (top & 15);
        }
    EXPECT_EQ(differences, 0);
    // The land rolls (several ground heights), lakes fill the low ground and trees stand on it.
    EXPECT_GT(__builtin_popcount(heights), 3);
    EXPECT_GT(water, 0);
    EXPECT_GT(leaves, 0);
}

// Every mission of the campaign builds, starts with its ship, a mind and an opening dialog at the first
// tick, and when the player does nothing at "normal" its map is still running after 3000 ticks.
TEST(CampaignMissions, BuildAndSurviveAnIdleStart) {
    ensureBlockTypes();
    std::vector<std::string> files = missionFiles(std::string(VOV_SOURCE_DIR) + "/tools/campaign/missions");
    // Exactly one mission file per campaign mission.
    ASSERT_EQ(files.size(), static_cast<size_t>(CampaignManager::kMissions)) << "the campaign is one mission a row";
    ScratchDir dir;
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        MissionBuilder b;
        std::unique_ptr<World> w = b.build(readAll(f));
        ASSERT_TRUE(w) << b.error;
        ASSERT_NE(firstMind(*w), nullptr);
        ASSERT_FALSE(w->events.empty());
        // The first event comes at tick 1.
        EXPECT_EQ(w->events.front().time, 1);
        // Every speaker's portrait is a texture the asset builder makes.
        for (const Event& e : w->events)
            for (const DialogItem& d : e.items) {
                // Each portrait name must have a matching PNG under the game's Textures folder.
                std::ifstream png(std::string(VOV_GAME_DIR) + "/Textures/" + d.tex + ".png");
                EXPECT_TRUE(png.good()) << "no portrait texture " << d.tex;
            }
        // Played as the game plays it: from the written map.
        World played(100, 100, 100, nullptr);
        ASSERT_TRUE(throughFile(*w, dir, played));
        // The match's output is muted while it runs.
        std::streambuf* old = std::cout.rdbuf(nullptr);
        played.applyDif(difficultyFactor(2));
        long long t = 0;
        while (t < 3000 && played.result == 0) played.tick(++t);
        std::cout.rdbuf(old);
        EXPECT_EQ(played.result, 0) << "ended at tick " << t;
        EXPECT_NE(played.theShip, nullptr);
    }
}

// The teaching missions (01 to 05) are forgiving: their lessons come at most two lines at a time, and no
// mind acts until four minutes (at 60 ticks a second) after the last lesson; warnings do not count.
TEST(CampaignMissions, TeachingMissionsLeaveFourCalmMinutesAfterTheLastLesson) {
    ensureBlockTypes();
    std::vector<std::string> files = missionFiles(std::string(VOV_SOURCE_DIR) + "/tools/campaign/missions");
    // Only the first five files, in missionFiles order, are checked here.
    ASSERT_GE(files.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(files[i]);
        MissionBuilder b;
        std::unique_ptr<World> w = b.build(readAll(files[i]));
        ASSERT_TRUE(w) << b.error;
        // lastLesson must be set, or the calm-period check below would mean nothing.
        EXPECT_GT(b.lastLesson, 0);
        for (const Event& e : w->events) EXPECT_LE(e.items.size(), 2u) << "the dialog of tick " << e.time;
        for (ActiveBlock* a : w->actives) {
            if (a->getType() != 1) continue;
            // 4 * 60 * 60 = 14400 ticks. For example, a last lesson at tick 600 requires a speed
            // of at least 15000.
            EXPECT_GE(static_cast<ZovaVazi*>(a)->speed, b.lastLesson + 4 * 60 * 60) << "a mind wakes too soon";
        }
    }
}

TEST(MissionBuilder, WarningsAreDialogsButNotLessons) {
    ensureBlockTypes();
    MissionBuilder b;
    std::unique_ptr<World> w = b.build(std::string(kSmall) + "warn 400 | Ann | pilot | It is stirring\n");
    ASSERT_TRUE(w) << b.error;
    // lastLesson stays at 9, kSmall's last say line, because the warn at 400 does not count.
    EXPECT_EQ(b.lastLesson, 9);
    ASSERT_FALSE(w->events.empty());
    EXPECT_EQ(w->events.back().time, 400);
    ASSERT_EQ(w->events.back().items.size(), 1u);
    EXPECT_EQ(w->events.back().items.front().text, "It is stirring");
    // The same builder is reused after a success; a failed build leaves its reason in error.
    EXPECT_FALSE(b.build(std::string(kSmall) + "warn x | Ann | pilot | Hm\n"));
    EXPECT_EQ(b.error, "line 13: warn needs a tick from 1 on, not \"x\"");
}

TEST(MissionBuilder, DialogLinesCarryTheConditionTheyWaitFor) {
    ensureBlockTypes();
    MissionBuilder b;
    std::unique_ptr<World> w = b.build(std::string(kSmall) +
                                       "say 400 when built factory | Ann | pilot | A factory!\n"
                                       "say 400 when built factory | Ann | pilot | Now stamp.\n"
                                       "say 400 when block matterBlock 5 6 5 2 | Ann | pilot | A block.\n"
                                       "say 500 when near 5 6 5 4 | Ann | pilot | Here.\n"
                                       "win when minds 1 | Ann | pilot | One down.\n"
                                       "win | Ann | pilot | Won.\n");
    ASSERT_TRUE(w) << b.error;
    std::vector<std::string> got;
    // Events keep file order, with kSmall's win coming before the appended ones. The two adjacent
    // factory lines, with the same tick and condition, form one two-line dialog, while the final
    // plain win stays separate from kSmall's. Machine and block names appear as numbers in the
    // condition text.
    for (const Event& e : w->events)
        if (e.time >= 400 || e.time == -1)
            got.push_back(std::to_string(e.time) + " " + e.when.text() + " / " + std::to_string(e.items.size()));
    // The small mission's own win line first.
    EXPECT_EQ(got, (std::vector<std::string>{"-1  / 1", "400 built 7 / 2", "400 block 9 5 6 5 2 / 1",
                                             "500 near 5 6 5 4 / 1", "-1 minds 1 / 1", "-1  / 1"}));
}
