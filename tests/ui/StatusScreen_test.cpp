// Panel layout, clicks, typing and scrolling, fed with synthesized SDL events (no window).
#include "ui/StatusScreen.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// A press at panel coordinates (x, y) on the default 800 x 600 window.
SDL_Event clickAt(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // Panel x runs 0 to 100 across 800 pixels, so each unit is 8 pixels; for example, x 40 becomes
    // pixel 320.
    e.button.x = static_cast<Sint32>(x * 8);
    // Panel y runs upward while SDL pixel y runs downward, so the value is flipped over the
    // 600-pixel height; for example, y 77 becomes (100 - 77) * 6 = pixel 138.
    e.button.y = static_cast<Sint32>((100 - y) * 6);
    return e;
}

// Only the keysym and modifier are set, with no SDL_TEXTINPUT, so each case below checks what
// keyInput makes of the key code and shift state alone.
SDL_Event key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
}

// State 0 draws "button" and state 1 draws "unbutton"; any other state has no texture entry, which
// the wrap test relies on when it sets a state of 2.
const std::map<int, std::string> kButtonTex{{0, "button"}, {1, "unbutton"}};

// The first text item whose string is s, or null.
const PanelItem* findText(const std::vector<PanelItem>& items, const std::string& s) {
    // Returns a pointer into the caller's vector, so the result is only usable while that vector
    // lives.
    for (const PanelItem& i : items)
        if (i.isText && i.str == s) return &i;
    return nullptr;
}
// The pointer would outlive a temporary layout: keep the layout in a variable.
const PanelItem* findText(std::vector<PanelItem>&& items, const std::string& s) = delete;
// Keeps the layout in a local so the pointer from findText stays valid for the comparison.
bool shows(const StatusScreen& screen, const std::string& s) {
    const std::vector<PanelItem> items = screen.layout();
    return findText(items, s) != nullptr;
}
}  // namespace

// One label, two boxes and two buttons: rows stack labels, then boxes, then buttons, 5 apart from 83.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override { build(); }
    // Reassigning s drops every row added before, so each loop case in a test can rebuild from
    // scratch; the rows point at this fixture's own ints.
    void build() {
        s = StatusScreen("Panel", glm::vec3(0, 0, 0));
        s.addLabel(SLabel("Energy", &energy, nullptr, 0));
        s.addBox(SNumBox("Time", "2", false));
        s.addBox(SNumBox("Name", "", true));
        s.addButton(SButton("First", kButtonTex, &first, 2, 0));
        s.addButton(SButton("Second", kButtonTex, &second, 3, 0));
    }
    // The label and buttons hold the addresses of these ints, so they must live as long as s and
    // are not reset by build().
    int energy = 7, first = 0, second = 0;
    StatusScreen s{"Panel", glm::vec3(0, 0, 0)};
};

// The title sits at 88, and each following row top is 5 lower starting at 83; captions start at x
// 5, and values start at x 30.
TEST_F(PanelTest, RowsStackDownwardLabelsThenBoxesThenButtons) {
    auto items = s.layout();
    struct Row {
        const char* caption;
        float top;
    } rows[] = {{"Panel", 88}, {"Energy", 83}, {"Time", 78}, {"Name", 73}, {"First", 68}, {"Second", 63}};
    for (const Row& r : rows) {
        const PanelItem* t = findText(items, r.caption);
        ASSERT_NE(t, nullptr) << r.caption;
        EXPECT_FLOAT_EQ(t->at.y, r.top) << r.caption;
        EXPECT_FLOAT_EQ(t->at.x, 5) << r.caption;
    }
    EXPECT_EQ(findText(items, "Panel")->size, glm::vec2(3, 4));
    const PanelItem* value = findText(items, "7");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->at, glm::vec2(30, 83));
    EXPECT_EQ(value->size.y, 3);
    // The longest caption of any machine panel leaves a gap before the value column.
    EXPECT_LT(5 + std::string("Energy Storage").size() * value->size.x, 30 - value->size.x);
    EXPECT_EQ(value->mode, 3);
}

