// Generator: a machine that makes energy from nothing at a pace set by its generator blocks.
#pragma once

#include "network/Netable.h"

class Generator : public Netable {
public:
    int rate;
    int speed;
    int progress = 0;
    float maxStorage;
    float storage = 0;

    Generator(World* w, int gen, int caps, int sensors, const std::set<vec3, veccomp>& s);

    void update(long long tick) override;
    int getType() override { return ActiveType::Generator; }
    int getBlock() override { return 14; }
    void onClick() override;
    void takeCargo(resourceStruct c) override;
    bool handleRequest(resourceStruct res, Netable* n) override;
};
