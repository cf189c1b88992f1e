/*
 * A kinetic shot: each tick it first wears its current path point as a beam does, then ends the
 * moment it strikes the player's body, and otherwise moves up to 1 unit toward that point.
 */
#include "defence/EntityKineticProjectile.h"

#include "render/BlockRenderer.h"
#include "world/World.h"

#include <cmath>

EntityKineticProjectile::EntityKineticProjectile(World* w, vec3 s, const std::list<vec3>& p, int d)
    : EntityProjectile(w, s, p, d, 1.0f) {}

void EntityKineticProjectile::update() {
    vec3 d = arrive();
    Player* player = getPlayer(world);
    vec3 e = player->getPos() - pos;
    // The player's position is the eye: the body hangs below it.
    if (std::fabs(e.x) < 1 && std::fabs(e.z) < 1 && e.y > 0 && e.y < 4) {
        player->health -= 70;
        player->hurtBy = "You were shot down";
        alive = false;
        return;
    }
    advance(d);
}

void EntityKineticProjectile::render(unsigned int program) { rend->renderEntityBlock("gun", pos, program); }
