// Whole machines in a running world: built by activation, fed by the ship over the network, acting on murk.
#include "defence/DefenceFixture.h"
#include "defence/EntityMSingularity.h"
#include "defence/EntityProjectile.h"
#include "defence/Mortor.h"
#include "defence/Shield.h"
#include "defence/Turret.h"
#include "network/Activate.h"

#include <vector>

using DefenceScenario = DefenceTest;

TEST_F(DefenceScenario, PoweredTurretWearsMurkDownAndClearsIt) {
    Ship* ship = shipWithLevels(0, 0, {14, 3, 14});
    ship->store.energy = 100;
    cells({{{10, 3, 10}, 9}, {{10, 4, 10}, 9}, {{10, 5, 10}, 12}, {{9, 5, 10}, 10}, {{11, 5, 10}, 10}});
    activate({10, 3, 10}, world.get());
    auto* t = dynamic_cast<Turret*>(world->actives.back());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->dmg, 2);
    ASSERT_TRUE(t->connected);
    murk(8, 7, 8, 10);
    std::vector<int> seen{10};
    long long tick = 0;
    for (; tick < 1000 && type(8, 7, 8) == 2; ++tick) {
        step(tick);
        if (type(8, 7, 8) == 2 && data(8, 7, 8) != seen.back()) seen.push_back(data(8, 7, 8));
    }
    EXPECT_EQ(type(8, 7, 8), 0);
    EXPECT_EQ(seen, (std::vector<int>{10, 8, 6, 4, 2}));
    EXPECT_TRUE(t->alive);
    // The ship makes one energy every 50 ticks; the turret drew more than that.
    EXPECT_LT(ship->store.energy, 100 + static_cast<float>((tick + 47) / 50));
    // Nothing left to shoot: the last shots land and no more leave.
    for (long long end = tick + 200; tick < end; ++tick) step(tick);
    EXPECT_TRUE(all<EntityProjectile>().empty());
}

TEST_F(DefenceScenario, ShieldClearsWeakMurkOnItsSurface) {
    Ship* ship = shipWithLevels(0, 0, {14, 3, 10});
    ship->store.energy = 100;
    cells({{{10, 3, 10}, 9}, {{10, 4, 10}, 10}, {{10, 5, 10}, 10}, {{10, 6, 10}, 10}, {{10, 7, 10}, 10}});
    activate({10, 3, 10}, world.get());
    auto* s = dynamic_cast<Shield*>(world->actives.back());
    ASSERT_NE(s, nullptr);
    ASSERT_FLOAT_EQ(s->size, 3);
    murk(8, 6, 8, 3);     // on the top face, weak
    murk(12, 6, 8, 200);  // on the top face, stronger than the field can ever be
    murk(8, 4, 9, 1);     // inside the field, not on its surface
    for (long long tick = 0; tick < 240; ++tick) step(tick);
    EXPECT_EQ(type(8, 6, 8), 0);
    EXPECT_EQ(type(12, 6, 8), 2);
    EXPECT_EQ(data(12, 6, 8), 200);
    EXPECT_EQ(type(8, 4, 9), 2);
    EXPECT_GT(s->strength, 0);
    EXPECT_LT(ship->store.energy, 100 + 240 / 50);
}

TEST_F(DefenceScenario, SingularitySwallowsMurkOnItsWay) {
    Ship* ship = shipWithLevels(0, 17, {13, 4, 10});
    ship->store.energy = 100;
    smallMortarBlocks();
    // Without a capacitor the store tops out below the price of one shot.
    cells({{{10, 3, 11}, 11}});
    activate({10, 4, 10}, world.get());
    auto* m = dynamic_cast<Mortor*>(world->actives.back());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->rate, 10);
    murk(4, 6, 10, 1);
    long long tick = 0;
    for (; tick < 400 && all<EntityMSingularity>().empty(); ++tick) step(tick);
    auto launched = all<EntityMSingularity>();
    ASSERT_EQ(launched.size(), 1u);
    EntityMSingularity* s = launched.front();
    EXPECT_EQ(s->path.front(), vec3(3.5f, 7.5f, 10.5f));
    // Murk creeps into its way while it grows: cells its cube passes over four tenths along its flight.
    vec3 on = glm::floor(s->pos + 0.4f * (s->path.front() - s->pos));
    std::vector<vec3> inTheWay{on, on + vec3(0, 0, -1)};
    for (vec3 c : inTheWay) murk(int(c.x), int(c.y), int(c.z), 2);
    int budget = s->dmg;
    while (tick < 1000 && s->alive) step(tick++);
    ASSERT_FALSE(s->alive);
    for (vec3 c : inTheWay) EXPECT_EQ(type(int(c.x), int(c.y), int(c.z)), 0) << c.x << " " << c.y << " " << c.z;
    EXPECT_LT(s->dmg, budget);
}
