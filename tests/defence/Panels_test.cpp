/*
 * Checks the status panels that machines open on click: which rows they show, that the rows read
 * the live machine, and that a panel closes only when the block that opened it goes away. Tests
 * open a panel with onClick, fetch it with getStatusScreen and flatten its labels with rows. The
 * AutoTurret test also types into the panel's boxes and presses Save, then runs editorUpdate to
 * see the entries applied and the panel closed.
 */
#include "defence/AutoTurret.h"
#include "defence/DefenceFixture.h"
#include "defence/Mortor.h"
#include "defence/Shield.h"
#include "defence/Turret.h"
#include "murk/ZovaVazi.h"
#include "ui/StatusScreen.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using DefencePanels = DefenceTest;

namespace {
// Joins each label as "name=value" in label order, so a single vector comparison checks both the
// order and the contents of the rows.
std::vector<std::string> rows(const StatusScreen* s) {
    std::vector<std::string> out;
    for (const SLabel& l : s->labels) out.push_back(l.name + "=" + l.valueText());
    return out;
}
}  // namespace

TEST_F(DefencePanels, MachinePanelsShowTheirNumbersLive) {
    shipWithLevels(1, 0);
    // This is the same cluster and caps level as the second row of the turret number table, so
    // Damage 2, Rate 16 and a store of 7 are expected here too.
    resourceStruct turretComp = comp(2, 2, 1, 3, 0);
    Turret* t = put(vec3(5, 5, 5), new Turret(world.get(), turretComp, {}, {}, 9));
    t->energy = 3.5f;
    t->onClick();
    StatusScreen* s = getStatusScreen(world.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "Turret");
    EXPECT_EQ(s->source, vec3(5, 5, 5));
    EXPECT_EQ(rows(s), (std::vector<std::string>{"Range=5", "Energy Storage=3.5/7", "HP=3", "Damage=2", "Rate=16"}));
    t->energy = 6;  // the rows read the machine, not a copy
    EXPECT_EQ(s->labels[1].valueText(), "6/7");

    // Four gens give a maximum strength of 40 (see the shield table), so the bar label with
    // strength 10 fills to 10 / 40 = 0.25. Strength is listed twice, once with an empty value in
    // display mode 2 and once as a plain number.
    resourceStruct shieldComp = comp(0, 4, 0, 0, 0);
    Shield* sh = put(vec3(15, 5, 15), new Shield(world.get(), shieldComp, {}));
    sh->strength = 10;
    sh->onClick();
    s = getStatusScreen(world.get());
    EXPECT_EQ(s->name, "Shield");
    EXPECT_EQ(rows(s), (std::vector<std::string>{"Range=5", "Energy Storage=0/5", "Strength=", "Strength=10", "HP=1",
                                                 "Damage=4", "Rate=30"}));
    EXPECT_EQ(s->labels[2].dispMode, 2);
    EXPECT_FLOAT_EQ(s->labels[2].fill(), 0.25f);

    // Five gens at level 0 give rate 300, as in the mortar tests, and the panel title here is
    // "Singularity Generator".
    resourceStruct mortarComp = comp(0, 5, 0, 1, 0);
    Mortor* m = put(vec3(20, 5, 5), new Mortor(world.get(), mortarComp, {}, {}, 2));
    m->onClick();
    EXPECT_EQ(getStatusScreen(world.get())->name, "Singularity Generator");
    EXPECT_EQ(rows(getStatusScreen(world.get())).back(), "Rate=300");
}

// Two turrets of the same kind exist, and only a opened a panel. Deleting b leaves that panel in
// place, while deleting a closes it, so the closing happens when the owning machine is destroyed.
TEST_F(DefencePanels, AMachineThatGoesClosesOnlyItsOwnPanel) {
    shipWithLevels(0, 0);
    resourceStruct c = comp(0, 1, 0, 1, 0);
    auto* a = new Turret(world.get(), c, {}, {}, 9);
    auto* b = new Turret(world.get(), c, {}, {}, 9);
    put(vec3(5, 5, 5), a);
    put(vec3(9, 5, 9), b);
    a->onClick();
    world->actives.remove(b);
    delete b;
    EXPECT_NE(getStatusScreen(world.get()), nullptr);
    world->actives.remove(a);
    delete a;
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);
}

