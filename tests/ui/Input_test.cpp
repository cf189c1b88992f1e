// The input handlers fed with synthesized SDL events on a small world (no window).
#include "app/GameOptions.h"
#include "graphics/Sound.h"
#include "murk/ZovaVazi.h"
#include "play/ActionScript.h"
#include "network/Factory.h"
#include "network/Ship.h"
#include "ui/Dialog.h"
#include "ui/Input.h"
#include "ui/StatusScreen.h"
#include "support/SdlEvents.h"
#include "world/WorldTestFixture.h"

#include <SDL2/SDL.h>

#include <functional>
#include <sstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {
// A non-zero repeat marks SDL's auto-repeat of a held key. Several tests expect handlers to treat
// it apart from a fresh press, for example E must not toggle the chooser again while held.
SDL_Event keyDown(SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

SDL_Event keyUp(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

// The wheel cases expect only the sign of y to count: a notch of 3 moves one step like 1, and 0
// moves nothing.
SDL_Event wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    return e;
}

// No position is set, since the tests only need the release itself.
SDL_Event buttonUp(Uint8 b) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = b;
    return e;
}

// The event as if it had come `ms` milliseconds after SDL started.
SDL_Event at(SDL_Event e, Uint32 ms) {
    // The dialog compares these timestamps with the time its line appeared to decide whether a
    // press comes too soon.
    e.common.timestamp = ms;
    return e;
}

// Unlike mouseDown's defaults, a click here lands at (0, 0) unless a position is given, so by
// default it misses any panel row.
SDL_Event button(Uint8 b, int x = 0, int y = 0) { return mouseDown(b, x, y); }

SDL_Event windowClosed() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// Named sounds with no samples behind them, so the handlers' play calls can be read back.
class SoundSpy {
public:
    // The sound names the handlers are expected to play in these tests. Each one gets its own
    // empty sample.
    static constexpr const char* kNames[] = {"RM2", "place1", "place3", "OFF"};
    // Each name maps to the index its sample will take, read before the push, so every name points
    // at a distinct entry. curSounds is cleared so that played() reports only what the test itself
    // triggers.
    SoundSpy() {
        soundManager.curSounds.clear();
        for (const char* n : kNames) {
            soundManager.soundMap[n] = static_cast<int>(soundManager.soundLib.size());
            soundManager.soundLib.push_back(sample{});
        }
    }
    // Trims exactly the samples the constructor appended. This assumes they are still the last
    // entries of soundLib.
    ~SoundSpy() {
        soundManager.curSounds.clear();
        for (const char* n : kNames) soundManager.soundMap.erase(n);
        soundManager.soundLib.resize(soundManager.soundLib.size() - std::size(kNames));
    }
    // Walks curSounds in order and reports each active sample's name with its volume. Comparing
    // against a Played list checks both which sounds played and in what order.
    std::vector<std::pair<std::string, float>> played() const {
        std::vector<std::pair<std::string, float>> out;
        for (const activeSample& a : soundManager.curSounds)
            for (const auto& [name, index] : soundManager.soundMap)
                if (index == a.index) out.push_back({name, a.vol});
        return out;
    }
};

using Played = std::vector<std::pair<std::string, float>>;
}  // namespace

// Drives the match and editor handlers directly, without a window. result is the status word the
// handlers write: the tests expect it to stay 0 normally, become -1 for a pause or back request
// and 2 when the window closes.
class InputTest : public WorldTest {
protected:
    Player& p() { return w().player; }
    void game(const SDL_Event& e) { gameEvent(result, p(), e); }
    void editor(const SDL_Event& e) { editorEvent(result, p(), e); }
    int result = 0;
};

// Fresh presses and clicks, on the world or on an open panel, keep a falling-due lesson waiting; a held key's
// repeats, a release, the wheel and looking around do not.
TEST_F(InputTest, FreshPressesAndClicksMarkThePlayerBusy) {
    struct Case {
        const char* name;
        SDL_Event e;
        bool panel;
        bool busy;
    } cases[] = {
        {"a tool key", keyDown(SDLK_3), false, true},
        {"a walking key", keyDown(SDLK_w), false, true},
        {"a key that changes nothing", keyDown(SDLK_1), false, true},
        {"a right click", button(SDL_BUTTON_RIGHT), false, true},
        {"a click on a panel", button(SDL_BUTTON_LEFT, 400, 300), true, true},
        {"a key repeat", keyDown(SDLK_w, 1), false, false},
        {"a release", keyUp(SDLK_w), false, false},
        {"the wheel", wheel(1), false, false},
        {"a look", mouseMotion(410, 300, 10, 0), false, false},
        {"a button let go", buttonUp(SDL_BUTTON_LEFT), false, false},
    };
    // Each case starts from the same quiet count, so busy() after the call shows only whether this
    // one event counted as activity.
    for (const Case& c : cases) {
        setStatusScreen(world.get(), c.panel ? new StatusScreen("Test", vec3(0, 0, 0)) : nullptr);
        p().quietTicks = Player::quietForDialog;
        game(c.e);
        EXPECT_EQ(p().busy(), c.busy) << c.name;
    }
    // Leaves no panel open for the rest of the fixture's life.
    setStatusScreen(world.get(), nullptr);
}

// Each step's expectations follow from the one before. Forward and back share one z intent, so
// releasing S zeroes z although W is still down. In the same way, releasing A clears x although D
// was the last x key. Shift only sets run. A repeat of W still sets the walk intent.
TEST_F(InputTest, MovementKeysSetTheIntentUntilReleased) {
    struct Step {
        SDL_Event e;
        glm::vec3 iVel;
        bool run;
    } steps[] = {
        {keyDown(SDLK_w), {0, 0, -0.05f}, false},
        {keyDown(SDLK_s), {0, 0, 0.05f}, false},
        {keyUp(SDLK_s), {0, 0, 0}, false},  // W still held, yet the player stands
        {keyDown(SDLK_a), {-0.05f, 0, 0}, false},
        {keyDown(SDLK_d), {0.05f, 0, 0}, false},
        {keyDown(SDLK_SPACE), {0.05f, 0.04f, 0}, false},
        {keyDown(SDLK_LSHIFT), {0.05f, 0.04f, 0}, true},
        {keyUp(SDLK_a), {0, 0.04f, 0}, true},
        {keyUp(SDLK_SPACE), {0, 0, 0}, true},
        {keyUp(SDLK_LSHIFT), {0, 0, 0}, false},
        {keyDown(SDLK_w, 1), {0, 0, -0.05f}, false},
    };
    for (const Step& s : steps) {
        game(s.e);
        EXPECT_EQ(p().iVel, s.iVel);
        EXPECT_EQ(p().run, s.run);
    }
    // Walking never asks the loop to stop or pause.
    EXPECT_EQ(result, 0);
}

// menu -1 is the tool row, 0 to 3 are the choosers. Keys past an entry's range leave the value the
// fresh player had, and keypad digits are not taken as number keys.
TEST_F(InputTest, NumberKeysPickTheToolOrAnEntryOfTheOpenChooser) {
    struct Case {
        int menu;
        int templates;
        SDL_Keycode key;
        int Player::*field;
        int expected;
    } cases[] = {
        {-1, 0, SDLK_1, &Player::mode, 0},        {-1, 0, SDLK_4, &Player::mode, 3},
        {-1, 0, SDLK_5, &Player::mode, 2},        {0, 0, SDLK_2, &Player::remMode, 1},
        {0, 0, SDLK_3, &Player::remMode, 0},      {1, 0, SDLK_2, &Player::actMode, 1},
        {1, 0, SDLK_5, &Player::actMode, 0},      {2, 0, SDLK_5, &Player::blockMode, 4},
        {2, 0, SDLK_1, &Player::blockMode, 0},    {3, 2, SDLK_5, &Player::tempMode, 1},
        {3, 2, SDLK_3, &Player::tempMode, 2},     {3, 0, SDLK_4, &Player::tempMode, 0},
        {2, 0, SDLK_KP_3, &Player::blockMode, 0},
    };
    for (const Case& c : cases) {
        // A fresh player per case, so no earlier pick leaks into the next case.
        Player fresh(world.get());
        p() = fresh;
        p().mode = 2;  // a start value that no case expects by accident
        p().menu = c.menu;
        // The template chooser's range depends on how many templates the player holds.
        p().templates.resize(static_cast<size_t>(c.templates));
        game(keyDown(c.key));
        EXPECT_EQ(p().*c.field, c.expected) << "menu " << c.menu << " key " << SDL_GetKeyName(c.key);
        // Picking with a number key neither opens nor closes a chooser.
        EXPECT_EQ(p().menu, c.menu);
    }
}

