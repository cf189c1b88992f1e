/*
 * Keeps a field store of energy and components for the relay network. On ticks that are 5 modulo
 * 10, and only while no request is pending, it asks each linked node for what it lacks: generators
 * for energy, mines for matter, factories for components, and other relays or the ship for part of
 * a clear difference. Requested cargo arrives through takeCargo, which clears reqLock, and
 * handleRequest answers other nodes by packet from the same store.
 */
#include "network/Relay.h"

#include "network/EntityPacket.h"
#include "network/Ship.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <algorithm>

Relay::Relay(World* w, int sensors, int caps, int storage, int head, const std::set<vec3, veccomp>& s)
    : Netable(w, 2.0f + 1.5f * static_cast<float>(sensors), head) {
    blocks = s;
    resourceStruct* levels = getLevels(w);
    int capsLevel = levels ? levels->caps : 0;
    // Example: 3 capacitors at ship caps level 1 give 3 * 3 + 10 = 19 energy; with no ship the
    // level counts as 0.
    maxStore.energy = static_cast<float>(caps * (capsLevel + 2) + 10);
    maxStore.matter = storage + 10;
    maxStore.gens = maxStore.caps = maxStore.relays = maxStore.sensors = 2;
}

void Relay::update(long long tick) {
    Netable::update(tick);
    if (!alive || tick % 10 != 5 || reqLock) return;
    for (Netable* n : adjacent) {
        int t = n->getType();
        if (t == ActiveType::Generator && maxStore.energy > store.energy) askEnergy(n, maxStore.energy - store.energy);
        if (t == ActiveType::Mine && store.matter < maxStore.matter) {
            resourceStruct r;
            r.matter = maxStore.matter - store.matter;
            n->handleRequest(r, this);
        }
        if (t == ActiveType::Factory) {
            resourceStruct r;
            // Index 0 (matter) stays 0, so factories are asked only for finished components.
            for (int i = 1; i < 5; ++i) r.data[i] = maxStore.data[i] - store.data[i];
            n->handleRequest(r, this);
        }
        if (t == ActiveType::Relay) {
            // Relays level out: the richer side gives half of a clear difference.
            const resourceStruct& other = static_cast<Relay*>(n)->store;
            resourceStruct r;
            // Example: 10 here and 16 there asks for 3; component counts halve downward, so a
            // difference of 2 or 3 asks for 1.
            if (other.energy - store.energy > 2 && store.energy < maxStore.energy)
                r.energy = (other.energy - store.energy) / 2;
            for (int i = 0; i < 5; ++i)
                if (other.data[i] - store.data[i] > 1 && store.data[i] < maxStore.data[i])
                    r.data[i] = (other.data[i] - store.data[i]) / 2;
            if (!isEmpty(r)) n->handleRequest(r, this);
        }
        if (t == ActiveType::Ship) {
            const resourceStruct& ship = static_cast<Ship*>(n)->store;
            resourceStruct r;
            if (ship.energy - store.energy > 2 && store.energy < maxStore.energy)
                r.energy = (std::max(ship.energy, maxStore.energy) - store.energy) / 2;
            if (ship.matter - store.matter > 1 && store.matter < maxStore.matter)
                r.matter = (ship.matter - store.matter) / 2;
            if (!isEmpty(r) && n->handleRequest(r, this) && r.energy == maxStore.energy) reqLock = true;
        }
    }
}

void Relay::onClick() {
    auto* s = new StatusScreen("Relay", pos);
    s->addLabel(SLabel("Range", &range, nullptr, 1));
    s->addLabel(SLabel("Energy", &store.energy, &maxStore.energy, 1));
    const char* names[5] = {"Mass", "Generators", "Capacitors", "Relays", "Sensors"};
    for (int i = 0; i < 5; ++i) s->addLabel(SLabel(names[i], &store.data[i], &maxStore.data[i], 0));
    openPanel(s);
}

void Relay::takeCargo(resourceStruct c) {
    // Energy may overfill to half again its capacity, while component counts are held between 0
    // and their cap.
    store.energy = std::min(store.energy + c.energy, 1.5f * maxStore.energy);
    // What does not fit is lost.
    for (int i = 0; i < 5; ++i) store.data[i] = std::clamp(store.data[i] + c.data[i], 0, maxStore.data[i]);
    reqLock = false;
}

bool Relay::handleRequest(resourceStruct res, Netable* n) {
    // The goods leave store here, before sendPacket runs, and sendPacket's result becomes the
    // answer to the caller.
    return sendPacket(world, pos, {this, n}, takeRequested(store, res));
}
