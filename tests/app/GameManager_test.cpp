/*
 * Drives the game manager's menus without a window or a real match: tests build a manager, push
 * SDL mouse and key events through menuEvent, then call pollToggles once per frame, so a click's
 * toggle acts only after every event of that frame. runMatch and watchMatch are replaced by
 * functions that log the World or path they are handed into file-scope globals (runLog,
 * endChoices, watched) and answer as each test tells them. Each test runs in its own scratch
 * folder as the working directory, and the fixture saves and restores gameOptions, so
 * settings.ini, Maps, Campaign, campaign.dat and Replays are all test-local. Tests that change
 * makeSettings put it back themselves.
 */
#include "app/GameManager.h"
#include "app/GameOptions.h"
#include "app/ReplayRun.h"
#include "app/SaveNotice.h"
#include "app/Globals.h"
#include "defence/AutoTurret.h"
#include "murk/ZovaVazi.h"
#include "play/Replay.h"
#include "support/TestSupport.h"
#include "ui/Input.h"
#include "world/World.h"
#include "world/WorldMaker.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <iomanip>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace {

// What the headless match runner saw of each world it was handed, and what it answers.
struct RunLog {
    // One record per world handed to headlessRun, taken before the match would start, so it shows
    // how the manager prepared the world.
    struct Seen {
        bool editorMode;
        int mapType;
        std::vector<int> mindStrengths;
        vec3 dims;
        std::string mapName;
        int floorType;  // the cell under the player's feet
    };
    // In the order the manager asked for matches; an empty vector after a click means no match was
    // started.
    std::vector<Seen> runs;
    // Returned as the match result when no restart is pending; the campaign tests read it as a won
    // time, and 0 as a loss.
    unsigned int answer = 0;
    int restarts = 0;  // how many of the next runs end with the pause screen's Restart
};
// A global because runMatch is a plain function pointer with no room for a context argument; SetUp
// and several tests reset it.
RunLog runLog;

// Matches runMatch's shape: logs the world, then either asks the pause screen for a restart or
// returns runLog.answer.
unsigned int headlessRun(World& w) {
    // One cell below the bottom of the player's box: pos minus size.y, then one more, so floorType
    // is the block the player stands on.
    const vec3 feet = w.player.pos - vec3(0, w.player.size.y + 1, 0);
    // Brace order follows the fields of Seen; mindStrengths starts empty and is filled below.
    RunLog::Seen seen{
        w.editorMode, w.mapType,
        {},           getDims(&w),
        w.mapName,    getWBlock(&w, static_cast<int>(feet.x), static_cast<int>(feet.y), static_cast<int>(feet.z)).type};
    // Only actives whose getType() is 1 are cast to ZovaVazi, so other active blocks such as
    // turrets add nothing to mindStrengths.
    for (ActiveBlock* a : w.actives)
        if (a->getType() == 1) seen.mindStrengths.push_back(static_cast<ZovaVazi*>(a)->strength);
    runLog.runs.push_back(seen);
    // Each restart consumes one count and returns 0; with restarts 2 the manager sees two restart
    // requests and the third run returns answer.
    if (runLog.restarts > 0) {
        --runLog.restarts;
        w.restartRequested = true;
        return 0;
    }
    return runLog.answer;
}

// A small map file with one mind of the given strength.
void writeMap(const std::string& path, int mapType, int mindStrength = 10) {
    // A 10x10x10 world with no window; the mind at (5,5,5) is the only active block, which the
    // difficulty tests count on.
    World w(10, 10, 10, nullptr);
    // The third constructor argument is the strength the difficulty tests later see scaled.
    w.setActiveBlockAndUpdate(5, 5, 5, new ZovaVazi(&w, 0, mindStrength, 50, 1));
    // Callers pass 1 for custom maps and 3 for campaign maps; the editor refuses kind 3.
    w.mapType = static_cast<char>(mapType);
    // Output from write is captured and dropped so it does not mix with the "Loading:" lines tests
    // look for.
    testing::internal::CaptureStdout();
    // An ASSERT in a void helper only leaves this helper on failure; callers that must stop use
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(w.write(path));
    testing::internal::GetCapturedStdout();
}

// Reads the whole file as bytes; a missing file yields an empty string, which the string
// comparisons then fail on.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A game folder of its own for each test: the manager reads and writes relative to the working folder.
class GameManagerTest : public ::testing::Test {
protected:
    // Order matters: the folders are made through dir.file while the working directory is still
    // the old one, then the test moves into dir.
    void SetUp() override {
        ensureBlockTypes();
        // gameOptions is global state read by the manager's constructor; each test starts from
        // empty options and TearDown puts the caller's back.
        savedOptions = gameOptions;
        gameOptions = GameOptions();
        // Kept so TearDown can leave the scratch folder before the member dir is destroyed.
        oldDir = std::filesystem::current_path();
        // The manager lists Maps when built and loads campaign missions from Campaign, so both
        // must exist before makeManager.
        std::filesystem::create_directory(dir.file("Maps"));
        std::filesystem::create_directory(dir.file("Campaign"));
        std::filesystem::current_path(dir.path());
        // Clears answer and restarts left by an earlier test, since headlessRun reads them on
        // every call.
        runLog = RunLog();
    }
    void TearDown() override {
        // The manager built in a test has already been destroyed by now, so mainGame would
        // otherwise point at freed memory.
        mainGame = nullptr;
        std::filesystem::current_path(oldDir);
        gameOptions = savedOptions;
    }
    // A campaign whose first mission is Campaign/first.map, a map of kind 3 with one mind of strength 10.
    static void firstMissionCampaign() {
        // Strength 10 at kind 3 gives the numbers later tests expect: hard doubles it to 20.
        writeMap("Campaign/first.map", 3, 10);
        // Loaded from campaign.dat in the working folder; only mission 0 is named, so it is the
        // only row with a map behind it.
        CampaignManager c("campaign.dat");
        c.missions[0].name = "first.map";
        ASSERT_TRUE(c.write());
    }
    // Builds a manager the tests can drive: start-up messages on stderr are swallowed and the
    // match runner is swapped before anything is clicked.
    std::unique_ptr<GameManager> makeManager() {
        testing::internal::CaptureStderr();
        auto g = std::make_unique<GameManager>(nullptr);
        testing::internal::GetCapturedStderr();
        // Without this every Play, Open or Skirmish would run a real match loop.
        g->runMatch = headlessRun;
        // Tests call playCamp without passing a manager, so mainGame must be the one under test.
        mainGame = g.get();
        return g;
    }
    // A fresh start with no settings.ini, the Settings screen opened, `typed` put into the row's box and Back
    // clicked; `err` takes what the console was told.
    std::unique_ptr<GameManager> typeIntoSettings(const std::string& row, const std::string& typed, std::string& err) {
        // Removing the file and resetting options makes each call start from the defaults, so a
        // refused value falls back to the default (FOV 57, VOL 0.5).
        std::filesystem::remove("settings.ini");
        gameOptions = GameOptions();
        // The manager is built after the reset, so its Settings boxes show the defaults, not an
        // earlier case's value.
        auto g = makeManager();
        // Opening Settings through the main menu runs whatever the manager does on entering that
        // screen.
        frame(*g, {clickRow(g->mainMenu, "Settings")});
        // The text is set directly rather than typed, so the first-key-replaces behaviour of real
        // typing plays no part.
        for (SNumBox& b : g->settings.boxes)
            if (b.name == row) b.text = typed;
        // Only the Back frame is captured, so err holds just what the save or a refusal printed.
        testing::internal::CaptureStderr();
        frame(*g, {clickRow(g->settings, "Back")});
        err = testing::internal::GetCapturedStderr();
        return g;
    }
    // A click in the middle of a row's value column (or of a campaign row's play part).
    static SDL_Event clickRow(const StatusScreen& s, const std::string& caption, bool playPart = false) {
        // Rows run labels first, then boxes, then buttons; row is the index over all three,
        // starting after the labels.
        int row = static_cast<int>(s.labels.size());
        bool found = false;
        // Counts boxes until the caption matches; if none matches, row ends at labels plus boxes,
        // where the first button sits.
        for (const SNumBox& b : s.boxes) {
            if (b.name == caption) found = true;
            if (found) break;
            ++row;
        }
        // Skipped once a box matched; otherwise adds the index of the matching button, e.g. 0
        // labels, 5 boxes and the 2nd button give row 6.
        for (const SButton& b : s.buttons) {
            if (found) break;
            if (b.name == caption) {
                found = true;
                break;
            }
            ++row;
        }
        // A caption that matches nothing still yields a click, one row past the last button, so
        // the failure is reported here.
        EXPECT_TRUE(found) << caption;
        // rowTop is in the screen's 0..100 units with y growing upward; 1.5 below the top lands
        // inside the row.
        const float top = s.rowTop(row);
        // 45 is in the value column and 34 in a campaign row's play part, both as percent of the
        // width.
        const float x = playPart ? 34.0f : 45.0f, y = top - 1.5f;
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        // Converted for an 800x600 window: x 45 gives pixel 360, x 34 gives 272.
        e.button.x = static_cast<int>(x / 100.0f * 800.0f);
        // SDL counts y down from the top, so it is flipped: a row top of 80 gives y 78.5 and pixel
        // (21.5/100)*600 = 129.
        e.button.y = static_cast<int>((100.0f - y) / 100.0f * 600.0f);
        return e;
    }
    // A key press event carrying only the keycode; modifiers and scancode stay zero.
    static SDL_Event key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        return e;
    }
    // One pass of the menu loop without drawing: the events, then the toggles.
    static void frame(GameManager& g, const std::vector<SDL_Event>& events) {
        // g.quit and g.screen are passed by reference, so an event can quit or change screen for
        // the events after it in the same frame.
        for (const SDL_Event& e : events) menuEvent(g.quit, g.screen, e);
        // Buttons only set their toggles during events; pollToggles is where a toggle's action,
        // such as leaving a screen or saving, happens.
        g.pollToggles();
    }

    // Declared before the saved state, so it is built before SetUp uses dir.path().
    ScratchDir dir;
    GameOptions savedOptions;
    std::filesystem::path oldDir;
};

// The expected caption and texture names of one button row for expectButtons.
struct Row {
    std::string caption;
    std::vector<std::string> states;  // textures by state; a box: its initial text
};

// Checks the buttons in order: each is a plain button (mode 0) with num states, whose textures by
// index match states.
void expectButtons(const StatusScreen& s, const std::vector<Row>& rows) {
    // A size mismatch stops here, before the loop would index past the end of either vector.
    ASSERT_EQ(s.buttons.size(), rows.size()) << s.name;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SButton& b = s.buttons[i];
        SCOPED_TRACE(s.name + " / " + rows[i].caption);
        EXPECT_EQ(b.name, rows[i].caption);
        EXPECT_EQ(b.mode, 0);
        EXPECT_EQ(b.num, static_cast<int>(rows[i].states.size()));
        // tex.at throws if a state index is missing, which gtest reports as a failure of the test.
        for (size_t k = 0; k < rows[i].states.size(); ++k) EXPECT_EQ(b.tex.at(static_cast<int>(k)), rows[i].states[k]);
    }
}

