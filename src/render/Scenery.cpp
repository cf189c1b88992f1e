#include "render/Scenery.h"

#include "world/World.h"

#include <algorithm>
#include <cmath>

int sceneryWaterLevel(const World& w) { return static_cast<int>(w.height) * 3 / 10 - 1; }

int sceneryHeight(const World& w, int x, int z) {
    // Rolling hills around a dip in the middle, where the lake sits.
    float cx = x - w.width / 2.0f, cz = z - w.depth / 2.0f;
    float r = std::sqrt(cx * cx + cz * cz) / std::max(w.width, w.depth);
    float h = w.height * 0.3f + 7 * std::sin(x * 0.11f) * std::cos(z * 0.08f) + 14 * r - 4;
    return std::clamp(static_cast<int>(h), 2, static_cast<int>(w.height) - 12);
}

void sceneryMind(const World& w, int& x, int& y, int& z) {
    // Beyond the lake as seen from the near corner: walk away from the water to dry ground.
    z = static_cast<int>(w.depth) * 65 / 100;
    x = static_cast<int>(w.width) * 35 / 100;
    auto dry = [&](int cx) {
        for (int dx = -5; dx <= 5; ++dx)
            for (int dz = -5; dz <= 5; ++dz)
                if (sceneryHeight(w, cx + dx, z + dz) < sceneryWaterLevel(w) + 1) return false;
        return true;
    };
    while (x < static_cast<int>(w.width) - 7 && !dry(x)) ++x;
    y = std::max(sceneryHeight(w, x, z), sceneryWaterLevel(w)) + 1;
}

void buildScenery(World& w) {
    const int W = static_cast<int>(w.width), D = static_cast<int>(w.depth);
    const int water = sceneryWaterLevel(w);
    std::vector<int> top(static_cast<size_t>(W * D));
    for (int x = 0; x < W; ++x)
        for (int z = 0; z < D; ++z) {
            int h = sceneryHeight(w, x, z);
            top[static_cast<size_t>(x * D + z)] = h;
            for (int y = 0; y < h; ++y) w.setBlock(x, y, z, y < h - 3 ? 3 : 33, 0);
            w.setBlock(x, h, z, h < water ? 21 : 24, 0);  // sand under the lake
            for (int y = h + 1; y <= water; ++y) w.setBlock(x, y, z, BlockType::Water, 0);
        }
    auto topAt = [&](int x, int z) { return top[static_cast<size_t>(x * D + z)]; };
    // Slopes where a step of one cell meets higher ground.
    for (int x = 1; x < W - 1; ++x)
        for (int z = 1; z < D - 1; ++z) {
            int h = topAt(x, z);
            if (h < water) continue;
            int higher = (topAt(x - 1, z) == h + 1) + (topAt(x + 1, z) == h + 1) + (topAt(x, z - 1) == h + 1) +
                         (topAt(x, z + 1) == h + 1);
            if (higher == 1) w.setBlock(x, h + 1, z, BlockType::Slope, 0);
        }
    // A mind and its murk on the slope to the right of the lake, seen from the near corner.
    int mx, my, mz;
    sceneryMind(w, mx, my, mz);
    // Trees on dry ground, on a fixed lattice nudged by a hash, none in the murk's clearing.
    for (int x = 4; x < W - 4; x += 9)
        for (int z = 5; z < D - 4; z += 11) {
            int tx = x + (x * 7 + z * 3) % 4, tz = z + (x * 5 + z) % 3;
            int h = topAt(tx, tz);
            if (h <= water + 1 || (std::abs(tx - mx) < 8 && std::abs(tz - mz) < 8)) continue;
            for (int y = h + 1; y <= h + 4; ++y) w.setBlock(tx, y, tz, BlockType::Trunk, 0);
            for (int dx = -2; dx <= 2; ++dx)
                for (int dz = -2; dz <= 2; ++dz)
                    for (int dy = 3; dy <= 5; ++dy) {
                        if (std::abs(dx) + std::abs(dz) + std::max(0, dy - 4) * 2 > 3) continue;
                        if (w.getBlock(vec3(tx + dx, h + dy, tz + dz)).type == BlockType::Air)
                            w.setBlock(tx + dx, h + dy, tz + dz, BlockType::Leaves, 0);
                    }
        }
    int mh = my - 1;
    for (int dx = -4; dx <= 4; ++dx)
        for (int dz = -4; dz <= 4; ++dz)
            for (int dy = 0; dy <= 4; ++dy)
                if (dx * dx + dz * dz + dy * dy * 2 <= 18) w.setBlock(mx + dx, mh + 1 + dy, mz + dz, BlockType::Murk, 10);
    w.setBlock(mx, mh + 1, mz, BlockType::Mind, 10);
    w.markAllSectors();
}
