/*
 * Builds and runs the singularity mortar. The constructor marks the dish cells as head blocks and
 * sets its stats from the parts and the world's levels, and setPos gives the dish its resting aim.
 * Every rate ticks, update retargets through the shared shell search and launches an
 * EntityMSingularity paid from stored energy. Energy is asked for with requestEnergy and lands in
 * takeCargo, which lifts the request lock.
 */
#include "defence/Mortor.h"

#include "defence/EntityMSingularity.h"
#include "defence/Turret.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Sound.h"
#include "graphics/Textures.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <GL/glew.h>

#include <algorithm>

namespace {
float signOf(float v) { return static_cast<float>((v > 0) - (v < 0)); }
}  // namespace

Mortor::Mortor(World* w, resourceStruct& comp, const std::set<vec3, veccomp>& b, const std::list<vec3>& t, float s)
    : Netable(w, static_cast<float>(comp.sensors * 3 + 10), 9), size(s), top(t) {
    blocks = b;
    resourceStruct* levels = getLevels(w);
    resourceStruct none;
    // When the world gives no levels, a default resourceStruct is read in their place.
    const resourceStruct& L = levels ? *levels : none;
    hp = comp.matter + 1;
    // The cast truncates: 8 generator blocks give 6 damage, and 1 gives 0.
    dmg = static_cast<int>(static_cast<float>(comp.gens) * 0.75f);
    // From relays level 18 on the pace would reach 0, which cannot divide the tick: every tick is the fastest.
    rate = std::clamp(350 - 20 * L.relays, 1, 300);
    // For example, 3 capacitor blocks at caps level 1 store (1 + 2) * 3 + 5 = 14.
    capacity = static_cast<float>((L.caps + 2) * comp.caps + 5);
    for (const vec3& c : top) setBlockWithNotify(w, int(c.x), int(c.y), int(c.z), BlockType::Head, 10);
}

Mortor::~Mortor() {
    closePanelOf(world, pos, "Singularity Generator");
    releaseHeadCube(Tvao, Tvbo);
}

void Mortor::setPos(vec3 p) {
    Netable::setPos(p);
    // Aiming at the core's own cell means that, unless that cell is murk, the first firing tick
    // searches for a target.
    target = pos;
    dir = yaw = 90 - getYawAngle(pos, farthestHead(pos, top));
}

void Mortor::update(long long tick) {
    Netable::update(tick);
    if (!alive) {
        // The dish falls apart into relay blocks, whatever it was built from.
        for (const vec3& c : top) {
            int x = int(c.x), y = int(c.y), z = int(c.z);
            if (blockAttribs.flags(getWBlock(world, x, y, z).type).machine) setBlockWithNotify(world, x, y, z, BlockType::Relay, 10);
        }
        return;
    }
    if (tick % rate == 0) {
        if (getWBlock(world, int(target.x), int(target.y), int(target.z)).type != BlockType::Murk) findDenseTarget();
        // A launch needs strictly more than 2 * dmg energy: with dmg 6, more than 12 must be
        // stored and 12 is spent.
        float cost = 2.0f * static_cast<float>(dmg);
        if (target != vec3(0, 0, 0) && energy > cost) {
            energy -= cost;
            // The singularity starts size / 2 + 2 cells above the core's centre, with the target
            // cell's centre as its only path point.
            vec3 start = pos + vec3(0.5f, size / 2 + 2, 0.5f);
            placeEntity(world, new EntityMSingularity(world, start, {target + vec3(0.5f)}, dmg, size / 2));
            soundManager.play("SG1", 1.0f);
        }
    }
    if (tick % 20 == 5 && !reqLock) requestEnergy(this, capacity, energy);
}

void Mortor::findTarget() {
    // Clearing first means a failed search leaves (0, 0, 0), which update reads as nothing to aim
    // at.
    target = vec3(0, 0, 0);
    vec3 found;
    if (findMurkInShells(world, pos, range, found)) target = found;
}

void Mortor::findDenseTarget() {
    findTarget();
    if (target == vec3(0, 0, 0)) return;
    vec3 d = target - pos;
    // From (10, 5, 10) to murk at (13, 5, 8), d is (3, 0, -2) and its signs are (1, 0, -1), so the
    // aim is (14, 5, 7); the next firing tick keeps it only if that cell is murk.
    target += vec3(signOf(d.x), signOf(d.y), signOf(d.z));
}

bool Mortor::canTarget(int x, int y, int z) { return murkInReach(world, pos, range, x, y, z); }

void Mortor::takeCargo(resourceStruct r) {
    energy = storeEnergy(energy, capacity, r.energy);
    reqLock = false;
}

void Mortor::render(unsigned int program) {
    Netable::render(program);
    // The dish moves a tenth of the way toward the target's heading each frame.
    yaw = 0.9f * yaw + 0.1f * getYawAngle(pos, target);
    glUseProgram(program);
    setUniform(program, "mode", 0);
    setUniform(program, "shiny", vec2(0.2f, 2.0f));
    unsigned int tex = getTexture(blockAttribs[12].tex);
    for (const vec3& c : top) drawHeadCube(Tvao, Tvbo, program, headModel(pos, c, yaw, 0, dir), tex);
}

void Mortor::onClick() {
    openWeaponPanel(world, "Singularity Generator", pos, &range, &energy, &capacity, &hp, &dmg, &rate, {});
}
