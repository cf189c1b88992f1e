#include "network/Factory.h"
#include "network/Generator.h"
#include "network/Mine.h"
#include "network/NetworkFixture.h"
#include "network/ScienceCenter.h"
#include "network/TemplateBlock.h"
#include "ui/StatusScreen.h"

namespace {
// "name=value" for every label of the open panel, in order.
std::vector<std::string> rows(World* w) {
    std::vector<std::string> out;
    if (StatusScreen* s = getStatusScreen(w))
        for (const SLabel& l : s->labels) out.push_back(l.name + "=" + (l.dispMode == 2 ? "bar" : l.valueText()));
    return out;
}
}  // namespace

TEST_F(NetworkTest, EachMachineOpensItsPanel) {
    Ship* ship = addShip({25, 5, 25});
    ship->levels.relays = 2;
    auto* relay = put({3, 5, 3}, new Relay(world.get(), 0, 0, 0, 12, {}));
    relay->store.energy = 2.5f;
    relay->store.gens = 1;
    auto* gen = put({8, 5, 3}, new Generator(world.get(), 1, 1, 1, {}));
    gen->storage = 4;
    resourceStruct comp;
    comp.gens = 1;
    comp.relays = 1;
    auto* mine = put({13, 5, 3}, new Mine(world.get(), 5, 12, 2, 14, 4, comp, {}));
    mine->store = 3;
    auto* factory = put({18, 5, 3}, new Factory(world.get(), 0, 2, 0, 0, 9, {}));
    factory->store.matter = 2;
    auto* sc = put({3, 5, 8}, new ScienceCenter(world.get(), comp, {}));
    Template plan;
    plan.data = {{{0, 0, 0}, 9}, {{1, 0, 0}, 13}};
    auto* site = put({8, 5, 8}, new TemplateBlock(world.get(), plan));

    struct Case {
        Netable* node;
        const char* title;
        std::vector<std::string> rows;
        size_t buttons;
    } cases[] = {
        {relay,
         "Relay",
         {"Range=2", "Energy=2.5/10", "Mass=0/10", "Generatrors=1/2", "Capactitors=0/2", "Relays=0/2", "Sensors=0/2"},
         0},
        {gen, "Generator", {"Range=3.5", "Energy Storage=4/13"}, 0},
        {mine, "Mine", {"Range=5", "Energy=0/20", "Mass Storage=3/10"}, 0},
        {factory,
         "Factory",
         {"Range=2.5", "Energy=0/10", "Mass=2", "Generatrors=0", "Capactitors=0", "Relays=0", "Sensors=0", "Space=0/5",
          "Progress=bar"},
         1},
        {sc,
         "ScienceCenter",
         {"Range=3", "Energy=0/20", "Matter=0", "Generators=0", "Capacitors=0", "Relays=2", "Sensors=0",
          "Progress=bar"},
         1},
        {site, "TemplateBlock", {"Mass=1", "Generatrors=0", "Capactitors=0", "Relays=0", "Sensors=1"}, 0},
    };
    for (const Case& c : cases) {
        c.node->onClick();
        StatusScreen* s = getStatusScreen(world.get());
        ASSERT_NE(s, nullptr) << c.title;
        EXPECT_EQ(s->name, c.title);
        EXPECT_EQ(s->source, c.node->pos) << c.title;
        EXPECT_EQ(rows(world.get()), c.rows) << c.title;
        EXPECT_EQ(s->buttons.size(), c.buttons) << c.title;
    }
}

TEST_F(NetworkTest, FactoryModeButtonPicksTheNextProduct) {
    auto* f = put({5, 5, 5}, new Factory(world.get(), 0, 2, 0, 0, 9, {}));
    f->onClick();
    SButton& mode = getStatusScreen(world.get())->buttons.at(0);
    EXPECT_EQ(mode.currentTex(), "Fgens");
    mode.activate();
    EXPECT_EQ(f->mode, 1);
    EXPECT_EQ(mode.currentTex(), "Fcaps");
    f->store.matter = 1;
    f->store.energy = 30;
    f->progress = 200;
    f->update(3);
    EXPECT_EQ(f->store.caps, 1);
    for (int i = 0; i < 3; ++i) mode.activate();
    EXPECT_EQ(f->mode, 0);  // four products, then round again
}

TEST_F(NetworkTest, PanelClosesWithItsMachine) {
    auto* relay = put({3, 5, 3}, new Relay(world.get(), 0, 0, 0, 12, {}));
    auto* other = put({9, 5, 9}, new Relay(world.get(), 0, 0, 0, 12, {}));
    relay->onClick();
    world->removeActiveBlock(9, 5, 9);  // another machine going leaves the panel open
    EXPECT_NE(getStatusScreen(world.get()), nullptr);
    (void)other;
    world->removeActiveBlock(3, 5, 3);
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);
}

// A panel belongs to the machine that opened it, not to an address: a panel opened later by anyone else, even
// one given the memory of the machine's freed panel, stays open when the machine goes.
TEST_F(NetworkTest, AGoneMachineClosesOnlyThePanelItOpened) {
    auto* first = put({3, 5, 3}, new Relay(world.get(), 0, 0, 0, 12, {}));
    auto* second = put({9, 5, 9}, new Relay(world.get(), 0, 0, 0, 12, {}));
    first->onClick();
    second->onClick();  // frees the first machine's panel
    // The next panel of the same size is likely to reuse that memory.
    auto* other = new StatusScreen("Pause", vec3(0));
    setStatusScreen(world.get(), other);
    world->removeActiveBlock(3, 5, 3);
    EXPECT_EQ(getStatusScreen(world.get()), other);
    world->removeActiveBlock(9, 5, 9);
    EXPECT_EQ(getStatusScreen(world.get()), other);

    // Its own panel still goes with it, whoever opened panels before.
    auto* third = put({5, 5, 5}, new Relay(world.get(), 0, 0, 0, 12, {}));
    third->onClick();
    world->removeActiveBlock(5, 5, 5);
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);
}
