// The map editor's tick acting on what its panels' buttons asked for.
#include "ui/Dialog.h"
#include "ui/Input.h"
#include "ui/StatusScreen.h"
#include "world/WorldTestFixture.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>

namespace {
SDL_Event keyDown(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

// The button of that caption on the open panel, pressed as a click would press it.
void press(World& w, const std::string& caption, int index = 0) {
    StatusScreen* s = getStatusScreen(&w);
    ASSERT_NE(s, nullptr) << caption;
    for (SButton& b : s->buttons)
        if (b.name == caption && index-- == 0) {
            b.activate();
            return;
        }
    FAIL() << "no button " << caption;
}

std::vector<std::string> captions(World& w) {
    std::vector<std::string> out;
    if (StatusScreen* s = getStatusScreen(&w))
        for (const SButton& b : s->buttons) out.push_back(b.name);
    return out;
}

// Selects the box of that caption and types into it, replacing what was there.
void typeInto(World& w, const std::string& box, const std::string& keys) {
    StatusScreen* s = getStatusScreen(&w);
    ASSERT_NE(s, nullptr);
    for (size_t i = 0; i < s->boxes.size(); ++i)
        if (s->boxes[i].name == box) s->selected = static_cast<int>(i);
    ASSERT_GE(s->selected, 0);
    s->boxes[static_cast<size_t>(s->selected)].text.clear();
    for (char c : keys) s->keyInput(keyDown(static_cast<SDL_Keycode>(c)));
}
}  // namespace

class EditorTick : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        w().editorMode = true;
    }
    void key(SDL_Keycode k) { editorEvent(result, w().player, keyDown(k)); }
    long long tick = 0;
    void step() { w().editorTick(++tick); }
    int result = 0;
};

TEST_F(EditorTick, AddingEventsAppendsSilentEventsAndTheirButtons) {
    key(SDLK_b);
    press(w(), "Add");
    step();
    press(w(), "Add");
    step();
    ASSERT_EQ(w().events.size(), 2u);
    for (const Event& e : w().events) {
        EXPECT_EQ(e.time, 2);
        EXPECT_TRUE(e.items.empty());
        EXPECT_EQ(e.activate, &displayDialog);
    }
    EXPECT_EQ(captions(w()), (std::vector<std::string>{"Add", "new", "new"}));
    EXPECT_EQ(w().addEventButton, 0);
}

TEST_F(EditorTick, AnEventsPanelSetsItsTimeAndDeletesItAlone) {
    w().events.resize(3);
    int n = 0;
    for (Event& e : w().events) e.time = 10 * ++n;
    key(SDLK_b);
    EXPECT_EQ(captions(w()), (std::vector<std::string>{"Event at 10", "Event at 20", "Event at 30", "Add"}));
    press(w(), "Event at 20");
    step();
    EXPECT_EQ(captions(w()), (std::vector<std::string>{"Add", "Delete", "Back"}));
    EXPECT_EQ(getStatusScreen(world.get())->getText("Time"), "20");
    typeInto(w(), "Time", "250");
    press(w(), "Back");
    step();
    EXPECT_EQ(std::next(w().events.begin())->time, 250);
    EXPECT_EQ(captions(w()).front(), "Event at 10");
    EXPECT_EQ(captions(w())[1], "Event at 250");

    press(w(), "Event at 30");
    step();
    press(w(), "Delete");
    step();
    ASSERT_EQ(w().events.size(), 2u);
    EXPECT_EQ(w().events.front().time, 10);
    EXPECT_EQ(w().events.back().time, 250);
    EXPECT_EQ(captions(w()), (std::vector<std::string>{"Event at 10", "Event at 250", "Add"}));

    // A time that is no number reads as 0.
    press(w(), "Event at 10");
    step();
    typeInto(w(), "Time", "soon");
    press(w(), "Back");
    step();
    EXPECT_EQ(w().events.front().time, 0);
}

TEST_F(EditorTick, DialogLinesAreAddedEditedAndDeleted) {
    w().events.emplace_back();
    Event& e = w().events.back();
    e.menuInt = 1;
    step();
    press(w(), "Add");
    step();
    press(w(), "Add");
    step();
    ASSERT_EQ(e.items.size(), 2u);
    EXPECT_EQ(e.items.front().speaker, "name");
    EXPECT_EQ(e.items.front().tex, "texture");
    EXPECT_EQ(captions(w()), (std::vector<std::string>{"Add", "Delete", "Back", "new", "new"}));

    e.menuInt = 1;  // reopen the event's panel as the list would
    step();
    press(w(), "Exchange", 1);
    step();
    EXPECT_EQ(captions(w()), (std::vector<std::string>{"Save", "Delete"}));
    typeInto(w(), "Name", "vovka");
    typeInto(w(), "Text", "they come");
    press(w(), "Save");
    step();  // stores the line and asks for the event's panel
    step();
    EXPECT_EQ(e.items.back().speaker, "vovka");
    EXPECT_EQ(e.items.back().text, "they come");
    EXPECT_EQ(e.items.back().tex, "texture");
    EXPECT_EQ(captions(w()), (std::vector<std::string>{"Exchange", "Exchange", "Add", "Delete", "Back"}));

    press(w(), "Exchange", 0);
    step();
    press(w(), "Delete");
    step();
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);  // nothing left pointing at the deleted line
    step();
    ASSERT_EQ(e.items.size(), 1u);
    EXPECT_EQ(e.items.front().speaker, "vovka");
    EXPECT_EQ(captions(w()), (std::vector<std::string>{"Exchange", "Add", "Delete", "Back"}));
}

TEST_F(EditorTick, TheStrengthPanelSetsTheDataOfPlacedBlocks) {
    struct Case {
        const char* typed;
        int placeData;
    } cases[] = {{"7", 7}, {"12.9", 12}, {"-3", -3}, {"", 0}};
    for (const Case& c : cases) {
        key(SDLK_v);
        typeInto(w(), "Murk Strength", c.typed);
        press(w(), "Set");
        step();
        EXPECT_EQ(w().player.placeData, c.placeData) << c.typed;
        EXPECT_EQ(getStatusScreen(world.get()), nullptr);
    }
}

TEST_F(EditorTick, SaveWritesTheNamedMapIntoTheMapsFolder) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.file("Maps"));
    auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    w().setBlock(3, 3, 3, 4, 0);
    key(SDLK_g);
    typeInto(w(), "Save as", "ridge");
    press(w(), "Save");
    step();
    std::filesystem::current_path(here);
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);
    ASSERT_TRUE(std::filesystem::exists(dir.file("Maps/ridge.map")));
    World back(1, 1, 1, nullptr);
    ASSERT_TRUE(back.read(dir.file("Maps/ridge.map")));
    EXPECT_EQ(getWBlock(&back, 3, 3, 3).type, 4);
}

TEST_F(EditorTick, ButtonsWithNoPanelOpenOnlyClearTheirToggle) {
    w().saveButton = w().strengthButton = w().addEventButton = 1;
    w().player.placeData = 10;
    step();
    EXPECT_EQ(w().saveButton + w().strengthButton + w().addEventButton, 0);
    EXPECT_TRUE(w().events.empty());
    EXPECT_EQ(w().player.placeData, 10);
}
