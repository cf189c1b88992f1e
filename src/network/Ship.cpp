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
    if (getWBlock(world, int(pos.x), int(pos.y), int(pos.z)).type != 14) {
        alive = false;
        return;
    }
    if (tick % 10 != 5) return;
    for (Netable* n : adjacent) {
        int t = n->getType();
        if (t == 4) {
            resourceStruct r;
            r.energy = -1;
            n->handleRequest(r, this);
        }
        if (t == 5) {
            resourceStruct r;
            r.matter = -1;
            n->handleRequest(r, this);
        }
        // Finished components flow home from wherever they were made.
        if (t == 7 || t == 6) {
            resourceStruct r;
            r.gens = r.caps = r.relays = r.sensors = -1;
            n->handleRequest(r, this);
        }
        if (t == 6) {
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
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(3, vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(shipModelPos), shipModelPos, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo[1]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(shipModelTex), shipModelTex, GL_STATIC_DRAW);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(2);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[2]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(shipModelIndices), shipModelIndices, GL_STATIC_DRAW);
        glBindVertexArray(0);
    }
    glUseProgram(program);
    setUniform(program, "modelMatrix", glm::translate(glm::mat4(1.0f), pos));
    setUniform(program, "mode", 9);
    glBindTexture(GL_TEXTURE_2D, getTexture("ship2"));
    glBindVertexArray(vao);
    glDrawElements(GL_QUADS, 124, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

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

bool Ship::handleRequest(resourceStruct res, Netable* n) {
    return sendPacket(world, pos, {this, n}, takeRequested(store, res));
}

// A construction site is served straight from the ship, linked or not, and never with energy.
bool Ship::handleTemplateRequest(resourceStruct res, Netable* n) {
    return sendPacket(world, pos, {n}, takeRequested(store, res, false));
}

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
