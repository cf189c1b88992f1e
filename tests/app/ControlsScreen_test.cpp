#include "app/ControlsScreen.h"
#include "app/GameOptions.h"
#include "app/KeyBindings.h"
#include "support/TestSupport.h"
#include "ui/Input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {
// The live settings start empty in each test and come back afterwards.
class ControlsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = gameOptions;
        gameOptions = GameOptions();
    }
    void TearDown() override { gameOptions = saved; }

    // Events through the menu's own handler, as the menu loop passes them.
    void send(const SDL_Event& e) { menuEvent(quit, &c.screen, e); }
    // A click on the key of the action's row, at 800 x 600.
    void clickAction(Action a) {
        const int row = static_cast<int>(a);
        while (!c.screen.rowShown(row)) {
            SDL_Event wheel{};
            wheel.type = SDL_MOUSEWHEEL;
            wheel.wheel.y = -1;
            send(wheel);
        }
        float y = c.screen.rowTop(row) - 1.5f;
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.x = 320;
        e.button.y = static_cast<int>((100.0f - y) / 100.0f * 600.0f);
        send(e);
        c.refresh();
    }
    void pressKey(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        send(e);
        c.refresh();
    }
    const SNumBox& row(Action a) const { return c.screen.boxes[static_cast<size_t>(a)]; }

    GameOptions saved;
    ControlsScreen c;
    int quit = 0;
};
}  // namespace

TEST_F(ControlsScreenTest, ShowsEveryActionsKeyAndBindsAClickedRowToTheNextKeyAtOnce) {
    ASSERT_EQ(c.screen.boxes.size(), keyActions().size());
    EXPECT_EQ(row(Action::Forward).name, "Walk forward");
    EXPECT_EQ(row(Action::Forward).text, "W");
    EXPECT_EQ(row(Action::Lift).text, "SPACE");
    EXPECT_EQ(row(Action::Help).text, "F1");

    clickAction(Action::Back);
    EXPECT_EQ(c.waiting(), static_cast<int>(Action::Back));
    EXPECT_EQ(row(Action::Back).text, "...");
    EXPECT_EQ(c.screen.note, "Press the new key for Walk back");
    pressKey(SDLK_k);
    EXPECT_EQ(gameOptions.getString("KEY_BACK", ""), "k");
    EXPECT_EQ(boundKey(Action::Back), SDLK_k);
    EXPECT_EQ(row(Action::Back).text, "K");
    EXPECT_EQ(c.waiting(), -1);
    // A key with no row waiting is the menu's again, and types nothing into the rows.
    pressKey(SDLK_j);
    EXPECT_EQ(row(Action::Back).text, "K");
    EXPECT_EQ(quit, 0);
}

TEST_F(ControlsScreenTest, EscapeCanBeBoundWhileARowWaitsAndOtherwiseReachesTheMenu) {
    clickAction(Action::Discard);
    pressKey(SDLK_ESCAPE);
    EXPECT_EQ(quit, 0);
    EXPECT_EQ(gameOptions.getString("KEY_DISCARD", ""), "esc");
    pressKey(SDLK_ESCAPE);
    EXPECT_NE(quit, 0);
}

TEST_F(ControlsScreenTest, AKeyWithNoNameIsRefusedAndTheRowKeepsWaiting) {
    clickAction(Action::Run);
    pressKey(SDLK_F16);
    EXPECT_EQ(c.waiting(), static_cast<int>(Action::Run));
    EXPECT_EQ(c.screen.note, "That key cannot be bound: press another");
    EXPECT_FALSE(gameOptions.properties.count("KEY_RUN"));
    pressKey(SDLK_RSHIFT);
    EXPECT_EQ(gameOptions.getString("KEY_RUN", ""), "rshift");
    EXPECT_EQ(c.screen.note, "Click a row, then press its new key");
}

