#include "network/Ship.h"

#include "world/World.h"

#include <iostream>

Ship::Ship(World* w) : Netable(w, 5.0f, 9) {
    store.matter = 5;
    store.gens = 5;
    store.relays = 5;
}

Ship::~Ship() = default;

void Ship::update(long long tick) {
    if (tick % 50 == 2) store.energy += 1;
    // The ship's life hangs on its own core cell, not on a cluster.
    if (getWBlock(world, int(pos.x), int(pos.y), int(pos.z)).type != 14) {
        alive = false;
        return;
    }
}

void Ship::render(unsigned int program) { Netable::render(program); }

void Ship::read(std::istream& in) {
    ActiveBlock::read(in);
    special = readInt(in);
}

void Ship::write(std::ostream& out) {
    ActiveBlock::write(out);
    writeInt(out, special);
}

void Ship::takeCargo(resourceStruct c) {
    for (int i = 0; i < 5; ++i) store.data[i] += c.data[i];
    store.energy += c.energy;
    reqLock = false;
}

bool Ship::handleRequest(resourceStruct, Netable*) { return false; }

bool Ship::handleTemplateRequest(resourceStruct, Netable*) { return false; }

resourceStruct* getShipStore(Ship* s) { return &s->store; }

void returnMatter(Ship* s, int type) {
    if (type >= 10 && type <= 13)
        s->store.data[type - 9] += 1;
    else
        s->store.matter += 1;
}

resourceStruct getNumbers(World* w) {
    Ship* s = getShip(w);
    return s ? s->store : resourceStruct();
}
