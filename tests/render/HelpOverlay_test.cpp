#include "app/GameOptions.h"
#include "app/KeyBindings.h"
#include "render/HelpOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// The key column's line for an action's help text, or nullptr.
const HelpLine* keyFor(const std::vector<HelpLine>& lines, const std::string& help) {
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].text == help && lines[i - 1].y == lines[i].y) return &lines[i - 1];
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
    gameOptions.setString("KEY_BACK", "k");
    struct Case {
        bool editor;
        Action action;
        const char* key;  // nullptr: not listed there
    } cases[] = {
        {false, Action::Back, "K"},         {false, Action::Help, "F1"},  {false, Action::Tool5, "5"},
        {false, Action::Discard, "T"},      {false, Action::Save, nullptr}, {true, Action::Save, "G"},
        {true, Action::Back, "K"},          {true, Action::Tool1, nullptr}, {true, Action::Screenshot, "F2"},
    };
    for (const Case& c : cases) {
        const std::vector<HelpLine> layout = helpLayout(c.editor);
        const HelpLine* key = keyFor(layout, actionInfo(c.action).help);
        SCOPED_TRACE(std::string(actionInfo(c.action).setting) + (c.editor ? " in the editor" : " in a match"));
        if (!c.key) {
            EXPECT_EQ(key, nullptr);
            continue;
        }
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
            EXPECT_GE(l.x, 4) << l.text;
            EXPECT_LE(l.x + width, 96) << l.text;
            EXPECT_GE(l.y - 2.6f, 5) << l.text;
            EXPECT_LE(l.y, 98) << l.text;
        }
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
