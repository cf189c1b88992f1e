// Costs of the relay network: linking nodes as they are placed, dropping one, and surveying big clusters.
#include "network/Activate.h"
#include "network/Relay.h"
#include "network/Ship.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>

namespace {
void ensureTypes() {
    if (blockAttribs.size() == 0) setupBlockAttribs();
}

// A ship and n relays on a square lattice three cells apart, each linked to its four neighbours.
void buildNetwork(World& w, int n) {
    Ship* s = new Ship(&w);
    w.theShip = s;
    w.setActiveBlockAndUpdate(1, 5, 1, s);
    int side = 1;
    while (side * side < n) ++side;
    for (int i = 0; i < n; ++i) {
        int x = 4 + 3 * (i % side), z = 1 + 3 * (i / side);
        w.setActiveBlockAndUpdate(x, 5, z, new Relay(&w, 0, 0, 0, 12, {}));
    }
}

// Keeps the "No ship found" line of the first node out of the report.
struct Quiet {
    std::streambuf* old;
    std::ostringstream sink;
    Quiet() : old(std::cout.rdbuf(sink.rdbuf())) {}
    ~Quiet() { std::cout.rdbuf(old); }
};

void BM_PlaceNodes(benchmark::State& state) {
    ensureTypes();
    Quiet quiet;
    for (auto _ : state) {
        World w(100, 10, 100, nullptr);
        buildNetwork(w, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(w.actives.back());
    }
}
BENCHMARK(BM_PlaceNodes)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RemoveNode(benchmark::State& state) {
    ensureTypes();
    Quiet quiet;
    World w(100, 10, 100, nullptr);
    buildNetwork(w, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Take out the first relay and put a new one in its place.
        w.removeActiveBlock(4, 5, 1);
        w.setActiveBlockAndUpdate(4, 5, 1, new Relay(&w, 0, 0, 0, 12, {}));
    }
}
BENCHMARK(BM_RemoveNode)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SurveyCluster(benchmark::State& state) {
    ensureTypes();
    int side = static_cast<int>(state.range(0));
    World w(side, 20, side, nullptr);
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < 20; ++y)
            for (int z = 0; z < side; ++z) w.setBlock(x, y, z, 47, 0);
    for (auto _ : state) {
        resourceStruct comp, levels;
        CellSet blocks;
        getComposition(vec3(0, 0, 0), &w, comp, levels, blocks);
        benchmark::DoNotOptimize(blocks.size());
    }
    state.SetItemsProcessed(state.iterations() * side * side * 20);
}
BENCHMARK(BM_SurveyCluster)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
}  // namespace
