// One 10 x 10 column of the world: its mesh batches and the entities that currently lie inside it.
#pragma once

#include <list>

class World;
class Entity;

class SectorRenderer {
public:
    bool needUpdate = false;
    World* world;
    int posX = 0;
    int posZ = 0;
    std::list<Entity*> ents;  // owned

    explicit SectorRenderer(World* w) : world(w) {}
    ~SectorRenderer();
    SectorRenderer(const SectorRenderer&) = delete;
    SectorRenderer& operator=(const SectorRenderer&) = delete;
    SectorRenderer(SectorRenderer&& o) noexcept;
    SectorRenderer& operator=(SectorRenderer&&) = delete;

    void setSector(int x, int z) {
        posX = x;
        posZ = z;
    }
    void addEntity(Entity* e) { ents.push_back(e); }
};
