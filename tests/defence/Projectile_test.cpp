/*
 * Checks the two shot entities. The beam shot EntityProjectile travels along its points and wears
 * down whatever block stands at its point. The kinetic shot EntityKineticProjectile hurts the
 * player when it meets their body. Each test builds a shot directly from a start, a point list and
 * a damage, then calls update and reads the blocks, its position and alive.
 */
#include "defence/EntityKineticProjectile.h"
#include "defence/EntityProjectile.h"
#include "world/WorldTestFixture.h"

using Projectiles = WorldTest;

// Each shot starts on its point, so a single update both lands and hits. Damage 4 wears murk of 10
// to 6 and then to 2, and the third shot, with more damage than is left, clears the cell to type 0
// with data 10.
TEST_F(Projectiles, BeamShotsWearMurkDownAndClearIt) {
    w().setBlock(10, 5, 10, 2, 10);
    int expected[] = {6, 2, 0};
    int expectedType[] = {2, 2, 0};
    for (int shot = 0; shot < 3; ++shot) {
        EntityProjectile p(world.get(), vec3(10, 5, 10), {vec3(10, 5, 10)}, 4);
        p.update();
        EXPECT_EQ(type(10, 5, 10), expectedType[shot]) << "shot " << shot;
        EXPECT_EQ(data(10, 5, 10), shot == 2 ? 10 : expected[shot]) << "shot " << shot;
        EXPECT_FALSE(p.alive);
    }
}

TEST_F(Projectiles, WhateverStandsAtThePointIsWornDown) {
    struct Case {
        int type, data, dmg, typeAfter, dataAfter;
    } cases[] = {
        {3, 0, 1, 0, 10},    // stone (data 0) is cleared
        {10, 10, 4, 10, 6},  // a gen block keeps its type and loses strength
        {0, 0, 4, 0, 10},    // air is "cleared" again
    };
    // In every cleared case the cell reads type 0 with data 10 afterwards.
    for (const Case& c : cases) {
        w().setBlock(4, 4, 4, c.type, c.data);
        EntityProjectile p(world.get(), vec3(4, 4, 4), {vec3(4, 4, 4)}, c.dmg);
        p.update();
        EXPECT_EQ(type(4, 4, 4), c.typeAfter) << c.type;
        EXPECT_EQ(data(4, 4, 4), c.dataAfter) << c.type;
    }
}

// At speed 0.4 the ten cells take 25 steps, and the damage falls on the update after arrival. That
// gives 26 updates, with 27 allowed for rounding, and the hit wears murk from 10 to 6.
TEST_F(Projectiles, BeamLandsOnItsPointAndDamagesOnTheNextUpdate) {
    w().setBlock(20, 5, 10, 2, 10);
    EntityProjectile p(world.get(), vec3(10, 5, 10), {vec3(20, 5, 10)}, 4);
    EXPECT_FLOAT_EQ(p.speed, 0.4f);
    int updates = 0;
    bool wasOnPoint = false;
    while (p.alive && updates < 100) {
        ++updates;
        vec3 before = p.pos;
        p.update();
        if (data(20, 5, 10) != 10) {
            EXPECT_TRUE(wasOnPoint) << "damage before landing, update " << updates;
            break;
        }
        EXPECT_LE(glm::length(p.pos - before), 0.4f + 1e-5f);
        // Within a tenth of a cell counts as there (25 steps of 0.4 leave a rounding crumb).
        wasOnPoint = glm::length(p.pos - vec3(20, 5, 10)) < 0.1f;
    }
    EXPECT_EQ(data(20, 5, 10), 6);
    EXPECT_GE(updates, 26);
    EXPECT_LE(updates, 27);
    EXPECT_FALSE(p.alive);
}

// The figure holds seven vertices of three floats each. The first is the first point (7, 8, 9),
// and the other six sit 0.3 from the muzzle (1, 2, 3) along ±x, ±y and ±z. That gives 7 × 3 = 21
// positions and 7 × 2 = 14 texture coordinates.
TEST_F(Projectiles, BeamFigureSpansFromTheMuzzleToTheFirstPoint) {
    EntityProjectile p(world.get(), vec3(1, 2, 3), {vec3(7, 8, 9), vec3(0, 0, 0)}, 1);
    const float expected[21] = {7, 8, 9, 1.3f, 2, 3, 0.7f, 2, 3, 1, 2.3f, 3, 1, 1.7f, 3, 1, 2, 3.3f, 1, 2, 2.7f};
    ASSERT_EQ(p.figurePos.size(), 21u);
    for (int i = 0; i < 21; ++i) EXPECT_FLOAT_EQ(p.figurePos[i], expected[i]) << i;
    EXPECT_EQ(p.figureTex.size(), 14u);
}

// Both kinds die at construction when given no points, and update leaves them dead.
TEST_F(Projectiles, ShotWithoutPointsDiesAtOnce) {
    EntityProjectile beam(world.get(), vec3(1, 2, 3), {}, 1);
    EntityKineticProjectile solid(world.get(), vec3(1, 2, 3), {}, 1);
    EXPECT_FALSE(beam.alive);
    EXPECT_FALSE(solid.alive);
    beam.update();
    solid.update();
    EXPECT_FALSE(beam.alive);
    EXPECT_FALSE(solid.alive);
}

// Moving at speed 1 toward (25, 5, 10), the shot hits only when the player's y is above the shot's
// by more than 0 and less than 4 and the side offsets stay under a cell. A hit takes health from
// 100 to 30, kills the shot and leaves it where it was; a miss moves it one cell along x.
TEST_F(Projectiles, KineticShotHitsThePlayersBodyOnly) {
    struct Case {
        vec3 offset;  // player position minus shot position
        bool hit;
    } cases[] = {
        {{0, 0.5f, 0}, true},                                 // just below the eye
        {{0.9f, 3.9f, -0.9f}, true}, {{0, -0.5f, 0}, false},  // above the player's position
        {{0, 4, 0}, false},                                   // below the feet
        {{1, 1, 0}, false},                                   // a cell to the side
        {{0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        w().player.health = 100;
        vec3 start(10, 5, 10);
        EntityKineticProjectile p(world.get(), start, {vec3(25, 5, 10)}, 3);
        EXPECT_FLOAT_EQ(p.speed, 1.0f);
        w().player.setPos(start + c.offset);
        p.update();
        EXPECT_EQ(w().player.health, c.hit ? 30 : 100) << c.offset;
        EXPECT_EQ(p.alive, !c.hit) << c.offset;
        EXPECT_EQ(p.pos, c.hit ? start : start + vec3(1, 0, 0)) << c.offset;
    }
}