// Checks the boxes in order by name and initial text; mode is compared with textBox, true for a
// text box and false for a number box.
void expectBoxes(const StatusScreen& s, const std::vector<std::pair<std::string, std::string>>& rows, bool textBox) {
    ASSERT_EQ(s.boxes.size(), rows.size()) << s.name;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(s.boxes[i].name, rows[i].first);
        EXPECT_EQ(s.boxes[i].text, rows[i].second);
        EXPECT_EQ(s.boxes[i].mode, textBox);
    }
}

}  // namespace

// Pins down every screen built by the constructor: titles, row order, textures, which flag each
// button toggles and the default box texts.
TEST_F(GameManagerTest, ScreensHoldTheirRowsInOrderWithTheirStates) {
    const std::vector<std::string> plain = {"button", "unbutton"};
    auto g = makeManager();
    EXPECT_EQ(g->screen, &g->mainMenu);
    EXPECT_EQ(g->mainMenu.name, "");
    EXPECT_EQ(g->settings.name, "Settings");
    EXPECT_EQ(g->options.name, "Skirmish Options");
    EXPECT_EQ(g->campaign.name, "Campaign");
    EXPECT_EQ(g->load.name, "Load Map");
    EXPECT_EQ(g->editMap.name, "Edit Map");

    expectButtons(g->mainMenu, {{"Campaign", plain},
                                {"Custom Map", plain},
                                {"Skirmish", plain},
                                {"Map Editor", plain},
                                {"Settings", plain},
                                {"Quit", plain}});
    // The main menu's buttons, in screen order, each set one of these manager fields when clicked.
    const std::vector<int*> mainToggles = {&g->camp,   &g->loadMission, &g->randMission,
                                           &g->editor, &g->setting,     &g->quit};
    // Compares addresses, so a button that toggles a copy of the field would fail.
    for (size_t i = 0; i < mainToggles.size(); ++i) EXPECT_EQ(g->mainMenu.buttons[i].toggle, mainToggles[i]);

    // Number boxes (mode false); -1 in each means the generator picks that setting.
    expectBoxes(g->options,
                {{"Trees", "-1"}, {"Enemies", "-1"}, {"Smoothness", "-1"}, {"Height", "-1"}, {"Floor", "-1"}}, false);
    // The boxes' -1 is explained beside the title.
    EXPECT_EQ(g->options.note, "-1: random");
    expectButtons(g->options, {{"Skirmish", plain}, {"Map Editor", plain}, {"Back", plain}});
    EXPECT_EQ(g->options.buttons[0].toggle, &g->randMission);
    EXPECT_EQ(g->options.buttons[1].toggle, &g->editor);

    // Map is a text box; the three size boxes after it are number boxes.
    ASSERT_EQ(g->editMap.boxes.size(), 4u);
    EXPECT_EQ(g->editMap.boxes[0].name, "Map");
    EXPECT_EQ(g->editMap.boxes[0].text, "test");
    EXPECT_TRUE(g->editMap.boxes[0].mode);
    // Then the size of a new map.
    const std::pair<const char*, const char*> sizes[] = {{"Width", "64"}, {"Height", "48"}, {"Depth", "64"}};
    // Offset by one because box 0 is the Map name.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g->editMap.boxes[i + 1].name, sizes[i].first);
        EXPECT_EQ(g->editMap.boxes[i + 1].text, sizes[i].second);
        EXPECT_FALSE(g->editMap.boxes[i + 1].mode);
    }
    expectButtons(g->editMap, {{"Open", plain}, {"Back", plain}});
    EXPECT_EQ(g->editMap.buttons[0].toggle, &g->editor);

    expectBoxes(
        g->settings,
        {{"X Resolution", "800"}, {"Y Resolution", "600"}, {"FOV", "57"}, {"Volume", "0.5"}, {"Sensitivity", "0.03"}},
        false);
    expectButtons(g->settings, {{"FullScreen", {"off", "on"}},
                                {"Singularities", {"off", "on"}},
                                {"Shadows", {"off", "low", "medium", "high"}},
                                {"Invert mouse", {"off", "on"}},
                                {"Controls", plain},
                                {"Back", plain}});
    // With no settings.ini the defaults apply: singularities on and shadows at 3, the last of the
    // four states.
    EXPECT_EQ(g->fullScrn, 0);  // no settings file: the window is windowed, and so is the toggle
    EXPECT_EQ(g->sing, 1);
    EXPECT_EQ(g->shadowSetting, 3);
    EXPECT_EQ(g->invertMouse, 0);

    // 26 mission rows plus Back.
    ASSERT_EQ(g->campaign.buttons.size(), 27u);
    for (int x = 0; x < 26; ++x) {
        const SButton& b = g->campaign.buttons[x];
        SCOPED_TRACE(x);
        EXPECT_EQ(b.mode, 1);
        EXPECT_EQ(b.num, 5);
        // callnum is the mission index, so row x plays missions[x].
        EXPECT_EQ(b.callnum, x);
        // The row steps the mission's own diff through 5 states, so a click on the row changes
        // campMan directly.
        EXPECT_EQ(b.toggle, &g->campMan.missions[x].diff);
        EXPECT_EQ(b.times, g->campMan.missions[x].time);
        EXPECT_EQ(b.currentTex(), "normal");
        // Only mission 0 is playable when nothing has been won.
        EXPECT_EQ(b.buttonTex, x == 0 ? "play" : "noplay");
    }
    const std::map<int, std::string> levels = {
        {0, "very easy"}, {1, "easy"}, {2, "normal"}, {3, "hard"}, {4, "insane"}};
    // Every level index maps to its name; index 2, normal, is what currentTex shows at start.
    EXPECT_EQ(g->campaign.buttons[0].tex, levels);
    EXPECT_EQ(g->campaign.buttons[26].name, "Back");
    EXPECT_EQ(g->campaign.pinned, 1);  // Back stays in view below the 26 missions
}

// Values already in gameOptions when the manager is built set the toggles and box texts of the
// Settings screen.
TEST_F(GameManagerTest, SettingsTogglesStartFromTheStore) {
    gameOptions.setString("FULLSCREEN", "true");
    // "no" reads as false for the singularities toggle, as sing 0 shows below.
    gameOptions.setString("SINGULARITY", "no");
    gameOptions.setString("SHADOWS", "1");
    gameOptions.setString("XRES", "1024");
    gameOptions.setString("INVERT", "true");
    gameOptions.setString("SENSITIVITY", "0.1");
    auto g = makeManager();
    // "true" turns the invert toggle on.
    EXPECT_EQ(g->invertMouse, 1);
    EXPECT_EQ(g->settings.getText("Sensitivity"), "0.1");
    EXPECT_EQ(g->fullScrn, 1);
    EXPECT_EQ(g->sing, 0);
    EXPECT_EQ(g->shadowSetting, 1);
    EXPECT_EQ(g->settings.getText("X Resolution"), "1024");
}

// The manager keeps every directory entry in missionNames, sorted, while the Load screen shows
// only names not starting with a dot.
TEST_F(GameManagerTest, LoadScreenListsMapsByNameAndDotEntriesKeepTheirIndex) {
    // Written in an unsorted order, and one with a leading dot, to see both the sort and the
    // filter.
    for (const char* name : {"zeta.map", "alpha.map", ".hidden.map", "mid.map"}) writeMap(dir.file("Maps/") + name, 1);
    auto g = makeManager();
    // "." and ".." take the first two places, so the index of a name in this list is its index in
    // maps.
    const std::vector<std::string> expected = {".", "..", ".hidden.map", "alpha.map", "mid.map", "zeta.map"};
    EXPECT_EQ(g->missionNames, expected);
    // Three maps plus Back; .hidden.map and the dot entries get no button.
    expectButtons(g->load, {{"alpha.map", {"button", "unbutton"}},
                            {"mid.map", {"button", "unbutton"}},
                            {"zeta.map", {"button", "unbutton"}},
                            {"Back", {"button", "unbutton"}}});
    // Each button toggles the maps slot of its own name: alpha.map is entry 3 and zeta.map entry
    // 5, not button index 0 and 2.
    EXPECT_EQ(g->load.buttons[0].toggle, &g->maps[3]);
    EXPECT_EQ(g->load.buttons[2].toggle, &g->maps[5]);

    // Clicking a map plays that very file at factor 1, outside the editor.
    g->screen = &g->load;
    // The load path is printed on stdout, which is the only place the test learns which file was
    // opened.
    testing::internal::CaptureStdout();
    frame(*g, {clickRow(g->load, "mid.map")});
    // Maps/mid.map is entry 4 of missionNames, so the path is built from the toggled slot's name.
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Loading: Maps/mid.map\n") != std::string::npos, true);
    ASSERT_EQ(runLog.runs.size(), 1u);
    EXPECT_FALSE(runLog.runs[0].editorMode);
    // The toggle is cleared after the match, so the next frame does not play the map again.
    EXPECT_EQ(g->maps[4], 0);
    EXPECT_EQ(g->screen, &g->load);
}

// Each navigation button lands on its screen without quitting or starting a match, and only Back
// from Settings writes settings.ini.
TEST_F(GameManagerTest, ButtonsMoveBetweenScreensAndOnlySettingsBackWrites) {
    // from and to are pointers to StatusScreen members, so one table can name any screen of a
    // fresh manager.
    struct Case {
        const char* what;
        StatusScreen GameManager::*from;
        const char* button;
        StatusScreen GameManager::*to;
        bool writesSettings;
    };
    // Settings Back writes even with nothing changed.
    const Case cases[] = {
        {"Campaign", &GameManager::mainMenu, "Campaign", &GameManager::campaign, false},
        {"Custom Map", &GameManager::mainMenu, "Custom Map", &GameManager::load, false},
        {"Skirmish", &GameManager::mainMenu, "Skirmish", &GameManager::options, false},
        {"Map Editor", &GameManager::mainMenu, "Map Editor", &GameManager::editMap, false},
        {"Settings", &GameManager::mainMenu, "Settings", &GameManager::settings, false},
        {"Back from settings, nothing changed", &GameManager::settings, "Back", &GameManager::mainMenu, true},
        {"Back from campaign", &GameManager::campaign, "Back", &GameManager::mainMenu, false},
        {"Back from load", &GameManager::load, "Back", &GameManager::mainMenu, false},
        {"Back from options", &GameManager::options, "Back", &GameManager::mainMenu, false},
        {"Back from edit map", &GameManager::editMap, "Back", &GameManager::mainMenu, false},
    };
    // Each case gets its own manager and a missing settings.ini, so a file left by the Settings
    // Back case cannot pass a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("settings.ini");
        auto g = makeManager();
        // Starts directly on the source screen without clicking through the main menu.
        g->screen = &((*g).*c.from);
        frame(*g, {clickRow(*g->screen, c.button)});
        EXPECT_EQ(g->screen, &((*g).*c.to));
        EXPECT_EQ(g->quit, 0);
        // The file's presence is the only sign of a save the test checks.
        EXPECT_EQ(std::filesystem::exists("settings.ini"), c.writesSettings);
        EXPECT_TRUE(runLog.runs.empty());
    }
}