// A hit needs x strictly between 30 and 50 and y strictly inside the 3-unit row below its top; for
// example, the Time box with top 78 takes y 77 but not 78 or 75.
TEST_F(PanelTest, ClicksHitOnlyInsideARowsValueColumn) {
    struct Case {
        const char* what;
        float x, y;
        int selected, first, second;
    } cases[] = {
        {"inside the first box", 40, 77, 0, 0, 0},           {"inside the second box", 31, 70.5f, 1, 0, 0},
        {"on the first box's top border", 40, 78, -1, 0, 0}, {"on the first box's bottom edge", 40, 75, -1, 0, 0},
        {"in the gap between rows", 40, 74, -1, 0, 0},       {"left edge of the column", 30, 77, -1, 0, 0},
        {"right edge of the column", 50, 77, -1, 0, 0},      {"on the label row", 40, 82, -1, 0, 0},
        {"inside the first button", 40, 67, -1, 1, 0},       {"on the first button's top border", 40, 68, -1, 0, 0},
        {"inside the second button", 49, 61, -1, 0, 1},      {"caption of the second button", 10, 61, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // The screen is rebuilt so a selection from the previous case cannot carry over.
        build();
        // build() leaves these ints alone, so a press counted in an earlier case would otherwise
        // still show here.
        first = second = 0;
        s.input(clickAt(c.x, c.y));
        EXPECT_EQ(s.selected, c.selected) << c.what;
        EXPECT_EQ(first, c.first) << c.what;
        EXPECT_EQ(second, c.second) << c.what;
    }
}

TEST_F(PanelTest, AStepWrapsAroundAndTheTextureFollowsTheState) {
    // The only row of a fresh screen has its top at 83, which is why the click at y 82 lands on
    // it.
    StatusScreen p("p");
    int t = 0;
    p.addButton(SButton("Go", kButtonTex, &t, 2, 0));
    p.input(clickAt(40, 82));
    EXPECT_EQ(t, 1);
    // With a state count of 2, one click steps 0 to 1, and the last drawn item is the texture for
    // state 1.
    EXPECT_EQ(p.layout().back().str, "unbutton");
    p.input(clickAt(40, 82));
    EXPECT_EQ(t, 0);
    EXPECT_EQ(p.layout().back().str, "button");
    // A state without a texture (the end screen's button once the window is closed on it) draws its caption and
    // no quad, rather than asking for a texture with no name.
    t = 2;
    // State 2 has no entry in kButtonTex, so the layout must end with the caption and contain no
    // item with an empty name.
    const std::vector<PanelItem> items = p.layout();
    for (const PanelItem& item : items) EXPECT_FALSE(item.str.empty()) << "a quad with no texture";
    EXPECT_EQ(items.back().str, "Go");
}

TEST_F(PanelTest, AClickElsewhereKeepsTheSelectedBox) {
    // The Name box has its top at 73 and takes y between 70 and 73, so it becomes box 1.
    s.input(clickAt(40, 72));
    ASSERT_EQ(s.selected, 1);
    // This point is far outside every row, so it hits nothing.
    s.input(clickAt(90, 10));
    s.input(clickAt(40, 67));  // a button press does not take the keys away either
    EXPECT_EQ(s.selected, 1);
    s.keyInput(key(SDLK_x));
    EXPECT_EQ(s.getText("Name"), "x");
    // The selected box wears the frame.
    bool framed = false;
    for (const PanelItem& i : s.layout())
        if (!i.isText && i.str == "box" && i.at == glm::vec2(30, 73)) framed = true;
    EXPECT_TRUE(framed);
}

TEST(StatusScreen, TypingFollowsTheBoxKind) {
    struct Case {
        const char* what;
        SDL_Keycode k;
        Uint16 mod;
        const char* textBox;  // what a text box gains
        const char* numBox;   // what a number box gains
    } cases[] = {
        {"letter", SDLK_q, KMOD_NONE, "q", ""},
        {"letter with shift", SDLK_q, KMOD_LSHIFT, "Q", ""},
        {"letter with right shift", SDLK_z, KMOD_RSHIFT, "Z", ""},
        {"digit", SDLK_7, KMOD_NONE, "7", "7"},
        {"shift 1", SDLK_1, KMOD_LSHIFT, "!", "1"},
        {"shift 2", SDLK_2, KMOD_LSHIFT, "2", "2"},
        {"keypad 0", SDLK_KP_0, KMOD_NONE, "0", "0"},
        {"keypad 9", SDLK_KP_9, KMOD_NONE, "9", "9"},
        {"period", SDLK_PERIOD, KMOD_NONE, ".", "."},
        {"keypad period", SDLK_KP_PERIOD, KMOD_NONE, ".", "."},
        {"slash", SDLK_SLASH, KMOD_NONE, "", ""},
        {"shift slash", SDLK_SLASH, KMOD_LSHIFT, "?", ""},
        {"space", SDLK_SPACE, KMOD_NONE, " ", ""},
        {"comma", SDLK_COMMA, KMOD_NONE, ",", ""},
        {"quote", SDLK_QUOTE, KMOD_NONE, "'", ""},
        {"minus", SDLK_MINUS, KMOD_NONE, "-", "-"},
        {"keypad minus", SDLK_KP_MINUS, KMOD_NONE, "-", "-"},
        {"escape", SDLK_ESCAPE, KMOD_NONE, "", ""},
        {"return", SDLK_RETURN, KMOD_NONE, "", ""},
    };
    for (const Case& c : cases) {
        // Each key is tried on both kinds of box: a text box takes letters and punctuation, while
        // a number box takes only digits, '.' and '-', and ignores shift on them.
        for (bool textBox : {true, false}) {
            StatusScreen s("t");
            s.addBox(SNumBox("B", "ab", textBox));
            // Selecting through the field rather than a click avoids the replace-on-first-key rule
            // tested further down, so every case appends to "ab".
            s.selected = 0;
            s.keyInput(key(c.k, c.mod));
            EXPECT_EQ(s.getText("B"), std::string("ab") + (textBox ? c.textBox : c.numBox))
                << c.what << (textBox ? " in a text box" : " in a number box");
        }
    }
}

TEST(StatusScreen, KeysWithoutASelectedBoxChangeNothing) {
    // No box is selected here, so neither a letter nor Backspace may reach the text.
    StatusScreen s("t");
    s.addBox(SNumBox("B", "ab", true));
    s.keyInput(key(SDLK_q));
    s.keyInput(key(SDLK_BACKSPACE));
    EXPECT_EQ(s.getText("B"), "ab");
}

TEST(StatusScreen, BackspaceRemovesTheLastCharacterAndStopsWhenEmpty) {
    StatusScreen s("t");
    s.addBox(SNumBox("B", "ab", false));
    s.selected = 0;
    // Backspace on "ab" gives "a", then "", and a third press on the empty text leaves it empty.
    for (const char* expected : {"a", "", ""}) {
        s.keyInput(key(SDLK_BACKSPACE));
        EXPECT_EQ(s.getText("B"), expected);
    }
}

TEST(StatusScreen, ALongTextShowsOnlyItsLastElevenCharacters) {
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"abcdefghij", "abcdefghij"},
        {"abcdefghijk", "abcdefghijk"},
        {"abcdefghijklmno", "efghijklmno"},
    };
    for (const Case& c : cases) {
        StatusScreen s("t");
        s.addBox(SNumBox("B", "", true));
        // The click selects the box and arms the first key to replace its empty text, which makes
        // no difference here.
        s.input(clickAt(40, 82));
        // In SDL2 the key codes of lowercase ASCII letters equal the characters themselves, so
        // each char can be cast straight to a keycode.
        for (const char* p = c.typed; *p; ++p) s.keyInput(key(static_cast<SDL_Keycode>(*p)));
        EXPECT_EQ(s.getText("B"), c.typed);
        // The full text is kept, but only the last 11 characters are drawn; for example, the 15
        // letters a to o show as "efghijklmno".
        EXPECT_TRUE(shows(s, c.shown)) << c.typed;
    }
}

