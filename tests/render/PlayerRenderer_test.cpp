// What the match and editor HUDs draw, checked without a window.
#include "network/Ship.h"
#include "render/PlayerRenderer.h"
#include "ui/StatusScreen.h"
#include "world/WorldTestFixture.h"

namespace {
std::vector<HudItem> of(const std::vector<HudItem>& items, HudItem::Kind kind) {
    std::vector<HudItem> out;
    for (const HudItem& h : items)
        if (h.kind == kind) out.push_back(h);
    return out;
}

// Items drawn in one column of the pop-up menus (above the tool row).
std::vector<HudItem> column(const std::vector<HudItem>& items, float x) {
    std::vector<HudItem> out;
    for (const HudItem& h : items)
        if (h.pos.x == x && h.pos.y >= 14) out.push_back(h);
    return out;
}

class ProbeMachine : public ActiveBlock {
public:
    explicit ProbeMachine(World* w) : ActiveBlock(w) {}
    void update(long long) override {}
    int getType() override { return 4; }
    int getBlock() override { return 14; }
    void render(unsigned int) override {}
    void onClick() override {}
};
}  // namespace

class Hud : public WorldTest {
protected:
    PlayerRenderer& hud() { return w().pRend; }
    Player& p() { return w().player; }
};

TEST_F(Hud, TheResourceNumbersReadTheShipsStoreOrZero) {
    struct Slot {
        float x;
        const char* noShip;
        const char* withShip;
    } slots[] = {{7, "0", "12"}, {17, "0", "2.5"}, {27, "0", "4"}, {37, "0", "3"}, {47, "0", "6"}, {57, "0", "1"}};
    auto texts = of(hud().hudLayout(), HudItem::Text);
    ASSERT_EQ(texts.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(texts[i].name, slots[i].noShip);
        EXPECT_EQ(texts[i].pos, vec3(slots[i].x, 96, 0));
        EXPECT_EQ(texts[i].textSize, glm::vec2(2, 2.6f));
    }
    auto* ship = new Ship(world.get());
    w().theShip = ship;
    w().setActiveBlockAndUpdate(20, 3, 20, ship);
    ship->store.matter = 12;
    ship->store.energy = 2.5f;
    ship->store.sensors = 4;
    ship->store.caps = 3;
    ship->store.gens = 6;
    ship->store.relays = 1;
    texts = of(hud().hudLayout(), HudItem::Text);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(texts[i].name, slots[i].withShip) << slots[i].x;
}

TEST_F(Hud, TheToolRowShowsTheChoicesAndHighlightsTheTool) {
    p().mode = 2;
    p().remMode = 1;
    p().actMode = 1;
    p().blockMode = 3;
    auto items = hud().hudLayout();
    auto at = [&](float x, float y, float scale) -> const HudItem* {
        for (const HudItem& h : items)
            if (h.kind == HudItem::Icon && h.pos.x == x && h.pos.y == y && h.scale == scale && h.name != "box2")
                return &h;
        return nullptr;
    };
    ASSERT_NE(at(20, 7, 3), nullptr);
    EXPECT_EQ(at(20, 7, 3)->name, "breakIcon");
    EXPECT_EQ(at(27, 7, 3)->name, "deactivate");
    EXPECT_EQ(at(34, 7, 2)->name, "relay");
    EXPECT_EQ(at(34, 7, 2)->pos.z, -1);
    EXPECT_EQ(at(41, 7, 3)->name, "add");
    EXPECT_EQ(at(50, 50, 1)->name, "reticle");
    EXPECT_EQ(at(50, 50, 1)->mode, 3);
    std::vector<int> boxModes;
    for (const HudItem& h : items)
        if (h.name == "box2" && h.pos.y == 7) boxModes.push_back(h.mode);
    EXPECT_EQ(boxModes, (std::vector<int>{1, 1, 2, 1}));
}

TEST_F(Hud, OnlyTheFourChoosersHaveAPopUp) {
    p().menu = -1;
    size_t closed = hud().hudLayout().size();
    struct Case {
        int menu;
        size_t extra;  // boxes and icons the pop-up adds
    } cases[] = {{-1, 0}, {4, 0}, {99, 0}, {0, 4}, {1, 4}, {2, 10}, {3, 1}};
    for (const Case& c : cases) {
        p().menu = c.menu;
        EXPECT_EQ(hud().hudLayout().size(), closed + c.extra) << "menu " << c.menu;
    }
}

TEST_F(Hud, TheTemplateMenuShowsAnEmptySlotThenEachTemplate) {
    p().templates.resize(2);
    p().menu = 3;
    p().tempMode = 2;
    auto col = column(hud().hudLayout(), 41);
    // slot 0: a box; slots 1 and 2: box, template icon, frame.
    ASSERT_EQ(col.size(), 7u);
    EXPECT_EQ(col[0].name, "box2");
    EXPECT_EQ(col[0].pos.y, 14);
    EXPECT_EQ(col[0].mode, 1);
    for (int slot = 1; slot <= 2; ++slot) {
        const HudItem* h = &col[static_cast<size_t>(3 * slot - 2)];
        float y = 14.0f + 7 * slot;
        EXPECT_EQ(h[0].name, "box2");
        EXPECT_EQ(h[0].pos.y, y);
        EXPECT_EQ(h[0].mode, slot == 2 ? 2 : 1);
        EXPECT_EQ(h[1].kind, HudItem::TemplateIcon);
        EXPECT_EQ(h[1].templateIndex, slot - 1);
        EXPECT_EQ(h[1].pos, vec3(41, y, -1));
        EXPECT_EQ(h[2].name, "box2");
        EXPECT_EQ(h[2].scale, 2);
    }
    // The chosen template also shows in the tool row.
    auto row = of(hud().hudLayout(), HudItem::TemplateIcon);
    EXPECT_EQ(row.front().pos, vec3(41, 7, -1));
    EXPECT_EQ(row.front().templateIndex, 1);
}

