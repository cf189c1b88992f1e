// EntityKineticProjectile: an auto turret's solid shot; it wears down cells like a beam and also hurts the player.
#pragma once

#include "defence/EntityProjectile.h"

class EntityKineticProjectile : public EntityProjectile {
public:
    EntityKineticProjectile(World* w, vec3 start, const std::list<vec3>& path, int dmg);

    void update() override;
    void render(unsigned int program) override;
};
