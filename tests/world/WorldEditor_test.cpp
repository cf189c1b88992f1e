#include "defence/AutoTurret.h"
#include "murk/ZovaVazi.h"
#include "ui/Dialog.h"
#include "ui/Input.h"
#include "ui/StatusScreen.h"
#include "world/WorldTestFixture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class WorldEditorTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world->editorMode = true;
        oldDir = std::filesystem::current_path();
        std::filesystem::create_directory(dir.file("Maps"));
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override { std::filesystem::current_path(oldDir); }

    StatusScreen* panel() { return getStatusScreen(world.get()); }
    // Opens a panel as the editor's keys do: one box and one button on a world toggle.
    void openPanel(const std::string& title, const std::string& box, const std::string& text, int* toggle) {
        auto* s = new StatusScreen(title, vec3(0, 0, 0));
        s->addBox(SNumBox(box, text, true));
        s->addButton(SButton(title, {{0, "button"}, {1, "unbutton"}}, toggle, 2, 0));
        setStatusScreen(world.get(), s);
    }
    void tick() {
        testing::internal::CaptureStdout();
        world->editorTick(1);
        testing::internal::GetCapturedStdout();
    }
    // The captions of the open panel's buttons, in order.
    std::vector<std::string> buttons() {
        std::vector<std::string> out;
        if (panel())
            for (const SButton& b : panel()->buttons) out.push_back(b.name);
        return out;
    }
    std::unique_ptr<World> reread(const std::string& path) {
        auto back = std::make_unique<World>(10, 10, 10, nullptr);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(back->read(path));
        testing::internal::GetCapturedStdout();
        return back;
    }

    ScratchDir dir;
    std::filesystem::path oldDir;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(WorldEditorTest, MurkStrengthSevenIsPlacedAndSavedAsData7InAKindOneMap) {
    world->mapType = 1;
    openPanel("Meta?", "Murk Strength", "7", &world->strengthButton);
    world->strengthButton = 1;
    tick();
    EXPECT_EQ(world->player.placeData, 7);
    EXPECT_EQ(panel(), nullptr);

    // Placing murk in the editor carries the placement data; a mind and its cell go in too.
    world->setBlockAndUpdate(3, 2, 3, 2, world->player.placeData);
    world->setActiveBlockAndUpdate(6, 2, 6, new ZovaVazi(world.get(), 0, 10, 50, 1));
    openPanel("Save", "Save as", "keep", &world->saveButton);
    world->saveButton = 1;
    tick();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(world->saveButton, 0);

    std::unique_ptr<World> back = reread("Maps/keep.map");
    EXPECT_EQ(back->mapType, 1);
    EXPECT_EQ(getWBlock(back.get(), 3, 2, 3).type, 2);
    EXPECT_EQ(getWBlock(back.get(), 3, 2, 3).data, 7);
    ASSERT_EQ(back->actives.size(), 1u);
    EXPECT_EQ(back->actives.front()->getType(), 1);
    EXPECT_EQ(getWBlock(back.get(), 6, 2, 6).type, 5);
}

TEST_F(WorldEditorTest, StrongMurkIsHeldAtWhatACellHoldsAndSavedSo) {
    // 40000 would wrap to -25536 in the cell's 16 bits: refused, and the strongest a cell holds is taken.
    openPanel("Meta?", "Murk Strength", "40000", &world->strengthButton);
    world->strengthButton = 1;
    tick();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(world->player.placeData, 10);
    panel()->boxes[0].text = "32767";
    world->strengthButton = 1;
    tick();
    EXPECT_EQ(panel(), nullptr);
    world->setBlockAndUpdate(3, 2, 3, 2, world->player.placeData);
    EXPECT_EQ(data(3, 2, 3), 32767);
    openPanel("Save", "Save as", "strong", &world->saveButton);
    world->saveButton = 1;
    tick();
    std::unique_ptr<World> back = reread("Maps/strong.map");
    EXPECT_EQ(getWBlock(back.get(), 3, 2, 3).data, 32767);
}

