// What the match and editor HUDs draw, checked without a window.
#include "network/Ship.h"
#include "render/PlayerRenderer.h"
#include "ui/StatusScreen.h"
#include "world/WorldTestFixture.h"

namespace {
// Keeps the layout's order, so tests can pick items by index within a kind.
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

// Does nothing when updated, drawn or clicked, and returns fixed type and block numbers: it only
// has to occupy a cell so a machine panel has a machine.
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

// Shortcuts to the world's HUD renderer and player, rebuilt for each test by WorldTest.
class Hud : public WorldTest {
protected:
    PlayerRenderer& hud() { return w().pRend; }
    Player& p() { return w().player; }
};

TEST_F(Hud, TheResourceNumbersReadTheShipsStoreOrZero) {
    struct Slot {
        const char* icon;
        const char* noShip;
        const char* withShip;
    } slots[] = {{"matter", "0", "12"}, {"energy", "0", "148"}, {"sensor", "0", "4"},
                 {"caps", "0", "3"},    {"gens", "0", "999999"}, {"relay", "0", "1234k"}};
    // No ship yet, so every count falls back to 0.
    auto texts = of(hud().hudLayout(), HudItem::Text);
    // The six counts, then the objective line.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[6].name, "Destroy every mind  -  0 minds left");
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(texts[i].name, slots[i].noShip);
    // The ship becomes the world's ship and is placed at a cell; the counts are then read from its
    // store.
    auto* ship = new Ship(world.get());
    w().theShip = ship;
    w().setActiveBlockAndUpdate(20, 3, 20, ship);
    ship->store.matter = 12;
    ship->store.energy = 148.6f;  // what can be spent: the whole units
    ship->store.sensors = 4;
    ship->store.caps = 3;
    ship->store.gens = 999999;
    // Over six digits, so it shows in thousands, with the remainder dropped: 1234567 becomes
    // "1234k".
    ship->store.relays = 1234567;
    texts = of(hud().hudLayout(), HudItem::Text);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(texts[i].name, slots[i].withShip) << slots[i].icon;
}

TEST_F(Hud, SixCharacterCountsFitBesideTheirIconsWithoutReachingTheNext) {
    std::vector<HudItem> icons, counts;
    // Only the top bar, above 90, is kept; its items split by kind into six icons and six counts.
    for (const HudItem& h : hud().hudLayout()) {
        if (h.pos.y < 90) continue;
        (h.kind == HudItem::Icon ? icons : counts).push_back(h);
    }
    ASSERT_EQ(icons.size(), 6u);
    ASSERT_EQ(counts.size(), 6u);
    const char* order[] = {"matter", "energy", "sensor", "caps", "gens", "relay"};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(icons[i].name, order[i]);
        // An icon reaches 1.17 times its scale on each side of its x; a count is measured as six
        // characters of textSize.x from its x. The last count may run up to the screen edge at
        // 100.
        float iconRight = icons[i].pos.x + 1.17f * icons[i].scale;
        float countLeft = counts[i].pos.x, countRight = countLeft + 6 * counts[i].textSize.x;
        float nextLeft = i + 1 < 6 ? icons[i + 1].pos.x - 1.17f * icons[i + 1].scale : 100;
        EXPECT_GT(countLeft, iconRight);
        EXPECT_LT(countRight, nextLeft);
        // Big enough to read at 800 x 600: at least 12 pixels wide and 15 high a character.
        EXPECT_GE(counts[i].textSize.x * 8, 12);
        EXPECT_GE(counts[i].textSize.y * 6, 15);
        // Level with its icon.
        EXPECT_NEAR(counts[i].pos.y - counts[i].textSize.y / 2, icons[i].pos.y, 0.2f);
    }
}

// The fraction is dropped (148.6 gives 148, 0.99 gives 0); above 999999, thousands or millions
// with a suffix keep the result at six characters or fewer, and -1e9 is held at "-99999".
TEST(HudCounts, AreWholeNumbersOfAtMostSixCharacters) {
    struct Case {
        double v;
        const char* shown;
    } cases[] = {{0, "0"},           {148.6, "148"},       {2.5, "2"},         {0.99, "0"},
                 {999999, "999999"}, {1000000, "1000k"},   {99999999, "99999k"}, {987654321, "987M"},
                 {-3, "-3"},         {-1e9, "-99999"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerRenderer::countText(c.v), c.shown) << c.v;
        EXPECT_LE(PlayerRenderer::countText(c.v).size(), 6u);
    }
}