TEST(StatusScreen, GetTextFindsTheFirstBoxOfThatNameOrAnswersZero) {
    StatusScreen s("t");
    // Both boxes are named "Time"; the lookup must return the first one, "250", and it answers "0"
    // for a name no box has.
    s.addBox(SNumBox("Time", "250", false));
    s.addBox(SNumBox("Time", "9", false));
    EXPECT_EQ(s.getText("Time"), "250");
    EXPECT_EQ(s.getText("Murk Strength"), "0");
}

TEST(StatusScreen, OnlyAScreenOfMoreThanEighteenRowsScrolls) {
    struct Case {
        int rows;
        std::vector<int> steps;
        int offset;
    } cases[] = {
        {18, {5, 5, 5}, 83},        {19, {5}, 88},    {19, {5, 5, 5, 5}, 95}, {19, {5, 5, -5, -5, -5}, 83},
        {30, {5, 5, 5, 5, 5}, 108}, {30, {100}, 150},
    };
    // The offset starts at 83 and each setOffset adds its step, clamped between 83 and 5 * rows
    // once there are more than 18 rows; for example, 19 rows cap at 95 and 30 rows cap at 150,
    // while 18 rows never move.
    for (const Case& c : cases) {
        StatusScreen s("t");
        int t = 0;
        for (int i = 0; i < c.rows; ++i) s.addButton(SButton("b", kButtonTex, &t, 2, 0));
        for (int d : c.steps) s.setOffset(d);
        EXPECT_EQ(s.offset, c.offset) << c.rows << " rows";
    }
}