TEST_F(Hud, TheEditorsBlockMenuWrapsAroundTheTypeTable) {
    int n = static_cast<int>(blockAttribs.size());
    p().menu = 2;
    p().blockMode = n - 4;
    auto col = column(hud().editorHudLayout(), 34);
    std::vector<std::string> shown;
    for (const HudItem& h : col)
        if (h.name != "box2")
            shown.push_back(h.name);
        else
            EXPECT_EQ(h.mode, 1);
    std::vector<std::string> expected;
    for (int t : {n - 4, n - 3, n - 2, n - 1, 0}) expected.push_back(blockAttribs[t].tex);
    EXPECT_EQ(shown, expected);
}

TEST_F(Hud, TheEditorRowShowsWhatItPlaces) {
    struct Case {
        int actMode;
        vec3 mass1;
        const char* special;
        const char* corner;
    } cases[] = {{0, {0, 0, 0}, "ship", "m1"}, {1, {3, 4, 5}, "mind", "m2"}, {2, {0, 0, 0}, "turret", "m1"}};
    for (const Case& c : cases) {
        p().actMode = c.actMode;
        p().mass1 = c.mass1;
        p().blockMode = 24;
        auto items = hud().editorHudLayout();
        std::vector<std::string> row;
        for (const HudItem& h : items)
            if (h.pos.y == 7 && h.name != "box2") row.push_back(h.name);
        EXPECT_EQ(row, (std::vector<std::string>{"removeIcon", c.special, "grass", "add", c.corner}));
        auto texts = of(items, HudItem::Text);
        ASSERT_EQ(texts.size(), 2u);  // the block number and the line of editor keys
        EXPECT_EQ(texts[0].name, "24");
        EXPECT_EQ(texts[0].pos, vec3(31, 10, 0));
        EXPECT_EQ(texts[0].mode, 2);
    }
}

TEST_F(Hud, AMachinePanelClosesOnceItsMachineIsGone) {
    w().setActiveBlockAndUpdate(4, 4, 4, new ProbeMachine(world.get()));
    setStatusScreen(world.get(), new StatusScreen("Generator", vec3(4, 4, 4)));
    EXPECT_TRUE(hud().closeOrphanPanel());
    EXPECT_NE(getStatusScreen(world.get()), nullptr);
    w().removeActiveBlock(4, 4, 4);
    EXPECT_FALSE(hud().closeOrphanPanel());
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);
    // A panel of no machine (a menu, the pause screen) stays.
    setStatusScreen(world.get(), new StatusScreen("Paused", vec3(0, 0, 0)));
    EXPECT_TRUE(hud().closeOrphanPanel());
}

TEST(HudRemoval, TheWireCubeSwellsAndShrinksWithTheDigTimer) {
    struct Case {
        int remStatus, width;
    } cases[] = {{0, 0}, {1, 1}, {10, 10}, {15, 15}, {20, 10}, {29, 1}, {30, 0}};
    for (const Case& c : cases) EXPECT_EQ(PlayerRenderer::removalLineWidth(c.remStatus), c.width) << c.remStatus;
}

TEST(HudIcons, BlockKindsAndTemplateSlotsMapToIcons) {
    const char* kinds[] = {"matter", "gens", "caps", "relay", "sensor", "add", "add"};
    int ids[] = {0, 1, 2, 3, 4, 5, -1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(PlayerRenderer::modeToIcon(ids[i]), kinds[i]);
    EXPECT_EQ(PlayerRenderer::getTemplateTex(0), "add");
    EXPECT_EQ(PlayerRenderer::getTemplateTex(3), "box2");
}

TEST_F(Hud, TheEditorShowsItsKeysAndWhereTheLastSaveWent) {
    auto texts = of(hud().editorHudLayout(), HudItem::Text);
    ASSERT_EQ(texts.size(), 2u);
    const std::string keys = texts[1].name;
    for (const char* k : {"G save", "V murk strength", "B events", "Esc leave"})
        EXPECT_NE(keys.find(k), std::string::npos) << k;
    EXPECT_GT(texts[1].pos.y, 90);
    // The match HUD has no such line.
    for (const HudItem& h : of(hud().hudLayout(), HudItem::Text)) EXPECT_EQ(h.name.find("G save"), std::string::npos);

    w().editorNote = "Saved to Maps/fort.map";
    texts = of(hud().editorHudLayout(), HudItem::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].name, "Saved to Maps/fort.map");
    EXPECT_LT(texts[2].pos.y, texts[1].pos.y);
}