TEST_F(ControlsScreenTest, AKeyBoundTwiceShowsOnBothRowsUntilOneChangesAndDefaultsRestoreAll) {
    clickAction(Action::Chooser);
    pressKey(SDLK_w);
    EXPECT_TRUE(row(Action::Chooser).warn);
    EXPECT_TRUE(row(Action::Forward).warn);
    EXPECT_FALSE(row(Action::Back).warn);
    EXPECT_EQ(c.screen.note, "Red rows share a key: it does both");
    // Nothing is lost: both actions keep the key.
    EXPECT_EQ(boundKey(Action::Chooser), SDLK_w);
    EXPECT_EQ(boundKey(Action::Forward), SDLK_w);

    clickAction(Action::Forward);
    pressKey(SDLK_UP);
    EXPECT_FALSE(row(Action::Chooser).warn);
    EXPECT_FALSE(row(Action::Forward).warn);

    c.defaults = 1;  // the "Defaults" button
    c.refresh();
    EXPECT_EQ(row(Action::Forward).text, "W");
    EXPECT_EQ(row(Action::Chooser).text, "E");
    EXPECT_EQ(boundKey(Action::Forward), SDLK_w);
}

// Only one screen can be up: a key that already opens one where the row's action acts is refused for a second,
// and the row keeps its key and waits. Screens that never meet (the editor's Save and a match's tool keys) may
// share it.
TEST_F(ControlsScreenTest, TwoScreensCannotShareAKeyWhereBothOpen) {
    struct Case {
        Action row;
        SDL_Keycode key;
        const char* refusal;  // "" when the key is bound
    } cases[] = {
        {Action::Strength, SDLK_g, "G already opens Editor: save"},
        {Action::Dialogs, SDLK_v, "V already opens Editor: murk"},
        {Action::Pause, SDLK_b, "B already opens Editor: events"},
        {Action::Save, SDLK_F1, "F1 already opens Help"},
        {Action::Help, SDLK_ESCAPE, "ESC already opens Pause"},
        {Action::Forward, SDLK_F11, "F11 is kept for fullscreen"},  // the window's own key, whatever the row
        {Action::Save, SDLK_1, ""},     // tool 1 opens nothing
        {Action::Chooser, SDLK_g, ""},  // the chooser is no screen: it does both
    };
    for (const Case& k : cases) {
        gameOptions = GameOptions();
        c.open();
        const std::string setting = actionInfo(k.row).setting;
        clickAction(k.row);
        pressKey(k.key);
        if (*k.refusal) {
            EXPECT_EQ(c.waiting(), static_cast<int>(k.row)) << k.refusal;
            EXPECT_EQ(c.screen.note, std::string(k.refusal) + ": press another");
            EXPECT_FALSE(gameOptions.properties.count(setting)) << k.refusal;
            // Another key is taken as ever.
            pressKey(SDLK_F9);
            EXPECT_EQ(gameOptions.getString(setting, ""), "f9");
        } else {
            EXPECT_EQ(c.waiting(), -1) << setting;
            EXPECT_EQ(boundKey(k.row), k.key) << setting;
        }
    }
}

TEST_F(ControlsScreenTest, SavingWritesTheBindingsInKeyOrderAndKeepsEveryOtherEntryOfTheFile) {
    ScratchDir dir;
    const std::string path = dir.file("settings.ini");
    // The file holds a size the live settings will only use at the next start, and an entry nobody knows.
    dir.write("settings.ini", "XRES=1024\nZZ_MINE=kept\n# a note\nKEY_FORWARD=up\n");
    gameOptions.setString("XRES", "800");
    gameOptions.setString("KEY_FORWARD", "i");
    clickAction(Action::Back);
    pressKey(SDLK_k);
    ASSERT_TRUE(c.save(path));
    std::string expected;
    std::map<std::string, std::string> lines{{"XRES", "1024"}, {"ZZ_MINE", "kept"}};
    for (const ActionInfo& a : keyActions()) lines[a.setting] = a.defName;
    lines["KEY_FORWARD"] = "i";
    lines["KEY_BACK"] = "k";
    for (const auto& [k, v] : lines) expected += k + "=" + v + "\n";
    EXPECT_EQ(dir.read("settings.ini"), expected);
}