// A panel's "Save" that changes a mind or a gun is an edit like any other: leaving asks first. One that
// changes nothing leaves the map as saved.
TEST_F(WorldEditorTest, PanelChangesToMindsAndGunsMarkTheMapUnsaved) {
    auto* mind = new ZovaVazi(world.get(), 0, 10, 50, 1);
    world->setActiveBlockAndUpdate(4, 2, 4, mind);
    auto* gun = new AutoTurret(world.get());
    world->setActiveBlockAndUpdate(8, 2, 8, gun);
    struct Case {
        ActiveBlock* block;
        int* edited;
        const char* box;
        const char* typed;
        bool unsaved;
    } cases[] = {
        {mind, &mind->edited, "Strength", "10", false}, {mind, &mind->edited, "Strength", "25", true},
        {mind, &mind->edited, "Speed", "7", true},      {mind, &mind->edited, "Size", "3", true},
        {mind, &mind->edited, "Type", "5", true},       {gun, &gun->edited, "Damage", "1", false},
        {gun, &gun->edited, "Damage", "4", true},       {gun, &gun->edited, "Rate", "20", true},
        {gun, &gun->edited, "Range", "12.5", true},     {gun, &gun->edited, "Type", "2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        world->unsaved = false;
        c.block->onClick();
        ASSERT_NE(panel(), nullptr);
        bool found = false;
        for (SNumBox& b : panel()->boxes)
            if (b.name == c.box) {
                b.text = c.typed;
                found = true;
            }
        ASSERT_TRUE(found);
        *c.edited = 1;
        tick();
        EXPECT_EQ(panel(), nullptr);
        EXPECT_EQ(world->unsaved, c.unsaved);
    }
}

TEST_F(WorldEditorTest, StrengthAndSaveReadOddTextsSafely) {
    // Below 1 is taken as 1, as a mind's strength is; no number, or one past what a cell holds, keeps the panel
    // up saying the range and leaves the strength as it was.
    struct Case {
        const char* typed;
        int strength;
        bool taken;
    } cases[] = {{"12.9", 12, true},      {"-3", 1, true},       {"0", 1, true},
                 {"32767", 32767, true},  {"abc", 32767, false}, {"99999999999", 32767, false},
                 {"40000", 32767, false}, {"", 32767, false},    {" 7 ", 7, true}};
    for (const Case& c : cases) {
        openPanel("Meta?", "Murk Strength", c.typed, &world->strengthButton);
        world->strengthButton = 1;
        tick();
        EXPECT_EQ(world->player.placeData, c.strength) << c.typed;
        EXPECT_EQ(panel() != nullptr, !c.taken) << c.typed;
        if (!c.taken) {
            EXPECT_EQ(panel()->note, "Murk Strength must be 1 to 32767") << c.typed;
        }
    }
    // An empty name saves Maps/.map; a press with no panel open saves nothing.
    openPanel("Save", "Save as", "", &world->saveButton);
    world->saveButton = 1;
    tick();
    EXPECT_TRUE(std::filesystem::exists("Maps/.map"));
    std::filesystem::remove("Maps/.map");
    world->saveButton = 1;
    tick();
    EXPECT_FALSE(std::filesystem::exists("Maps/.map"));
    EXPECT_EQ(world->saveButton, 0);
}

TEST_F(WorldEditorTest, AFailedSaveKeepsThePanelOpenAndSaysWhy) {
    openPanel("Save", "Save as", "no-such-folder/map", &world->saveButton);
    world->saveButton = 1;
    testing::internal::CaptureStderr();
    tick();
    testing::internal::GetCapturedStderr();
    ASSERT_NE(panel(), nullptr);
    ASSERT_FALSE(panel()->labels.empty());
    EXPECT_EQ(panel()->labels[0].name, "Could not save Maps/no-such-folder/map.map: no such file or directory");
    // Typed again under a name that works, it saves and the panel closes.
    panel()->boxes[0].text = "fine";
    world->saveButton = 1;
    tick();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(std::filesystem::exists("Maps/fine.map"));
}

TEST_F(WorldEditorTest, EventListAddsEventsAndDeletingOneLeavesTheOthers) {
    DialogMenu(world->player);
    world->addEventButton = 1;
    tick();
    world->addEventButton = 1;
    tick();
    ASSERT_EQ(world->events.size(), 2u);
    for (const Event& e : world->events) {
        EXPECT_EQ(e.time, 2);
        EXPECT_EQ(e.activate, &displayDialog);
        EXPECT_TRUE(e.items.empty());
    }
    EXPECT_EQ(buttons(), (Names{"Add", "new", "new"}));
    EXPECT_EQ(panel()->buttons[2].toggle, &world->events.back().menuInt);

    world->events.front().time = 40;
    world->events.back().delButton = 1;
    tick();
    ASSERT_EQ(world->events.size(), 1u);
    EXPECT_EQ(world->events.front().time, 40);
    EXPECT_EQ(panel()->name, "Dialog Editor");
    EXPECT_EQ(buttons(), (Names{"Event at 40", "Add"}));
}

TEST_F(WorldEditorTest, DialogLinesAreAddedEditedSavedAndDeleted) {
    world->events.emplace_back();
    Event& e = world->events.back();
    e.activate = displayDialog;
    e.items.emplace_back("Ada", "Hello", "face");

    e.menuInt = 1;
    tick();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->name, "Dialog Editor");
    EXPECT_EQ(panel()->getText("Time"), "2");
    EXPECT_EQ(buttons(), (Names{"Exchange", "Add", "Delete", "Back"}));

    e.addDialogButton = 1;
    tick();
    ASSERT_EQ(e.items.size(), 2u);
    EXPECT_EQ(e.items.back().speaker, "name");
    EXPECT_EQ(e.items.back().text, "text");
    EXPECT_EQ(e.items.back().tex, "texture");
    EXPECT_EQ(buttons(), (Names{"Exchange", "Add", "Delete", "Back", "new"}));

    // Exchange on the new line: the typed time is kept, the line's panel opens with its texts.
    panel()->boxes[0].text = "90";
    e.items.back().editButton = 1;
    tick();
    EXPECT_EQ(e.time, 90);
    EXPECT_EQ(panel()->getText("Name"), "name");
    EXPECT_EQ(buttons(), (Names{"Save", "Delete"}));
    panel()->boxes[0].text = "Bo";
    panel()->boxes[1].text = "Dig here";
    panel()->boxes[2].text = "bo";
    e.items.back().saveButton = 1;
    tick();
    EXPECT_EQ(e.items.back().speaker, "Bo");
    EXPECT_EQ(e.items.back().text, "Dig here");
    EXPECT_EQ(e.items.back().tex, "bo");
    tick();  // the event's panel comes back on the next tick
    EXPECT_EQ(buttons(), (Names{"Exchange", "Exchange", "Add", "Delete", "Back"}));

    // Deleting the first line reopens the event's panel without its Exchange button.
    e.items.front().delButton = 1;
    tick();
    tick();
    ASSERT_EQ(e.items.size(), 1u);
    EXPECT_EQ(e.items.front().speaker, "Bo");
    EXPECT_EQ(buttons(), (Names{"Exchange", "Add", "Delete", "Back"}));
}

