#include "network/EntityPacket.h"

#include "network/NetDraw.h"
#include "network/Netable.h"
#include "network/Ship.h"
#include "render/BlockRenderer.h"
#include "world/World.h"

#include <glm/geometric.hpp>

EntityPacket::EntityPacket(World* w, vec3 v, const std::list<Netable*>& p)
    : Entity(w, v), rend(getBlockRenderer(w)), speed(0.05f) {
    for (Netable* n : p) path.push_back(n->pos);
    place = path.begin();
    if (Ship* s = getShip(w)) speed = 0.05f * static_cast<float>(s->levels.matter + 1);
    // A packet with nowhere to go must never read past its route.
    if (path.empty()) alive = false;
}

namespace {
// The node standing at a cell, if any.
Netable* nodeAt(World* w, vec3 cell) {
    for (ActiveBlock* a : w->actives)
        if (a->pos == cell && a->isNetable()) return static_cast<Netable*>(a);
    return nullptr;
}
}  // namespace

void EntityPacket::update() {
    if (place == path.end()) {
        alive = false;
        return;
    }
    vec3 target = *place + vec3(0.5f);
    vec3 d = target - pos;
    // The node this leg leads to is gone: the goods are lost with it.
    if (!blockAttribs.flags(getWBlock(world, int(place->x), int(place->y), int(place->z)).type).machine) {
        alive = false;
        // Nothing will arrive, so the asker must not wait for it: it may ask again.
        if (Netable* asker = nodeAt(world, path.back())) asker->reqLock = false;
        return;
    }
    if (glm::dot(d, d) < 0.01f) ++place;
    if (place == path.end()) {
        if (Netable* asker = nodeAt(world, path.back())) asker->takeCargo(cargo);
        alive = false;
        return;
    }
    pos += stepToward(d, speed);
}

void EntityPacket::render(unsigned int program) {
    std::string tex = packetTexture(cargo, isShadowPass(program));
    if (!tex.empty()) rend->renderEntityBlock(tex, pos, program);
}

std::string packetTexture(const resourceStruct& c, bool shadowPass) {
    if (c.matter > 0) return "matter";
    if (c.caps > 0) return "capBlock";
    if (c.gens > 0) return "genBlock";
    if (c.relays > 0) return "relayBlock";
    if (c.sensors > 0) return "sensorBlock";
    // Energy glows: it casts no shadow.
    if (c.energy > 0 && !shadowPass) return "energycube";
    return "";
}

bool sendPacket(World* w, vec3 from, const std::list<Netable*>& route, const resourceStruct& cargo) {
    if (isEmpty(cargo) || route.empty()) return false;
    EntityPacket* p = new EntityPacket(w, from + vec3(0.5f), route);
    p->cargo = cargo;
    placeEntity(w, p);
    return true;
}