// The tool row turns opposite to the choosers, and both wrap. Tool row: 0 by +1 gives 3, 1 by +1
// gives 0. Remove chooser, two entries: 1 by +1 wraps to 0. Block chooser, five entries: 4 by +1
// wraps to 0. Template chooser: slots run 0 to the template count, so with three templates 3 by +1
// gives 0, and with none it stays at 0.
TEST_F(InputTest, TheWheelTurnsTheToolRowOneWayAndTheChoosersTheOther) {
    struct Case {
        int menu;
        int templates;
        int Player::*field;
        int start;
        int notch;
        int expected;
    } cases[] = {
        {-1, 0, &Player::mode, 0, 1, 3},     {-1, 0, &Player::mode, 3, -1, 0},
        {-1, 0, &Player::mode, 1, 1, 0},     {0, 0, &Player::remMode, 1, 1, 0},
        {0, 0, &Player::remMode, 0, -1, 1},  {1, 0, &Player::actMode, 0, 1, 1},
        {2, 0, &Player::blockMode, 4, 1, 0}, {2, 0, &Player::blockMode, 0, -1, 4},
        {3, 3, &Player::tempMode, 3, 1, 0},  {3, 3, &Player::tempMode, 0, -1, 3},
        {3, 0, &Player::tempMode, 0, 1, 0},  {2, 0, &Player::blockMode, 1, 3, 2},  // a fast flick is one notch
        {2, 0, &Player::blockMode, 1, 0, 1},
    };
    // The same player is reused across cases; each case sets only the menu, the template list and
    // the field it checks.
    for (const Case& c : cases) {
        p().menu = c.menu;
        p().templates.assign(static_cast<size_t>(c.templates), Template());
        p().*c.field = c.start;
        game(wheel(c.notch));
        EXPECT_EQ(p().*c.field, c.expected) << "menu " << c.menu << " from " << c.start << " by " << c.notch;
    }
    // The template chooser cycles through every slot and back to recording.
    p().menu = 3;
    p().tempMode = 0;
    p().templates.assign(3, Template());
    std::vector<int> seen;
    // Four notches over recording plus three slots land back on 0.
    for (int i = 0; i < 4; ++i) {
        game(wheel(1));
        seen.push_back(p().tempMode);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
}

// E opens the chooser of the current tool (mode 2 opens menu 2), ignores its own repeats and
// closes the chooser on the next fresh press.
TEST_F(InputTest, ETogglesTheChooserAndTDropsTheLastTemplateOnlyWhileRecording) {
    p().mode = 2;
    game(keyDown(SDLK_e));
    EXPECT_EQ(p().menu, 2);
    game(keyDown(SDLK_e, 1));  // a held key does not flicker the chooser
    EXPECT_EQ(p().menu, 2);
    game(keyUp(SDLK_e));
    game(keyDown(SDLK_e));
    EXPECT_EQ(p().menu, -1);

    p().templates.resize(2);
    p().tempMode = 1;
    // With a slot chosen (tempMode 1) T removes nothing. Only while recording (tempMode 0) does
    // each press drop one template.
    game(keyDown(SDLK_t));
    EXPECT_EQ(p().templates.size(), 2u);
    p().tempMode = 0;
    game(keyDown(SDLK_t));
    game(keyDown(SDLK_t));
    // The third press finds the list already empty and must leave it so.
    game(keyDown(SDLK_t));
    EXPECT_TRUE(p().templates.empty());
}

// The numbers show 0.03 degrees per pixel of offset: 100 pixels right turns yaw by 3. Pitch clamps
// at plus or minus 90. Yaw wraps, so 179 + 3 = 182 becomes -178, and -179 - 3 becomes 178.
TEST_F(InputTest, MouseLookTurnsByTheOffsetFromTheCentreAndClamps) {
    struct Case {
        bool invert;
        float yaw, pit;
        int x, y;
        float yawAfter, pitAfter;
    } cases[] = {
        {false, 0, 0, 500, 300, 3, 0},       // 100 right of the centre of 800 x 600
        {false, 0, 0, 400, 400, 0, 3},       // below the centre looks down
        {true, 0, 0, 400, 400, 0, -3},       // unless inverted
        {false, 0, 89, 400, 500, 0, 90},     // pitch stops at straight down
        {false, 0, -89, 400, 0, 0, -90},     // and straight up
        {false, 179, 0, 500, 300, -178, 0},  // heading wraps past 180
        {false, -179, 0, 300, 300, 178, 0},  // and past -180
        {false, 10, 10, 400, 300, 10, 10},   // the centre itself turns nothing
    };
    for (const Case& c : cases) {
        // The inversion flag is read from the live options as a string, per case.
        gameOptions.setString("INVERT", c.invert ? "true" : "false");
        p().yaw = c.yaw;
        p().pit = c.pit;
        game(mouseMotion(c.x, c.y));
        EXPECT_NEAR(p().yaw, c.yawAfter, 1e-4) << c.x << "," << c.y;
        EXPECT_NEAR(p().pit, c.pitAfter, 1e-4) << c.x << "," << c.y;
    }
    // Removes the setting so later tests see the default look direction.
    gameOptions.properties.erase("INVERT");
}

// While a panel is open, the motion to a button turns nothing. After it closes, the first motion
// turns by its own step: (1, 2) pixels gives yaw +0.03 and pitch +0.06, not the pointer's offset
// of (301, -198). The next motion is measured from the centre again: 10 pixels right adds 0.3 to
// make 20.33, and a zero vertical offset keeps pitch at 5.06.
TEST_F(InputTest, ClosingAScreenLeavesTheViewWhereItWasAndTheFirstMotionTurnsByItsOwnStep) {
    int resume = 0;
    struct Case {
        const char* what;
        std::function<void()> open, close;
    } cases[] = {
        {"a machine panel closed with Escape",
         [&] { setStatusScreen(world.get(), new StatusScreen("Generator", vec3(3, 3, 3))); },
         [&] { game(keyDown(SDLK_ESCAPE)); }},
        {"the pause screen left with Resume",
         [&] {
             auto* s = new StatusScreen("Paused");
             // Activating this button steps resume from 0 to 1, which the close step checks.
             s->addButton(SButton("Resume", {{0, "button"}, {1, "unbutton"}}, &resume, 2, 0));
             setStatusScreen(world.get(), s);
         },
         [&] {
             // The same spot the panel test uses to hit the first row.
             game(button(SDL_BUTTON_LEFT, 320, 108));
             // The pause loop sees the button and closes its panel.
             ASSERT_EQ(resume, 1);
             setStatusScreen(world.get(), nullptr);
         }},
    };
    for (const Case& c : cases) {
        p().yaw = 20;
        p().pit = 5;
        c.open();
        game(mouseMotion(700, 100, 300, -200));  // the player takes the pointer to a button
        c.close();
        EXPECT_EQ(p().yaw, 20) << c.what;
        EXPECT_EQ(p().pit, 5) << c.what;
        game(mouseMotion(701, 102, 1, 2));  // a nudge, far from the centre
        EXPECT_NEAR(p().yaw, 20.03f, 1e-4) << c.what;
        EXPECT_NEAR(p().pit, 5.06f, 1e-4) << c.what;
        // Then the pointer is back at the centre and looking goes on as ever.
        game(mouseMotion(410, 300, -291, 198));
        EXPECT_NEAR(p().yaw, 20.33f, 1e-4) << c.what;
        EXPECT_NEAR(p().pit, 5.06f, 1e-4) << c.what;
    }
}

// With a panel open, Escape only closes it and leaves result at 0. The next Escape, with nothing
// open, requests the pause screen.
TEST_F(InputTest, EscapeClosesAnOpenPanelFirstAndThenAsksForThePauseScreen) {
    setStatusScreen(world.get(), new StatusScreen("Generator", vec3(3, 3, 3)));
    game(keyDown(SDLK_ESCAPE));
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);
    EXPECT_EQ(result, 0);
    game(keyDown(SDLK_ESCAPE));
    EXPECT_EQ(result, -1);
}