TEST_F(WorldEditorTest, BackStoresTheTypedTimeAndTheSavedMapFiresThere) {
    world->events.emplace_back();
    Event& e = world->events.back();
    e.activate = displayDialog;
    e.menuInt = 1;
    tick();
    // A time the map cannot hold keeps the event's panel up, saying the range, and the event's time as it was.
    struct Case {
        const char* typed;
        long long time;
        bool taken;
    } cases[] = {{"-1", -1, true},  {"soon", -1, false},          {"1e30", -1, false},
                 {"-5", -1, false}, {"1000000000001", -1, false}, {"1000000000000", Event::lastTick, true},
                 {"250", 250, true}};
    for (const Case& c : cases) {
        e.menuInt = 1;
        tick();
        panel()->boxes[0].text = c.typed;
        e.backDialogButton = 1;
        tick();
        EXPECT_EQ(e.time, c.time) << c.typed;
        if (c.taken) {
            EXPECT_EQ(buttons(), (Names{"Event at " + std::to_string(c.time), "Add"}));
        } else {
            EXPECT_EQ(buttons(), (Names{"Add", "Delete", "Back"})) << c.typed;
            EXPECT_EQ(panel()->note, "Time must be -1 to 1000000000000");
        }
    }
    openPanel("Save", "Save as", "timed", &world->saveButton);
    world->saveButton = 1;
    tick();
    std::unique_ptr<World> back = reread("Maps/timed.map");
    ASSERT_EQ(back->events.size(), 1u);
    EXPECT_EQ(back->events.front().time, 250);
    EXPECT_EQ(back->events.front().activate, &displayDialog);
}

