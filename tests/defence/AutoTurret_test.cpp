/*
 * Exercises single AutoTurret objects by hand through update ticks, the editor panel and the saved
 * record, mostly on a fresh world per case. Ticks show it aiming on one call and firing on a later
 * one, choosing the player when within reach and murk otherwise. The shot's class and speed follow
 * the ammo setting, and clearing the core cell ends the turret. Panel cases type text into the
 * four StatusScreen boxes before editorUpdate, the record case writes and reads back the 32-byte
 * record, and the last case saves and reloads a map to see where the head cells end up.
 */
#include "defence/AutoTurret.h"
#include "defence/DefenceFixture.h"
#include "defence/EntityKineticProjectile.h"
#include "defence/EntityProjectile.h"
#include "ui/StatusScreen.h"

#include <sstream>
#include <string>
#include <stdexcept>

namespace {
// Core cell for the turrets below, sitting above the fixture's stone floor, which ends at y = 2.
const vec3 kCore{10, 5, 10};
}

class AutoTurrets : public DefenceTest {
protected:
    // Places a turret at p through the fixture's put and sets ammo, the value the panel's fourth
    // box shows as the type (0 to 2).
    AutoTurret* autoAt(vec3 p, int ammo) {
        auto* a = put(p, new AutoTurret(world.get()));
        a->ammo = ammo;
        return a;
    }
};

TEST_F(AutoTurrets, HostileTurretAimsAtThePlayerFirstAndFiresNext) {
    // The default reach is 10 and exclusive: the player at 9.9 is sighted, while at 10.0 or 25 it
    // is not and no shot leaves.
    struct Case {
        float distance;
        bool sighted;
    } cases[] = {{9.9f, true}, {10.0f, false}, {25, false}};
    for (const Case& c : cases) {
        // A fresh world per case so no shot or turret from an earlier case is counted by all<>.
        world = std::make_unique<World>(30, 20, 30, nullptr);
        AutoTurret* a = autoAt(kCore, 2);
        world->player.setPos(kCore + vec3(c.distance, 0, 0));
        // Tick 50 only aims; nothing is fired on the same call that sights.
        a->update(50);
        EXPECT_EQ(a->playerInRange, c.sighted) << c.distance;
        EXPECT_TRUE(all<EntityProjectile>().empty()) << c.distance;
        a->update(75);  // not a firing tick
        // Tick 100 fires; with nothing sighted no shot leaves, since no murk was placed either.
        a->update(100);
        auto shots = all<EntityKineticProjectile>();
        ASSERT_EQ(shots.size(), c.sighted ? 1u : 0u) << c.distance;
        if (!c.sighted) continue;
        // One below the eye and half a cell aside, then to that cell's centre.
        EXPECT_NEAR(glm::length(a->target - (kCore + vec3(c.distance - 0.5f, -1, -0.5f))), 0, 1e-5);
        // The shot aims at the target cell's centre, target plus 0.5 on each axis: for 9.9, x is
        // 10 + 9.4 + 0.5, giving kCore + (9.9, -0.5, 0).
        EXPECT_NEAR(glm::length(shots.front()->path.front() - (kCore + vec3(c.distance, -0.5f, 0))), 0, 1e-5);
        EXPECT_EQ(shots.front()->dmg, 1);
    }
}

TEST_F(AutoTurrets, ShotKindFollowsTheType) {
    // Ammo 0 gives a plain EntityProjectile at 0.4 per update; 1 and 2 give the kinetic kind at
    // 1.0.
    struct Case {
        int ammo;
        bool kinetic;
        float speed;
    } cases[] = {{0, false, 0.4f}, {1, true, 1.0f}, {2, true, 1.0f}};
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        AutoTurret* a = autoAt(kCore, c.ammo);
        // The player goes to the far corner, out of reach, so the murk is the only target.
        world->player.setPos(vec3(29, 19, 29));
        // Murk of strength 10 at (8, 7, 10), offset (-2, 2, 0) from the core, about 2.8 cells
        // away.
        murk(8, 7, 10, 10);
        // Tick 0 aims at the murk cell's corner coordinates without firing; the shot later goes to
        // its centre.
        a->update(0);
        EXPECT_EQ(a->target, vec3(8, 7, 10));
        EXPECT_TRUE(all<EntityProjectile>().empty());
        a->update(50);
        auto shots = all<EntityProjectile>();
        ASSERT_EQ(shots.size(), 1u) << c.ammo;
        EXPECT_EQ(dynamic_cast<EntityKineticProjectile*>(shots.front()) != nullptr, c.kinetic) << c.ammo;
        EXPECT_FLOAT_EQ(shots.front()->speed, c.speed) << c.ammo;
        EXPECT_EQ(shots.front()->path.front(), vec3(8.5f, 7.5f, 10.5f));
    }
}

