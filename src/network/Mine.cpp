#include "network/Mine.h"

#include "graphics/ShaderHelp.h"
#include "network/EntityPacket.h"
#include "network/NetDraw.h"
#include "network/Ship.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

Mine::Mine(World* w, int maxY_, int minX_, int minZ_, int maxX_, int maxZ_, const resourceStruct& comp,
           const std::set<vec3, veccomp>& s)
    : Netable(w, 5.0f + static_cast<float>(comp.sensors) / 2.0f, 12),
      maxX(maxX_),
      minX(minX_),
      maxZ(maxZ_),
      minZ(minZ_),
      maxY(maxY_) {
    blocks = s;
    resourceStruct* levels = getLevels(w);
    resourceStruct none;
    const resourceStruct& L = levels ? *levels : none;
    dmg = comp.gens + L.relays;
    // Beyond 60 relay blocks the mine cannot work any faster than every tick.
    rate = comp.relays > 0 ? std::max(1, 60 / comp.relays) : 60;
    capacity = static_cast<float>(comp.caps * (L.caps + 2) + 20);
    maxStore = comp.matter + 10;
}

void Mine::update(long long tick) {
    Netable::update(tick);
    if (!alive) return;
    if (tick % rate == 0) {
        int tx = int(target.x), ty = int(target.y), tz = int(target.z);
        if (!diggable(tx, ty, tz)) {
            progress = 0;
            findTarget();
            return;
        }
        float cost = static_cast<float>(dmg) / 10.0f;
        if (energy > cost) {
            progress += dmg;
            energy -= cost;
        }
        if (progress > 20) {
            // Matter dug into a full store is lost; the block goes all the same.
            setBlockWithNotify(world, tx, ty, tz, BlockType::Air, 10);
            store = std::clamp(store + 1, 0, maxStore);
        }
    }
    if (tick % 20 != 5) return;
    for (Netable* n : adjacent) {
        if (reqLock) break;
        int t = n->getType();
        if ((t == ActiveType::Generator || t == ActiveType::Relay || t == ActiveType::Ship) && capacity > energy) {
            if (askEnergy(n, capacity - energy)) reqLock = true;
        } else if (t == ActiveType::Mine) {
            // Mines share: energy and then matter flow from a clearly richer mine to this one.
            Mine* other = static_cast<Mine*>(n);
            if (other->energy - energy > 5 && energy < capacity && askEnergy(n, (other->energy - energy) / 2))
                reqLock = true;
            if (!reqLock && other->store - store > 5 && store < maxStore) {
                resourceStruct r;
                r.matter = (other->store - store) / 2;
                if (n->handleRequest(r, this)) reqLock = true;
            }
        }
    }
}

void Mine::findTarget() {
    for (int y = maxY - 1; y >= 1; --y)
        for (int x = minX + 1; x < maxX; ++x)
            for (int z = minZ + 1; z < maxZ; ++z)
                if (canTarget(x, y, z)) {
                    target = vec3(x, y, z);
                    return;
                }
}

bool Mine::diggable(int x, int y, int z) {
    int t = getWBlock(world, x, y, z).type;
    if (!blockAttribs.flags(t).minable) return false;
    // The ship's core is a machine block like any other, but digging it out loses the match.
    Ship* ship = getShip(world);
    return !(t == BlockType::Machine && ship && ship->pos == vec3(x, y, z));
}

bool Mine::canTarget(int x, int y, int z) {
    if (!diggable(x, y, z)) return false;
    vec3 d = vec3(x, y, z) - pos;
    return d.x * d.x + d.y * d.y + d.z * d.z <= range * range;
}

void Mine::render(unsigned int program) {
    Netable::render(program);
    // The marker is a light, not a thing: it stays out of the sun's depth pass.
    if (isShadowPass(program)) return;
    std::vector<float> corners = mineMarker(target, pos);
    std::vector<float> tex(corners.size() / 3 * 2, 0.5f);
    unsigned int mvao = 0, mvbo[3] = {0, 0, 0};
    uploadMesh(mvao, mvbo, corners.data(), corners.size(), tex.data(), tex.size(), mineMarkerLines, 40, true);
    unsigned int block = programNamed("block");
    glUseProgram(block);
    setUniform(block, "modelMatrix", glm::mat4(1.0f));
    setUniform(block, "mode", 3);
    glLineWidth(mineMarkerWidth(progress));
    glBindVertexArray(mvao);
    glDrawElements(GL_LINES, 40, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    glLineWidth(1);
    releaseArrays(mvao, mvbo, 3);
    if (program != block) glUseProgram(program);
}

const unsigned short mineMarkerLines[40] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5,
                                            2, 6, 3, 7, 8, 0, 8, 1, 8, 2, 8, 3, 8, 4, 8, 5, 8, 6, 8, 7};

std::vector<float> mineMarker(vec3 t, vec3 minePos) {
    vec3 c = minePos + vec3(0.5f);
    return {t.x,     t.y + 1, t.z,     t.x + 1, t.y + 1, t.z, t.x + 1, t.y, t.z, t.x,     t.y, t.z, t.x, t.y + 1,
            t.z + 1, t.x + 1, t.y + 1, t.z + 1, t.x + 1, t.y, t.z + 1, t.x, t.y, t.z + 1, c.x, c.y, c.z};
}

float mineMarkerWidth(int progress) {
    // Swells from nothing to 20 at half way and back; GL refuses a width of 0, so 1 is the floor.
    float w = 2.0f * std::fabs(10.0f - std::fabs(static_cast<float>(progress) - 10.0f));
    return std::max(w, 1.0f);
}

void Mine::onClick() {
    auto* s = new StatusScreen("Mine", pos);
    s->addLabel(SLabel("Range", &range, nullptr, 1));
    s->addLabel(SLabel("Energy", &energy, &capacity, 1));
    s->addLabel(SLabel("Mass Storage", &store, &maxStore, 0));
    openPanel(s);
}

void Mine::takeCargo(resourceStruct c) {
    energy = std::clamp(energy + c.energy, 0.0f, 1.5f * capacity);
    store = std::clamp(store + c.matter, 0, maxStore);
    reqLock = false;
}

bool Mine::handleRequest(resourceStruct res, Netable* n) {
    // Whatever the mine holds of what was asked goes, powered or not; -1 asks for it all.
    resourceStruct held, asked;
    held.energy = energy;
    held.matter = store;
    asked.energy = res.energy;
    asked.matter = res.matter;
    resourceStruct cargo = takeRequested(held, asked);
    energy = held.energy;
    store = held.matter;
    return sendPacket(world, pos, {this, n}, cargo);
}
