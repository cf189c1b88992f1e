#include "network/Mine.h"

#include "network/EntityPacket.h"
#include "world/World.h"

#include <algorithm>

Mine::Mine(World* w, int maxY_, int minX_, int minZ_, int maxX_, int maxZ_, const resourceStruct& comp,
           const std::set<vec3, veccomp>& s)
    : Netable(w, 5.0f + static_cast<float>(comp.sensors) / 2.0f, 12),
      maxX(maxX_),
      minX(minX_),
      maxZ(maxZ_),
      minZ(minZ_),
      maxY(maxY_) {
    blocks = s;
    resourceStruct* levels = getLevels(w);
    resourceStruct none;
    const resourceStruct& L = levels ? *levels : none;
    dmg = comp.gens + L.relays;
    // Beyond 60 relay blocks the mine cannot work any faster than every tick.
    rate = comp.relays > 0 ? std::max(1, 60 / comp.relays) : 60;
    capacity = static_cast<float>(comp.caps * (L.caps + 2) + 20);
    maxStore = comp.matter + 10;
}

void Mine::update(long long tick) {
    Netable::update(tick);
    if (!alive) return;
    if (tick % rate == 0) {
        int tx = int(target.x), ty = int(target.y), tz = int(target.z);
        if (!blockAttribs.flags(getWBlock(world, tx, ty, tz).type).minable) {
            progress = 0;
            findTarget();
            return;
        }
        float cost = static_cast<float>(dmg) / 10.0f;
        if (energy > cost) {
            progress += dmg;
            energy -= cost;
        }
        if (progress > 20) {
            // Matter dug into a full store is lost; the block goes all the same.
            setBlockWithNotify(world, tx, ty, tz, 0, 10);
            store = std::clamp(store + 1, 0, maxStore);
        }
    }
    if (tick % 20 != 5) return;
    for (Netable* n : adjacent) {
        if (reqLock) break;
        int t = n->getType();
        if ((t == 4 || t == 6 || t == 2) && capacity > energy) {
            resourceStruct r;
            r.energy = capacity - energy;
            if (n->handleRequest(r, this)) reqLock = true;
        } else if (t == 5) {
            // Mines share: energy and then matter flow from a clearly richer mine to this one.
            Mine* other = static_cast<Mine*>(n);
            if (other->energy - energy > 5 && energy < capacity) {
                resourceStruct r;
                r.energy = (other->energy - energy) / 2;
                if (n->handleRequest(r, this)) reqLock = true;
            }
            if (!reqLock && other->store - store > 5 && store < maxStore) {
                resourceStruct r;
                r.matter = (other->store - store) / 2;
                if (n->handleRequest(r, this)) reqLock = true;
            }
        }
    }
}

void Mine::findTarget() {
    for (int y = maxY - 1; y >= 1; --y)
        for (int x = minX + 1; x < maxX; ++x)
            for (int z = minZ + 1; z < maxZ; ++z)
                if (canTarget(x, y, z)) {
                    target = vec3(x, y, z);
                    return;
                }
}

bool Mine::canTarget(int x, int y, int z) {
    if (!blockAttribs.flags(getWBlock(world, x, y, z).type).minable) return false;
    vec3 d = vec3(x, y, z) - pos;
    return d.x * d.x + d.y * d.y + d.z * d.z <= range * range;
}

void Mine::render(unsigned int program) { Netable::render(program); }

void Mine::onClick() {}

void Mine::takeCargo(resourceStruct c) {
    energy = std::clamp(energy + c.energy, 0.0f, 1.5f * capacity);
    store = std::clamp(store + c.matter, 0, maxStore);
    reqLock = false;
}

bool Mine::handleRequest(resourceStruct res, Netable* n) {
    // Whatever the mine holds of what was asked goes, powered or not; -1 asks for it all.
    resourceStruct held, asked;
    held.energy = energy;
    held.matter = store;
    asked.energy = res.energy;
    asked.matter = res.matter;
    resourceStruct cargo = takeRequested(held, asked);
    energy = held.energy;
    store = held.matter;
    return sendPacket(world, pos, {this, n}, cargo);
}