TEST(StatusScreen, AScrolledScreenIsHitWhereItIsDrawn) {
    StatusScreen s("t");
    std::vector<int> t(20, 0);
    for (int i = 0; i < 20; ++i) s.addButton(SButton("b" + std::to_string(i), kButtonTex, &t[i], 2, 0));
    // Row i has its top at 83 - 5i + (offset - 83); with offset 93, b2 sits at 83 - 10 + 10 = 83.
    s.setOffset(10);  // offset 93: button 2 now has its top at 83
    const std::vector<PanelItem> items = s.layout();
    EXPECT_FLOAT_EQ(findText(items, "b2")->at.y, 83);
    s.input(clickAt(40, 82));
    // The click at y 82 must reach the row drawn there, b2, and not b0, the row that sits there
    // when unscrolled.
    EXPECT_EQ(t[2], 1);
}

TEST(StatusScreen, LabelsShowWholeNumbersFloatsOrABar) {
    int a = 3, b = 8, neg = -2, zero = 0;
    float f = 2.5f, g = 1.0f / 3.0f;
    struct Case {
        SLabel label;
        const char* value;
        float fill;
    } cases[] = {
        {SLabel("n", &a, nullptr, 0), "3", 0},
        {SLabel("n", &a, &b, 0), "3/8", 0.375f},
        {SLabel("f", &f, nullptr, 1), "2.5", 0},
        {SLabel("f", &f, &g, 1), "2.5/0.333333", 0},
        {SLabel("bar", &a, &b, 2), "", 0.375f},
        {SLabel("empty total", &a, &zero, 2), "", 0},
        {SLabel("overfull", &b, &a, 2), "", 1},
        {SLabel("negative", &neg, &b, 2), "", 0},
        {SLabel("caption only", &a, &b, 7), "", 0.375f},
        {SLabel("no value", static_cast<int*>(nullptr), nullptr, 0), "", 0},
    };
    // An int or float value prints alone or as "value/max", with floats in six-decimal form
    // (2.5/0.333333); a bar (mode 2) prints no text and fills value/max clamped to 0..1, with 0
    // for a zero total; a null value prints nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(c.label.valueText(), c.value) << c.label.name;
        // Fill is checked only for mode-2 rows.
        if (c.label.dispMode == 2) {
            EXPECT_FLOAT_EQ(c.label.fill(), c.fill) << c.label.name;
        }
    }
}

TEST(StatusScreen, ABarFillsItsShareOfTheRowUnderAFrame) {
    StatusScreen s("t");
    int have = 5, cap = 20;
    s.addLabel(SLabel("Matter", &have, &cap, 2));
    std::vector<PanelItem> quads;
    // Only the quads are kept, in drawing order, so the fill is expected before its frame.
    for (const PanelItem& i : s.layout())
        if (!i.isText) quads.push_back(i);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].str, "white1");
    EXPECT_EQ(quads[0].mode, 2);
    // 5 of 20 fills a quarter of the 20-unit track, giving a width of 5.
    EXPECT_FLOAT_EQ(quads[0].size.x, 5);
    EXPECT_EQ(quads[1].str, "box");
    EXPECT_EQ(quads[1].mode, 1);
    EXPECT_FLOAT_EQ(quads[1].size.x, 20);
}