TEST_F(WorldEditorTest, NoMatchRuleRunsWhileEditing) {
    // No ship and no mind would end a match at once; the sun and the events stand still too.
    world->events.emplace_back();
    world->events.back().time = 1;
    world->events.back().activate = victory;
    const vec3 sun = world->sunPos;
    for (long long l = 1; l <= 5; ++l) world->editorTick(l);
    EXPECT_EQ(world->result, 0);
    EXPECT_EQ(world->events.size(), 1u);
    EXPECT_EQ(world->sunPos, sun);
}

TEST_F(WorldEditorTest, TheEditorPlacesShipsMindsAndAutoTurretsThatASaveKeeps) {
    // Floor at y 0..1; the player looks straight down onto it from above three columns.
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) world->setBlockAndUpdate(x, 1, z, 3, 0);
    world->mapType = 1;
    const struct {
        int actMode;
        int x;
        int classId;
    } cases[] = {{0, 5, 2}, {1, 10, 1}, {2, 15, 15}};
    for (const auto& c : cases) {
        Player& p = world->player;
        p.setPos(vec3(c.x + 0.5f, 8, 12.5f));
        p.pit = 90;
        p.mode = 1;
        p.actMode = c.actMode;
        world->castViewRay();
        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.button = SDL_BUTTON_RIGHT;
        int quit = 0;
        testing::internal::CaptureStdout();
        editorEvent(quit, p, click);
        testing::internal::GetCapturedStdout();
        ActiveBlock* a = world->getActBlock(vec3(c.x, 2, 12));
        ASSERT_NE(a, nullptr) << c.actMode;
        EXPECT_EQ(a->getType(), c.classId);
    }
    openPanel("Save", "Save as", "placed", &world->saveButton);
    world->saveButton = 1;
    tick();
    std::unique_ptr<World> back = reread("Maps/placed.map");
    std::vector<int> ids;
    for (ActiveBlock* a : back->actives) ids.push_back(a->getType());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 15}));
    EXPECT_EQ(back->mapType, 1);
}

TEST_F(WorldEditorTest, DeletingADialogLineReplacesItsPanelInTheSameTick) {
    world->events.emplace_back();
    Event& e = world->events.back();
    e.activate = displayDialog;
    e.items.emplace_back("Ada", "Hello", "face");
    e.items.emplace_back("Bo", "Dig", "bo");
    e.items.front().editButton = 1;
    tick();
    ASSERT_EQ(buttons(), (Names{"Save", "Delete"}));

    e.items.front().delButton = 1;
    tick();
    // The line is gone and no button of the open panel points at it: the event's panel is already back.
    ASSERT_EQ(e.items.size(), 1u);
    EXPECT_EQ(buttons(), (Names{"Exchange", "Add", "Delete", "Back"}));
    EXPECT_EQ(panel()->buttons[0].toggle, &e.items.front().editButton);
    // A click where the line's "Delete" stood (its fifth row) lands on the live panel's own "Delete", the
    // event's. With the line's panel still up it would write into the freed line, which a build with
    // AddressSanitizer stops at.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.x = 320;
    click.button.y = static_cast<int>((100 - (83 - 5 * 4 - 1.5f)) * 6);
    panel()->input(click);
    tick();
    EXPECT_EQ(buttons(), (Names{"Add"}));
    EXPECT_TRUE(world->events.empty());
}

TEST_F(WorldEditorTest, MurkOrAMindBesideAnObjectiveNeverEndsTheEditor) {
    struct Case {
        const char* what;
        bool editor;
        int result;
    } cases[] = {{"in the editor", true, 0}, {"in a match", false, 2}};
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        world->editorMode = c.editor;
        world->setBlockAndUpdate(5, 1, 5, 34, 0);
        world->setBlockAndUpdate(5, 1, 6, 2, 10);  // murk touching the objective
        world->setActiveBlockAndUpdate(6, 1, 5, new ZovaVazi(world.get(), 0, 10, 50, 1));
        if (c.editor) {
            for (long long l = 1; l <= 3; ++l) world->editorTick(l);
        }
        EXPECT_EQ(world->result, c.result) << c.what;
    }
}