// E closes a machine panel in a match; in the editor, or typed into a text box anywhere, it is a letter.
TEST_F(InputTest, EClosesAPanelInAMatchButTypesInTheEditorAndIntoAnyTextBox) {
    // In a match, E closes a panel whose focused box is a number box. Typed into a text box, in a
    // match or in the editor, it becomes the letter e. An editor number box neither closes nor
    // changes.
    struct Case {
        bool editor, textBox;
        bool closes;
        const char* text;
    } cases[] = {
        {false, false, true, "7"},
        {false, true, false, "e"},
        {true, false, false, "7"},
        {true, true, false, "e"},
    };
    for (const Case& c : cases) {
        w().editorMode = c.editor;
        auto* s = new StatusScreen("Save");
        // The third argument makes the box a text box; the editor panel test reads it back as the
        // box's mode.
        s->addBox(SNumBox("Save as", c.textBox ? "" : "7", c.textBox));
        // Gives the box keyboard focus, so the key reaches it.
        s->selected = 0;
        setStatusScreen(world.get(), s);
        // The match handler is called in all four cases; only the world's editorMode flag differs.
        gameEvent(result, p(), keyDown(SDLK_e));
        const std::string where = std::string(c.editor ? "editor" : "match") + (c.textBox ? ", text box" : ", number box");
        if (c.closes) {
            EXPECT_EQ(getStatusScreen(world.get()), nullptr) << where;
        } else {
            ASSERT_EQ(getStatusScreen(world.get()), s) << where;
            EXPECT_EQ(s->getText("Save as"), c.text) << where;
        }
        // E does not open a chooser while a panel has the keys.
        EXPECT_EQ(p().menu, -1) << where;
    }
    setStatusScreen(world.get(), nullptr);
}

// A match, the editor or the help starts with the pointer wherever the menu or the help left it: the first
// motion turns the view by its own step, not by the pointer's distance from the centre.
TEST_F(InputTest, StartingAndClosingTheHelpLeaveTheViewWhereItIs) {
    for (bool inEditor : {false, true}) {
        // A new world per mode, so the first nudge is the first motion this world's handlers see.
        world = std::make_unique<World>(30, 20, 30, nullptr);
        w().editorMode = inEditor;
        for (const char* when : {"at the start", "after the help"}) {
            if (std::string(when) == "after the help") {
                // The second pass shows the help on the same world, after the first pass's motion.
                w().helpWanted = true;
                w().help();
            }
            p().yaw = 20;
            p().pit = 5;
            const SDL_Event nudge = mouseMotion(701, 102, 1, 2);  // far from the centre
            if (inEditor)
                editor(nudge);
            else
                game(nudge);
            // 1 pixel of step times 0.03 degrees, as in the closing-screen test.
            EXPECT_NEAR(p().yaw, 20.03f, 1e-4) << when << (inEditor ? " in the editor" : " in a match");
            EXPECT_NEAR(p().pit, 5.06f, 1e-4) << when << (inEditor ? " in the editor" : " in a match");
        }
    }
}

// Motion, wheel, a number key and a click all go to the panel: the view and the tool stay put, and
// only the button's toggle steps from 0 to 1.
TEST_F(InputTest, AnOpenPanelTakesClicksAndKeysButNotTheView) {
    int toggle = 0;
    auto* s = new StatusScreen("Panel");
    s->addButton(SButton("Go", {{0, "button"}, {1, "unbutton"}}, &toggle, 2, 0));
    setStatusScreen(world.get(), s);
    p().yaw = 20;
    p().pit = 5;
    p().mode = 1;
    game(mouseMotion(700, 100));
    game(wheel(1));
    game(keyDown(SDLK_3));
    game(button(SDL_BUTTON_LEFT, 320, 108));  // (40, 82): inside the first row
    EXPECT_EQ(p().yaw, 20);
    EXPECT_EQ(p().pit, 5);
    EXPECT_EQ(p().mode, 1);
    EXPECT_EQ(toggle, 1);
    // Letting go of a walking key behind the panel still stops the walk.
    p().iVel = vec3(0.05f, 0, -0.05f);
    // Releasing W clears only the z intent; the x intent set by hand stays.
    game(keyUp(SDLK_w));
    EXPECT_EQ(p().iVel, vec3(0.05f, 0, 0));
}

// SDL_QUIT sets 2 in the match and editor handlers, also with the pause panel open, and in the
// dialog handler. The menu handler uses 1 instead.
TEST_F(InputTest, ClosingTheWindowEndsEveryLoop) {
    int r = 0;
    gameEvent(r, p(), windowClosed());
    EXPECT_EQ(r, 2);
    r = 0;
    editorEvent(r, p(), windowClosed());
    EXPECT_EQ(r, 2);
    r = 0;
    setStatusScreen(world.get(), new StatusScreen("Paused"));
    gameEvent(r, p(), windowClosed());
    EXPECT_EQ(r, 2);
    StatusScreen menu("");
    r = 0;
    menuEvent(r, &menu, windowClosed());
    EXPECT_EQ(r, 1);
    Dialog d;
    r = 0;
    dialogEvent(r, &d, windowClosed());
    EXPECT_EQ(r, 2);  // not Escape: the match is left for later
}

// Digging stone does not remove it at once: the block stays, with a 30-tick countdown and remBlock
// on the cell, and RM2 plays at 0.7. Each refusal plays OFF and leaves the cell as it was. A
// selected cell of (0, 0, 0) counts as nothing under the reticle.
TEST_F(InputTest, RightClickInAMatchDigsOrBreaksTheCellUnderTheReticle) {
    struct Case {
        const char* what;
        int remMode;
        int blockType;
        glm::vec3 selected;
        int typeAfter;
        int remStatus;
        glm::vec3 remBlock;
        Played sounds;
    } cases[] = {
        {"dig stone", 0, 3, {4, 5, 6}, 3, 30, {4, 5, 6}, {{"RM2", 0.7f}}},
        {"dig a mind", 0, 5, {4, 5, 6}, 5, 0, {0, 0, 0}, {{"OFF", 1}}},
        {"break a matter block", 1, 9, {4, 5, 6}, 8, 0, {0, 0, 0}, {{"place1", 1}}},
        {"break stone", 1, 3, {4, 5, 6}, 3, 0, {0, 0, 0}, {{"OFF", 1}}},
        {"nothing under the reticle", 0, 3, {0, 0, 0}, 3, 0, {0, 0, 0}, {{"OFF", 1}}},
    };
    for (const Case& c : cases) {
        // A new spy per case, so played() lists only this click's sounds.
        SoundSpy spy;
        Player fresh(world.get());
        p() = fresh;
        // In the last case this writes the block at (0, 0, 0), the very cell the handlers treat as
        // no selection.
        w().setBlock(static_cast<int>(c.selected.x), static_cast<int>(c.selected.y), static_cast<int>(c.selected.z),
                     c.blockType, 0);
        p().remMode = c.remMode;
        p().selected = c.selected;
        game(button(SDL_BUTTON_RIGHT));
        EXPECT_EQ(type(static_cast<int>(c.selected.x), static_cast<int>(c.selected.y), static_cast<int>(c.selected.z)),
                  c.typeAfter)
            << c.what;
        EXPECT_EQ(p().remStatus, c.remStatus) << c.what;
        EXPECT_EQ(p().remBlock, c.remBlock) << c.what;
        EXPECT_EQ(spy.played(), c.sounds) << c.what;
    }
}

