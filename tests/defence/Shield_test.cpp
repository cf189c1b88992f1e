/*
 * Checks the Shield machine: its numbers from cluster and levels, charging strength from stored
 * energy, burning murk with doDmg, and building itself from blocks on activation. Each case places
 * the shield at kCore through shieldAt, then sets strength or energy directly before a single
 * call.
 */
#include "defence/DefenceFixture.h"
#include "defence/Shield.h"
#include "network/Activate.h"

namespace {
const vec3 kCore{10, 8, 10};
}

class Shields : public DefenceTest {
protected:
    Shield* shieldAt(vec3 p, resourceStruct c) { return put(p, new Shield(world.get(), c, {})); }
};

// Worked rows: four gens give size 3 and strength 40, and five gens give 50. One gen gives size 1,
// and no gens give strength 0. The store is 5 with no caps, 7 with one cap at level 0, and 11 with
// two caps at level 1. Damage always equals the gen count, and the rate stays 30.
TEST_F(Shields, SizeStrengthAndStoreFollowTheClusterAndLevels) {
    struct Case {
        int gens, caps, capsLevel, relaysLevel;
        float size;
        int maxStrength;
        float capacity;
    } cases[] = {
        {4, 0, 0, 0, 3, 40, 5},
        {5, 2, 1, 0, 3, 50, 11},
        {1, 1, 0, 2, 1, 14, 7},
        {0, 0, 0, 0, 1, 0, 5},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        shipWithLevels(c.capsLevel, c.relaysLevel);
        Shield* s = shieldAt(kCore, comp(2, c.gens, c.caps, 0, 0));
        EXPECT_FLOAT_EQ(s->size, c.size) << c.gens;
        EXPECT_EQ(s->maxStrength, c.maxStrength) << c.gens;
        EXPECT_FLOAT_EQ(s->capacity, c.capacity) << c.gens;
        EXPECT_EQ(s->hp, 3);
        EXPECT_EQ(s->dmg, c.gens);
        EXPECT_EQ(s->rate, 30);
    }
}

// Each unit of energy buys five strength, but only up to the maximum of 40. Traces: 10 + 3×5 = 25.
// Going from 12 to 40 costs 28 / 5 = 5.6 energy, leaving 2.4. Half a unit buys 2, with the
// fraction lost. A full field spends nothing.
TEST_F(Shields, ChargesFiveStrengthPerEnergyUpToItsMaximum) {
    shipWithLevels(0, 0);
    Shield* s = shieldAt(kCore, comp(1, 4, 0, 0, 0));
    ASSERT_EQ(s->maxStrength, 40);
    struct Case {
        int strength;
        float energy;
        int strengthAfter;
        float energyAfter;
    } cases[] = {{10, 3, 25, 0}, {10, 8, 40, 2}, {0, 0.5f, 2, 0}, {40, 4, 40, 4}, {12, 8, 40, 2.4f}};
    for (const Case& c : cases) {
        s->strength = c.strength;
        s->energy = c.energy;
        s->update(30);
        EXPECT_EQ(s->strength, c.strengthAfter) << c.strength << " " << c.energy;
        EXPECT_NEAR(s->energy, c.energyAfter, 1e-5) << c.strength << " " << c.energy;
    }
}

// Murk at (9, 11, 9) lies inside the size-3 field. Only murk strictly weaker than the current
// strength burns, and its strength comes off, so 11 against 10 leaves 1 and plays "SD" once.
// Negative murk is cleared silently at no cost.
TEST_F(Shields, BurnsOnlyMurkWeakerThanWhatIsLeftOfTheField) {
    struct Case {
        int strength, murk;
        bool cleared;
        int left;
        size_t sounds;
    } cases[] = {{10, 10, false, 10, 0}, {11, 10, true, 1, 1}, {0, 1, false, 0, 0},
                 {10, -500, true, 10, 0}};  // murk below 0 costs nothing and gives nothing
    for (const Case& c : cases) {
        world = std::make_unique<World>(30, 20, 30, nullptr);
        Shield* s = shieldAt(kCore, comp(1, 4, 0, 0, 0));  // size 3
        murk(9, 11, 9, c.murk);
        s->strength = c.strength;
        SoundProbe sounds({"SD"});
        s->doDmg();
        EXPECT_EQ(getWBlock(world.get(), 9, 11, 9).type, c.cleared ? 0 : 2) << c.strength;
        EXPECT_EQ(s->strength, c.left) << c.strength;
        EXPECT_EQ(sounds.played(), c.sounds) << c.strength;
    }
}

// A size-1 field touches only the four cells at x and z offsets −1 and 0 on the layer above the
// core. Four cells of strength 1 take strength from 100 to 96.
TEST_F(Shields, SizeOneFieldVisitsFourCellsOfItsTopFace) {
    Shield* s = shieldAt(kCore, comp(1, 1, 0, 0, 0));
    ASSERT_FLOAT_EQ(s->size, 1);
    const int px = 10, py = 8, pz = 10;
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z) murk(px + x, py + 1, pz + z, 1);
    s->strength = 100;
    s->doDmg();
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z) {
            bool visited = x <= 0 && z <= 0;
            EXPECT_EQ(type(px + x, py + 1, pz + z), visited ? 0 : 2) << x << " " << z;
        }
    EXPECT_EQ(s->strength, 96);
}

// Activating the core at (10, 3, 10) with four type-10 cells stacked above it gives a size-3
// shield at the core that records all five blocks.
TEST_F(Shields, ActivationMakesAShieldOfMatterUnderGens) {
    shipWithLevels(0, 0);
    cells({{{10, 3, 10}, 9}, {{10, 4, 10}, 10}, {{10, 5, 10}, 10}, {{10, 6, 10}, 10}, {{10, 7, 10}, 10}});
    activate({10, 3, 10}, world.get());
    auto* s = dynamic_cast<Shield*>(world->actives.back());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pos, vec3(10, 3, 10));
    EXPECT_EQ(s->blockHead, 9);
    EXPECT_FLOAT_EQ(s->size, 3);
    EXPECT_EQ(s->blocks.size(), 5u);
}
