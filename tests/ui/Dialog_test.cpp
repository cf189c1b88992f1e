// Advancing through a dialog and the editor's event list.
#include "ui/Dialog.h"
#include "ui/StatusScreen.h"
#include "world/WorldTestFixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {
SDL_Event anyKey() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    return e;
}
}  // namespace

TEST(Dialog, EachPressShowsTheNextLineAndTheLastOneEndsIt) {
    struct Case {
        int lines;
        int pressesToEnd;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}};
    for (const Case& c : cases) {
        Dialog d;
        for (int i = 0; i < c.lines; ++i) d.addItem(DialogItem("s", "line " + std::to_string(i), "face"));
        for (int p = 1; p <= c.pressesToEnd; ++p) {
            EXPECT_FALSE(d.done) << c.lines << " lines, before press " << p;
            d.keyInput(anyKey());
            // The line on screen is the one after the presses so far; the last stays up once done.
            int shown = std::min(p, c.lines - 1);
            ASSERT_FALSE(d.items.empty());
            EXPECT_EQ(d.items.front().text, "line " + std::to_string(shown));
        }
        EXPECT_TRUE(d.done) << c.lines << " lines";
    }
}

TEST_F(WorldTest, TheEventListHasOneButtonPerEventThenAdd) {
    w().events.emplace_back();
    w().events.emplace_back();
    w().events.back().time = 250;
    setStatusScreen(world.get(), new StatusScreen("old"));
    DialogMenu(w().player);
    StatusScreen* s = getStatusScreen(world.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "Dialog Editor");
    EXPECT_EQ(s->source, vec3(0, 0, 0));
    ASSERT_EQ(s->buttons.size(), 3u);
    const char* names[] = {"Event at 2", "Event at 250", "Add"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s->buttons[i].name, names[i]);
    // The second event's button steps that event's toggle.
    s->buttons[1].activate();
    EXPECT_EQ(w().events.back().menuInt, 1);
    EXPECT_EQ(w().events.front().menuInt, 0);
    s->buttons[2].activate();
    EXPECT_EQ(w().addEventButton, 1);
    EXPECT_EQ(s->buttons[2].currentTex(), "unbutton");
}

TEST(Dialog, EveryLineShownGoesIntoTheLogEvenOneClosedAtOnce) {
    std::vector<DialogItem> log;
    Dialog d;
    d.log = &log;
    for (const char* t : {"one", "two", "three"}) d.addItem(DialogItem("Ilse", t, "pilot"));
    d.open(1000, {});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "one");
    // A press inside the first moments does not close the line; one after them does, and the next is logged.
    SDL_Event early = anyKey();
    early.common.timestamp = 1000 + Dialog::settleMs / 2;
    EXPECT_FALSE(d.takes(early));
    SDL_Event late = anyKey();
    late.key.keysym.sym = SDLK_x;
    late.common.timestamp = 1000 + Dialog::settleMs + 1;
    ASSERT_TRUE(d.takes(late));
    d.keyInput(late);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].text, "two");
}