// The editor removes at once, with no countdown. It places any type with placeData in the cell in
// front of the face: (4, 5, 6) + (0, 1, 0) = (4, 6, 6). Box fill takes two clicks: the first
// stores mass1 = (1, 1, 1) + (0, 1, 0) = (1, 2, 1) and places nothing. The second fills through
// (2, 2, 3) + (0, 1, 0) = (2, 3, 3), a 2 × 2 × 3 box.
TEST_F(InputTest, EditorRightClickClearsPlacesAndFillsABox) {
    SoundSpy spy;
    w().editorMode = true;
    w().setBlock(4, 5, 6, 3, 0);
    p().selected = vec3(4, 5, 6);
    p().selFace = vec3(0, 1, 0);
    editor(button(SDL_BUTTON_RIGHT));  // remove at once
    EXPECT_EQ(type(4, 5, 6), 0);
    EXPECT_EQ(p().remStatus, 0);

    p().mode = 2;
    p().blockMode = 2;
    p().placeData = 7;
    editor(button(SDL_BUTTON_RIGHT));  // any type with the editor's data, in front of the face
    EXPECT_EQ(type(4, 6, 6), 2);
    EXPECT_EQ(data(4, 6, 6), 7);

    p().mode = 3;
    p().blockMode = 4;
    p().placeData = 0;
    p().selected = vec3(1, 1, 1);
    p().selFace = vec3(0, 1, 0);
    editor(button(SDL_BUTTON_RIGHT));
    EXPECT_EQ(p().mass1, vec3(1, 2, 1));
    EXPECT_EQ(type(1, 2, 1), 0);
    p().selected = vec3(2, 2, 3);
    editor(button(SDL_BUTTON_RIGHT));
    for (int x = 1; x <= 2; ++x)
        for (int y = 2; y <= 3; ++y)
            for (int z = 1; z <= 3; ++z) EXPECT_EQ(type(x, y, z), 4) << x << y << z;
    // Both corners are cleared once the fill is done, ready for a new box.
    EXPECT_EQ(p().mass1, vec3(0, 0, 0));
    EXPECT_EQ(p().mass2, vec3(0, 0, 0));
    // The editor plays removal at full volume, where the match uses 0.7. The first fill corner
    // plays nothing.
    EXPECT_EQ(spy.played(), (Played{{"RM2", 1}, {"place3", 1}, {"place3", 1}}));
}

// In fill mode with no chooser open, E discards the first corner and opens nothing. With a chooser
// open, in any mode, E closes it and keeps the corner. In mode 2 with nothing open, E opens the
// block chooser.
TEST_F(InputTest, EditorEInMassModeDiscardsTheFirstCorner) {
    w().editorMode = true;
    struct Case {
        int mode;
        int menuBefore;
        int menuAfter;
        glm::vec3 mass1After;
    } cases[] = {
        {3, -1, -1, {0, 0, 0}},
        {3, 3, -1, {5, 5, 5}},
        {2, -1, 2, {5, 5, 5}},
        {1, 1, -1, {5, 5, 5}},
    };
    for (const Case& c : cases) {
        p().mode = c.mode;
        p().menu = c.menuBefore;
        p().mass1 = vec3(5, 5, 5);
        editor(keyDown(SDLK_e));
        EXPECT_EQ(p().menu, c.menuAfter) << "mode " << c.mode;
        EXPECT_EQ(p().mass1, c.mass1After) << "mode " << c.mode;
    }
}

// In the editor the ship-machine chooser has three entries, so 2 by +1 wraps to 0. The block
// chooser spans every block type, n in all, so 9 by +1 gives 10. The template chooser stays at 0,
// and the tool row turns as in a match.
TEST_F(InputTest, EditorWheelCoversThreeSpecialsAndEveryBlockType) {
    w().editorMode = true;
    int n = static_cast<int>(blockAttribs.size());
    struct Case {
        int menu;
        int Player::*field;
        int start, notch, expected;
    } cases[] = {
        {1, &Player::actMode, 2, 1, 0},        {1, &Player::actMode, 0, -1, 2},   {2, &Player::blockMode, n - 1, 1, 0},
        {2, &Player::blockMode, 0, -1, n - 1}, {2, &Player::blockMode, 9, 1, 10}, {3, &Player::tempMode, 0, 1, 0},
        {-1, &Player::mode, 0, 1, 3},
    };
    for (const Case& c : cases) {
        p().menu = c.menu;
        p().*c.field = c.start;
        editor(wheel(c.notch));
        EXPECT_EQ(p().*c.field, c.expected) << "menu " << c.menu;
    }
    // Number keys pick the tool or the open chooser's entry as in a match, within the editor's three specials.
    struct Key {
        int menu;
        SDL_Keycode key;
        int Player::*field;
        int start, expected;
    } keys[] = {
        {-1, SDLK_3, &Player::mode, 0, 2},     {-1, SDLK_5, &Player::mode, 1, 1},   {0, SDLK_2, &Player::remMode, 0, 1},
        {0, SDLK_3, &Player::remMode, 0, 0},   {1, SDLK_3, &Player::actMode, 0, 2}, {1, SDLK_4, &Player::actMode, 1, 1},
        {2, SDLK_5, &Player::blockMode, 0, 4},
    };
    // Out-of-range keys (5 on the tool row, 3 on the Remove chooser, 4 on the three specials)
    // leave the start value.
    for (const Key& k : keys) {
        p().menu = k.menu;
        p().*k.field = k.start;
        editor(keyDown(k.key));
        EXPECT_EQ(p().*k.field, k.expected) << "menu " << k.menu << " key " << k.key;
    }
    // T belongs to the match only.
    p().menu = -1;
    // One template that T could drop, if the editor took it.
    p().templates.resize(1);
    editor(keyDown(SDLK_t));
    EXPECT_EQ(p().templates.size(), 1u);
}

// G, V and B each open their panel. The strength box shows placeData as text ("25"), and the event
// panel lists the one event before its Add button. Activating each panel's last button sets its
// world toggle to 1.
TEST_F(InputTest, EditorKeysOpenTheSaveStrengthAndEventPanels) {
    w().editorMode = true;
    p().placeData = 25;
    w().events.emplace_back();
    struct Case {
        SDL_Keycode key;
        const char* title;
        const char* box;
        const char* boxText;
        bool textBox;
        const char* buttonName;
        int* toggle;
    } cases[] = {
        {SDLK_g, "Save", "Save as", "test", true, "Save", &w().saveButton},
        {SDLK_v, "Meta?", "Murk Strength", "25", false, "Set", &w().strengthButton},
        {SDLK_b, "Dialog Editor", nullptr, nullptr, false, "Add", &w().addEventButton},
    };
    for (const Case& c : cases) {
        // Clears any panel first, so each key opens from nothing rather than acting on the
        // previous panel.
        setStatusScreen(world.get(), nullptr);
        editor(keyDown(c.key));
        StatusScreen* s = getStatusScreen(world.get());
        ASSERT_NE(s, nullptr) << c.title;
        EXPECT_EQ(s->name, c.title);
        if (c.box) {
            ASSERT_EQ(s->boxes.size(), 1u);
            EXPECT_EQ(s->boxes[0].name, c.box);
            EXPECT_EQ(s->boxes[0].text, c.boxText);
            EXPECT_EQ(s->boxes[0].mode, c.textBox);
        }
        ASSERT_FALSE(s->buttons.empty());
        EXPECT_EQ(s->buttons.back().name, c.buttonName);
        s->buttons.back().activate();
        EXPECT_EQ(*c.toggle, 1) << c.title;
    }
}

