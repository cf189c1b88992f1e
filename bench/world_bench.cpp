// Costs of the world's hot queries and of filling a full-size world.
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
// Builds the block type table once; later calls find it filled and return, so each benchmark can
// call it first.
void ensureTypes() {
    if (blockAttribs.size() == 0) setupBlockAttribs();
}

// Rolling terrain: stone with hills, grass on top.
void fillTerrain(World& w) {
    for (unsigned x = 0; x < w.width; ++x)
        for (unsigned z = 0; z < w.depth; ++z) {
            // The hill term runs from -8 to 8 after truncation, so columns top out between 12 and
            // 28; at x = 0 it is 0, giving stone at y 0 to 19 and grass at 20.
            int top = 20 + static_cast<int>(8 * std::sin(x * 0.1) * std::cos(z * 0.13));
            for (int y = 0; y < top; ++y) w.setBlock(x, y, z, 3, 0);
            w.setBlock(x, top, z, 24, 0);
        }
}

void BM_FillWorld100(benchmark::State& state) {
    ensureTypes();
    for (auto _ : state) {
        World w(100, 100, 100, nullptr);
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 100; ++y)
                for (int z = 0; z < 100; ++z) w.setBlock(x, y, z, (x + y + z) % 2 ? 3 : 0, 0);
        benchmark::DoNotOptimize(w.getBlock(vec3(50, 50, 50)));
    }
}
BENCHMARK(BM_FillWorld100)->Unit(benchmark::kMillisecond);

void BM_GetBlock(benchmark::State& state) {
    ensureTypes();
    World w(100, 100, 100, nullptr);
    fillTerrain(w);
    float x = 0;
    for (auto _ : state) {
        // Steps x by 0.37 along a diagonal and restarts at 0 once it passes 99.
        x += 0.37f;
        if (x > 99) x = 0;
        benchmark::DoNotOptimize(w.getBlock(vec3(x, 20.5f, 100 - x)));
    }
}
BENCHMARK(BM_GetBlock);

void BM_RayTrace(benchmark::State& state) {
    ensureTypes();
    World w(100, 100, 100, nullptr);
    fillTerrain(w);
    // Starts at height 40, above the highest grass at 28, and points downward into the hills.
    vec3 dir = glm::normalize(vec3(0.3f, -0.5f, 0.8f));
    for (auto _ : state) benchmark::DoNotOptimize(w.rayTrace(vec3(30, 40, 30), dir, 10, nullptr));
}
BENCHMARK(BM_RayTrace);

void BM_PlayerCanMove(benchmark::State& state) {
    ensureTypes();
    World w(100, 100, 100, nullptr);
    fillTerrain(w);
    for (auto _ : state) benchmark::DoNotOptimize(w.playerCanMove(vec3(50, 40, 50), vec3(0.1f, -0.2f, 0.1f)));
}
BENCHMARK(BM_PlayerCanMove);
}  // namespace