// refuse makes the reason fresh; the member-function pointers run the same checks on the match and
// editor layouts.
TEST_F(Hud, ARefusalShowsItsReasonOverAPlateWhileItIsFresh) {
    p().refuse("Out of reach");
    for (auto layout : {&PlayerRenderer::hudLayout, &PlayerRenderer::editorHudLayout}) {
        auto items = (hud().*layout)();
        const HudItem* line = nullptr;
        const HudItem* plate = nullptr;
        for (const HudItem& h : items)
            if (h.name == "Out of reach") line = &h;
        ASSERT_NE(line, nullptr);
        // The editor lays a band of the same plates along its top: the line's own plate is the one nearest it.
        for (const HudItem& h : items)
            if (h.name == "blackground" && (!plate || std::abs(h.pos.y - line->pos.y) < std::abs(plate->pos.y - line->pos.y)))
                plate = &h;
        ASSERT_NE(plate, nullptr);
        // "Out of reach" is 12 characters, each textSize.x wide; its middle must fall at 50.
        float w = line->textSize.x * 12;
        EXPECT_NEAR(line->pos.x + w / 2, 50, 0.01f) << "centred";
        EXPECT_GT(line->pos.y, 55) << "clear of the crosshair";
        // The plate covers the line and lies behind it.
        float halfW = 1.17f * plate->scale * plate->aspect, halfH = 1.17f * plate->scale;
        EXPECT_LT(plate->pos.x - halfW, line->pos.x);
        EXPECT_GT(plate->pos.x + halfW, line->pos.x + w);
        EXPECT_GT(plate->pos.y + halfH, line->pos.y);
        EXPECT_LT(plate->pos.y - halfH, line->pos.y - line->textSize.y);
        EXPECT_LT(plate->pos.z, line->pos.z);
    }
    // With no ticks left the refusal is stale and leaves the match HUD.
    p().refusalTicks = 0;
    for (const HudItem& h : hud().hudLayout()) EXPECT_NE(h.name, "Out of reach");
}

TEST_F(Hud, TheToolRowShowsTheChoicesAndHighlightsTheTool) {
    // Tool mode 2 with block choice 3, which modeToIcon maps to "relay".
    p().mode = 2;
    p().remMode = 1;
    p().actMode = 1;
    p().blockMode = 3;
    auto items = hud().hudLayout();
    // Frames share positions with the icons inside them, so "box2" is skipped; position and scale
    // must match exactly.
    auto at = [&](float x, float y, float scale) -> const HudItem* {
        for (const HudItem& h : items)
            if (h.kind == HudItem::Icon && h.pos.x == x && h.pos.y == y && h.scale == scale && h.name != "box2")
                return &h;
        return nullptr;
    };
    ASSERT_NE(at(20, 7, 3), nullptr);
    EXPECT_EQ(at(20, 7, 3)->name, "breakIcon");
    EXPECT_EQ(at(27, 7, 3)->name, "deactivate");
    EXPECT_EQ(at(41, 7, 3)->name, "add");
    // The chosen component shows plainly in its box: nothing is drawn over it but the box's frame.
    std::vector<std::string> blockSlot;
    for (const HudItem& h : items)
        if (h.pos.x == 34 && h.pos.y == 7 && h.name != "box2") blockSlot.push_back(h.name);
    EXPECT_EQ(blockSlot, (std::vector<std::string>{"relay"}));
    ASSERT_NE(at(34, 7, 2.4f), nullptr);
    EXPECT_EQ(at(34, 7, 2.4f)->pos.z, -1);
    // The crosshair is half as big again as an icon.
    ASSERT_NE(at(50, 50, 1.5f), nullptr);
    EXPECT_EQ(at(50, 50, 1.5f)->name, "reticle");
    EXPECT_EQ(at(50, 50, 1.5f)->mode, 3);
    std::vector<int> boxModes;
    for (const HudItem& h : items)
        if (h.name == "box2" && h.pos.y == 7) boxModes.push_back(h.mode);
    // Of the four boxes in the tool row, in layout order, only the third is drawn with mode 2.
    EXPECT_EQ(boxModes, (std::vector<int>{1, 1, 2, 1}));
}

TEST_F(Hud, OnlyTheFourChoosersHaveAPopUp) {
    p().menu = -1;
    // The size with no menu open is the base each case adds to.
    size_t closed = hud().hudLayout().size();
    struct Case {
        int menu;
        size_t extra;  // boxes and icons the pop-up adds, and the names on their plates
    } cases[] = {{-1, 0}, {4, 0}, {99, 0}, {0, 4 + 24}, {1, 4 + 24}, {2, 10 + 30}, {3, 1 + 22}};
    for (const Case& c : cases) {
        p().menu = c.menu;
        EXPECT_EQ(hud().hudLayout().size(), closed + c.extra) << "menu " << c.menu;
    }
}

TEST_F(Hud, TheTemplateMenuShowsAnEmptySlotThenEachTemplate) {
    // Two templates with no cells; tempMode 2 chooses the second, so slot 2 should be the
    // highlighted one.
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
        // Slot 0 takes the first item, then each slot takes three: slot 1 starts at index 1 and
        // slot 2 at index 4, at y 21 and 28.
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
    // The first template icon in the layout is the tool row's, showing template tempMode - 1.
    EXPECT_EQ(row.front().pos, vec3(41, 7, -1));
    EXPECT_EQ(row.front().templateIndex, 1);
}

