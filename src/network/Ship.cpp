/*
 * Acts as the network root. It gains one energy every 50 ticks, dies when its own core cell stops
 * being a machine block, and on ticks that are 5 modulo 10 pulls from linked generators, mines,
 * factories and relays into its store. Other nodes draw from the store by packet through
 * handleRequest, while construction sites are served through handleTemplateRequest with no link
 * needed and no energy. The destructor clears the world's ship pointer, so getShip and getLevels
 * report no ship afterwards.
 */
#include "network/Ship.h"

#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"
#include "network/EntityPacket.h"
#include "network/NetDraw.h"
#include "network/ShipModel.h"
#include "network/Relay.h"
#include "world/World.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <iostream>

Ship::Ship(World* w) : Netable(w, 5.0f, 9) {
    // Starting stock is 5 matter, 5 generators and 5 relays, with no capacitors, sensors or
    // energy.
    store.matter = 5;
    store.gens = 5;
    store.relays = 5;
}

Ship::~Ship() {
    if (world->theShip == this) world->theShip = nullptr;
    releaseArrays(vao, vbo, 3);
}

void Ship::update(long long tick) {
    if (tick % 50 == 2) store.energy += 1;
    // The ship's life hangs on its own core cell, not on a cluster.
    if (getWBlock(world, int(pos.x), int(pos.y), int(pos.z)).type != BlockType::Machine) {
        alive = false;
        return;
    }
    if (tick % 10 != 5) return;
    for (Netable* n : adjacent) {
        int t = n->getType();
        if (t == ActiveType::Generator) {
            resourceStruct r;
            // -1 asks for the whole stock; see takeRequested.
            r.energy = -1;
            n->handleRequest(r, this);
        }
        if (t == ActiveType::Mine) {
            resourceStruct r;
            r.matter = -1;
            n->handleRequest(r, this);
        }
        // Finished components flow home from wherever they were made.
        if (t == ActiveType::Factory || t == ActiveType::Relay) {
            resourceStruct r;
            // Matter stays 0 here, so a relay's matter is taken only by the branch below, and only
            // as half of a clear difference.
            r.gens = r.caps = r.relays = r.sensors = -1;
            n->handleRequest(r, this);
        }
        if (t == ActiveType::Relay) {
            // A relay clearly richer than the ship hands over half the difference.
            const resourceStruct& other = static_cast<Relay*>(n)->store;
            resourceStruct r;
            if (other.energy - store.energy > 2) r.energy = (other.energy - store.energy) / 2;
            if (other.matter - store.matter > 1) r.matter = (other.matter - store.matter) / 2;
            if (!isEmpty(r)) n->handleRequest(r, this);
        }
    }
}

void Ship::render(unsigned int program) {
    Netable::render(program);
    // The model is uploaded on the first draw only; its 124 indices are the 31 quads of the fixed
    // mesh.
    if (!vao) uploadMesh(vao, vbo, shipModelPos, 36 * 3, shipModelTex, 36 * 2, shipModelIndices, 31 * 4);
    glUseProgram(program);
    setUniform(program, "modelMatrix", glm::translate(glm::mat4(1.0f), pos));
    setUniform(program, "mode", 9);
    drawMesh(vao, GL_QUADS, 124, "ship2");
}

void Ship::read(std::istream& in) {
    ActiveBlock::read(in);
    // special follows the base fields, in the same order that write uses.
    special = readInt(in);
}

void Ship::write(std::ostream& out) {
    ActiveBlock::write(out);
    writeInt(out, special);
}

void Ship::takeCargo(resourceStruct c) {
    // There is no cap, so the ship's store grows without limit.
    for (int i = 0; i < 5; ++i) store.data[i] += c.data[i];
    store.energy += c.energy;
    reqLock = false;
}

bool Ship::handleRequest(resourceStruct res, Netable* n) {
    return sendPacket(world, pos, {this, n}, takeRequested(store, res));
}

// A construction site is served straight from the ship, linked or not, and never with energy.
bool Ship::handleTemplateRequest(resourceStruct res, Netable* n) {
    return sendPacket(world, pos, {n}, takeRequested(store, res, false));
}

resourceStruct* getShipStore(Ship* s) { return &s->store; }

void returnMatter(Ship* s, int type) {
    if (type >= BlockType::Generator && type <= BlockType::Sensor)
        s->store.data[type - BlockType::Matter] += 1;
    else
        s->store.matter += 1;
}

resourceStruct getNumbers(World* w) {
    Ship* s = getShip(w);
    return s ? s->store : resourceStruct();
}