// Settings Back writes every key, sorted by name, but puts only some of them into gameOptions at
// once.
TEST_F(GameManagerTest, SettingsBackStoresKeysInOrderAndAppliesOnlySomeAtOnce) {
    gameOptions.setString("INVERT", "true");
    gameOptions.setString("XRES", "800");
    auto g = makeManager();
    frame(*g, {clickRow(g->mainMenu, "Settings")});
    ASSERT_EQ(g->screen, &g->settings);
    // All of this goes in one frame; the clicks on other rows move typing from one box to the next
    // before Back's toggle is polled.
    std::vector<SDL_Event> typing = {clickRow(g->settings, "X Resolution")};
    // Three backspaces and 1, 0, 2, 4 leave 1024 in the box, as the saved XRES shows.
    for (SDL_Keycode k : {SDLK_BACKSPACE, SDLK_BACKSPACE, SDLK_BACKSPACE, SDLK_1, SDLK_0, SDLK_2, SDLK_4})
        typing.push_back(key(k));
    // Clicking another box moves where keys go.
    typing.push_back(clickRow(g->settings, "Volume"));
    for (SDL_Keycode k : {SDLK_BACKSPACE, SDLK_2}) typing.push_back(key(k));  // 0.5 becomes 0.2
    typing.push_back(clickRow(g->settings, "Shadows"));                       // high wraps to off
    // FullScreen steps from its default 0 to 1, which is saved as true.
    typing.push_back(clickRow(g->settings, "FullScreen"));
    typing.push_back(clickRow(g->settings, "Back"));
    // The Back click is the last event, so every edit above is in the boxes when pollToggles
    // saves.
    frame(*g, typing);

    // A save that works leaves the screen.
    EXPECT_EQ(g->screen, &g->mainMenu);
    // Keys come out in sorted order, one KEY=value per line; unchanged rows are written too, with
    // their defaults.
    EXPECT_EQ(readFile("settings.ini"),
              "FOV=57\nFULLSCREEN=true\nINVERT=true\nSENSITIVITY=0.03\nSHADOWS=0\nSINGULARITY=true\nVOL=0.2\nXRES="
              "1024\nYRES=600\n");
    // Volume, shadows and singularities are live; the window keys wait for the next start.
    EXPECT_EQ(gameOptions.getString("VOL", ""), "0.2");
    // Shadows high (3) stepped once wrapped to 0, and that is already in force.
    EXPECT_EQ(gameOptions.getString("SHADOWS", ""), "0");
    // XRES in force stays 800 although the file now says 1024.
    EXPECT_EQ(gameOptions.getString("XRES", ""), "800");
    EXPECT_EQ(gameOptions.getString("FULLSCREEN", "unset"), "unset");
}

// A width or height the game cannot open with is refused and not written; the value in force is
// saved in its place.
TEST_F(GameManagerTest, AWindowSizeTheGameCouldNotOpenIsNotSaved) {
    gameOptions.setString("XRES", "1024");
    auto g = makeManager();
    // Box 0 is X Resolution and box 1 Y Resolution, in the order the constructor adds them.
    g->settings.boxes[0].text = "0";  // X Resolution
    // A lone minus sign is not a number, so the height is refused too.
    g->settings.boxes[1].text = "-";  // Y Resolution
    g->screen = &g->settings;
    // The refusal is reported on stderr as "Ignoring <row> <text>".
    testing::internal::CaptureStderr();
    frame(*g, {clickRow(g->settings, "Back")});
    const std::string err = testing::internal::GetCapturedStderr();
    // The text is shown as typed, here 0.
    EXPECT_NE(err.find("Ignoring X Resolution 0"), std::string::npos) << err;
    // XRES was in force at 1024, so that is what is saved.
    const std::string ini = readFile("settings.ini");
    EXPECT_NE(ini.find("XRES=1024\n"), std::string::npos);
    // Nothing set the height before: it is saved as the default every start reads anyway.
    EXPECT_NE(ini.find("YRES=600\n"), std::string::npos);
}

TEST_F(GameManagerTest, AFailedSettingsSaveIsShownAndTheScreenKeepsWhatIsInForce) {
    { std::ofstream("settings.ini") << "XRES=1024\nFULLSCREEN=false\n"; }
    // Options loaded from the file, so the Settings screen opens on 1024 and windowed.
    gameOptions = GameOptions("settings.ini");
    auto g = makeManager();
    frame(*g, {clickRow(g->mainMenu, "Settings")});
    // The temporary file's place is taken, so the save cannot happen.
    std::filesystem::create_directory(".settings.ini.tmp" + std::to_string(getpid()));
    // Changes made before the failed save; all should be undone.
    for (SNumBox& b : g->settings.boxes) {
        if (b.name == "X Resolution") b.text = "1280";
        if (b.name == "FOV") b.text = "70";
    }
    // Set directly rather than clicked; the failed save must still reset it.
    g->fullScrn = 1;
    testing::internal::CaptureStderr();
    frame(*g, {clickRow(g->settings, "Back")});
    testing::internal::GetCapturedStderr();
    // A failed save keeps the Settings screen open.
    EXPECT_EQ(g->screen, &g->settings);
    ASSERT_FALSE(g->settings.labels.empty());
    // The notice is the screen's first label, with the system's error text after the colon.
    EXPECT_EQ(g->settings.labels[0].name, "Could not save settings: is a directory");
    // The next start reads the old file: that is what the boxes show now.
    EXPECT_EQ(g->settings.getText("X Resolution"), "1024");
    // FOV is not in the file, so it shows the default 57, not the 70 typed.
    EXPECT_EQ(g->settings.getText("FOV"), "57");
    EXPECT_EQ(g->fullScrn, 0);
    // The failed save must not touch the existing file either.
    EXPECT_EQ(readFile("settings.ini"), "XRES=1024\nFULLSCREEN=false\n");

    // Back again leaves; once saving works again the notice goes.
    testing::internal::CaptureStderr();
    // The blocker still exists, yet a second Back leaves: a notice that is showing does not hold
    // the player on the screen.
    frame(*g, {clickRow(g->settings, "Back")});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g->screen, &g->mainMenu);
    // With the temporary file's place free again the next save can work.
    std::filesystem::remove(".settings.ini.tmp" + std::to_string(getpid()));
    // Reopening and Back again saves, and that clears the label left by the failure.
    frame(*g, {clickRow(g->mainMenu, "Settings")});
    frame(*g, {clickRow(g->settings, "Back")});
    EXPECT_EQ(g->screen, &g->mainMenu);
    // No label at all means the failure notice does not survive a later good save.
    EXPECT_TRUE(g->settings.labels.empty());
}

// Whatever was stepped or typed before a save that failed, every row shows what the file holds and none of it
// is in force: the game goes on as the next start will.
TEST_F(GameManagerTest, AFailedSettingsSaveShowsTheFileOnEveryRowAndAppliesNothing) {
    // Every key the stepped and typed rows below can change is in the file, so the revert can be
    // checked key by key.
    const std::string file = "INVERT=false\nSENSITIVITY=0.03\nSHADOWS=1\nSINGULARITY=true\nVOL=0.5\n";
    std::ofstream("settings.ini") << file;
    gameOptions = GameOptions("settings.ini");
    auto g = makeManager();
    frame(*g, {clickRow(g->mainMenu, "Settings")});
    // The save writes to a temporary file named by the process id first; a directory there makes
    // it fail.
    const std::string blocker = ".settings.ini.tmp" + std::to_string(getpid());
    std::filesystem::create_directory(blocker);
    for (SNumBox& b : g->settings.boxes) {
        if (b.name == "Volume") b.text = "0.9";
        if (b.name == "Sensitivity") b.text = "0.2";
    }
    // One frame of three clicks: shadows 1 to 2, singularities on to off, invert off to on.
    frame(*g, {clickRow(g->settings, "Shadows"), clickRow(g->settings, "Singularities"),
               clickRow(g->settings, "Invert mouse")});
    // ASSERT so a click that missed stops the test before the revert checks mean nothing.
    ASSERT_EQ(g->shadowSetting, 2);
    ASSERT_EQ(g->sing, 0);
    ASSERT_EQ(g->invertMouse, 1);
    testing::internal::CaptureStderr();
    // This Back fails to save.
    frame(*g, {clickRow(g->settings, "Back")});
    testing::internal::GetCapturedStderr();
    std::filesystem::remove(blocker);
    EXPECT_EQ(g->screen, &g->settings);
    // saveNotice reads the same notice tested through labels[0] in the test above.
    EXPECT_EQ(saveNotice(g->settings), "Could not save settings: is a directory");
    EXPECT_EQ(readFile("settings.ini"), file);
    EXPECT_EQ(g->shadowSetting, 1);
    EXPECT_EQ(g->sing, 1);
    EXPECT_EQ(g->invertMouse, 0);
    EXPECT_EQ(g->settings.getText("Volume"), "0.5");
    EXPECT_EQ(g->settings.getText("Sensitivity"), "0.03");
    // gameOptions holds the file's values again, so the stepped toggles were not left in force.
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"SHADOWS", "1"},
                                     {"SINGULARITY", "true"},
                                     {"INVERT", "false"},
                                     {"VOL", "0.5"},
                                     {"SENSITIVITY", "0.03"}})
        EXPECT_EQ(gameOptions.getString(key, ""), value) << key;
}

// A campaign result whose save fails is shown on the Campaign screen, while the new time stays in
// memory.
TEST_F(GameManagerTest, AFailedCampaignSaveIsShownOnTheCampaignScreen) {
    // Default strength; only the campaign save matters here.
    writeMap("Campaign/first.map", 3);
    {
        CampaignManager c("campaign.dat");
        c.missions[0].name = "first.map";
        ASSERT_TRUE(c.write());
    }
    auto g = makeManager();
    // A folder that does not exist makes the campaign write fail with "no such file or directory".
    g->campMan.path = "no-such-folder/campaign.dat";
    frame(*g, {clickRow(g->mainMenu, "Campaign")});
    // Taken as a win in 99 ticks.
    runLog.answer = 99;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // true selects the play part of the row rather than its difficulty column.
    frame(*g, {clickRow(g->campaign, "first.map", true)});
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g->screen, &g->campaign);
    ASSERT_FALSE(g->campaign.labels.empty());
    // The system's error text follows the colon, as for the settings notice.
    EXPECT_EQ(g->campaign.labels[0].name, "Could not save campaign progress: no such file or directory");
    // The time of the attempt is still shown: it is in force for this run.
    EXPECT_EQ(g->campMan.missions[0].time[2], 99u);

    // With the path back to a writable file, the next play saves and clears the notice.
    g->campMan.path = "campaign.dat";
    testing::internal::CaptureStdout();
    frame(*g, {clickRow(g->campaign, "first.map", true)});
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(g->campaign.labels.empty());
    // runLog.answer is still 99, so the second run records the same time and the file now holds
    // it.
    EXPECT_EQ(CampaignManager("campaign.dat").missions[0].time[2], 99u);
}

