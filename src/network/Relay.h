// Relay: a small field store that pulls from producers and evens out its stock with other relays and the ship.
#pragma once

#include "network/Netable.h"

class Relay : public Netable {
public:
    resourceStruct store;
    resourceStruct maxStore;

    Relay(World* w, int sensors, int caps, int storage, int head, const std::set<vec3, veccomp>& s);

    void update(long long tick) override;
    int getType() override { return ActiveType::Relay; }
    int getBlock() override { return 14; }
    void onClick() override;
    void takeCargo(resourceStruct c) override;
    bool handleRequest(resourceStruct res, Netable* n) override;
};