TEST_F(Hud, TheEditorsBlockMenuWrapsAroundTheTypeTable) {
    int n = static_cast<int>(blockAttribs.size());
    p().menu = 2;
    // Starting four from the end, the menu shows the last four types and then wraps round to type
    // 0.
    p().blockMode = n - 4;
    auto col = column(hud().editorHudLayout(), 34);
    std::vector<std::string> shown;
    for (const HudItem& h : col)
        if (h.name != "box2")
            shown.push_back(h.name);
        else
            EXPECT_EQ(h.mode, 1);
    std::vector<std::string> expected;
    // Type 0, air, has no picture: its box stays empty.
    for (int t : {n - 4, n - 3, n - 2, n - 1, 0})
        if (!blockAttribs[t].tex.empty()) expected.push_back(blockAttribs[t].tex);
    EXPECT_EQ(shown, expected);
}

// Air, slopes and the invisible cells have no texture of their own. The editor starts with air in hand: its
// HUD shows no icon for such a type rather than asking for a texture with an empty name.
TEST_F(Hud, TheEditorAsksForNoIconWithoutAName) {
    // Both pop-ups that list block types are tried with each texture-less type in hand.
    for (int menu : {0, 2})
        for (int type : {0, 1, 6, 7}) {
            p().menu = menu;
            p().blockMode = type;
            for (const HudItem& h : of(hud().editorHudLayout(), HudItem::Icon))
                EXPECT_FALSE(h.name.empty()) << "menu " << menu << ", type " << type << ", at " << h.pos.x << ","
                                             << h.pos.y;
        }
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
        // Block 24 shows as "grass" in the row and as the number 24 at (31, 10), in text mode 2.
        ASSERT_EQ(texts.size(), 2u);  // the block number and the line of editor keys
        EXPECT_EQ(texts[0].name, "24");
        EXPECT_EQ(texts[0].pos, vec3(31, 10, 0));
        EXPECT_EQ(texts[0].mode, 2);
    }
}

TEST_F(Hud, AMachinePanelClosesOnceItsMachineIsGone) {
    w().setActiveBlockAndUpdate(4, 4, 4, new ProbeMachine(world.get()));
    setStatusScreen(world.get(), new StatusScreen("Generator", vec3(4, 4, 4)));
    // True while the panel's machine still stands: the panel stays open.
    EXPECT_TRUE(hud().closeOrphanPanel());
    EXPECT_NE(getStatusScreen(world.get()), nullptr);
    w().removeActiveBlock(4, 4, 4);
    // Once the machine is removed, the call closes the panel and returns false.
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
    // The cases fit min(s, 30 - s): growing by 1 a tick up to 15, then shrinking back to 0 at 30.
    for (const Case& c : cases) EXPECT_EQ(PlayerRenderer::removalLineWidth(c.remStatus), c.width) << c.remStatus;
}

TEST(HudIcons, BlockKindsAndTemplateSlotsMapToIcons) {
    const char* kinds[] = {"matter", "gens", "caps", "relay", "sensor", "add", "add"};
    int ids[] = {0, 1, 2, 3, 4, 5, -1};
    // Kinds 0 to 4 each have their own icon; 5 and -1 both fall back to "add".
    for (int i = 0; i < 7; ++i) EXPECT_EQ(PlayerRenderer::modeToIcon(ids[i]), kinds[i]);
    EXPECT_EQ(PlayerRenderer::getTemplateTex(0), "add");
    EXPECT_EQ(PlayerRenderer::getTemplateTex(3), "box2");
}

TEST_F(Hud, TheEditorShowsItsKeysAndWhereTheLastSaveWent) {
    // The editor shows two texts: the block number, then the line of keys.
    auto texts = of(hud().editorHudLayout(), HudItem::Text);
    ASSERT_EQ(texts.size(), 2u);
    const std::string keys = texts[1].name;
    for (const char* k : {"G save", "V murk strength", "B events", "Esc leave"})
        EXPECT_NE(keys.find(k), std::string::npos) << k;
    EXPECT_GT(texts[1].pos.y, 90);
    // The match HUD has no such line.
    for (const HudItem& h : of(hud().hudLayout(), HudItem::Text)) EXPECT_EQ(h.name.find("G save"), std::string::npos);

    // A note adds a third text, placed below the key line.
    w().editorNote = "Saved to Maps/fort.map";
    texts = of(hud().editorHudLayout(), HudItem::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].name, "Saved to Maps/fort.map");
    EXPECT_LT(texts[2].pos.y, texts[1].pos.y);
}