// Escape from any submenu goes to the main menu, and a second Escape there quits.
TEST_F(GameManagerTest, EscapeGoesBackToTheMainMenuAndQuitsOnlyFromThere) {
    // The main menu captions that open each submenu.
    const char* submenus[] = {"Campaign", "Custom Map", "Skirmish", "Map Editor", "Settings"};
    for (const char* row : submenus) {
        SCOPED_TRACE(row);
        auto g = makeManager();
        // A fresh manager for each, so a quit from the previous case does not carry over.
        frame(*g, {clickRow(g->mainMenu, row)});
        ASSERT_NE(g->screen, &g->mainMenu);
        // Escape is handled in menuEvent, so the screen changes without a toggle being polled.
        frame(*g, {key(SDLK_ESCAPE)});
        EXPECT_EQ(g->screen, &g->mainMenu);
        EXPECT_EQ(g->quit, 0);
        // Now on the main menu, the same key quits.
        frame(*g, {key(SDLK_ESCAPE)});
        EXPECT_EQ(g->quit, 1);
    }
    // Closing the window quits from any screen, also when Escape comes in the same frame.
    SDL_Event close{};
    // The window's close event.
    close.type = SDL_QUIT;
    auto g = makeManager();
    g->screen = &g->campaign;
    // SDL_QUIT comes first in the frame; the Escape after it must not turn the quit back into a
    // screen change.
    frame(*g, {close, key(SDLK_ESCAPE)});
    EXPECT_EQ(g->quit, 1);
}

// Escape leaves Settings without saving and without leaving anything stepped or typed in force.
TEST_F(GameManagerTest, EscapeLeavesTheSettingsAsTheyWereWithoutSaving) {
    auto g = makeManager();
    // One manager for both visits, so the second one shows whether the first visit's edits
    // survived.
    for (int visit = 0; visit < 2; ++visit) {
        frame(*g, {clickRow(g->mainMenu, "Settings")});
        ASSERT_EQ(g->screen, &g->settings);
        // Both visits find what was stored, not what the first one typed.
        EXPECT_EQ(g->settings.getText("FOV"), "57");
        EXPECT_EQ(g->shadowSetting, 3);
        // FOV typed to 90 and Shadows stepped, then Escape in the same frame before anything is
        // polled.
        frame(*g, {clickRow(g->settings, "FOV"), key(SDLK_9), key(SDLK_0), clickRow(g->settings, "Shadows"),
                   key(SDLK_ESCAPE)});
        EXPECT_EQ(g->screen, &g->mainMenu);
        EXPECT_EQ(g->quit, 0);
        // No file was ever written, so Escape did not save.
        EXPECT_FALSE(std::filesystem::exists("settings.ini"));
        // The stepped shadows never reached the options in force either.
        EXPECT_EQ(gameOptions.getString("SHADOWS", "unset"), "unset");
    }
}

// A refused value keeps the Settings screen open with a note giving the range, puts the kept value
// back in the box, and writes the kept value.
TEST_F(GameManagerTest, SettingsRefuseValuesOutsideTheirRangeAndSayWhy) {
    // Each case runs on a fresh start with defaults, so "saved" for a refused value is the
    // default.
    struct Case {
        const char* row;
        const char* typed;
        const char* key;
        const char* saved;  // the value in settings.ini afterwards
        const char* note;   // empty: accepted, back on the main menu
    } cases[] = {
        {"Volume", "99", "VOL", "0.5", "Volume must be 0 to 1"},
        {"Volume", "-0.5", "VOL", "0.5", "Volume must be 0 to 1"},
        {"Volume", "1", "VOL", "1", ""},
        {"Volume", "0", "VOL", "0", ""},
        {"FOV", "0", "FOV", "57", "FOV must be 30 to 120"},
        {"FOV", "-", "FOV", "57", "FOV must be 30 to 120"},
        {"FOV", "", "FOV", "57", "FOV must be 30 to 120"},
        {"FOV", "121", "FOV", "57", "FOV must be 30 to 120"},
        {"FOV", "30", "FOV", "30", ""},
        {"FOV", "120", "FOV", "120", ""},
        {"Sensitivity", "0", "SENSITIVITY", "0.03", "Sensitivity must be 0.0001 to 100"},
        {"Sensitivity", "-1", "SENSITIVITY", "0.03", "Sensitivity must be 0.0001 to 100"},
        {"Sensitivity", "0.1", "SENSITIVITY", "0.1", ""},
    };
    // typeIntoSettings removes settings.ini and resets the options first, so the cases do not
    // affect each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.typed);
        std::string err;
        auto g = typeIntoSettings(c.row, c.typed, err);
        // The file is read back in a new GameOptions, as the next start would read it.
        EXPECT_EQ(GameOptions("settings.ini").getString(c.key, "missing"), c.saved);
        EXPECT_EQ(g->settings.note, c.note);
        // A non-empty note means the value was refused.
        if (*c.note) {
            // The screen stays, showing the value that was kept; the console says so too.
            EXPECT_EQ(g->screen, &g->settings);
            // The box shows the value written to the file, not the refused text.
            EXPECT_EQ(g->settings.getText(c.row), c.saved);
            // The console names the row, e.g. "Ignoring Volume".
            EXPECT_NE(err.find(std::string("Ignoring ") + c.row), std::string::npos) << err;
            // A second Back leaves with the kept value.
            frame(*g, {clickRow(g->settings, "Back")});
        }
        // Accepted cases left at once; refused ones left on the second Back.
        EXPECT_EQ(g->screen, &g->mainMenu);
    }
    // The volume in use never took the refused value.
    EXPECT_NE(gameOptions.getString("VOL", ""), "99");
}

// A value the screen saves is one the next start keeps, and one the start would drop the screen refuses.
TEST_F(GameManagerTest, TheSettingsScreenTakesExactlyWhatStartUpKeeps) {
    // taken is the answer expected from both the Settings screen and start-up's dropBadSettings.
    struct Case {
        const char* row;
        const char* key;
        const char* typed;
        bool taken;
    } cases[] = {
        {"Sensitivity", "SENSITIVITY", "1e9", false},
        {"Sensitivity", "SENSITIVITY", "0.00001", false},
        {"Sensitivity", "SENSITIVITY", "0.5", true},
        {"X Resolution", "XRES", "1024x", false},
        {"X Resolution", "XRES", "1024", true},
        {"Y Resolution", "YRES", "16385", false},
        {"FOV", "FOV", "150", false},
        {"FOV", "FOV", "179", false},
        {"FOV", "FOV", "90", true},
        {"Volume", "VOL", "1.5", false},
        {"Volume", "VOL", "0.25", true},
    };
    // Each case is checked twice, through the screen and through start-up, against the same
    // expected answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.typed);
        std::string told;
        auto g = typeIntoSettings(c.row, c.typed, told);
        // Saved only if the file holds exactly the typed text; a value rewritten into another form
        // would count as not taken.
        const bool saved = GameOptions("settings.ini").getString(c.key, "") == c.typed;
        EXPECT_EQ(saved, c.taken) << "the Settings screen";

        // Empty options with just this key, so dropBadSettings judges it alone.
        GameOptions atStart;
        atStart.setString(c.key, c.typed);
        std::ostringstream err;
        // Removes keys it refuses and reports them on err, which is shown if the answers differ.
        atStart.dropBadSettings(err);
        EXPECT_EQ(atStart.getString(c.key, "") == c.typed, c.taken) << "start-up: " << err.str();
    }
}

// Open in the editor loads Maps/<typed>.map and runs it in editor mode as kind 1, but refuses a
// kind-3 map and one that does not load.
TEST_F(GameManagerTest, EditorOpensTheNamedMapAsKindOneAndRefusesKindThree) {
    // file null means nothing is written for the case, and the file written before the loop is
    // used instead.
    struct Case {
        const char* what;
        const char* typed;  // the Map box's text
        const char* file;   // the map written beforehand, or none
        int kind;
        bool runs;
    };
    // The kinds are what each map is written with; the editor is expected to show 1 for every map
    // it runs.
    const Case cases[] = {
        {"named map", "castle", "Maps/castle.map", 2, true},
        {"empty name opens Maps/.map", "", "Maps/.map", 0, true},
        {"campaign kind cannot be edited", "locked", "Maps/locked.map", 3, false},
        {"broken map", "broken", nullptr, 0, false},
    };
    // Not a map file, so loading it fails and no match starts.
    std::ofstream("Maps/broken.map", std::ios::binary) << "not a map";
    // Files written by earlier cases stay in Maps for later ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written after the manager of the previous case, before this one's is built.
        if (c.file) writeMap(c.file, c.kind);
        // runLog is cleared per case so runs counts only this case's Open.
        runLog = RunLog();
        auto g = makeManager();
        g->screen = &g->editMap;
        g->editMap.boxes[0].text = c.typed;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        frame(*g, {clickRow(g->editMap, "Open")});
        const std::string out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        // Loading is tried, and printed, even for the cases that then refuse.
        EXPECT_NE(out.find(std::string("Loading: Maps/") + c.typed + ".map\n"), std::string::npos);
        // ASSERT so runs[0] below is only read when a run was expected.
        ASSERT_EQ(runLog.runs.size(), c.runs ? 1u : 0u);
        if (c.runs) {
            EXPECT_TRUE(runLog.runs[0].editorMode);
            EXPECT_EQ(runLog.runs[0].mapType, 1);  // what the editor saves is a custom map
        }
        // Back from the editor, or after a refusal, the Edit Map screen stays.
        EXPECT_EQ(g->screen, &g->editMap);
        // The editor toggle is cleared, so the next frame does not open again.
        EXPECT_EQ(g->editor, 0);
    }
    // The same kind-3 map plays normally outside the editor, keeping its kind.
    auto g = makeManager();
    // Loading prints, so stdout is captured here too.
    testing::internal::CaptureStdout();
    // With the third argument false the name is found in Maps, where the loop above wrote
    // locked.map.
    g->mission("locked.map", false, false, 1);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(runLog.runs.size(), 1u);
    // Played outside the editor the map keeps its kind 3.
    EXPECT_EQ(runLog.runs[0].mapType, 3);
}

// prepareMission loads and scales a map without running it, so the strength after scaling can be
// read directly.
TEST_F(GameManagerTest, DifficultyScalesEveryMindOnceBeforeTheMatch) {
    writeMap("Campaign/first.map", 3, 10);
    // Expected strengths for a mind of strength 10 at each difficulty level.
    const struct {
        int level;
        int strength;
    } cases[] = {{0, 2}, {1, 5}, {2, 10}, {3, 20}, {4, 40}};
    auto g = makeManager();
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        // A fresh world each time from the same file, so each level scales 10 and not the last
        // level's result.
        std::unique_ptr<World> w = g->prepareMission("first.map", false, true, difficultyFactor(c.level));
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(w);
        ASSERT_EQ(w->actives.size(), 1u);
        // Each mind is scaled exactly once: 10 at level 3 gives 20, not 40.
        EXPECT_EQ(static_cast<ZovaVazi*>(w->actives.front())->strength, c.strength) << c.level;
        EXPECT_EQ(w->mapType, 3);
    }
}