// The box comes first, then 25 buttons, so the list is long enough to scroll. The expected offsets
// show one notch moves it by 5 (93 to 88). Escape turns a quit of 0 into -1 but leaves a quit
// already at 1 alone.
TEST(MenuInput, KeysGoToTheScreenEscapeAsksToGoBackAndTheWheelScrolls) {
    StatusScreen s("Load Map");
    std::vector<int> toggles(25, 0);
    s.addBox(SNumBox("Map", "", true));
    // Each button points into toggles, which is never resized afterwards, so those pointers stay
    // valid.
    for (int& t : toggles) s.addButton(SButton("map", {{0, "button"}}, &t, 2, 0));
    int quit = 0;
    // The box fills the panel's first row, which this spot hits.
    menuEvent(quit, &s, button(SDL_BUTTON_LEFT, 320, 108));  // selects the box
    menuEvent(quit, &s, keyDown(SDLK_k));
    EXPECT_EQ(s.getText("Map"), "k");
    EXPECT_EQ(quit, 0);
    menuEvent(quit, &s, wheel(-1));
    menuEvent(quit, &s, wheel(-1));
    EXPECT_EQ(s.offset, 93);
    menuEvent(quit, &s, wheel(1));
    EXPECT_EQ(s.offset, 88);
    menuEvent(quit, &s, keyDown(SDLK_ESCAPE));
    EXPECT_EQ(quit, -1);  // the menu loop goes back, or quits from the main menu
    // A window already closing is not turned into a step back.
    quit = 1;
    menuEvent(quit, &s, keyDown(SDLK_ESCAPE));
    EXPECT_EQ(quit, 1);
}

// The first Return advances. Its repeat is ignored though 500 ms later, and a fresh click at 2000
// advances again. Escape ends the second dialog at once with quit 1, leaving its remaining line
// unshown.
TEST(DialogInput, KeysAndClicksAdvanceAndEscapeEndsAtOnce) {
    Dialog d;
    for (const char* t : {"one", "two", "three"}) d.addItem(DialogItem("s", t, "face"));
    int quit = 0;
    dialogEvent(quit, &d, at(keyDown(SDLK_RETURN), 1000));
    dialogEvent(quit, &d, at(keyDown(SDLK_RETURN, 1), 1500));  // held, not pressed again
    EXPECT_EQ(d.items.front().text, "two");
    dialogEvent(quit, &d, at(button(SDL_BUTTON_LEFT), 2000));
    EXPECT_EQ(d.items.front().text, "three");
    EXPECT_FALSE(d.done);
    EXPECT_EQ(quit, 0);
    Dialog e;
    for (const char* t : {"one", "two"}) e.addItem(DialogItem("s", t, "face"));
    dialogEvent(quit, &e, at(keyDown(SDLK_ESCAPE), 1000));
    EXPECT_EQ(quit, 1);
}

// The steps bound the settle time: a press 300 ms after a line appears is refused, and one 500 ms
// after is taken. A key pressed again with no release since its last press counts as still held
// and is ignored. Escape obeys the same settle time.
TEST(DialogInput, ALineIsNotSkippedByAPressAlreadyUnderWay) {
    Dialog d;  // its first line appeared at 0 ms
    for (const char* t : {"one", "two", "three"}) d.addItem(DialogItem("s", t, "face"));
    struct Step {
        const char* what;
        SDL_Event e;
        const char* shown;
        int quit;
    } steps[] = {
        {"the click that started the mission", at(button(SDL_BUTTON_LEFT), 100), "one", 0},
        {"its release", at(buttonUp(SDL_BUTTON_LEFT), 150), "one", 0},
        {"a key in the line's first moments", at(keyDown(SDLK_w), 200), "one", 0},
        {"that key repeating, held", at(keyDown(SDLK_w, 1), 700), "one", 0},
        {"a fresh key, later", at(keyDown(SDLK_RETURN), 800), "two", 0},
        {"a key too soon after the new line", at(keyDown(SDLK_SPACE), 1100), "two", 0},
        {"W, held since before the line, seen again", at(keyDown(SDLK_w), 1300), "two", 0},
        {"W let go", at(keyUp(SDLK_w), 1350), "two", 0},
        {"W pressed afresh", at(keyDown(SDLK_w), 1400), "three", 0},
        {"Escape too soon", at(keyDown(SDLK_ESCAPE), 1500), "three", 0},
        {"Escape once the line has settled", at(keyDown(SDLK_ESCAPE), 1900), "three", 1},
    };
    int quit = 0;
    for (const Step& s : steps) {
        dialogEvent(quit, &d, s.e);
        EXPECT_EQ(d.items.front().text, s.shown) << s.what;
        EXPECT_EQ(quit, s.quit) << s.what;
    }
    // Keys held when the dialog opens count as held since before its first line.
    Dialog held;
    for (const char* t : {"one", "two"}) held.addItem(DialogItem("s", t, "face"));
    // The open time and the keys and buttons already held. buttonId lets mouse buttons share the
    // held set with key codes.
    held.open(5000, {SDLK_d, Dialog::buttonId(SDL_BUTTON_LEFT)});
    dialogEvent(quit, &held, at(keyDown(SDLK_d), 6000));
    dialogEvent(quit, &held, at(button(SDL_BUTTON_LEFT), 6000));
    EXPECT_EQ(held.items.front().text, "one");
    dialogEvent(quit, &held, at(buttonUp(SDL_BUTTON_LEFT), 6100));
    // Only after the left button is released does a new click count as a fresh press and advance.
    dialogEvent(quit, &held, at(button(SDL_BUTTON_LEFT), 6200));
    EXPECT_EQ(held.items.front().text, "two");
}

// A lesson that came while the player was still pressing on (it waited its longest) lets their next press,
// meant for the game, go by: each of its lines takes a press only a second and a half after it appeared.
TEST(DialogInput, ALineShownToABusyPlayerLetsTheirNextPressGoBy) {
    // An idle line takes a press 1000 ms after it appeared. The busy settle time refuses that
    // press and takes one at 1600 ms.
    struct Case {
        const char* what;
        unsigned int settle;
        Uint32 pressAt;
        const char* shown;
    } cases[] = {
        {"an idle player's press a second on", Dialog::settleMs, 1000, "two"},
        {"a busy player's press a second on", Dialog::busySettleMs, 1000, "one"},
        {"a busy player's press once the line has settled", Dialog::busySettleMs, 1600, "two"},
    };
    for (const Case& c : cases) {
        Dialog d;
        for (const char* t : {"one", "two"}) d.addItem(DialogItem("s", t, "face"));
        d.open(0, {});
        // Set after open(), so this case's value is the one in force.
        d.settle = c.settle;
        int quit = 0;
        dialogEvent(quit, &d, at(button(SDL_BUTTON_RIGHT), c.pressAt));
        EXPECT_EQ(d.items.front().text, c.shown) << c.what;
    }
}

// Releases passed with the player still reach it: the walk, lift and run stop, yet the dialog line
// does not advance.
TEST_F(InputTest, KeysLetGoDuringADialogStopWhatTheyStarted) {
    for (SDL_Keycode k : {SDLK_w, SDLK_d, SDLK_SPACE, SDLK_LSHIFT}) game(keyDown(k));
    ASSERT_NE(p().iVel, vec3(0));
    Dialog d;
    for (const char* t : {"one", "two"}) d.addItem(DialogItem("s", t, "face"));
    int quit = 0;
    for (SDL_Keycode k : {SDLK_w, SDLK_d, SDLK_SPACE, SDLK_LSHIFT}) dialogEvent(quit, &d, at(keyUp(k), 1000), &p());
    EXPECT_EQ(p().iVel, vec3(0));
    EXPECT_FALSE(p().run);
    EXPECT_EQ(d.items.front().text, "one") << "letting go advances nothing";
    EXPECT_EQ(quit, 0);
}