TEST(StatusScreen, CampaignRowSplitsIntoActionAndDifficultyAndShowsTheBestTime) {
    StatusScreen s("Campaign");
    int diff = 0;
    // Difficulty 1 holds 216000 + 18000 + 420 ticks, which reads as 1:05:07 at 60 ticks a second;
    // the 0 at difficulty 0 counts as never won.
    unsigned int times[5] = {0, 216000 + 3600 * 5 + 60 * 7, 59, 3600 * 61, 0};
    std::vector<std::pair<int, int>> calls;
    s.addButton(SButton(
        "Mission", {{0, "very easy"}, {1, "easy"}}, &diff, 5, 12,
        [&calls](int n, int d) {
            calls.push_back({n, d});
        },
        times, "play", 1));
    EXPECT_TRUE(shows(s, "Best Time: --"));  // never won
    // The row splits into an action part from 30 to 38 and a difficulty part from 40 to 48; x 44
    // falls in the difficulty part and steps diff from 0 to 1.
    s.input(clickAt(44, 82));  // the difficulty part steps
    EXPECT_EQ(diff, 1);
    EXPECT_TRUE(shows(s, "Best Time: 1:05:07"));
    s.input(clickAt(34, 82));  // the action part calls back with the state
    ASSERT_EQ(calls.size(), 1u);
    // The callback gets the button's 12 and the current difficulty, 1.
    EXPECT_EQ(calls[0], std::make_pair(12, 1));
    // These points lie on the part edges, in the 38 to 40 gap, or past 48, so none may step or
    // call.
    for (float x : {30.0f, 38.5f, 39.9f, 48.0f, 49.0f}) s.input(clickAt(x, 82));  // gaps and edges
    EXPECT_EQ(diff, 1);
    EXPECT_EQ(calls.size(), 1u);
    auto items = s.layout();
    struct Quad {
        const char* tex;
        float x;
    } quads[] = {{"play", 30}, {"easy", 40}};
    for (const Quad& q : quads) {
        bool found = false;
        for (const PanelItem& i : items)
            if (!i.isText && i.str == q.tex) {
                found = true;
                EXPECT_FLOAT_EQ(i.at.x, q.x);
                EXPECT_FLOAT_EQ(i.size.x, 8);
            }
        EXPECT_TRUE(found) << q.tex;
    }
    // The best time is drawn after both parts, at x 55.
    EXPECT_FLOAT_EQ(findText(items, "Best Time: 1:05:07")->at.x, 55);
}

TEST(StatusScreen, TicksReadAsHoursThenTwoDigitMinutesAndSeconds) {
    struct Case {
        unsigned int ticks;
        const char* clock;
    } cases[] = {{0, "0:00:00"},
                 {59, "0:00:00"},
                 {60, "0:00:01"},
                 {3600 + 60 * 7, "0:01:07"},
                 {216000 - 1, "0:59:59"},
                 {216000 + 3600 * 5 + 60 * 7, "1:05:07"},
                 {4294967295u, "19884:06:28"}};
    // A tick is 1/60 s and partial seconds are dropped (59 ticks read 0:00:00); hours do not wrap,
    // so the largest unsigned value gives 71582788 s, which is 19884:06:28.
    for (const Case& c : cases) EXPECT_EQ(ticksToClock(c.ticks), c.clock) << c.ticks;
}

TEST(StatusScreen, TheFirstCharacterTypedAfterAClickReplacesTheBoxText) {
    struct Case {
        const char* what;
        bool textBox;
        const char* before;
        std::vector<SDL_Keycode> keys;
        const char* after;
    } cases[] = {
        {"a digit replaces a number", false, "-1", {SDLK_3}, "3"},
        {"then the box appends", false, "-1", {SDLK_3, SDLK_4}, "34"},
        {"a minus sign replaces too", false, "57", {SDLK_MINUS, SDLK_2}, "-2"},
        {"Backspace first edits the end", false, "-1", {SDLK_BACKSPACE, SDLK_3}, "-3"},
        {"a key that types nothing keeps the text", false, "0.5", {SDLK_a, SDLK_BACKSPACE}, "0."},
        {"a letter replaces a name", true, "test", {SDLK_m, SDLK_e}, "me"},
    };
    for (const Case& c : cases) {
        StatusScreen s("t");
        s.addBox(SNumBox("Box", c.before, c.textBox));
        // The click selects the only box, at row 83, and arms replacement for the next character.
        s.input(clickAt(40, 82));
        // Backspace uses up the fresh state and trims the end ("-1" becomes "-", then "-3"), while
        // a key the box refuses, such as 'a' in a number box, changes nothing.
        for (SDL_Keycode k : c.keys) s.keyInput(key(k));
        EXPECT_EQ(s.getText("Box"), c.after) << c.what;
    }
    // Every click on a box starts afresh.
    StatusScreen s("t");
    s.addBox(SNumBox("Box", "8", false));
    // Each click arms replacement again, so the second key gives "2" rather than "12".
    for (const char* want : {"1", "2"}) {
        s.input(clickAt(40, 82));
        s.keyInput(key(want[0] == '1' ? SDLK_1 : SDLK_2));
        EXPECT_EQ(s.getText("Box"), want);
    }
}