// Playing a campaign row stores the time at its level, unlocks the next row and rewrites
// campaign.dat; losses and missing maps change nothing.
TEST_F(GameManagerTest, CampaignRowsRecordTimesUnlockAndRewriteTheFile) {
    // Only mission 0's map exists; mission 1 is named but its map is never written.
    writeMap("Campaign/first.map", 3);
    {
        CampaignManager c("campaign.dat");
        c.missions[0].name = "first.map";
        c.missions[1].name = "second.map";
        ASSERT_TRUE(c.write());
    }
    // Built after campaign.dat is written, so campMan loads both names.
    auto g = makeManager();
    frame(*g, {clickRow(g->mainMenu, "Campaign")});
    ASSERT_EQ(g->screen, &g->campaign);
    // Nothing won yet, so mission 1 is locked.
    EXPECT_EQ(g->campaign.buttons[1].buttonTex, "noplay");

    // Mission 0 on "hard": the difficulty toggle steps normal -> hard, then the play part runs it.
    runLog.answer = 1234;
    testing::internal::CaptureStdout();
    // The first click in the value column steps normal to hard; the second, on the play part, runs
    // the mission in the same frame.
    frame(*g, {clickRow(g->campaign, "first.map"), clickRow(g->campaign, "first.map", true)});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Loading: Maps/first.map\n"), std::string::npos);
    ASSERT_EQ(runLog.runs.size(), 1u);
    // Strength 10 doubled at hard.
    EXPECT_EQ(runLog.runs[0].mindStrengths, std::vector<int>{20});
    // time is indexed by level, so hard's time sits at index 3.
    EXPECT_EQ(g->campMan.missions[0].time[3], 1234u);
    // A win unlocks the next row at once.
    EXPECT_EQ(g->campaign.buttons[1].buttonTex, "play");
    EXPECT_EQ(g->campaign.buttons[0].currentTex(), "hard");
    // The file on disk holds the new time too.
    EXPECT_EQ(CampaignManager("campaign.dat").missions[0].time[3], 1234u);

    // A later loss keeps the best time, on screen and in the file.
    runLog.answer = 0;
    testing::internal::CaptureStdout();
    // answer 0 is a loss.
    frame(*g, {clickRow(g->campaign, "first.map", true)});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g->campMan.missions[0].time[3], 1234u);
    EXPECT_EQ(g->campaign.buttons[1].buttonTex, "play");
    EXPECT_EQ(CampaignManager("campaign.dat").missions[0].time[3], 1234u);
    EXPECT_TRUE(CampaignManager("campaign.dat").missions[1].beat);

    // A locked row's play part does nothing; a missing map is a loss without a match.
    runLog = RunLog();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // An empty caption finds the first row whose name is empty; it is locked, so its play part
    // starts nothing.
    frame(*g, {clickRow(g->campaign, "", true)});
    // Mission 1 at normal: its map file is missing, so no match runs and no time is stored.
    playCamp(1, 2);
    // A mission without a name would open the Campaign folder itself: no match either.
    EXPECT_EQ(g->mission("", false, true, 1), 0u);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // None of the three attempts above reached runMatch.
    EXPECT_TRUE(runLog.runs.empty());
    // The missing map recorded no time for mission 1 at normal.
    EXPECT_EQ(g->campMan.missions[1].time[2], 0u);
    EXPECT_EQ(g->campMan.missions[0].time[3], 1234u);  // a missing map took nothing either
    EXPECT_EQ(g->screen, &g->campaign);
}

// A match that runs its ticks as the match loop does, with the recording the game manager started, and is won
// after runLog.answer ticks.
unsigned int tickedWin(World& w) {
    // runLog.answer is the number of ticks to run, then the time of the win.
    const long long n = runLog.answer;
    // Ticks count from 1 to n, each wrapped by the recorder the manager attached, as in the match
    // loop.
    for (long long t = 1; t <= n; ++t) {
        // The recorder may be absent, so every use is checked.
        if (w.recorder) w.recorder->beginTick(t);
        w.tick(t);
        // afterTick gets the result, which stays unset until the loop ends.
        if (w.recorder) w.recorder->afterTick(w, w.result);
    }
    // The win is set only after the last tick, so the recording ends at tick n.
    w.result = 1;
    w.endTick = n;
    // Returns the tick count as the won time.
    return static_cast<unsigned int>(n);
}

