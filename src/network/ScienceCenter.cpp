/*
 * Spends stored energy each tick to push research on the ship tech level chosen by mode. On ticks
 * that are 5 modulo 20 it asks a linked generator, relay or ship to top its energy up. Only one
 * ask is outstanding at a time: reqLock is set when an ask succeeds and is cleared when the cargo
 * arrives in takeCargo.
 */
#include "network/ScienceCenter.h"

#include "network/Ship.h"
#include "ui/StatusScreen.h"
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
    Ship* home = getShip(world);
    shownLevels = home ? home->levels : resourceStruct();
    // Each tick with energy above rate / 10 adds rate to progress. Example: rate 4 costs 0.4
    // energy per tick and, at level 0, needs 2001 ticks to pass 8000.
    float cost = static_cast<float>(rate) / 10.0f;
    if (energy > cost) {
        progress += rate;
        energy -= cost;
        // An out-of-range mode falls back to 0 so that data[mode] stays within the five counts.
        if (mode < 0 || mode > 4) mode = 0;
        if (Ship* ship = getShip(world)) {
            int& level = ship->levels.data[mode];
            // The goal rises by 8000 per level already reached: level 2 needs progress above
            // 24000.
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
        if ((t == ActiveType::Generator || t == ActiveType::Relay || t == ActiveType::Ship) && capacity > energy && askEnergy(n, capacity - energy)) reqLock = true;
    }
}

void ScienceCenter::onClick() {
    Ship* home = getShip(world);
    shownLevels = home ? home->levels : resourceStruct();
    auto* s = new StatusScreen("ScienceCenter", pos);
    s->addLabel(SLabel("Range", &range, nullptr, 1));
    s->addLabel(SLabel("Energy", &energy, &capacity, 1));
    const char* names[5] = {"Matter", "Generators", "Capacitors", "Relays", "Sensors"};
    for (int i = 0; i < 5; ++i) s->addLabel(SLabel(names[i], &shownLevels.data[i], nullptr, 0));
    s->addLabel(SLabel("Progress", &progress, &difficulty, 2));
    s->addButton(
        SButton("Mode", {{0, "SCmatter"}, {1, "SCgens"}, {2, "Fcaps"}, {3, "SCrelay"}, {4, "SCsensor"}}, &mode, 5, 0));
    openPanel(s);
}

void ScienceCenter::takeCargo(resourceStruct c) {
    // Energy is held between 0 and half again the capacity.
    energy = std::clamp(energy + c.energy, 0.0f, 1.5f * capacity);
    reqLock = false;
}
