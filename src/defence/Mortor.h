// Mortor: the "Singularity Generator", a network machine that launches singularities one cell deep into murk.
#pragma once

#include "network/Netable.h"

#include <list>

class Mortor : public Netable {
public:
    int hp;
    // The damage budget each singularity starts with.
    int dmg;
    int rate;
    int ammo = 0;
    float capacity;
    float energy = 0;
    float dir = 0;
    // From the dish's enclosed volume; singularities are half of it.
    float size;
    float yaw = 0;
    // The dish cells above the core.
    std::list<vec3> top;
    // (0, 0, 0) when there is nothing to aim at.
    vec3 target{0, 0, 0};
    unsigned int Tvao = 0, Tvbo[3] = {0, 0, 0};

    Mortor(World* w, resourceStruct& comp, const std::set<vec3, veccomp>& blocks, const std::list<vec3>& top,
           float size);
    ~Mortor() override;

    void update(long long tick) override;
    int getType() override { return ActiveType::Mortar; }
    int getBlock() override { return 14; }
    void render(unsigned int program) override;
    void onClick() override;
    void setPos(vec3 p) override;
    void takeCargo(resourceStruct r) override;
    bool handleRequest(resourceStruct, Netable*) override { return false; }

    void findTarget();
    // The first murk found, moved one cell further away from the mortar on each axis.
    void findDenseTarget();
    bool canTarget(int x, int y, int z);
};
