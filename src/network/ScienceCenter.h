// ScienceCenter: a machine that spends energy to raise the ship's tech level of one component kind.
#pragma once

#include "network/Netable.h"

class ScienceCenter : public Netable {
public:
    int dmg = 0;
    int rate;
    int progress = 0;
    int difficulty = 5000;
    // Kind whose level is raised: 0 matter, 1 gens, 2 caps, 3 relays, 4 sensors.
    int mode = 0;
    float energy = 0;
    float capacity;
    // The ship's tech levels as the panel shows them (all 0 without a ship), refreshed every tick.
    resourceStruct shownLevels;

    ScienceCenter(World* w, const resourceStruct& cmp, const std::set<vec3, veccomp>& s);

    void update(long long tick) override;
    int getType() override { return ActiveType::ScienceCenter; }
    int getBlock() override { return 14; }
    void onClick() override;
    void takeCargo(resourceStruct c) override;
};