TEST_F(AutoTurrets, BrokenCoreEndsItAfterAtMostOneMoreShot) {
    // With its core cell cleared the turret dies on its next update: at tick 51 without firing, at
    // tick 100 after one last shot.
    struct Case {
        long long tick;
        size_t shots;
    } cases[] = {{51, 0}, {100, 1}};
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        AutoTurret* a = autoAt(kCore, 1);
        murk(8, 7, 10, 10);
        a->update(50);
        ASSERT_EQ(a->target, vec3(8, 7, 10));
        w().setBlock(10, 5, 10, 0, 0);
        a->update(c.tick);
        EXPECT_FALSE(a->alive) << c.tick;
        EXPECT_EQ(all<EntityProjectile>().size(), c.shots) << c.tick;
    }
}

// Below its range an entry takes the stand-in the panel always gave; past it, or no number at all, the panel
// stays up saying the range of its topmost refused box, and the turret keeps every setting.
TEST_F(AutoTurrets, PanelEntriesAreCorrectedWhenTheyCannotWorkAndRefusedWhenNoMapHoldsThem) {
    world->editorMode = true;
    struct Case {
        const char *damage, *rate, *range, *type;
        int dmg, pace;
        float reach;
        int ammo;
        const char* refusal;
    } cases[] = {
        {"1", "1", "0.5", "0", 1, 50, 2, 0, ""},
        {"0", "7", "12.5", "2", 0, 7, 12.5f, 2, ""},
        {"-3", "0", "-4", "2.9", 1, 50, 2, 2, ""},
        {"32767", "2147483647", "1000", "1", 32767, 2147483647, 1000, 1, ""},
        {"1e12", "-5", "1", "1", 1, 50, 10, 1, "Damage must be 0 to 32767"},
        {"", "", "", "", 1, 50, 10, 1, "Damage must be 0 to 32767"},
        {"5", "9", "1e30", "-1", 1, 50, 10, 1, "Range must be 1 to 1000"},
        {"5", "9", "inf", "7", 1, 50, 10, 1, "Range must be 1 to 1000"},
        {"5", "9", "nan", "0", 1, 50, 10, 1, "Range must be 1 to 1000"},
        {"5", "9", "1000.5", "0", 1, 50, 10, 1, "Range must be 1 to 1000"},
        {"5", "9", "3", "3", 1, 50, 10, 1, "Type must be 0 to 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.damage) + " " + c.rate + " " + c.range + " " + c.type);
        // A new turret starts at damage 1, rate 50, range 10 and ammo 1, which is why every
        // refused case expects those values unchanged.
        AutoTurret a(world.get());
        a.onClick();
        StatusScreen* s = getStatusScreen(world.get());
        ASSERT_NE(s, nullptr);
        const char* typed[] = {c.damage, c.rate, c.range, c.type};
        // Boxes 0 to 3 take damage, rate, range and type in that order.
        for (int i = 0; i < 4; ++i) s->boxes[static_cast<size_t>(i)].text = typed[i];
        a.edited = 1;
        a.editorUpdate();
        EXPECT_EQ(a.dmg, c.dmg);
        EXPECT_EQ(a.rate, c.pace);
        EXPECT_FLOAT_EQ(a.range, c.reach);
        EXPECT_EQ(a.ammo, c.ammo);
        // An empty refusal means the entries were taken and the panel closed; otherwise the same
        // screen stays open with its note.
        if (*c.refusal) {
            ASSERT_EQ(getStatusScreen(world.get()), s);
            EXPECT_EQ(s->note, c.refusal);
        } else {
            EXPECT_EQ(getStatusScreen(world.get()), nullptr);
        }
    }
}

TEST_F(AutoTurrets, RecordHoldsItsFourSettingsAndRefusesAPaceThatWouldStopTheMatch) {
    AutoTurret a(world.get());
    a.pos = vec3(3, 4, 5);
    a.dmg = 4;
    a.rate = 20;
    a.range = 7.5f;
    a.ammo = 2;
    std::ostringstream out;
    a.write(out);
    std::string bytes = out.str();
    // 32 bytes in all; reading starts 4 bytes in, past what write puts before the position.
    ASSERT_EQ(bytes.size(), 32u);
    std::istringstream in(bytes.substr(4));
    AutoTurret b(world.get());
    b.read(in);
    EXPECT_EQ(b.pos, a.pos);
    EXPECT_EQ(b.dmg, 4);
    EXPECT_EQ(b.rate, 20);
    EXPECT_FLOAT_EQ(b.range, 7.5f);
    EXPECT_EQ(b.ammo, 2);

    bytes.replace(20, 4, std::string(4, '\0'));  // a pace of 0 would stop the match at its first tick
    std::istringstream zero(bytes.substr(4));
    AutoTurret c(world.get());
    try {
        c.read(zero);
        ADD_FAILURE() << "a pace of 0 was read";
    } catch (const std::runtime_error& e) {
        // read accepts rates 2 to 2147483647 and throws runtime_error for any other.
        EXPECT_STREQ(e.what(), "auto turret rate 0 is outside 2 to 2147483647");
    }
}

TEST_F(AutoTurrets, HeadLeavesTheGridInAMatchAndStaysInTheEditor) {
    ScratchDir dir;
    world->editorMode = true;
    // Three head cells above the turret's cell at (10, 3, 10); placing the turret gathers all
    // three into top.
    cells({{{10, 4, 10}, 12}, {{11, 4, 10}, 10}, {{11, 5, 10}, 11}});
    AutoTurret* placed = autoAt({10, 3, 10}, 2);
    ASSERT_EQ(placed->top.size(), 3u);
    EXPECT_EQ(type(10, 4, 10), 12);
    placed->range = 7.5f;
    // Saved in editor mode, with the head cells still in the grid.
    ASSERT_TRUE(world->write(dir.file("auto.map")));
    for (bool editor : {false, true}) {
        World loaded(30, 20, 30, nullptr);
        loaded.editorMode = editor;
        ASSERT_TRUE(loaded.read(dir.file("auto.map")));
        ASSERT_EQ(loaded.actives.size(), 1u);
        auto* a = dynamic_cast<AutoTurret*>(loaded.actives.front());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->pos, vec3(10, 3, 10));
        EXPECT_EQ(a->ammo, 2);
        EXPECT_FLOAT_EQ(a->range, 7.5f);
        ASSERT_EQ(a->top.size(), 3u) << editor;
        EXPECT_EQ(a->top.front(), std::make_pair(vec3(10, 4, 10), 12));
        EXPECT_EQ(a->top.back(), std::make_pair(vec3(11, 5, 10), 11));
        // tip (1, 1, 0) equals the last head cell (11, 5, 10) less the first (10, 4, 10).
        EXPECT_EQ(a->tip, vec3(1, 1, 0));
        // The turret's own cell reads type 14 after loading in either mode.
        EXPECT_EQ(getWBlock(&loaded, 10, 3, 10).type, 14);
        // In a match the head cells are emptied from the grid and kept only in top; in the editor
        // they stay in place.
        int expected[3] = {editor ? 12 : 0, editor ? 10 : 0, editor ? 11 : 0};
        EXPECT_EQ(getWBlock(&loaded, 10, 4, 10).type, expected[0]) << editor;
        EXPECT_EQ(getWBlock(&loaded, 11, 4, 10).type, expected[1]) << editor;
        EXPECT_EQ(getWBlock(&loaded, 11, 5, 10).type, expected[2]) << editor;
    }
}
