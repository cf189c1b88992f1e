#include "world/WorldTestFixture.h"

using PlayerBody = WorldTest;

namespace {
void floor(World& w, int y) {
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) w.setBlock(x, y, z, 3, 0);
}
}  // namespace

TEST_F(PlayerBody, FreeFallApproachesTerminalSpeed) {
    world = std::make_unique<World>(30, 300, 30, nullptr);
    w().player.pos = vec3(15, 290, 15);
    float last = 0;
    for (int i = 0; i < 100; ++i) {
        w().player.update();
        EXPECT_GE(w().player.vel.y, -0.2f);
        EXPECT_LE(w().player.vel.y, last + 1e-6f);
        last = w().player.vel.y;
    }
    EXPECT_NEAR(w().player.vel.y, -0.2f, 1e-3f);
}

TEST_F(PlayerBody, WalkingClimbsOneBlockButNotTwo) {
    floor(w(), 0);
    w().player.pos = vec3(10.5f, 5.2f, 10.5f);
    w().player.yaw = 0;
    for (int i = 0; i < 30; ++i) w().player.update();  // settle on the floor
    float groundY = w().player.pos.y;

    // A raised floor from x = 13 on (with yaw 0, strafing right walks along +x).
    for (int x = 13; x < 30; ++x)
        for (int z = 0; z < 30; ++z) w().setBlock(x, 1, z, 3, 0);
    w().player.iVel = vec3(0.05f, 0, 0);
    for (int i = 0; i < 60; ++i) w().player.update();
    EXPECT_GT(w().player.pos.x, 13.5f);
    EXPECT_NEAR(w().player.pos.y, groundY + 1, 0.05f);

    // A two-block wall stops the player; the blocked move keeps the velocity.
    for (int z = 0; z < 30; ++z) {
        w().setBlock(20, 2, z, 3, 0);
        w().setBlock(20, 3, z, 3, 0);
    }
    for (int i = 0; i < 120; ++i) w().player.update();
    EXPECT_LT(w().player.pos.x, 19.0f);
    EXPECT_GT(w().player.vel.x, 0.01f);
}

TEST_F(PlayerBody, IdleBodyOnlyDampsAndFalls) {
    floor(w(), 0);
    w().player.pos = vec3(10.5f, 5.0f, 10.5f);
    w().player.vel = vec3(0.1f, 0, 0);
    w().player.update();
    EXPECT_FALSE(std::isnan(w().player.pos.x));
    EXPECT_NEAR(w().player.vel.x, 0.09f, 1e-6f);
    EXPECT_NEAR(w().player.vel.y, -0.02f, 1e-6f);
}

TEST_F(PlayerBody, HealthRegeneratesToHundredAndDigTimerCountsDown) {
    w().player.health = 99;
    w().player.remStatus = 30;
    w().player.update();
    EXPECT_EQ(w().player.health, 100);
    w().player.update();
    EXPECT_EQ(w().player.health, 100);
    for (int i = 0; i < 28; ++i) w().player.update();
    EXPECT_EQ(w().player.remStatus, 0);
    w().player.update();
    EXPECT_EQ(w().player.remStatus, 0);
}
