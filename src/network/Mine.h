// Mine: a machine that digs the minable blocks of a box of ground below it into matter for the network.
#pragma once

#include "network/Netable.h"

#include <vector>

class Mine : public Netable {
public:
    int dmg;
    // The mine works on ticks that are multiples of rate.
    int rate;
    int progress = 0;
    float energy = 0;
    float capacity;
    int maxStore;
    int store = 0;
    // The digging box; every bound is exclusive.
    int maxX, minX, maxZ, minZ, maxY;
    vec3 target{0, -1, 0};

    Mine(World* w, int maxY, int minX, int minZ, int maxX, int maxZ, const resourceStruct& comp,
         const std::set<vec3, veccomp>& blocks);

    void update(long long tick) override;
    int getType() override { return ActiveType::Mine; }
    int getBlock() override { return 14; }
    void render(unsigned int program) override;
    void onClick() override;
    void takeCargo(resourceStruct c) override;
    bool handleRequest(resourceStruct res, Netable* n) override;
    void findTarget();
    bool canTarget(int x, int y, int z);
    // Minable, and not the ship's core.
    bool diggable(int x, int y, int z);
};

// The dig marker: the 8 corners of the target cell and the mine's centre, joined by 20 lines.
std::vector<float> mineMarker(vec3 target, vec3 minePos);
extern const unsigned short mineMarkerLines[40];
float mineMarkerWidth(int progress);