TEST(StatusScreen, APinnedBackStaysInViewAndTakesItsClicksWhileTheListScrollsBehindIt) {
    StatusScreen s("Campaign");
    std::vector<int> rows(26, 0);
    int back = 0;
    for (int i = 0; i < 26; ++i) s.addButton(SButton("m" + std::to_string(i), kButtonTex, &rows[i], 2, 0));
    s.addButton(SButton("Back", kButtonTex, &back, 2, 0));
    // With one pinned row, the last button, Back, stays at y 10 while the 26 rows above it scroll.
    s.pinned = 1;
    for (int notches : {0, 3, 100}) {
        // Steps accumulate: the offsets applied are 0, then 15 more, then 500 more, which clamps
        // at the end of the list.
        s.setOffset(5 * notches);
        const std::vector<PanelItem> items = s.layout();
        const PanelItem* b = findText(items, "Back");
        ASSERT_NE(b, nullptr) << notches;
        EXPECT_FLOAT_EQ(b->at.y, 10) << notches;
        // No scrolling row is drawn over it or under it.
        for (const PanelItem& i : items) {
            // Back's own texture is named "button" like the other rows' textures, so those quads
            // are skipped; every other item's bottom must lie above Back's top at 10.
            if (i.str != "Back" && i.str != "button") {
                EXPECT_GT(i.at.y - 3, 10.0f) << i.str << " at " << notches;
            }
        }
        // y 8.5 lies inside Back's row, which runs from 7 to 10, at every offset.
        s.input(clickAt(40, 8.5f));
        EXPECT_EQ(back, 1) << notches;
        back = 0;
    }
    // Scrolled to its end, the last mission stands just above Back and can be clicked.
    const std::vector<PanelItem> items = s.layout();
    const PanelItem* last = findText(items, "m25");
    ASSERT_NE(last, nullptr);
    s.input(clickAt(40, last->at.y - 1.5f));
    EXPECT_EQ(rows[25], 1);
    // Exactly one row was pressed, so none of the Back clicks fell through to a scrolled row.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 1), 1);
}

TEST(StatusScreen, ANoteStandsBesideTheTitle) {
    StatusScreen s("Settings");
    // A bare title lays out as a single item.
    EXPECT_EQ(s.layout().size(), 1u);
    s.note = "FOV must be 30 to 120";
    const std::vector<PanelItem> items = s.layout();
    const PanelItem* n = findText(items, s.note);
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->at.y, 88);
    // The title's characters are 3 wide, so a 16-character title ends at 5 + 48 = 53.
    EXPECT_GE(n->at.x, 5 + 3 * 16);  // clear of a title of 16 characters
    EXPECT_EQ(n->mode, 2);           // in the panel's colour

    // A long note beside a short title ends inside the window, still clear of that title.
    StatusScreen end("Failure");
    end.note = "The murk reached an objective";
    const std::vector<PanelItem> endItems = end.layout();
    const PanelItem* e = findText(endItems, end.note);
    ASSERT_NE(e, nullptr);
    // A 29-character note must start after the 7-character title (x 26) and still end by x 99.
    EXPECT_LE(e->at.x + e->size.x * static_cast<float>(end.note.size()), 99.0f);
    EXPECT_GE(e->at.x, 5 + 3 * 7);
}

