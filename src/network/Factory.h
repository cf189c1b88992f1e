// Factory: a machine that turns matter into one kind of component block, spending energy.
#pragma once

#include "network/Netable.h"

class Factory : public Netable {
public:
    resourceStruct store;
    float maxEnergy;
    int maxStore;
    int progress = 0;
    int difficulty = 200;
    int rate;
    // Product: 0 gens, 1 caps, 2 relays, 3 sensors.
    int mode = 0;
    // Sum of the five counts of store, as last tallied.
    int cargo = 0;

    Factory(World* w, int sensors, int storage, int gens, int caps, int head, const std::set<vec3, veccomp>& s);

    void update(long long tick) override;
    int getType() override { return ActiveType::Factory; }
    int getBlock() override { return 14; }
    void onClick() override;
    void takeCargo(resourceStruct c) override;
    bool handleRequest(resourceStruct res, Netable* n) override;
    void tabulateCargo();
};
