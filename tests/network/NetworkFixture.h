// A small world with helpers to put a ship and plain nodes into it, for network tests.
#pragma once

#include "defence/Entity.h"
#include "network/EntityPacket.h"
#include "network/Netable.h"
#include "network/Relay.h"
#include "network/Ship.h"
#include "world/WorldTestFixture.h"

// A node with no behaviour of its own beyond the base: the integrity check and links.
class ProbeNode : public Netable {
public:
    ProbeNode(World* w, float r, int head = 12) : Netable(w, r, head) {}
    void update(long long tick) override { Netable::update(tick); }
    int getType() override { return 99; }
    int getBlock() override { return 14; }
    void onClick() override {}
};

// Any non-node active block, with a chosen class id (1 a mind, 15 an auto turret).
class PlainActive : public ActiveBlock {
public:
    int id;
    PlainActive(World* w, int i) : ActiveBlock(w), id(i) {}
    void update(long long) override {}
    int getType() override { return id; }
    int getBlock() override { return id == 1 ? 5 : 14; }
    void render(unsigned int) override {}
    void onClick() override {}
};

class NetworkTest : public WorldTest {
protected:
    Ship* addShip(vec3 p) {
        Ship* s = new Ship(world.get());
        world->theShip = s;
        world->setActiveBlockAndUpdate(int(p.x), int(p.y), int(p.z), s);
        return s;
    }
    template <typename T>
    T* put(vec3 p, T* a) {
        world->setActiveBlockAndUpdate(int(p.x), int(p.y), int(p.z), a);
        return a;
    }
    ProbeNode* addNode(vec3 p, float range) { return put(p, new ProbeNode(world.get(), range)); }
    Relay* addRelay(vec3 p, int sensors = 0, int caps = 0, int storage = 0) {
        return put(p, new Relay(world.get(), sensors, caps, storage, 12, {}));
    }
    // Every entity of every sector, in sector order.
    std::vector<Entity*> entities() {
        std::vector<Entity*> out;
        for (auto& col : world->sectors)
            for (auto& s : col)
                for (Entity* e : s.ents) out.push_back(e);
        return out;
    }
    std::vector<EntityPacket*> packets() {
        std::vector<EntityPacket*> out;
        for (Entity* e : entities())
            if (auto* p = dynamic_cast<EntityPacket*>(e)) out.push_back(p);
        return out;
    }
    // Runs every live entity once and deletes the dead, as the sectors do each tick.
    void tickEntities() {
        for (auto& col : world->sectors)
            for (auto& s : col)
                for (auto it = s.ents.begin(); it != s.ents.end();) {
                    if ((*it)->alive) {
                        (*it)->update();
                        ++it;
                    } else {
                        delete *it;
                        it = s.ents.erase(it);
                    }
                }
    }
    void fill(int x0, int y0, int z0, int x1, int y1, int z1, int t) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z) w().setBlock(x, y, z, t, 0);
    }
    void cells(std::initializer_list<std::pair<vec3, int>> list) {
        for (const auto& c : list) w().setBlock(int(c.first.x), int(c.first.y), int(c.first.z), c.second, 0);
    }
    // One tick of the parts this track owns, in the match loop's order: active blocks (dead
    // ones unlinked and deleted), routes rebuilt, then entities.
    void step(long long tick) {
        bool renet = false;
        for (auto it = world->actives.begin(); it != world->actives.end();) {
            ActiveBlock* a = *it;
            if (a->alive) {
                a->update(tick);
                ++it;
                continue;
            }
            if (a->isNetable()) {
                world->unlink(static_cast<Netable*>(a));
                renet = true;
            }
            delete a;
            it = world->actives.erase(it);
        }
        if (renet) world->updateNet();
        tickEntities();
    }
    void tickActives(long long tick) {
        for (ActiveBlock* a : world->actives)
            if (a->alive) a->update(tick);
    }
};
