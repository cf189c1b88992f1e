#include "network/ScienceCenter.h"

#include "network/Ship.h"
#include "world/World.h"

#include <algorithm>

ScienceCenter::ScienceCenter(World* w, const resourceStruct& cmp, const std::set<vec3, veccomp>& s)
    : Netable(w, 3.0f + static_cast<float>(cmp.sensors) / 2.0f, 9), rate(cmp.gens) {
    blocks = s;
    resourceStruct* levels = getLevels(w);
    capacity = static_cast<float>(cmp.caps * ((levels ? levels->caps : 0) + 2) + 20);
}

void ScienceCenter::update(long long tick) {
    Netable::update(tick);
    if (!alive) return;
    float cost = static_cast<float>(rate) / 10.0f;
    if (energy > cost) {
        progress += rate;
        energy -= cost;
        if (mode < 0 || mode > 4) mode = 0;
        if (Ship* ship = getShip(world)) {
            int& level = ship->levels.data[mode];
            difficulty = 8000 * level + 8000;
            if (progress > difficulty) {
                progress = 0;
                level += 1;
            }
        }
    }
    if (tick % 20 != 5 || reqLock) return;
    for (Netable* n : adjacent) {
        if (reqLock) break;
        int t = n->getType();
        if ((t == 4 || t == 6 || t == 2) && capacity > energy) {
            resourceStruct r;
            r.energy = capacity - energy;
            if (n->handleRequest(r, this)) reqLock = true;
        }
    }
}

void ScienceCenter::onClick() {}

void ScienceCenter::takeCargo(resourceStruct c) {
    energy = std::clamp(energy + c.energy, 0.0f, 1.5f * capacity);
    reqLock = false;
}
