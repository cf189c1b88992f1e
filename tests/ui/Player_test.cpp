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

TEST_F(PlayerBody, TheWorldsFourSidesStopThePlayerAsWallsDo) {
    floor(w(), 0);
    struct Case {
        const char* side;
        vec3 intent;  // with yaw 0: x strafes along +x, z walks along +z
    } cases[] = {{"x = 0", {-0.05f, 0, 0}}, {"x = 30", {0.05f, 0, 0}}, {"z = 0", {0, 0, -0.05f}}, {"z = 30", {0, 0, 0.05f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Player& p = w().player;
        p.pos = vec3(15.5f, 5.2f, 15.5f);
        p.vel = vec3(0);
        p.yaw = 0;
        p.iVel = vec3(0);
        for (int i = 0; i < 30; ++i) p.update();  // settle on the floor
        float groundY = p.pos.y;
        p.iVel = c.intent;
        p.run = true;
        // Running into the side for five seconds: pressed against it, neither through nor up it.
        for (int i = 0; i < 300; ++i) {
            p.update();
            ASSERT_GE(p.pos.x - p.size.x, 0) << "tick " << i;
            ASSERT_LE(p.pos.x + p.size.x, 30) << "tick " << i;
            ASSERT_GE(p.pos.z - p.size.z, 0) << "tick " << i;
            ASSERT_LE(p.pos.z + p.size.z, 30) << "tick " << i;
            ASSERT_NEAR(p.pos.y, groundY, 0.01f) << "tick " << i;
        }
        float along = glm::dot(p.pos - vec3(15.5f, 0, 15.5f), glm::normalize(c.intent));
        EXPECT_GT(along, 13) << "it reached the side";
    }
    // A body the map left outside may still walk back in.
    Player& p = w().player;
    p.pos = vec3(-3, 5.2f, 15.5f);
    p.iVel = vec3(0.05f, 0, 0);
    for (int i = 0; i < 120; ++i) p.update();
    EXPECT_GT(p.pos.x, 1);
}
