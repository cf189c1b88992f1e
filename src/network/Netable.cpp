#include "network/Netable.h"

#include "graphics/Sound.h"
#include "network/Ship.h"
#include "world/World.h"

#include <algorithm>
#include <iostream>

Netable::Netable(World* w, float f, int b) : ActiveBlock(w), range(f), blockHead(b) {
    if (resourceStruct* levels = getLevels(w)) range = f * (1.0f + 0.2f * static_cast<float>(levels->sensors));
}

Netable::~Netable() = default;

void Netable::update(long long tick) {
    if (tick % 20 != 1) return;
    for (const vec3& c : blocks) {
        if (blockAttribs.flags(getWBlock(world, int(c.x), int(c.y), int(c.z)).type).machine) continue;
        int x = int(pos.x), y = int(pos.y), z = int(pos.z);
        int own = getWBlock(world, x, y, z).type;
        // Murk that has already eaten the core stays where it is.
        if (own == 0 || blockAttribs.flags(own).machine) setBlockWithNotify(world, x, y, z, blockHead, 10);
        soundManager.play("OFF", 1.0f);
        alive = false;
        return;
    }
}

void Netable::render(unsigned int) {}

void Netable::setPos(vec3 p) {
    pos = p;
    adjacent.clear();
    establishConnection(world, world->actives, this);
    reNet();
}

bool Netable::inNetwork(Netable* curent, Netable* goal, std::set<Netable*>& marked) {
    if (marked.count(curent)) return false;
    if (curent == goal) {
        path.push_front(goal);
        return true;
    }
    marked.insert(curent);
    for (Netable* m : curent->adjacent) {
        if (inNetwork(m, goal, marked)) {
            path.push_front(curent);
            return true;
        }
    }
    return false;
}

void Netable::reNet() {
    path.clear();
    std::set<Netable*> marked;
    Ship* ship = world->theShip;
    connected = ship && inNetwork(this, ship, marked);
}

void Netable::addNeighbor(Netable* n) {
    adjacent.push_back(n);
    reNet();
}

void Netable::removeNeighbor(Netable* n) {
    adjacent.erase(std::remove(adjacent.begin(), adjacent.end(), n), adjacent.end());
    reNet();
}

void establishConnection(World* w, std::list<ActiveBlock*>& net, Netable* n) {
    for (ActiveBlock* a : net) {
        if (!a->isNetable() || a == n) continue;
        Netable* b = static_cast<Netable*>(a);
        vec3 d = n->pos - b->pos;
        float reach = b->range + n->range;
        if (d.x * d.x + d.y * d.y + d.z * d.z < reach * reach) {
            n->adjacent.push_back(b);
            b->addNeighbor(n);
        }
    }
    w->updateNet();
}

Ship* getShip(World* w) { return w->theShip; }

resourceStruct* getLevels(World* w) {
    Ship* s = getShip(w);
    if (!s) {
        std::cout << "No ship found, this should happen once..." << std::endl;
        return nullptr;
    }
    return &s->levels;
}

ActiveBlock* getClosestNetable(World* w, vec3 p) {
    float span = static_cast<float>(w->width + w->depth);
    float best = span * span;
    ActiveBlock* answer = nullptr;
    for (ActiveBlock* a : w->actives) {
        if (!a->isNetable() && a->getType() != 15) continue;
        vec3 d = a->pos - p;
        float dist = d.x * d.x + d.y * d.y + d.z * d.z;
        if (dist < best) {
            best = dist;
            answer = a;
        }
    }
    return answer;
}

int getActiveBlockType(World* w, vec3 v) {
    ActiveBlock* a = w->getActBlock(v);
    // A bare core with no machine on it (a map keeps only some kinds) stands for itself.
    if (!a) return getWBlock(w, int(v.x), int(v.y), int(v.z)).type;
    if (a->getBlock() == 14 && a->isNetable()) return static_cast<Netable*>(a)->blockHead;
    return a->getBlock();
}