// A single gameInput call must use every queued event. W then D give the x and z intents. E with
// tool 0 opens chooser 0. The wheel turns remMode from 0 to 1 in that two-entry chooser. Escape
// requests the pause screen.
TEST_F(InputTest, OneCallDrainsTheWholeQueue) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Clears events left from earlier use of SDL, so only the five pushed ones are in the queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event events[] = {keyDown(SDLK_w), keyDown(SDLK_d), keyDown(SDLK_e), wheel(1), keyDown(SDLK_ESCAPE)};
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    p().mode = 0;
    gameInput(result, p());
    EXPECT_EQ(p().iVel, vec3(0.05f, 0, -0.05f));
    EXPECT_EQ(p().menu, 0);
    EXPECT_EQ(p().remMode, 1);
    EXPECT_EQ(result, -1);
    SDL_Event left;
    // An empty queue shows nothing was left for a later frame.
    EXPECT_EQ(SDL_PollEvent(&left), 0);
    // Pairs with the SDL_InitSubSystem call at the start.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

class InputWithShipTest : public InputTest {
protected:
    // Makes the ship the world's ship and registers it as the active block at the cell. The raw
    // pointer lets tests read its store afterwards.
    Ship* addShip(vec3 at) {
        Ship* s = new Ship(world.get());
        w().theShip = s;
        w().setActiveBlockAndUpdate(int(at.x), int(at.y), int(at.z), s);
        return s;
    }
};

// The placed type is 9 + blockMode, its data is the ship's level for that component (3), and the
// store loses one. Refusals leave the cell empty and the stock unchanged, play OFF and set the
// reason. The target is the cell above a stone block, reached through its top face.
TEST_F(InputWithShipTest, PlacingAComponentTakesItFromTheShipWithItsTechLevel) {
    struct Case {
        const char* what;
        bool ship;
        int blockMode;
        int stock;
        glm::vec3 target;
        bool murkBeside;
        const char* refusal;  // empty when the block goes in
    } cases[] = {
        {"a generator block", true, 1, 2, {10, 5, 10}, false, ""},
        {"a sensor block", true, 4, 1, {10, 5, 10}, false, ""},
        {"an empty store", true, 2, 0, {10, 5, 10}, false, "Out of capacitor blocks"},
        {"no ship", false, 1, 2, {10, 5, 10}, false, "No ship"},
        {"beside murk", true, 1, 2, {10, 5, 10}, true, "Murk blocks this"},
        {"inside the player's body", true, 1, 2, {20, 8, 20}, false, "You are in the way"},
        {"above the world's top", true, 1, 2, {10, 20, 10}, false, "Outside the world"},
    };
    for (const Case& c : cases) {
        // A new 30 × 20 × 30 world per case, so no block or ship from an earlier case remains.
        world = std::make_unique<World>(30, 20, 30, nullptr);
        SoundSpy spy;
        Ship* ship = c.ship ? addShip({25, 3, 25}) : nullptr;
        if (ship) {
            ship->store.data[c.blockMode] = c.stock;
            ship->levels.data[c.blockMode] = 3;
        }
        // The murk goes in the cell just past the target on x.
        if (c.murkBeside) w().setBlock(int(c.target.x) + 1, int(c.target.y), int(c.target.z), 2, 5);
        p().pos = vec3(20.5f, 10, 20.5f);
        p().mode = 2;
        p().blockMode = c.blockMode;
        p().selected = c.target - vec3(0, 1, 0);
        p().selFace = vec3(0, 1, 0);
        w().setBlock(int(p().selected.x), int(p().selected.y), int(p().selected.z), 3, 0);
        game(button(SDL_BUTTON_RIGHT));
        bool placed = std::string(c.refusal).empty();
        int tx = int(c.target.x), ty = int(c.target.y), tz = int(c.target.z);
        // The above-the-top case has no cell to read, since y 20 is past the world's last layer.
        if (w().inside(tx, ty, tz)) {
            EXPECT_EQ(type(tx, ty, tz), placed ? 9 + c.blockMode : 0) << c.what;
            EXPECT_EQ(data(tx, ty, tz), placed ? 3 : 0) << c.what;
        }
        if (ship) {
            EXPECT_EQ(ship->store.data[c.blockMode], c.stock - (placed ? 1 : 0)) << c.what;
        }
        EXPECT_EQ(spy.played(), (placed ? Played{{"place3", 1}} : Played{{"OFF", 1}})) << c.what;
        EXPECT_EQ(p().refusal, c.refusal) << c.what;
    }
}

// Stone layers 0 to 2 give the cluster something to sit on. The first right click makes a machine
// from the two blocks. With actMode 1, the second click on the same cell moves the machine's
// stored matter into the ship: 4 more than before.
TEST_F(InputWithShipTest, TheActivateToolTurnsAClusterIntoAMachineAndBack) {
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z)
            for (int y = 0; y <= 2; ++y) w().setBlock(x, y, z, 3, 0);
    Ship* ship = addShip({25, 3, 25});
    w().setBlock(5, 3, 5, 9, 0);
    w().setBlock(6, 3, 5, 11, 0);
    p().mode = 1;
    p().selected = vec3(5, 3, 5);
    game(button(SDL_BUTTON_RIGHT));
    ActiveBlock* machine = getActiveBlock(world.get(), vec3(5, 3, 5));  // the core goes where the click was
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->getType(), 7);  // matter beside a capacitor makes a factory
    // The cast relies on the type check just above.
    static_cast<Factory*>(machine)->store.matter = 4;
    int before = ship->store.matter;
    p().actMode = 1;
    game(button(SDL_BUTTON_RIGHT));
    EXPECT_EQ(ship->store.matter, before + 4);
}

// Stone is not recorded. The two-block cluster becomes one template with two entries. tempMode 1
// stamps the first template in front of the clicked face, at (12, 3, 12); tempMode 2 names a slot
// with no template behind it.
TEST_F(InputWithShipTest, TheTemplateToolRecordsMachineClustersAndStampsSites) {
    addShip({25, 3, 25});
    w().setBlock(5, 3, 5, 9, 0);
    w().setBlock(6, 3, 5, 11, 0);
    w().setBlock(8, 3, 5, 3, 0);
    p().mode = 3;
    p().selected = vec3(8, 3, 5);  // stone is not a machine
    game(button(SDL_BUTTON_RIGHT));
    EXPECT_TRUE(p().templates.empty());
    p().selected = vec3(5, 3, 5);
    game(button(SDL_BUTTON_RIGHT));
    ASSERT_EQ(p().templates.size(), 1u);
    EXPECT_EQ(p().templates[0].data.size(), 2u);

    p().tempMode = 1;
    p().selected = vec3(12, 2, 12);
    p().selFace = vec3(0, 1, 0);
    game(button(SDL_BUTTON_RIGHT));
    ActiveBlock* site = getActiveBlock(world.get(), vec3(12, 3, 12));
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->getType(), 11);
    // A slot past the list stamps nothing.
    p().tempMode = 2;
    p().selected = vec3(15, 2, 15);
    game(button(SDL_BUTTON_RIGHT));
    EXPECT_EQ(type(15, 3, 15), 0);
}