// A panel belongs to the block that opened it, not to a title and a place: a machine shut down and built again
// on the same core waits for its removal beside the new one, and going then must not take the new one's panel.
TEST_F(DefencePanels, APanelClosesWithItsOwnBlockAndOutlivesAnotherOfTheSameKindAtTheSamePlace) {
    // Each kind is built twice at one position, but only the renewed one opens a panel. ownPanel
    // must return that panel for the opener and null for the other one, and the panel must survive
    // old's destruction and close with renewed's.
    shipWithLevels(0, 0);
    world->editorMode = true;  // the mind and the auto turret open their panels only in the editor
    resourceStruct c = comp(0, 1, 0, 1, 0);
    const std::pair<const char*, std::function<ActiveBlock*()>> kinds[] = {
        {"Turret", [&] { return new Turret(world.get(), c, {}, {}, 9); }},
        {"Shield", [&] { return new Shield(world.get(), c, {}); }},
        {"Singularity Generator", [&] { return new Mortor(world.get(), c, {}, {}, 2); }},
        {"AutoTurret", [&] { return new AutoTurret(world.get()); }},
        {"ZovaVazi", [&] { return new ZovaVazi(world.get(), 0, 10, 50, 1); }},
    };
    for (const auto& [title, make] : kinds) {
        SCOPED_TRACE(title);
        // Neither block is placed in the world; both live only in these unique_ptrs, and reset
        // destroys them.
        std::unique_ptr<ActiveBlock> old(make()), renewed(make());
        old->setPos(vec3(5, 5, 5));
        renewed->setPos(vec3(5, 5, 5));
        renewed->onClick();
        StatusScreen* s = getStatusScreen(world.get());
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->name, title);
        EXPECT_EQ(renewed->ownPanel(), s);
        EXPECT_EQ(old->ownPanel(), nullptr);
        old.reset();
        EXPECT_EQ(getStatusScreen(world.get()), s);
        renewed.reset();
        EXPECT_EQ(getStatusScreen(world.get()), nullptr);
    }
}

// Outside the editor, onClick opens nothing. In the editor the panel shows four boxes (Damage,
// Rate, Range, Type) and one Save button. editorUpdate turns the head by 1 each call and leaves
// the panel open until a save is pending.
TEST_F(DefencePanels, AutoTurretPanelOpensInTheEditorOnlyAndSavesCorrectedEntries) {
    AutoTurret* a = put(vec3(5, 5, 5), new AutoTurret(world.get()));
    a->onClick();
    EXPECT_EQ(getStatusScreen(world.get()), nullptr) << "no panel during a match";

    world->editorMode = true;
    a->onClick();
    StatusScreen* s = getStatusScreen(world.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "AutoTurret");
    ASSERT_EQ(s->boxes.size(), 4u);
    EXPECT_EQ(s->getText("Damage"), "1");
    EXPECT_EQ(s->getText("Rate"), "50");
    EXPECT_EQ(std::stof(s->getText("Range")), 10.0f);
    EXPECT_EQ(s->getText("Type"), "1");
    ASSERT_EQ(s->buttons.size(), 1u);
    EXPECT_EQ(s->buttons[0].name, "Save");

    float dir = a->dir;
    a->editorUpdate();  // not saved yet: only the head turns
    EXPECT_FLOAT_EQ(a->dir, dir + 1);
    EXPECT_EQ(getStatusScreen(world.get()), s);

    // Save only sets edited to 1. The next editorUpdate applies the entries, clears the flag and
    // closes the panel. Rate comes back as 50, a value none of the typed entries hold, so at least
    // one entry is corrected rather than copied.
    s->boxes[0].text = "0";
    s->boxes[1].text = "1";
    s->boxes[2].text = "0.5";
    s->boxes[3].text = "2";
    s->buttons[0].activate();
    EXPECT_EQ(a->edited, 1);
    a->editorUpdate();
    EXPECT_EQ(a->edited, 0);
    EXPECT_EQ(a->dmg, 0);
    EXPECT_EQ(a->rate, 50);
    EXPECT_FLOAT_EQ(a->range, 2);
    EXPECT_EQ(a->ammo, 2);
    EXPECT_EQ(getStatusScreen(world.get()), nullptr);
}