// Each won attempt writes its own replay; the best-time replay at the mission's level is replaced
// only by a faster win.
TEST_F(GameManagerTest, ACampaignVictoryKeepsItsReplayBesideTheBestTimeAndASlowerOneLeavesIt) {
    // The campaign helper asserts internally, so its failure must be checked here to stop the
    // test.
    ASSERT_NO_FATAL_FAILURE(firstMissionCampaign());
    auto g = makeManager();
    // Real ticks are needed so the manager's recorder writes a replay.
    g->runMatch = tickedWin;
    // The best replay's name is built from the map name and the level, 3 here.
    const std::string best = "Replays/Best/first_map-3.replay";
    // Won in 300, then more slowly in 500, then faster in 200: the best replay is the 300 one, then the 200 one.
    const struct {
        unsigned int ticks;
        const char* kept;
    } attempts[] = {{300, "end 300\n"}, {500, "end 300\n"}, {200, "end 200\n"}};
    // Each attempt is won after its number of ticks; none is a loss.
    for (const auto& a : attempts) {
        runLog.answer = a.ticks;
        testing::internal::CaptureStdout();
        playCamp(0, 3);
        const std::string out = testing::internal::GetCapturedStdout();
        // Every attempt saves a replay under Replays and prints its path.
        EXPECT_NE(out.find("Replay saved: Replays/first-"), std::string::npos) << out;
        // lastReplay is this attempt's file, whose end line matches its own tick count.
        EXPECT_NE(readFile(g->lastReplay).find("end " + std::to_string(a.ticks) + "\n"), std::string::npos);
        EXPECT_NE(readFile(best).find(a.kept), std::string::npos) << a.ticks;
        // The "kept" message shows only when the best replay was replaced, so never for the slower
        // 500.
        EXPECT_EQ(out.find("Best time's replay kept") != std::string::npos, a.ticks != 500) << out;
    }
    // The best time follows the fastest win, 200.
    EXPECT_EQ(g->campMan.missions[0].time[3], 200u);
    const std::string kept = readFile(best);
    // The kept replay's header names the map file and level it was played with.
    EXPECT_NE(kept.find("map Campaign/first.map\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("difficulty 3\n"), std::string::npos) << kept;
    // Every attempt wrote a replay of its own.
    int files = 0;
    // directory_iterator does not go into the Best folder, so only the three attempts' replays are
    // counted.
    for (const auto& f : std::filesystem::directory_iterator("Replays")) files += f.path().extension() == ".replay";
    EXPECT_EQ(files, 3);
}

// What the stand-in replay viewer was asked to play, and whether it plays it.
std::vector<std::string> watched;
// 0 lets standInViewer accept the replay; any other value makes it refuse with a message on err.
int watchAnswer = 0;
// Matches watchMatch: records the path it was asked to play and answers watchAnswer.
int standInViewer(const std::string& path, SDL_Window*, std::ostream&, std::ostream& err) {
    watched.push_back(path);
    // Writes a refusal reason on err, as a viewer that cannot play a replay would.
    if (watchAnswer != 0) err << path << ": the map is not the one recorded\n";
    return watchAnswer;
}

// Whether the screen draws a watch part, and the height to click it at.
bool watchShown(const StatusScreen& s, float* clickY) {
    // Searches the drawn layout for a non-text item named "watch"; clickY gets a height inside it,
    // as clickRow does for rows.
    for (const PanelItem& item : s.layout())
        if (!item.isText && item.str == "watch") {
            *clickY = item.at.y - 1.5f;
            // Only the first watch part is used.
            return true;
        }
    return false;
}

// A campaign row offers its best-time replay only at a level where one is kept; watching plays no
// match and a refusal shows a note.
TEST_F(GameManagerTest, ACampaignRowWatchesItsBestTimesReplayOnlyWhereOneIsKept) {
    ASSERT_NO_FATAL_FAILURE(firstMissionCampaign());
    auto g = makeManager();
    g->runMatch = tickedWin;
    // No window is needed because watching goes through this function.
    g->watchMatch = standInViewer;
    // watched and watchAnswer are globals, cleared so earlier tests do not leave paths behind.
    watched.clear();
    watchAnswer = 0;
    // The layout is read from the Campaign screen, so it must be open.
    frame(*g, {clickRow(g->mainMenu, "Campaign")});
    ASSERT_EQ(g->screen, &g->campaign);
    float y = 0;
    // No win yet, so there is no replay to watch.
    EXPECT_FALSE(watchShown(g->campaign, &y)) << "nothing won yet";

    // Won after 300 ticks at hard.
    runLog.answer = 300;
    testing::internal::CaptureStdout();
    playCamp(0, 3);
    testing::internal::GetCapturedStdout();
    // The row shows the level it was won at; other levels have no best time and nothing to watch.
    Mission& m = g->campMan.missions[0];
    // Only level 3 has a best time and a replay, so only that level shows the part.
    for (int level = 0; level < 5; ++level) {
        m.diff = level;
        EXPECT_EQ(watchShown(g->campaign, &y), level == 3) << level;
    }

    // Back to hard, where the replay is kept.
    m.diff = 3;
    ASSERT_TRUE(watchShown(g->campaign, &y));
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    // 92 percent across, where the watch part is drawn, converted for the 800x600 window.
    click.button.x = static_cast<int>(92.0f / 100.0f * 800.0f);
    // y comes from watchShown and is flipped for SDL as in clickRow.
    click.button.y = static_cast<int>((100.0f - y) / 100.0f * 600.0f);
    // A replay written now would change lastReplay, which the check below would catch.
    const std::string played = g->lastReplay;
    frame(*g, {click});
    // Exactly one call, with the best replay's path.
    EXPECT_EQ(watched, std::vector<std::string>{"Replays/Best/first_map-3.replay"});
    EXPECT_EQ(g->screen, &g->campaign);
    EXPECT_EQ(g->campaign.note, "");
    // lastReplay is unchanged, so no match was recorded while watching.
    EXPECT_EQ(g->lastReplay, played) << "watching plays no match and records nothing";

    // A replay the viewer refuses is named on the screen, and nothing else changes.
    watchAnswer = 1;
    // The viewer's reason on stderr is the only place the refusal's cause is given.
    testing::internal::CaptureStderr();
    frame(*g, {click});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not the one recorded"), std::string::npos);
    // The screen gives a short note; the viewer's own message goes to the console.
    EXPECT_EQ(g->campaign.note, "That replay cannot be played");
    EXPECT_EQ(g->campMan.missions[0].time[3], 300u);

    // The real viewer refuses a kept replay that has gone since the screen was drawn, before it opens anything.
    g->watchMatch = watchReplay;
    // Removed after the watch part was drawn, so the click still reaches the viewer.
    std::filesystem::remove("Replays/Best/first_map-3.replay");
    testing::internal::CaptureStderr();
    frame(*g, {click});
    // watchReplay names the missing file on stderr.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("first_map-3.replay"), std::string::npos);
    EXPECT_EQ(g->campaign.note, "That replay cannot be played");
    // Drawn afresh, the row no longer offers it, though the best time stands.
    EXPECT_FALSE(watchShown(g->campaign, &y));
    // 300 ticks show as 0:00:05; losing the replay file leaves the time in campMan.
    EXPECT_EQ(g->campaign.buttons[0].bestTimeText(), "Best Time: 0:00:05");
}

// A restart from the pause screen runs the same campaign mission again from the file, and only the
// last attempt's result is stored.
TEST_F(GameManagerTest, RestartOnThePauseScreenPlaysTheSameMapAgainAndTheLastAttemptCounts) {
    ASSERT_NO_FATAL_FAILURE(firstMissionCampaign());
    auto g = makeManager();
    // The first two runs ask for a restart and return 0; the third returns 777.
    runLog.restarts = 2;
    runLog.answer = 777;
    testing::internal::CaptureStdout();
    // Mission 0 at hard, called through mainGame.
    playCamp(0, 3);
    const std::string out = testing::internal::GetCapturedStdout();
    // Every attempt starts from the file at the chosen difficulty.
    ASSERT_EQ(runLog.runs.size(), 3u);
    // Each attempt reloads the map, so strength is 20 each time and never doubled again.
    for (const RunLog::Seen& seen : runLog.runs) EXPECT_EQ(seen.mindStrengths, std::vector<int>{20});
    // The last attempt's win is stored at hard; the two restarted runs returned 0.
    EXPECT_EQ(g->campMan.missions[0].time[3], 777u);
    // Counts every "Loading:" line; each attempt prints one.
    size_t loads = 0;
    for (size_t at = out.find("Loading: Maps/first.map"); at != std::string::npos;
         at = out.find("Loading: Maps/first.map", at + 1))
        ++loads;
    EXPECT_EQ(loads, 3u);

    // A skirmish restarts with a new world from the same options.
    runLog = RunLog();
    // One restart, so the skirmish runs twice.
    runLog.restarts = 1;
    // A fixed seed for the generated world.
    fixMatchSeed(3);
    // Skirmish from the default options, outside the editor.
    g->skirmish(0, false);
    EXPECT_EQ(runLog.runs.size(), 2u);
}

// The Load screen is rebuilt from the Maps folder each time it opens, so maps saved or removed
// after start-up show up.
TEST_F(GameManagerTest, CustomMapListsTheMapFolderEachTimeItOpens) {
    writeMap("Maps/old.map", 1);
    auto g = makeManager();
    // Saved after start-up, as from the editor.
    writeMap("Maps/new.map", 1);
    // Opening Custom Map lists the folder again.
    frame(*g, {clickRow(g->mainMenu, "Custom Map")});
    ASSERT_EQ(g->screen, &g->load);
    // Sorted, so new.map comes first.
    expectButtons(
        g->load,
        {{"new.map", {"button", "unbutton"}}, {"old.map", {"button", "unbutton"}}, {"Back", {"button", "unbutton"}}});
    testing::internal::CaptureStdout();
    frame(*g, {clickRow(g->load, "new.map")});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Loading: Maps/new.map\n"), std::string::npos);
    EXPECT_EQ(runLog.runs.size(), 1u);

    // A map gone since is gone from the list; a long list keeps Back in view.
    std::filesystem::remove("Maps/old.map");
    // Twenty new maps make a list long enough that Back must be pinned.
    for (int i = 0; i < 20; ++i) writeMap("Maps/m" + std::to_string(i) + ".map", 1);
    frame(*g, {clickRow(g->load, "Back")});
    frame(*g, {clickRow(g->mainMenu, "Custom Map")});
    // m0..m19 and new.map, plus Back.
    EXPECT_EQ(g->load.buttons.size(), 22u);
    // One pinned row, Back, stays in view below a scrolling list.
    EXPECT_EQ(g->load.pinned, 1);
    for (const SButton& b : g->load.buttons) EXPECT_NE(b.name, "old.map");
    frame(*g, {clickRow(g->load, "Back")});
    EXPECT_EQ(g->screen, &g->mainMenu);
}

// Open with a name that has no file makes a new flat map of the typed size and runs it in the
// editor as kind 1.
TEST_F(GameManagerTest, OpenWithANewNameEditsAFlatMapOfTheTypedSize) {
    auto g = makeManager();
    frame(*g, {clickRow(g->mainMenu, "Map Editor")});
    ASSERT_EQ(g->screen, &g->editMap);
    // Typed as a player types: the first key after a click replaces the box.
    frame(*g, {clickRow(g->editMap, "Map"), key(SDLK_f), key(SDLK_o), key(SDLK_r), key(SDLK_t),
               clickRow(g->editMap, "Height"), key(SDLK_3), key(SDLK_2)});
    // The new map's path and size are printed on stdout.
    testing::internal::CaptureStdout();
    frame(*g, {clickRow(g->editMap, "Open")});
    const std::string out = testing::internal::GetCapturedStdout();
    // Width and depth are the defaults 64; height is the typed 32.
    EXPECT_NE(out.find("New map: Maps/fort.map (64 x 32 x 64)"), std::string::npos) << out;
    ASSERT_EQ(runLog.runs.size(), 1u);
    const RunLog::Seen& seen = runLog.runs[0];
    EXPECT_TRUE(seen.editorMode);
    EXPECT_EQ(seen.mapType, 1);
    // dims is the world's size from getDims.
    EXPECT_EQ(seen.dims, vec3(64, 32, 64));
    EXPECT_EQ(seen.mapName, "fort");
    // Block type 24 under the player's feet, read by headlessRun.
    EXPECT_EQ(seen.floorType, 24);  // the player stands on grass
    EXPECT_EQ(g->screen, &g->editMap);

    // A size outside 10..256 opens nothing and says so.
    struct Case {
        // Each case changes one size box; the others keep their valid defaults.
        const char* row;
        const char* typed;
        const char* note;
    } cases[] = {{"Width", "9", "Width must be 10 to 256"},
                 {"Depth", "257", "Depth must be 10 to 256"},
                 {"Height", "-", "Height must be 10 to 256"}};
    // A new manager per case, so a note from one case is not seen by the next.
    for (const Case& c : cases) {
        auto h = makeManager();
        h->screen = &h->editMap;
        // "huge" has no map in Maps, so Open takes the new-map path where the sizes are checked.
        h->editMap.boxes[0].text = "huge";
        for (SNumBox& b : h->editMap.boxes)
            if (b.name == c.row) b.text = c.typed;
        runLog = RunLog();
        // The note names the row and the range 10 to 256.
        frame(*h, {clickRow(h->editMap, "Open")});
        EXPECT_TRUE(runLog.runs.empty()) << c.row;
        EXPECT_EQ(h->editMap.note, c.note);
    }
}

// creditFits tells whether the screen's rows end high enough that the credit can be drawn below
// them.
TEST_F(GameManagerTest, TheCreditShowsOnlyUnderScreensThatEndAboveIt) {
    // Ten maps and Back reach down to y 30: the credit would run through the last rows.
    for (int i = 0; i < 10; ++i) writeMap(dir.file("Maps/m" + std::to_string(i) + ".map"), 1);
    // Built after the maps are written, so the Load screen has eleven rows.
    auto g = makeManager();
    // Each screen's expected answer: Settings and Campaign are long enough already.
    const struct {
        StatusScreen GameManager::*screen;
        bool fits;
    } cases[] = {{&GameManager::mainMenu, true}, {&GameManager::settings, false}, {&GameManager::options, true},
                 {&GameManager::editMap, true},  {&GameManager::campaign, false}, {&GameManager::load, false}};
    // Only the current screen decides, so the cases share one manager.
    for (const auto& c : cases) {
        g->screen = &((*g).*c.screen);
        // The screen's name is shown when the answer differs.
        EXPECT_EQ(g->creditFits(), c.fits) << g->screen->name;
    }
}

// The Skirmish options screen turns box texts into makeSettings and runs a generated kind-1 world,
// in play or in the editor.
TEST_F(GameManagerTest, SkirmishTakesTheOptionsBoxesAndPlaysAGeneratedKindOneWorld) {
    // makeSettings is global, so it is restored at the end.
    const skirmishSettings saved = makeSettings;
    auto g = makeManager();
    frame(*g, {clickRow(g->mainMenu, "Skirmish")});
    ASSERT_EQ(g->screen, &g->options);
    // Trees above the largest setting, a fraction, blanks and a plus sign, to show how each text
    // is read.
    const std::vector<std::pair<std::string, std::string>> typed = {
        {"Trees", "1000000"}, {"Enemies", "3.9"}, {"Smoothness", " +0 "}, {"Height", "4"}, {"Floor", "-1"}};
    // Boxes are in the same order as the typed pairs, Trees first.
    for (size_t i = 0; i < typed.size(); ++i) g->options.boxes[i].text = typed[i].second;

    // A fixed seed for the generated world.
    fixMatchSeed(7);
    // Skirmish reads the boxes into makeSettings before the match.
    frame(*g, {clickRow(g->options, "Skirmish")});
    // The most a replay's header reads; still too many to be taken: the generator chooses.
    EXPECT_EQ(makeSettings.trees, ReplayHeader::kSettingHigh);
    // 3.9 is truncated to 3.
    EXPECT_EQ(makeSettings.enemies, 3);
    // Blanks and the plus sign are ignored.
    EXPECT_EQ(makeSettings.smoothness, 0);
    EXPECT_EQ(makeSettings.height, 4);
    // bed is filled from the Floor box.
    EXPECT_EQ(makeSettings.bed, -1);
    // Map Editor from the same screen generates a world from the same settings and opens it in the
    // editor.
    frame(*g, {clickRow(g->options, "Map Editor")});
    ASSERT_EQ(runLog.runs.size(), 2u);
    EXPECT_FALSE(runLog.runs[0].editorMode);
    EXPECT_TRUE(runLog.runs[1].editorMode);
    for (const RunLog::Seen& s : runLog.runs) {
        EXPECT_EQ(s.mapType, 1);
        // Three enemies, so three minds in each generated world.
        EXPECT_EQ(s.mindStrengths.size(), 3u);
    }
    EXPECT_EQ(g->screen, &g->options);
    EXPECT_EQ(g->randMission, 0);
    EXPECT_EQ(g->editor, 0);
    // Restored so later tests see the settings as before.
    makeSettings = saved;
}

// Invert mouse and sensitivity are put in force by a good Settings Back; a stepped invert that
// Escape drops reverts.
TEST_F(GameManagerTest, InvertMouseAppliesAtOnceWithTheSensitivityAndEscapeDropsIt) {
    auto g = makeManager();
    frame(*g, {clickRow(g->mainMenu, "Settings")});
    // Box 4 is Sensitivity in the constructor's order.
    g->settings.boxes[4].text = "0.25";  // Sensitivity
    // Invert steps off to on, then Back saves in the same frame.
    frame(*g, {clickRow(g->settings, "Invert mouse"), clickRow(g->settings, "Back")});
    // Sensitivity is live at once, as a float.
    EXPECT_EQ(gameOptions.getFloat("SENSITIVITY", 0), 0.25f);
    EXPECT_TRUE(gameOptions.getBool("INVERT", false));
    // Sorted order places INVERT and SENSITIVITY on neighbouring lines.
    EXPECT_NE(readFile("settings.ini").find("INVERT=true\nSENSITIVITY=0.25\n"), std::string::npos);

    frame(*g, {clickRow(g->mainMenu, "Settings")});
    // The invert toggle steps back to off, then Escape drops the step.
    frame(*g, {clickRow(g->settings, "Invert mouse"), key(SDLK_ESCAPE)});
    // The toggle shows the stored value again, on.
    EXPECT_EQ(g->invertMouse, 1);
    EXPECT_TRUE(gameOptions.getBool("INVERT", false));
}

// Controls opens from Settings; each key bound there is in force at once, Back saves all bindings,
// and Escape puts back the keys it opened with.
TEST_F(GameManagerTest, ControlsOpensFromSettingsAndItsBackSavesTheBindingsAndReturns) {
    // A key unknown to the game, ZZ, must survive the save.
    std::ofstream("settings.ini") << "XRES=1024\nZZ=kept\n";
    auto g = makeManager();
    g->screen = &g->settings;
    frame(*g, {clickRow(g->settings, "Controls")});
    ASSERT_EQ(g->screen, &g->controls.screen);
    // Click Walk back, then press k to bind it.
    frame(*g, {clickRow(g->controls.screen, "Walk back"), key(SDLK_k)});
    EXPECT_EQ(gameOptions.getString("KEY_BACK", ""), "k");
    // Box 1 is Walk back; it shows the key in capitals while the option stores lower case.
    EXPECT_EQ(g->controls.screen.boxes[1].text, "K");
    // Back is the pinned row below the bindings.
    frame(*g, {clickRow(g->controls.screen, "Back")});  // pinned below the rows
    EXPECT_EQ(g->screen, &g->settings);
    const std::string ini = readFile("settings.ini");
    // Binding keys come first in the file, sorted, from KEY_BACK on.
    EXPECT_EQ(ini.rfind("KEY_BACK=k\nKEY_CHOOSER=e\n", 0), 0u) << ini;
    // The existing lines come after the bindings, unchanged.
    EXPECT_NE(ini.find("XRES=1024\nZZ=kept\n"), std::string::npos) << ini;

    // Escape on the Controls screen puts back the keys it opened with and returns to the settings.
    frame(*g, {clickRow(g->settings, "Controls")});
    // Rebound to j, in force at once.
    frame(*g, {clickRow(g->controls.screen, "Walk back"), key(SDLK_j)});
    EXPECT_EQ(gameOptions.getString("KEY_BACK", ""), "j");
    // Escape on Controls returns to Settings and does not quit.
    frame(*g, {key(SDLK_ESCAPE)});
    EXPECT_EQ(g->screen, &g->settings);
    EXPECT_EQ(g->quit, 0);
    // The key is back to the k the screen opened with.
    EXPECT_EQ(gameOptions.getString("KEY_BACK", ""), "k");
    // Nothing was written on Escape.
    EXPECT_EQ(readFile("settings.ini"), ini);
}

// Every number box of the game and the editor, and every number setting, reads a text the same way. One table
// of texts, each a number or not, is fed to each of them: each takes the number when it lies in its range (a whole
// one without its fraction, one below the range as the stand-in it has always given) and otherwise refuses, saying
// its range, and keeps what it had.
TEST_F(GameManagerTest, EveryNumberBoxAndSettingReadsTheSameTextTheSameWay) {
    // What a box did with a text: whether it took it, the value it holds afterwards, and the
    // refusal it gave, empty if none.
    struct Answer {
        bool taken;
        double value;
        std::string refusal;
    };
    using Enter = std::function<Answer(const std::string&)>;
    // One input under test: its range, whether it keeps whole numbers, what it gives for a value
    // below the range, the refusal text, and how to feed it a text.
    struct Box {
        std::string what;
        bool whole;
        double lo, hi;
        // Empty for boxes that refuse a value below the range; e.g. 1 for mind size, so "0" gives
        // size 1.
        std::optional<double> below;
        std::string refusal;
        Enter enter;
    };
    // Boxes from the game manager, the editor panels and the settings are all in this one list and
    // checked against the same texts.
    std::vector<Box> boxes;

    // The skirmish and new-map screens of the game manager.
    const std::pair<const char*, int skirmishSettings::*> skirmishRows[] = {
        {"Trees", &skirmishSettings::trees},
        {"Enemies", &skirmishSettings::enemies},
        {"Smoothness", &skirmishSettings::smoothness},
        {"Height", &skirmishSettings::height},
        {"Floor", &skirmishSettings::bed}};
    // makeSettings is written by every skirmish case, so it is restored at the end.
    const skirmishSettings savedSettings = makeSettings;
    // Each row's field pointer reads the value the skirmish took from that row's box.
    for (const auto& [row, field] : skirmishRows)
        boxes.push_back({std::string("skirmish ") + row,
                         true,
                         -1,
                         1000000,
                         {},
                         std::string(row) + " must be -1 to 1000000",
                         [this, row = row, field = field](const std::string& text) {
                             // A new manager per text, so notes and toggles from the last text do
                             // not carry over.
                             auto g = makeManager();
                             g->screen = &g->options;
                             // Every other box gets -1, the random choice, so only this row's text
                             // can be refused.
                             for (SNumBox& b : g->options.boxes) b.text = b.name == row ? text : "-1";
                             // Cleared so the field read afterwards comes from this click, not the
                             // previous one.
                             makeSettings = skirmishSettings();
                             runLog = RunLog();
                             frame(*g, {clickRow(g->options, "Skirmish")});
                             // Taken means a match ran; the options screen's default note counts
                             // as no refusal.
                             return Answer{runLog.runs.size() == 1, double(makeSettings.*field),
                                           g->options.note == "-1: random" ? "" : g->options.note};
                         }});
    // Width, Height and Depth in axis order, so dims[axis] is the matching size.
    for (int axis = 0; axis < 3; ++axis) {
        const char* row = axis == 0 ? "Width" : axis == 1 ? "Height" : "Depth";
        boxes.push_back({std::string("new map ") + row,
                         true,
                         10,
                         256,
                         {},
                         std::string(row) + " must be 10 to 256",
                         [this, row, axis](const std::string& text) {
                             // A fresh manager each time, with a new map name so Open makes a new
                             // map.
                             auto g = makeManager();
                             g->screen = &g->editMap;
                             // "fresh" has no map file, so the typed size is used.
                             g->editMap.boxes[0].text = "fresh";
                             for (SNumBox& b : g->editMap.boxes)
                                 if (b.name == row) b.text = text;
                             runLog = RunLog();
                             testing::internal::CaptureStdout();
                             frame(*g, {clickRow(g->editMap, "Open")});
                             testing::internal::GetCapturedStdout();
                             const bool ran = runLog.runs.size() == 1;
                             // A refused size starts no run, so the value is 0 and never compared.
                             return Answer{ran, ran ? double(runLog.runs[0].dims[axis]) : 0, g->editMap.note};
                         }});
    }

    // The editor's own panels, in a small world being edited.
    World w(10, 10, 10, nullptr);
    // editorTick handles the panels only in editor mode.
    w.editorMode = true;
    // Swallows what editorTick prints.
    auto editorTick = [&w] {
        testing::internal::CaptureStdout();
        w.editorTick(1);
        testing::internal::GetCapturedStdout();
    };
    // One event whose panel is opened by the ticks below.
    w.events.emplace_back();
    Event& event = w.events.back();
    // The activate set to displayDialog decides which panel the event shows.
    event.activate = displayDialog;
    // Time takes -1 to 1e12; the refusal spells the upper bound in full digits.
    boxes.push_back(
        {"event time", true, -1, 1e12, {}, "Time must be -1 to 1000000000000", [&](const std::string& text) {
             // Reset before each text, so a refused text keeps 2.
             event.time = 2;
             event.menuInt = 1;
             editorTick();
             // Box 0 of the event's panel is the time.
             getStatusScreen(&w)->boxes[0].text = text;
             // Press the panel's back button; the next tick saves or refuses.
             event.backDialogButton = 1;
             editorTick();
             // Taken, the event list replaces the event's panel.
             StatusScreen* s = getStatusScreen(&w);
             // The event list ends with an Add button; that list showing means the panel closed
             // and the time was taken.
             return Answer{s->buttons.back().name == "Add", double(event.time), s->note};
         }});
    // Below-range text gives strength 1 rather than a refusal.
    boxes.push_back(
        {"murk strength", true, 1, 32767, 1, "Murk Strength must be 1 to 32767", [&](const std::string& text) {
             // Reset before each text so a refused text keeps 10.
             w.player.placeData = 10;
             // A panel built by hand with just the strength box, as the editor would show it.
             auto* s = new StatusScreen("Meta?", vec3(0, 0, 0));
             s->addBox(SNumBox("Murk Strength", text, false));
             setStatusScreen(&w, s);
             // Tells the next tick to read the strength box.
             w.strengthButton = 1;
             editorTick();
             StatusScreen* open = getStatusScreen(&w);
             // Taken when the panel closed; the strength is read from placeData.
             return Answer{!open, double(w.player.placeData), open ? open->note : ""};
         }});
    // A mind and a turret for the panel boxes below; their own panels open with onClick.
    auto* mind = new ZovaVazi(&w, 3, 10, 50, 2);
    w.setActiveBlockAndUpdate(2, 5, 2, mind);
    auto* gun = new AutoTurret(&w);
    w.setActiveBlockAndUpdate(7, 5, 7, gun);
    // A panel's box typed into and saved; the block's field afterwards, and the panel's note if it stayed.
    auto panelBox = [&](ActiveBlock* block, int* edited, const char* name, std::function<double()> field) {
        // Opens the block's panel, types the text into the named box, marks it edited, and lets
        // editorUpdate save or refuse.
        return [&w, block, edited, name, field](const std::string& text) {
            // onClick shows the block's panel as the status screen.
            block->onClick();
            StatusScreen* s = getStatusScreen(&w);
            for (SNumBox& b : s->boxes)
                if (b.name == name) b.text = text;
            // Read before the save, so a refusal can be checked to leave the field as it was.
            const double before = field();
            *edited = 1;
            // Reads the panel back into the block, closing the panel only when every box is taken.
            block->editorUpdate();
            StatusScreen* open = getStatusScreen(&w);
            // Closed means taken; an open panel's note is the refusal.
            const Answer a{!open, field(), open ? open->note : ""};
            if (!a.taken) {
                // A refusal must not change the block.
                EXPECT_EQ(field(), before) << name << " " << text;
            }
            // Closes a panel left open by a refusal before the next text.
            setStatusScreen(&w, nullptr);
            return a;
        };
    };
    // Each mind box with its range and the value it gives below the range.
    boxes.push_back({"mind size", true, 1, 50, 1, "Size must be 1 to 50",
                     panelBox(mind, &mind->edited, "Size", [mind] { return double(mind->size); })});
    // Speed goes up to INT_MAX, and gives 10 below the range.
    boxes.push_back({"mind speed", true, 1, INT_MAX, 10, "Speed must be 1 to 2147483647",
                     panelBox(mind, &mind->edited, "Speed", [mind] { return double(mind->speed); })});
    boxes.push_back({"mind strength", true, 1, 32767, 1, "Strength must be 1 to 32767",
                     panelBox(mind, &mind->edited, "Strength", [mind] { return double(mind->strength); })});
    boxes.push_back(
        {"mind type", true, 0, 15, {}, "Type must be 0 to 15", panelBox(mind, &mind->edited, "Type", [mind] {
             return double(mind->ai);
         })});
    boxes.push_back({"gun damage", true, 0, 32767, 1, "Damage must be 0 to 32767",
                     panelBox(gun, &gun->edited, "Damage", [gun] { return double(gun->dmg); })});
    // Rate gives 50 below its range of 2 up.
    boxes.push_back({"gun rate", true, 2, INT_MAX, 50, "Rate must be 2 to 2147483647",
                     panelBox(gun, &gun->edited, "Rate", [gun] { return double(gun->rate); })});
    // Range is not whole, so "7.9" is taken as 7.9; below 1 gives 2.
    boxes.push_back({"gun range", false, 1, 1000, 2, "Range must be 1 to 1000",
                     panelBox(gun, &gun->edited, "Range", [gun] { return double(gun->range); })});
    boxes.push_back({"gun type", true, 0, 2, {}, "Type must be 0 to 2", panelBox(gun, &gun->edited, "Type", [gun] {
                         return double(gun->ammo);
                     })});

    // Every number setting, once as start-up reads it from settings.ini and, where the Settings screen has a box
    // for it, once typed there.
    struct Key {
        // The settings key, its Settings screen row or null, whether it is whole, its range and
        // the name used in refusals.
        const char* key;
        const char* row;  // the Settings screen's box, or null
        bool whole;
        double lo, hi;
        const char* caption;
    } keys[] = {{"XRES", "X Resolution", true, 1, 16384, "X Resolution"},
                {"YRES", "Y Resolution", true, 1, 16384, "Y Resolution"},
                {"FOV", "FOV", false, 30, 120, "FOV"},
                {"VOL", "Volume", false, 0, 1, "Volume"},
                {"SENSITIVITY", "Sensitivity", false, 0.0001, 100, "Sensitivity"},
                {"SHADOWS", nullptr, true, 0, 3, "Shadows"},
                {"SCENE_SCALE", nullptr, true, 0, 100, "SCENE_SCALE"}};
    // Each key gets a start-up case, and a Settings screen case when it has a row.
    for (const Key& k : keys) {
        std::ostringstream range;
        // The default stream format, so 0.0001 prints as 0.0001 and 16384 as 16384.
        range << k.caption << " must be " << k.lo << " to " << k.hi;
        boxes.push_back(
            {std::string("start-up ") + k.key, k.whole, k.lo, k.hi, {}, range.str(), [k](const std::string& text) {
                 GameOptions o;
                 o.setString(k.key, text);
                 std::ostringstream err;
                 o.dropBadSettings(err);
                 // Taken when the key survived dropBadSettings.
                 const bool kept = o.properties.count(k.key) == 1;
                 const std::string told = err.str();
                 // The console line gives the range in brackets after the refused value.
                 const size_t at = told.find(" refused (");
                 // " refused (" is 10 characters, so the range starts 10 past at and ends at the
                 // next ')'; without that text the whole console output is compared.
                 const std::string refusal =
                     at == std::string::npos ? told : told.substr(at + 10, told.find(')', at) - at - 10);
                 // The kept value as the game reads it, int or float.
                 return Answer{kept, k.whole ? double(o.getInt(k.key)) : double(o.getFloat(k.key)), refusal};
             }});
        // Screen keys are typed into their box and then read back from settings.ini.
        if (k.row)
            boxes.push_back({std::string("Settings screen ") + k.row,
                             k.whole,
                             k.lo,
                             k.hi,
                             {},
                             range.str(),
                             [this, k](const std::string& text) {
                                 std::string err;
                                 auto g = typeIntoSettings(k.row, text, err);
                                 // The value the next start would read.
                                 const GameOptions file("settings.ini");
                                 // Taken when the screen shows no note.
                                 return Answer{g->settings.note.empty(),
                                               k.whole ? double(file.getInt(k.key)) : double(file.getFloat(k.key)),
                                               g->settings.note};
                             }});
    }

    // One input text and the number it stands for, when it is a number at all.
    struct Text {
        std::string typed;
        std::optional<double> number;  // what it says, when it is a number at all
    };
    // Numbers with blanks, a plus sign, fractions and leading or trailing dots; then texts that
    // are not numbers; then two numbers beyond any range.
    const std::vector<Text> texts = {
        {"7", 7},
        {" 7 ", 7},
        {"\t+7", 7},
        {"7.9", 7.9},
        {"-7.9", -7.9},
        {".5", 0.5},
        {"7.", 7},
        {"-0", 0},
        {"0.25", 0.25},
        {"12", 12},
        {"100", 100},
        {"250", 250},
        {"3", 3},
        {"1", 1},
        {"", {}},
        {"  ", {}},
        {"-", {}},
        {".", {}},
        {"+-7", {}},
        {"7.5.1", {}},
        {"1e3", {}},
        {"12abc", {}},
        {"0x10", {}},
        {"nan", {}},
        {"inf", {}},
        {"7 7", {}},
        {"--7", {}},
        {"12 ab", {}},
        {"99999999999999999999999", 1e23},
        {"-99999999999999999999999", -1e23},
    };
    // Every text is fed to every box.
    for (const Box& box : boxes) {
        // Each box's own edges and what lies just past them.
        std::vector<Text> mine = texts;
        // Each box gets texts for its own edges and just past them, e.g. 256.5 for a width, which
        // a whole box truncates to 256 and takes.
        for (double v : {box.lo, box.hi, box.lo - 1, box.hi + 1, box.hi + 0.5}) {
            std::ostringstream t;
            // Six fixed decimals, so 10 is typed as "10.000000".
            t << std::fixed << std::setprecision(6) << v;
            // strtod of the same text, so the expected number is what was typed.
            mine.push_back({t.str(), std::strtod(t.str().c_str(), nullptr)});
        }
        for (const Text& t : mine) {
            SCOPED_TRACE(box.what + " given '" + t.typed + "'");
            // Refused by default, with the box's refusal and value 0.
            Answer want{false, 0, box.refusal};
            if (t.number) {
                // A whole box drops the fraction, so "-7.9" is -7 and, for a skirmish box of -1
                // up, below the range and refused.
                const double v = box.whole ? std::trunc(*t.number) : *t.number;
                // In range: taken at that value; below the range with a below value: taken at that
                // value instead.
                if (v >= box.lo && v <= box.hi)
                    want = {true, v, ""};
                else if (v < box.lo && box.below)
                    want = {true, *box.below, ""};
            }
            // Each enter builds or resets what it needs, so results do not depend on the order of
            // texts.
            const Answer got = box.enter(t.typed);
            EXPECT_EQ(got.taken, want.taken);
            EXPECT_EQ(got.refusal, want.refusal);
            // Stored as a float where the game keeps one.
            if (want.taken) {
                // Compared as floats, the precision the game keeps.
                EXPECT_FLOAT_EQ(static_cast<float>(got.value), static_cast<float>(want.value));
            }
        }
    }
    // Puts back the makeSettings saved before the skirmish cases.
    makeSettings = savedSettings;
}

namespace {
// What each world handed to the runner was told about its campaign level, and how its end screen is answered:
// one entry per attempt, "next", "retry" or "menu".
struct EndChoices {
    // The end-screen answer for each attempt in order; missing entries mean "menu".
    std::vector<std::string> answers;
    // The result returned for each attempt; missing entries mean 0, a loss.
    std::vector<unsigned int> results;
    // What the manager told the world before the match: the level's name, the best time so far,
    // whether a win offers the next mission, and the mind's strength.
    struct Seen {
        std::string level;
        unsigned int best;
        bool next;
        int strength;
    };
    // One entry per attempt, in order.
    std::vector<Seen> seen;
} endChoices;

// Records what the world was told, then answers its end screen from the lists.
unsigned int answeringRun(World& w) {
    // The number of attempts seen before this one is this attempt's index.
    const size_t i = endChoices.seen.size();
    int strength = 0;
    for (ActiveBlock* a : w.actives)
        if (a->getType() == 1) strength = static_cast<ZovaVazi*>(a)->strength;
    endChoices.seen.push_back({w.levelName, w.bestBefore, w.offerNext, strength});
    // Past the end of answers it goes back to the menu, so the loop of attempts stops.
    const std::string answer = i < endChoices.answers.size() ? endChoices.answers[i] : "menu";
    // Retry and next are told to the manager through the world's flags.
    w.restartRequested = answer == "retry";
    w.nextRequested = answer == "next";
    // Past the end of results it is a loss.
    return i < endChoices.results.size() ? endChoices.results[i] : 0;
}
}  // namespace

// A win can lead on to the next mission at the same level; a retry after a win keeps the win, and
// the best time is the fastest.
TEST_F(GameManagerTest, VictoryLeadsOnToTheNextMissionAndARetryKeepsTheVictory) {
    // Strength 10 and 8, which hard doubles to 20 and 16.
    writeMap("Campaign/first.map", 3, 10);
    writeMap("Campaign/second.map", 3, 8);
    {
        CampaignManager c("campaign.dat");
        c.missions[0].name = "first.map";
        c.missions[1].name = "second.map";
        // A best time of 900 at hard already stored for mission 0.
        c.missions[0].time[3] = 900;
        ASSERT_TRUE(c.write());
    }
    auto g = makeManager();
    // The end-screen answers come from endChoices.
    g->runMatch = answeringRun;
    endChoices = EndChoices();
    // Won in 600 ticks, tried again and lost, then won in 700 and on to the next mission, which is left.
    endChoices.answers = {"retry", "retry", "next", "menu"};
    // The third attempt wins in 700 and goes on with next; the fourth, mission 1, loses and
    // returns to the menu.
    endChoices.results = {600, 0, 700, 0};
    testing::internal::CaptureStdout();
    playCamp(0, 3);
    testing::internal::GetCapturedStdout();
    // Four attempts in all.
    ASSERT_EQ(endChoices.seen.size(), 4u);
    // Each attempt knows the best so far at its level, and that a victory leads on.
    EXPECT_EQ(endChoices.seen[0].level, "hard");
    // The first attempt sees the stored 900 as best.
    EXPECT_EQ(endChoices.seen[0].best, 900u);
    // The second sees the 600 just won.
    EXPECT_EQ(endChoices.seen[1].best, 600u);
    EXPECT_TRUE(endChoices.seen[0].next);
    // The next mission plays at the same difficulty: strength 8 at hard is 16.
    EXPECT_EQ(endChoices.seen[3].strength, 16);
    EXPECT_EQ(endChoices.seen[3].level, "hard");
    EXPECT_EQ(endChoices.seen[3].best, 0u);
    // 600 beat 900, and the later 700 was slower.
    EXPECT_EQ(g->campMan.missions[0].time[3], 600u);
    // Mission 1 was played at hard, and its diff is now set to that.
    EXPECT_EQ(g->campMan.missions[1].diff, 3);
    EXPECT_TRUE(g->campMan.missions[1].beat);
    // Back in the menus nothing is left of the campaign attempt.
    EXPECT_EQ(g->campaignLevel.name, "");
}

TEST_F(GameManagerTest, TheCampaignOpensAtTheFirstMissionNotYetWon) {
    {
        CampaignManager c("campaign.dat");
        for (int i = 0; i < CampaignManager::kMissions; ++i) c.missions[i].name = "m" + std::to_string(i);
        // Missions 0 to 8 won, each at level i % 5; mission 9 is the first not won.
        for (int i = 0; i < 9; ++i) c.missions[i].time[i % 5] = 100;
        ASSERT_TRUE(c.write());
    }
    auto g = makeManager();
    frame(*g, {clickRow(g->mainMenu, "Campaign")});
    ASSERT_EQ(g->screen, &g->campaign);
    // The first row not won.
    const int row = 9;
    EXPECT_TRUE(g->campaign.rowShown(row));
    // rowTop is in 0..100 with y upward; the row lies in the upper part of the screen.
    EXPECT_LE(g->campaign.rowTop(row), 83.0f);
    EXPECT_GT(g->campaign.rowTop(row), 40.0f);
    // Earlier missions stay a row or two above it.
    EXPECT_TRUE(g->campaign.rowShown(row - 1));
    // Mission 0 has scrolled out of view.
    EXPECT_FALSE(g->campaign.rowShown(0));
}