// The three specials in front of the face, with the active class id and block type each expects.
// The mind starts with strength 10 and speed 50. In the editor, tool 0 removes the block and its
// active block together.
TEST_F(InputWithShipTest, TheEditorPlacesShipsMindsAndAutoTurretsInFrontOfTheClickedFace) {
    w().editorMode = true;
    struct Case {
        int actMode;
        int classId;
        int block;
    } cases[] = {{0, 2, 14}, {1, 1, 5}, {2, 15, 14}};
    for (const Case& c : cases) {
        p().mode = 1;
        p().actMode = c.actMode;
        p().selected = vec3(7, 2, 7);
        p().selFace = vec3(0, 1, 0);
        editor(button(SDL_BUTTON_RIGHT));
        ActiveBlock* a = getActiveBlock(world.get(), vec3(7, 3, 7));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getType(), c.classId);
        EXPECT_EQ(type(7, 3, 7), c.block);
        if (c.classId == 1) {
            // The cast relies on the case's class id of 1.
            auto* mind = static_cast<ZovaVazi*>(a);
            EXPECT_EQ(mind->strength, 10);
            EXPECT_EQ(mind->speed, 50);
        }
        // Removing it in the editor takes the block and the active block away together.
        p().mode = 0;
        p().selected = vec3(7, 3, 7);
        editor(button(SDL_BUTTON_RIGHT));
        EXPECT_EQ(getActiveBlock(world.get(), vec3(7, 3, 7)), nullptr);
        EXPECT_EQ(type(7, 3, 7), 0);
    }
}

// A ship, mind or gun put against the world's top or side face would lie outside it: the editor refuses.
TEST_F(InputWithShipTest, TheEditorPutsNothingOutsideTheWorld) {
    w().editorMode = true;
    const size_t before = w().actives.size();
    struct Case {
        vec3 cell, face;
    } cases[] = {{{7, 19, 7}, {0, 1, 0}}, {{29, 5, 7}, {1, 0, 0}}, {{0, 5, 7}, {-1, 0, 0}}, {{7, 5, 29}, {0, 0, 1}}};
    for (const Case& c : cases)
        for (int actMode : {0, 1, 2}) {
            p().mode = 1;
            p().actMode = actMode;
            p().selected = c.cell;
            p().selFace = c.face;
            editor(button(SDL_BUTTON_RIGHT));
            EXPECT_EQ(p().refusal, "Outside the world") << c.cell.x << " " << c.cell.y << " " << c.cell.z;
            EXPECT_EQ(w().actives.size(), before);
        }
}

TEST_F(InputWithShipTest, EveryRefusedActSaysWhyForAboutTwoSeconds) {
    struct Case {
        const char* what;
        bool editor;
        int mode, sub;      // the tool and its chooser (remMode or tempMode)
        int blockType;      // at the selected cell (4, 5, 6)
        bool selected;      // false: the ray found nothing within reach
        bool murkBeside;    // murk next to the cell in front of the clicked face
        Uint8 button;
        const char* refusal;
    } cases[] = {
        {"a right click past reach", false, 0, 0, 3, false, false, SDL_BUTTON_RIGHT, "Out of reach"},
        {"a left click past reach", false, 0, 0, 3, false, false, SDL_BUTTON_LEFT, "Out of reach"},
        {"digging a mind", false, 0, 0, 5, true, false, SDL_BUTTON_RIGHT, "Cannot dig this"},
        {"digging murk", false, 0, 0, 2, true, false, SDL_BUTTON_RIGHT, "Murk blocks this"},
        {"breaking stone", false, 0, 1, 3, true, false, SDL_BUTTON_RIGHT, "Not a machine block"},
        {"recording stone", false, 3, 0, 3, true, false, SDL_BUTTON_RIGHT, "No machine here"},
        {"stamping beside murk", false, 3, 1, 3, true, true, SDL_BUTTON_RIGHT, "Murk blocks this"},
        {"breaking stone in the editor", true, 0, 1, 3, true, false, SDL_BUTTON_RIGHT, "Not a machine block"},
        {"clicking past reach in the editor", true, 2, 0, 3, false, false, SDL_BUTTON_RIGHT, "Out of reach"},
        {"stamping in the open", false, 3, 1, 3, true, false, SDL_BUTTON_RIGHT, ""},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        addShip({25, 3, 25});
        SoundSpy spy;
        w().editorMode = c.editor;
        // One empty template, so tempMode 1 names a real slot for the stamping cases.
        p().templates.emplace_back();
        p().mode = c.mode;
        // sub goes to the tool's own chooser; the other chooser stays 0.
        p().remMode = c.mode == 0 ? c.sub : 0;
        p().tempMode = c.mode == 3 ? c.sub : 0;
        w().setBlock(4, 5, 6, c.blockType, 0);
        // The murk lies next to (4, 6, 6), the cell in front of the clicked face.
        if (c.murkBeside) w().setBlock(5, 6, 6, 2, 5);
        p().selected = c.selected ? vec3(4, 5, 6) : vec3(0);
        p().selFace = vec3(0, 1, 0);
        if (c.editor)
            editor(button(c.button));
        else
            game(button(c.button));
        EXPECT_EQ(p().refusal, c.refusal) << c.what;
        bool refused = !std::string(c.refusal).empty();
        EXPECT_EQ(spy.played(), (refused ? Played{{"OFF", 1}} : Played{})) << c.what;
        // Only the accepted stamp leaves an active block in front of the face.
        EXPECT_EQ(getActiveBlock(world.get(), vec3(4, 6, 6)) != nullptr, !refused && c.mode == 3) << c.what;
        // The reason stays up for two seconds of play, then goes.
        p().iVel = vec3(0, 0.04f, 0);
        // The reason lasts exactly 120 updates: still up after 119, gone after the 120th.
        for (int t = 0; t < 119; ++t) p().update();
        EXPECT_EQ(p().refusalTicks > 0, refused) << c.what;
        p().update();
        EXPECT_EQ(p().refusalTicks, 0) << c.what;
    }
}

// The 30-tick countdown runs on world ticks: the block is still there after tick 29 and gone at
// tick 30, and remBlock is cleared.
TEST_F(InputWithShipTest, ADugBlockDisappearsThirtyTicksAfterTheClick) {
    addShip({25, 3, 25});
    w().setBlock(4, 5, 6, 3, 0);
    // Above the block, with the lift intent keeping the player hovering.
    p().pos = vec3(4.5f, 12, 6.5f);
    p().iVel = vec3(0, 0.04f, 0);  // hover, so the body never lands on the block
    p().selected = vec3(4, 5, 6);
    game(button(SDL_BUTTON_RIGHT));
    for (long long t = 1; t <= 29; ++t) {
        w().tick(t);
        ASSERT_EQ(type(4, 5, 6), 3) << "tick " << t;
    }
    w().tick(30);
    EXPECT_EQ(type(4, 5, 6), 0);
    EXPECT_EQ(p().remBlock, vec3(0, 0, 0));
}

// The base is the match: neither the Remove tool nor a script's dig or break takes the ship's core away.
TEST_F(InputWithShipTest, TheShipsCoreIsNeitherDugNorBrokenByAClickOrAScript) {
    struct Case {
        const char* what;
        int remMode;
        const char* script;  // "" for a right click with the Remove tool
    } cases[] = {
        {"a click of the dig tool", 0, ""},
        {"a click of the break tool", 1, ""},
        {"a script's dig", 0, "1 dig 25 3 25\n"},
        {"a script's break", 0, "1 break 25 3 25\n"},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        Ship* ship = addShip({25, 3, 25});
        // A mind far off keeps the match going.
        w().setActiveBlockAndUpdate(2, 10, 2, new ZovaVazi(world.get(), 0, 10, 50, 1));
        p().pos = vec3(25.5f, 8, 22.5f);
        p().iVel = vec3(0, 0.04f, 0);
        SoundSpy spy;
        // A non-empty script string picks the script path.
        if (*c.script) {
            ActionScript script;
            std::istringstream in(c.script);
            std::string err;
            ASSERT_TRUE(script.parse(in, err)) << err;
            ASSERT_TRUE(script.apply(world.get(), 1)) << c.what;
        } else {
            p().mode = 0;
            p().remMode = c.remMode;
            p().selected = vec3(25, 3, 25);
            p().selFace = vec3(0, 0, -1);
            game(button(SDL_BUTTON_RIGHT));
            EXPECT_EQ(p().refusal, "The ship stays whole") << c.what;
            EXPECT_EQ(spy.played(), (Played{{"OFF", 1}})) << c.what;
        }
        for (long long t = 1; t <= 40; ++t) w().tick(t);
        EXPECT_EQ(type(25, 3, 25), 14) << c.what;
        EXPECT_EQ(getActiveBlock(world.get(), vec3(25, 3, 25)), ship) << c.what;
        EXPECT_EQ(w().result, 0) << c.what;
    }
}

