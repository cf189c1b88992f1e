#include "network/Netable.h"

#include "graphics/ShaderHelp.h"
#include "graphics/Sound.h"
#include "graphics/Textures.h"
#include "network/NetDraw.h"
#include "network/Ship.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <iostream>

Netable::Netable(World* w, float f, int b) : ActiveBlock(w), range(f), blockHead(b) {
    if (resourceStruct* levels = getLevels(w)) range = f * (1.0f + 0.2f * static_cast<float>(levels->sensors));
}

Netable::~Netable() {
    // Links are symmetric, so every node still linked to this one is alive: drop the back links
    // however the node goes (the world's tick, the editor, the end of the world).
    for (Netable* n : adjacent)
        n->adjacent.erase(std::remove(n->adjacent.begin(), n->adjacent.end(), this), n->adjacent.end());
    releaseArrays(Nvao, Nvbo, 3);
}

void Netable::openPanel(StatusScreen* s) {
    // A machine with no link does nothing for the network; its panel says so, and how near a relay must come.
    if (getType() != ActiveType::Ship && adjacent.empty())
        s->note = "Not linked: no relay within " + std::to_string(static_cast<int>(std::ceil(linkReach()))) + " cells";
    else if (getType() != ActiveType::Ship && !connected)
        s->note = "Not linked to the ship";
    ActiveBlock::openPanel(s);
}

float Netable::linkReach() const {
    // The reach of a relay of no sensors, at the ship's sensor level, added to this node's own.
    const Ship* ship = world->theShip;
    const float relay = 2.0f * (1.0f + 0.2f * static_cast<float>(ship ? ship->levels.sensors : 0));
    return range + relay;
}

void Netable::update(long long tick) {
    if (tick % 20 != 1) return;
    for (const vec3& c : blocks) {
        if (blockAttribs.flags(getWBlock(world, int(c.x), int(c.y), int(c.z)).type).machine) continue;
        int x = int(pos.x), y = int(pos.y), z = int(pos.z);
        int own = getWBlock(world, x, y, z).type;
        // Murk that has already eaten the core stays where it is.
        if (own == BlockType::Air || blockAttribs.flags(own).machine) setBlockWithNotify(world, x, y, z, blockHead, 10);
        soundManager.play("OFF", 1.0f);
        alive = false;
        return;
    }
}

void Netable::render(unsigned int program) {
    if (isShadowPass(program) || adjacent.empty()) return;
    if (!Nvao || static_cast<size_t>(lastSize) != adjacent.size() || drawnFor != adjacent) {
        // Each node draws the half of every link nearer to it: from its centre to the midpoint.
        std::vector<float> posData = {pos.x + 0.5f, pos.y + 0.5f, pos.z + 0.5f};
        std::vector<float> texData = {0, 0};
        std::vector<unsigned short> lines;
        for (size_t i = 0; i < adjacent.size(); ++i) {
            vec3 mid = (pos + adjacent[i]->pos + vec3(1)) / 2.0f;
            posData.insert(posData.end(), {mid.x, mid.y, mid.z});
            texData.insert(texData.end(), {0.5f, 0.5f});
            lines.insert(lines.end(), {0, static_cast<unsigned short>(i + 1)});
        }
        uploadMesh(Nvao, Nvbo, posData.data(), posData.size(), texData.data(), texData.size(), lines.data(),
                   lines.size());
        lastSize = static_cast<int>(adjacent.size());
        drawnFor = adjacent;
    }
    unsigned int block = programNamed("block");
    glUseProgram(block);
    setUniform(block, "modelMatrix", glm::mat4(1.0f));
    setUniform(block, "mode", 2);
    glLineWidth(50);
    drawMesh(Nvao, GL_LINES, lastSize * 2, "beam");
    glLineWidth(1);
    if (program != block) glUseProgram(program);
}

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

bool Netable::askEnergy(Netable* n, float amount) {
    resourceStruct r;
    r.energy = amount;
    return n->handleRequest(r, this);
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
        if (!a->isNetable() && a->getType() != ActiveType::AutoTurret) continue;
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
