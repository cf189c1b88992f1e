// Shield: a network machine that turns energy into a cubic force field and burns the murk lying on its surface.
#pragma once

#include "network/Netable.h"

class Shield : public Netable {
public:
    int hp;
    int dmg;
    int rate = 30;
    int ammo = 0;
    // Half the field cube's edge, in cells.
    float size;
    float capacity;
    float energy = 0;
    // Field strength left to burn murk with.
    int strength = 0;
    int maxStrength;

    Shield(World* w, resourceStruct& comp, const std::set<vec3, veccomp>& blocks);
    ~Shield() override;

    void update(long long tick) override;
    int getType() override { return ActiveType::Shield; }
    int getBlock() override { return 14; }
    void render(unsigned int program) override;
    void onClick() override;
    void takeCargo(resourceStruct r) override;
    bool handleRequest(resourceStruct, Netable*) override { return false; }

    // Five strength per unit of energy, up to maxStrength; what is not needed stays in store.
    void charge();
    // Burns every murk cell on the field's surface that is weaker than what is left of the strength.
    void doDmg();
};
