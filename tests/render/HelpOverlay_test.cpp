/*
 * Checks what the help overlay and the dialog log lay out, with no window. helpLayout gives text
 * lines with panel positions for a match or the editor: a key sits on the same row just before its
 * action's help text. dialogLogLayout turns a list of dialog items and a scroll value into lines,
 * and may change that scroll value. dialogLogEvent changes the scroll from an SDL event and
 * returns whether the log stays open. gameOptions is global, so the fixture saves it before each
 * test and restores it after, keeping a rebinding from leaking into later tests.
 */
#include "app/GameOptions.h"
#include "app/KeyBindings.h"
#include "render/HelpOverlay.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// The key column's line for an action's help text, or nullptr.
const HelpLine* keyFor(const std::vector<HelpLine>& lines, const std::string& help) {
    // Starts at 1 because a key is the line just before its help text; the equal y keeps a help
    // text whose previous line is on another row from being given a key.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].text == help && lines[i - 1].y == lines[i].y) return &lines[i - 1];
    // Also reached when the help text is listed but has no key on its row.
    return nullptr;
}
// The pointer would outlive a temporary layout: keep the layout in a variable.
const HelpLine* keyFor(std::vector<HelpLine>&& lines, const std::string& help) = delete;

class HelpOverlayTest : public ::testing::Test {
protected:
    void SetUp() override { saved = gameOptions; }
    void TearDown() override { gameOptions = saved; }
    GameOptions saved;
};
}  // namespace

TEST_F(HelpOverlayTest, ListsTheKeysAsBoundNowAndOnlyThoseThatActThere) {
    // The lower-case binding is expected back as "K" in both modes, so the layout reads the
    // current binding rather than a default.
    gameOptions.setString("KEY_BACK", "k");
    struct Case {
        bool editor;
        Action action;
        const char* key;  // nullptr: not listed there
    } cases[] = {
        {false, Action::Back, "K"},    {false, Action::Help, "F1"},    {false, Action::Tool5, "5"},
        {false, Action::Discard, "T"}, {false, Action::Save, nullptr}, {true, Action::Save, "G"},
        {true, Action::Back, "K"},     {true, Action::Tool1, "1"},     {true, Action::Screenshot, "F2"},
    };
    for (const Case& c : cases) {
        // Kept in a named variable, as the deleted overload requires; the pointer from keyFor is
        // used only while this layout lives.
        const std::vector<HelpLine> layout = helpLayout(c.editor);
        const HelpLine* key = keyFor(layout, actionInfo(c.action).help);
        SCOPED_TRACE(std::string(actionInfo(c.action).setting) + (c.editor ? " in the editor" : " in a match"));
        // Save with no key in a match: the action must not be listed there at all.
        if (!c.key) {
            EXPECT_EQ(key, nullptr);
            continue;
        }
        // ASSERT ends this case so a missing key is never dereferenced below.
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->text, c.key);
    }
}

TEST_F(HelpOverlayTest, EveryLineStaysInsideThePanelAndNoTwoLinesOverlap) {
    for (bool editor : {false, true}) {
        std::vector<HelpLine> lines = helpLayout(editor);
        for (const HelpLine& l : lines) {
            // Body text is 1.25 units a character, the title 3.
            const float width = static_cast<float>(l.text.size()) * (l.y > 90 ? 3.0f : 1.25f);
            // The panel runs from 4 to 96 across and 5 to 98 up; a line reaches 2.6 below its y,
            // so that lower edge must stay at or above 5.
            EXPECT_GE(l.x, 4) << l.text;
            EXPECT_LE(l.x + width, 96) << l.text;
            EXPECT_GE(l.y - 2.6f, 5) << l.text;
            EXPECT_LE(l.y, 98) << l.text;
        }
        // Every pair is compared once, all at body width: lines less than 2.6 apart in y share a
        // row, and their spans may touch but not overlap.
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t j = i + 1; j < lines.size(); ++j) {
                const HelpLine &a = lines[i], &b = lines[j];
                const float aw = static_cast<float>(a.text.size()) * 1.25f, bw = static_cast<float>(b.text.size()) * 1.25f;
                const bool sameRow = std::abs(a.y - b.y) < 2.6f;
                const bool apart = a.x + aw <= b.x || b.x + bw <= a.x;
                EXPECT_TRUE(!sameRow || apart) << "'" << a.text << "' and '" << b.text << "'";
            }
    }
}

TEST_F(HelpOverlayTest, TheDialogLogShowsTheNewestLinesAndScrollsBackToTheFirst) {
    std::vector<DialogItem> log;
    int scroll = 0;
    // With no entries, the log still shows its title, then a line saying there is nothing yet.
    std::vector<HelpLine> empty = dialogLogLayout(log, scroll);
    EXPECT_EQ(empty[0].text, "Dialog log");
    EXPECT_EQ(empty[1].text, "No dialog yet in this match");
    const std::string longText(200, 'a');
    // Twelve short entries, then one whose single 200-letter word is wider than the column.
    for (int i = 0; i < 12; ++i) log.emplace_back("Speaker " + std::to_string(i), "Line " + std::to_string(i), "pilot");
    log.emplace_back("Long", "word " + longText, "pilot");
    auto texts = [](const std::vector<HelpLine>& l) {
        std::vector<std::string> out;
        for (const HelpLine& h : l) out.push_back(h.text);
        return out;
    };
    auto has = [&](const std::vector<HelpLine>& l, const std::string& s) {
        const std::vector<std::string> t = texts(l);
        return std::find(t.begin(), t.end(), s) != t.end();
    };
    // A scroll of 0 shows the newest end: the last speaker is in view and the first has scrolled
    // off.
    const std::vector<HelpLine> newest = dialogLogLayout(log, scroll);
    EXPECT_TRUE(has(newest, "Speaker 11"));
    EXPECT_FALSE(has(newest, "Speaker 0"));
    // Long words are cut to the column; every line stays inside the panel, between the title and the foot.
    for (const HelpLine& h : newest) {
        // The 200-letter word is cut into pieces of at most 70, and one piece is exactly 70
        // letters.
        EXPECT_LE(h.text.size(), 70u) << h.text;
        if (h.y < 90 && h.y > 9) {
            EXPECT_GE(h.y, 14.0f) << h.text;
        }
    }
    EXPECT_TRUE(has(newest, std::string(70, 'a')));
    // Scrolled as far back as it goes, the first line shows, and the scroll is held there.
    scroll = 1000;
    const std::vector<HelpLine> oldest = dialogLogLayout(log, scroll);
    EXPECT_TRUE(has(oldest, "Speaker 0"));
    EXPECT_TRUE(has(oldest, "Line 0"));
    EXPECT_LT(scroll, 1000);
    EXPECT_GT(scroll, 0);

    // The wheel and arrows scroll; the log's key, Escape and a click close it.
    SDL_Event e{};
    // One wheel notch up adds 3: 0 becomes 3, and the down arrow then takes 1 off, giving 2.
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    int s = 0;
    EXPECT_TRUE(dialogLogEvent(e, s));
    EXPECT_EQ(s, 3);
    // Cleared before reuse, so nothing from the wheel event is left in the key event.
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_DOWN;
    EXPECT_TRUE(dialogLogEvent(e, s));
    EXPECT_EQ(s, 2);
    for (SDL_Keycode k : {SDLK_l, SDLK_ESCAPE}) {
        e.key.keysym.sym = k;
        EXPECT_FALSE(dialogLogEvent(e, s)) << k;
    }
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_FALSE(dialogLogEvent(e, s));
}
