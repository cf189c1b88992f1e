/*
 * Turns matter into one kind of component on a ten-tick cycle: on tick 3 of each ten it spends
 * stored energy to advance progress and converts a unit of matter once progress passes the
 * difficulty; on tick 5 it asks one adjacent node for energy, matter or both. Accepted requests
 * set reqLock, which blocks further asking until takeCargo receives the packet and clears it.
 * `cargo` caches the total of the five store counts and must be retallied after every change to
 * them.
 */
#include "network/Factory.h"

#include "network/EntityPacket.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <algorithm>

Factory::Factory(World* w, int sensors, int storage, int gens, int caps, int head, const std::set<vec3, veccomp>& s)
    : Netable(w, 2.5f + static_cast<float>(sensors) / 2.0f, head), maxStore(storage + 3) {
    blocks = s;
    resourceStruct* levels = getLevels(w);
    // Levels are missing while no ship is found, so they count as 0: with 3 caps, 10 + 3*2 = 16.
    maxEnergy = static_cast<float>(caps * ((levels ? levels->caps : 0) + 2) + 10);
    // With 2 gens the rate is int(4.0) = 4, so progress passes 200 after 51 work ticks, about 510
    // ticks per component.
    rate = static_cast<int>(1.5f * static_cast<float>(gens) + 1.0f);
}

void Factory::tabulateCargo() {
    cargo = 0;
    for (int v : store.data) cargo += v;
}

void Factory::update(long long tick) {
    Netable::update(tick);
    if (!alive) return;
    if (tick % 10 == 3) {
        if (store.matter > 0 && store.energy > 0.3f) {
            progress += rate;
            store.energy -= static_cast<float>(rate) / 10.0f;
        }
        if (progress > difficulty) {
            // An out-of-range mode falls back to gens; data[0] is matter, so the product index is
            // mode + 1.
            if (mode < 0 || mode > 3) mode = 0;
            // Matter moves into a component, so the total and `cargo` stay the same.
            store.matter -= 1;
            store.data[mode + 1] += 1;
            progress = 0;
        }
    }
    // reqLock is checked again inside the loop because a request accepted earlier in it sets the
    // lock.
    if (tick % 10 != 5 || reqLock) return;
    for (Netable* n : adjacent) {
        if (reqLock) break;
        int t = n->getType();
        if (t == ActiveType::Generator && maxEnergy > store.energy) {
            if (askEnergy(n, maxEnergy - store.energy)) reqLock = true;
        } else if (t == ActiveType::Mine && cargo < maxStore) {
            resourceStruct r;
            r.matter = maxStore - cargo;
            if (n->handleRequest(r, this)) reqLock = true;
        } else if ((t == ActiveType::Relay || t == ActiveType::Ship) && (maxEnergy > store.energy || cargo < maxStore)) {
            resourceStruct r;
            if (maxEnergy > store.energy) r.energy = maxEnergy - store.energy;
            if (cargo < maxStore) r.matter = maxStore - cargo;
            if (n->handleRequest(r, this)) reqLock = true;
        }
    }
}

void Factory::onClick() {
    auto* s = new StatusScreen("Factory", pos);
    s->addLabel(SLabel("Range", &range, nullptr, 1));
    s->addLabel(SLabel("Energy", &store.energy, &maxEnergy, 1));
    const char* names[5] = {"Mass", "Generators", "Capacitors", "Relays", "Sensors"};
    for (int i = 0; i < 5; ++i) s->addLabel(SLabel(names[i], &store.data[i], nullptr, 0));
    s->addLabel(SLabel("Space", &cargo, &maxStore, 0));
    s->addLabel(SLabel("Progress", &progress, &difficulty, 2));
    s->addButton(SButton("Mode", {{0, "Fgens"}, {1, "Fcaps"}, {2, "Frelay"}, {3, "Fsensor"}}, &mode, 4, 0));
    openPanel(s);
}

void Factory::takeCargo(resourceStruct c) {
    store.energy += c.energy;
    for (int i = 0; i < 5; ++i) store.data[i] += c.data[i];
    tabulateCargo();
    if (cargo > maxStore) {
        // Only raw matter is turned away; finished components are never lost.
        store.matter = std::max(0, maxStore + store.matter - cargo);
        tabulateCargo();
    }
    store.energy = std::min(store.energy, 1.5f * maxEnergy);
    reqLock = false;
}

bool Factory::handleRequest(resourceStruct res, Netable* n) {
    // The route runs from this node to the asker, whose takeCargo receives the cargo; the store is
    // retallied because takeRequested's result came from it.
    if (!sendPacket(world, pos, {this, n}, takeRequested(store, res))) return false;
    tabulateCargo();
    return true;
}