// Bindings in the live settings, restored after each test.
class BoundInputTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        saved = gameOptions;
    }
    void TearDown() override { gameOptions = saved; }
    // Binds a setting to a key by the key's name, as settings are stored.
    void bind(const char* setting, const char* key) { gameOptions.setString(setting, key); }
    GameOptions saved;
};

// Back is bound to k, lift to lctrl and run to rshift, so S, Space and LShift do nothing.
// Releasing the old S leaves the z intent from k, while releasing k clears it.
TEST_F(BoundInputTest, MovementFollowsTheBoundKeysAndTheOldKeysDoNothing) {
    bind("KEY_BACK", "k");
    bind("KEY_LIFT", "lctrl");
    bind("KEY_RUN", "rshift");
    game(keyDown(SDLK_s));
    game(keyDown(SDLK_SPACE));
    game(keyDown(SDLK_LSHIFT));
    EXPECT_EQ(p().iVel, vec3(0, 0, 0));
    EXPECT_FALSE(p().run);
    game(keyDown(SDLK_k));
    game(keyDown(SDLK_LCTRL));
    game(keyDown(SDLK_RSHIFT));
    EXPECT_EQ(p().iVel, vec3(0, 0.04f, 0.05f));
    EXPECT_TRUE(p().run);
    game(keyUp(SDLK_s));
    EXPECT_EQ(p().iVel.z, 0.05f);
    game(keyUp(SDLK_k));
    EXPECT_EQ(p().iVel.z, 0);
}

// Binding the chooser to 1 leaves 1 picking tool 1 as well, so one press does both. E no longer
// opens or closes the chooser.
TEST_F(BoundInputTest, AKeyBoundToTwoActionsDoesBoth) {
    bind("KEY_CHOOSER", "1");
    p().mode = 2;
    game(keyDown(SDLK_1));
    EXPECT_EQ(p().mode, 0);   // tool 1
    EXPECT_EQ(p().menu, 0);   // and its chooser opened
    game(keyDown(SDLK_e));
    EXPECT_EQ(p().menu, 0);
}

// Once pause is bound to p, Escape stops pausing in the match, stops closing the pause panel and
// stops ending a dialog, while p does all three. F1 still asks for help, and the screenshot
// follows print everywhere.
TEST_F(BoundInputTest, PauseHelpAndScreenshotFollowTheirBindingsInTheMatchPanelsAndDialogs) {
    bind("KEY_PAUSE", "p");
    bind("KEY_SCREENSHOT", "print");
    game(keyDown(SDLK_ESCAPE));
    EXPECT_EQ(result, 0);
    game(keyDown(SDLK_p));
    EXPECT_EQ(result, -1);
    result = 0;
    game(keyDown(SDLK_F1));
    EXPECT_TRUE(w().helpWanted);
    EXPECT_FALSE(w().screenshotWanted);
    game(keyDown(SDLK_PRINTSCREEN));
    EXPECT_TRUE(w().screenshotWanted);
    EXPECT_EQ(result, 0);

    w().screenshotWanted = false;
    setStatusScreen(world.get(), new StatusScreen("Paused"));
    game(keyDown(SDLK_ESCAPE));
    ASSERT_NE(getStatusScreen(world.get()), nullptr);
    game(keyDown(SDLK_PRINTSCREEN));
    EXPECT_TRUE(w().screenshotWanted);
    game(keyDown(SDLK_p));
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);

    Dialog d;
    for (const char* t : {"one", "two", "three"}) d.addItem(DialogItem("s", t, "face"));
    int quit = 0;
    // Pressed after the line has settled, so only the binding decides.
    dialogEvent(quit, &d, at(keyDown(SDLK_ESCAPE), d.lineShownAt + 1000));
    EXPECT_EQ(quit, 0);
    dialogEvent(quit, &d, at(keyDown(SDLK_p), d.lineShownAt + 1100));
    EXPECT_EQ(quit, 1);
}

// With save bound to h, G opens nothing and H opens the Save panel.
TEST_F(BoundInputTest, EditorPanelKeysFollowTheirBindings) {
    w().editorMode = true;
    bind("KEY_SAVE", "h");
    editor(keyDown(SDLK_g));
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);
    editor(keyDown(SDLK_h));
    ASSERT_NE(getStatusScreen(world.get()), nullptr);
    EXPECT_EQ(getStatusScreen(world.get())->name, "Save");
}

// A key typed into a text box is text, whatever it is bound to: the panel stays and keeps every letter.
TEST_F(BoundInputTest, AKeyTypedIntoATextBoxIsTextWhateverItIsBoundTo) {
    bind("KEY_PAUSE", "p");
    bind("KEY_SCREENSHOT", "x");
    w().editorMode = true;
    auto* s = new StatusScreen("Save");
    s->addBox(SNumBox("Save as", "", true));
    s->selected = 0;
    setStatusScreen(world.get(), s);
    for (SDL_Keycode k : {SDLK_p, SDLK_x, SDLK_g, SDLK_v}) editor(keyDown(k));
    ASSERT_EQ(getStatusScreen(world.get()), s);
    EXPECT_EQ(s->getText("Save as"), "pxgv");
    EXPECT_FALSE(w().screenshotWanted);
    EXPECT_EQ(result, 0);
    // With no box taking letters, the same key is the pause key again and closes the panel.
    s->selected = -1;
    editor(keyDown(SDLK_p));
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);
}

// Where a hand-written settings.ini gives two screens one key, a press opens the first of them only.
TEST_F(BoundInputTest, OneKeyOpensOneScreen) {
    struct Case {
        const char* what;
        bool editor;
        std::vector<const char*> settings;  // bound to k
        const char* panel;                  // the panel left open, "" for none
        int result;
        bool help;
    } cases[] = {
        {"save, strength and dialogs", true, {"KEY_SAVE", "KEY_STRENGTH", "KEY_DIALOGS"}, "Save", 0, false},
        {"strength and dialogs", true, {"KEY_STRENGTH", "KEY_DIALOGS"}, "Meta?", 0, false},
        {"pause and save in the editor", true, {"KEY_PAUSE", "KEY_SAVE"}, "", -1, false},
        {"help and dialogs in the editor", true, {"KEY_HELP", "KEY_DIALOGS"}, "", 0, true},
        {"pause and help in a match", false, {"KEY_PAUSE", "KEY_HELP"}, "", -1, false},
        {"save and help in a match: save is the editor's", false, {"KEY_SAVE", "KEY_HELP"}, "", 0, true},
    };
    for (const Case& c : cases) {
        // Restores the saved options, since each case's bindings would otherwise pile up.
        gameOptions = saved;
        world = std::make_unique<World>(30, 20, 30, nullptr);
        w().editorMode = c.editor;
        result = 0;
        for (const char* setting : c.settings) bind(setting, "k");
        if (c.editor)
            editor(keyDown(SDLK_k));
        else
            game(keyDown(SDLK_k));
        StatusScreen* open = getStatusScreen(world.get());
        EXPECT_EQ(open ? open->name : std::string(), c.panel) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(w().helpWanted, c.help) << c.what;
        setStatusScreen(world.get(), nullptr);
    }
}

// The editor offers to save under the open map's own name, not always "test".
TEST_F(InputTest, TheEditorsSavePanelOffersTheOpenMapsName) {
    w().editorMode = true;
    for (const char* name : {"castle", ""}) {
        w().mapName = name;
        editor(keyDown(SDLK_g));
        StatusScreen* s = getStatusScreen(world.get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getText("Save as"), *name ? name : "test");
        setStatusScreen(world.get(), nullptr);
    }
}
