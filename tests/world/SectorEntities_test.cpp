// A sector's entity pass: updating, moving between sectors, deleting the dead.
#include "defence/Entity.h"
#include "world/WorldTestFixture.h"

namespace {
// Moves by a fixed step each update and records what happened to it.
class Walker : public Entity {
public:
    Walker(World* w, vec3 p, vec3 step, int* updates, int* deaths, int lifetime = 1000)
        : Entity(w, p), step(step), updates(updates), deaths(deaths), lifetime(lifetime) {}
    ~Walker() override { ++*deaths; }
    void update() override {
        ++*updates;
        pos += step;
        if (--lifetime <= 0) alive = false;
    }
    void render(unsigned int) override {}
    vec3 step;
    int* updates;
    int* deaths;
    int lifetime;
};

// Spawns a new entity into its own sector on every update, as a turret's shot would.
class Spawner : public Entity {
public:
    Spawner(World* w, vec3 p, int* updates, int* deaths) : Entity(w, p), updates(updates), deaths(deaths) {}
    void update() override {
        ++*updates;
        placeEntity(world, new Walker(world, pos, vec3(0), updates, deaths));
    }
    void render(unsigned int) override {}
    int* updates;
    int* deaths;
};

class SectorEntityTest : public WorldTest {
protected:
    SectorRenderer& sector(int x, int z) { return w().sectors[static_cast<size_t>(x)][static_cast<size_t>(z)]; }
    void tickAll() {
        for (auto& column : w().sectors)
            for (SectorRenderer& s : column) w().updateEntities(s);
    }
    int updates = 0, deaths = 0;
};
}  // namespace

TEST_F(SectorEntityTest, EntityCrossingABorderMovesOnTheNextUpdate) {
    struct Case {
        vec3 start, step;
        int fromX, fromZ, toX, toZ;
    };
    const Case cases[] = {
        {vec3(9.9f, 5, 3), vec3(0.2f, 0, 0), 0, 0, 1, 0},
        {vec3(15, 5, 10.05f), vec3(0, 0, -0.1f), 1, 1, 1, 0},
        {vec3(29.5f, 5, 29.5f), vec3(1, 0, 1), 2, 2, 3, 3},  // into the empty last row of the table
    };
    for (const Case& c : cases) {
        SetUp();
        auto* e = new Walker(world.get(), c.start, c.step, &updates, &deaths);
        placeEntity(world.get(), e);
        ASSERT_EQ(sector(c.fromX, c.fromZ).ents.size(), 1u);
        w().updateEntities(sector(c.fromX, c.fromZ));  // moves it across the border
        EXPECT_EQ(sector(c.fromX, c.fromZ).ents.size(), 1u) << "it leaves on the next update";
        w().updateEntities(sector(c.fromX, c.fromZ));
        EXPECT_TRUE(sector(c.fromX, c.fromZ).ents.empty());
        ASSERT_EQ(sector(c.toX, c.toZ).ents.size(), 1u);
        EXPECT_EQ(sector(c.toX, c.toZ).ents.front(), e);
        EXPECT_EQ(deaths, 0);
        world.reset();
        deaths = 0;
    }
}

TEST_F(SectorEntityTest, DeadEntitiesAreDeletedAndEveryOtherIsVisitedOnce) {
    SectorRenderer& s = sector(1, 1);
    // Alternate dying and living entities: removing one must not skip its successor.
    for (int i = 0; i < 6; ++i)
        s.addEntity(new Walker(world.get(), vec3(12 + i, 3, 12), vec3(0), &updates, &deaths, i % 2 ? 1000 : 1));
    w().updateEntities(s);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(deaths, 0) << "an entity dies at the update after its last";
    w().updateEntities(s);
    EXPECT_EQ(updates, 9);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(s.ents.size(), 3u);
    world.reset();  // the sector deletes the living ones with the world
    EXPECT_EQ(deaths, 6);
}

TEST_F(SectorEntityTest, EntitiesSpawnedDuringAnUpdateWaitForTheNextOne) {
    sector(0, 0).addEntity(new Spawner(world.get(), vec3(5, 5, 5), &updates, &deaths));
    w().updateEntities(sector(0, 0));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(sector(0, 0).ents.size(), 2u);
    w().updateEntities(sector(0, 0));
    EXPECT_EQ(updates, 3);  // the spawner and its first walker, not the new walker
}

TEST_F(SectorEntityTest, EntityOutsideTheTableStaysInTheNearestSectorAndKeepsMoving) {
    // A shot that leaves the world keeps flying (and can die) instead of bouncing between sectors.
    auto* e = new Walker(world.get(), vec3(-25, 5, 45), vec3(-1, 0, 1), &updates, &deaths, 3);
    placeEntity(world.get(), e);
    SectorRenderer& corner = sector(0, 3);
    ASSERT_EQ(corner.ents.size(), 1u);
    for (int i = 0; i < 3; ++i) tickAll();
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(corner.ents.size(), 1u);
    tickAll();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(corner.ents.empty());
}