TEST_F(WorldEditorTest, EditsAreTrackedUntilSavedAndTheSaveSaysWhereTheMapWent) {
    // A map with murk beside a trunk: the murk creeps while editing, but that is not the designer's edit.
    world->setBlock(5, 1, 5, 2, 10);
    world->setBlock(5, 1, 6, 17, 0);
    world->convertQueue.insert(vec3(5, 1, 6));
    world->unsaved = false;
    tick();
    EXPECT_EQ(type(5, 1, 6), 2);
    EXPECT_FALSE(world->unsaved);

    world->setBlockAndUpdate(8, 1, 8, 4, 0);
    EXPECT_TRUE(world->unsaved);
    openPanel("Save", "Save as", "keep", &world->saveButton);
    world->saveButton = 1;
    tick();
    EXPECT_FALSE(world->unsaved);
    EXPECT_EQ(world->editorNote, "Saved to Maps/keep.map");
    EXPECT_EQ(world->mapName, "keep");
    EXPECT_TRUE(std::filesystem::exists("Maps/keep.map"));

    // Events count as edits too; a save to a folder that is not there says so and keeps them unsaved.
    world->addEventButton = 1;
    openPanel("Dialog Editor", "x", "", &world->addEventButton);
    tick();
    EXPECT_TRUE(world->unsaved);
    openPanel("Save", "Save as", "no/such/folder", &world->saveButton);
    world->saveButton = 1;
    testing::internal::CaptureStderr();
    tick();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(world->unsaved);
    EXPECT_EQ(world->editorNote, "Could not save Maps/no/such/folder.map: no such file or directory");
}

TEST_F(WorldEditorTest, ANewMapIsAFlatFloorWithThePlayerStandingOverItsMiddle) {
    World flat(64, 48, 64, nullptr);
    flat.makeFlatMap();
    EXPECT_EQ(flat.mapType, 1);
    EXPECT_EQ(getWBlock(&flat, 0, 0, 0).type, 3);
    EXPECT_EQ(getWBlock(&flat, 63, 7, 63).type, 24);  // grass on top: the floor is 8 cells deep
    EXPECT_EQ(getWBlock(&flat, 63, 6, 63).type, 33);  // dirt under it
    EXPECT_EQ(getWBlock(&flat, 32, 8, 32).type, 0);   // air above
    EXPECT_EQ(flat.player.pos.x, 32);
    EXPECT_EQ(flat.player.pos.z, 32);
    // Standing: the body ends on the floor, not in it.
    EXPECT_EQ(flat.playerCanMove(flat.player.pos, vec3(0, -0.4f, 0)), flat.player.pos);
    EXPECT_GT(flat.playerCanMove(flat.player.pos, vec3(0, 0.4f, 0)).y, flat.player.pos.y);
    EXPECT_FALSE(flat.unsaved);
}

TEST_F(WorldEditorTest, TheEventPanelSetsAConditionThatTheSavedMapKeeps) {
    world->events.emplace_back();
    Event& e = world->events.back();
    e.activate = displayDialog;
    e.menuInt = 1;
    tick();
    EXPECT_EQ(panel()->getText("Condition"), "");
    struct Case {
        const char* typed;
        const char* kept;  // the condition the event holds after Back
        const char* note;  // what the editor says, when it refused
    } cases[] = {
        {"built 7", "built 7", ""},
        {"block 9 3 4 5 1", "block 9 3 4 5 1", ""},
        {"  near 1 2 3 40 ", "near 1 2 3 40", ""},
        {"block 9 3 4 5 17", "near 1 2 3 40", "event condition range 17 is outside 0 to 16"},
        {"minds", "near 1 2 3 40", "condition minds needs 1 whole numbers"},
        {"crowd 3", "near 1 2 3 40", "condition crowd is none of"},
        {"minds 2", "minds 2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        world->editorNote.clear();
        e.menuInt = 1;
        tick();
        panel()->boxes[1].text = c.typed;
        e.backDialogButton = 1;
        tick();
        EXPECT_EQ(e.when.text(), c.kept);
        if (*c.note) {
            EXPECT_EQ(world->editorNote.rfind("Condition not taken: ", 0), 0u) << world->editorNote;
        }
        EXPECT_NE(world->editorNote.find(c.note), std::string::npos) << world->editorNote;
        if (!*c.note) {
            EXPECT_EQ(world->editorNote, "");
        }
    }
    e.menuInt = 1;
    tick();
    EXPECT_EQ(panel()->getText("Condition"), "minds 2");
    openPanel("Save", "Save as", "waits", &world->saveButton);
    world->saveButton = 1;
    tick();
    std::unique_ptr<World> back = reread("Maps/waits.map");
    ASSERT_EQ(back->events.size(), 1u);
    EXPECT_EQ(back->events.front().when.text(), "minds 2");
}
