// The world's side of the relay network: dropping a node's links and rebuilding the routes.
#include "network/Netable.h"
#include "network/Ship.h"
#include "world/World.h"

void World::unlink(Netable* n) {
    if (theShip == n) theShip = nullptr;
    for (ActiveBlock* a : actives)
        if (a->isNetable() && a != n) static_cast<Netable*>(a)->removeNeighbor(n);
    // The node is on its way out: it keeps no links of its own either.
    n->adjacent.clear();
    n->path.clear();
    n->connected = false;
}

void World::updateNet() {
    for (ActiveBlock* a : actives)
        if (a->isNetable()) static_cast<Netable*>(a)->reNet();
}
