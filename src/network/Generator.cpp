/*
 * Makes energy on every tick and evens out stocks between neighbouring generators. Each tick adds
 * `speed` to progress, and each time progress passes `rate` one unit of energy is stored, up to
 * maxStorage. Every twentieth tick it may ask one adjacent generator for energy, setting reqLock
 * until takeCargo clears it.
 */
#include "network/Generator.h"

#include "network/EntityPacket.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

Generator::Generator(World* w, int gen, int caps, int sensors, const std::set<vec3, veccomp>& s)
    : Netable(w, 3.0f + static_cast<float>(sensors) / 2.0f, 10), speed(gen) {
    blocks = s;
    float g = static_cast<float>(gen);
    // With 4 gen blocks the rate is 200 - 8 = 192, with 16 it is 136; the clamp keeps it at least
    // 1.
    rate = std::clamp(static_cast<int>(200.0f - g * std::sqrt(g)), 1, 300);
    // A generator read from a map before its ship finds no levels: they count as 0.
    resourceStruct* levels = getLevels(w);
    // Capacity grows by 3 per cap block but only by 1 per ship cap level.
    maxStorage = static_cast<float>(3 * caps + (levels ? levels->caps : 0) + 10);
}

void Generator::update(long long tick) {
    Netable::update(tick);
    if (!alive) return;
    progress += speed;
    // With speed 4 and rate 192, progress passes the rate after 49 ticks; with no gen blocks speed
    // is 0 and nothing is made.
    if (progress > rate) {
        storage = std::clamp(storage + 1.0f, 0.0f, maxStorage);
        progress = 0;
    }
    if (tick % 20 != 5 || reqLock) return;
    // Generators even out their stocks.
    for (Netable* n : adjacent) {
        if (reqLock) break;
        if (n->getType() != ActiveType::Generator) continue;
        float other = static_cast<Generator*>(n)->storage;
        // Asks for half the gap: a neighbour at 20 against this generator at 10 gives a request
        // for 5.
        if (other - storage > 5 && storage < maxStorage && askEnergy(n, (other - storage) / 2)) reqLock = true;
    }
}

void Generator::onClick() {
    auto* s = new StatusScreen("Generator", pos);
    s->addLabel(SLabel("Range", &range, nullptr, 1));
    s->addLabel(SLabel("Energy Storage", &storage, &maxStorage, 1));
    openPanel(s);
}

void Generator::takeCargo(resourceStruct c) {
    storage = std::clamp(storage + c.energy, 0.0f, maxStorage);
    reqLock = false;
}

bool Generator::handleRequest(resourceStruct res, Netable* n) {
    if (storage <= 0) return false;
    // Only energy is given; whatever else was asked for is ignored.
    resourceStruct held, asked;
    held.energy = storage;
    asked.energy = res.energy;
    // takeRequested works on the copy held here, and its remainder is written back to storage.
    resourceStruct cargo = takeRequested(held, asked);
    storage = held.energy;
    return sendPacket(world, pos, {this, n}, cargo);
}