TEST(StatusScreen, ScrolledTheTitleStaysWholeAndTheRowsUnderItAreHiddenWithTheBarShowingWhere) {
    StatusScreen s("Controls");
    std::vector<int> rows(30, 0);
    for (int i = 0; i < 30; ++i) s.addButton(SButton("r" + std::to_string(i), kButtonTex, &rows[i], 2, 0));
    // A screen with no rows does not scroll, while 30 rows do.
    EXPECT_FALSE(StatusScreen("short").scrolls());
    ASSERT_TRUE(s.scrolls());
    float lastThumb = -1;
    for (int notches : {0, 4, 100}) {
        // The offsets accumulate to 83, 103, and then the 150 cap.
        s.setOffset(5 * notches);
        const std::vector<PanelItem> items = s.layout();
        const PanelItem* title = findText(items, "Controls");
        ASSERT_NE(title, nullptr);
        EXPECT_FLOAT_EQ(title->at.y, 88) << notches;
        for (const PanelItem& i : items)
            if (i.isText && i.str != "Controls") {
                EXPECT_LE(i.at.y, 83) << i.str << " runs into the title";
            }
        // A row scrolled up under the title takes no click there either.
        s.input(clickAt(40, 90));
        EXPECT_EQ(std::count(rows.begin(), rows.end(), 1), 0) << notches;
        // The lit part of the bar moves down the track as the list scrolls.
        auto thumb = std::find_if(items.begin(), items.end(), [](const PanelItem& i) { return i.str == "white1"; });
        ASSERT_NE(thumb, items.end());
        EXPECT_GT(thumb->size.y, 0);
        EXPECT_GE(thumb->at.y - thumb->size.y, 5.0f - 3.0f);
        if (lastThumb >= 0) {
            EXPECT_LT(thumb->at.y, lastThumb) << notches;
        }
        lastThumb = thumb->at.y;
    }
}

TEST(StatusScreen, ALockedRowTakesNoClickAndRowClicksSelectAcrossTheRow) {
    StatusScreen s("Campaign");
    int diff = 2;
    int played = 0;
    SButton row(
        "07 Quarry", {{2, "normal"}, {3, "hard"}}, &diff, 5, 6, [&](int, int) { ++played; }, nullptr, "noplay", 1);
    row.locked = true;
    // The screen keeps its own copy of the row, so later changes go through s.buttons, not row.
    s.addButton(row);
    // x 34 is on the action part and x 44 on the difficulty part; y 81.5 falls inside the row,
    // which runs from 80 to 83.
    for (float x : {34.0f, 44.0f}) s.input(clickAt(x, 81.5f));
    EXPECT_EQ(diff, 2);
    EXPECT_EQ(played, 0);
    s.buttons[0].locked = false;
    s.input(clickAt(44, 81.5f));
    EXPECT_EQ(diff, 3);

    StatusScreen keys("Controls");
    keys.addBox(SNumBox("Walk forward", "W", false));
    keys.addBox(SNumBox("Walk back", "S", false));
    // x 10 is on the caption of Walk back, whose row runs from 75 to 78.
    keys.input(clickAt(10, 76.5f));
    EXPECT_EQ(keys.selected, -1) << "a plain box is chosen on its box";
    keys.rowClicks = true;
    // With rowClicks set, a click anywhere across the row selects it, including the caption at x
    // 10 and a point past the value column at x 70.
    keys.input(clickAt(10, 76.5f));
    EXPECT_EQ(keys.selected, 1);
    keys.input(clickAt(70, 81.5f));
    EXPECT_EQ(keys.selected, 0);
}

TEST(StatusScreen, AnOpaquePanelStandsOnAPlateBehindAllItDraws) {
    StatusScreen s("Victory");
    int back = 0;
    s.note = "A new best time";
    s.addButton(SButton("Back to Menu", kButtonTex, &back, 2, 0));
    // When opaque is false, no plate is drawn, and the title comes first.
    EXPECT_EQ(s.layout().front().str, "Victory") << "a menu screen draws on the logo, no plate";
    s.opaque = true;
    const std::vector<PanelItem> items = s.layout();
    // The plate is the first item and lies behind everything else, with z below 0.
    const PanelItem& plate = items.front();
    EXPECT_EQ(plate.str, "blackground");
    EXPECT_LT(plate.z, 0);
    for (size_t i = 1; i < items.size(); ++i) {
        const PanelItem& it = items[i];
        // A text item is as wide as its character width times its length, and a quad is as wide as
        // its size.
        const float right = it.at.x + (it.isText ? it.size.x * static_cast<float>(it.str.size()) : it.size.x);
        EXPECT_GE(it.at.x, plate.at.x) << it.str;
        // The 0.01 margin absorbs float rounding at the plate's right edge.
        EXPECT_LE(right, plate.at.x + plate.size.x + 0.01f) << it.str;
        EXPECT_LE(it.at.y, plate.at.y) << it.str;
        EXPECT_GE(it.at.y - it.size.y, plate.at.y - plate.size.y) << it.str;
    }
}
