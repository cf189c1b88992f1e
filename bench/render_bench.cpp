// Costs of building sector meshes on the CPU: a whole 100 x 100 x 100 world and one sector.
#include "render/Scenery.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

namespace {
void ensureTypes() {
    if (blockAttribs.size() == 0) setupBlockAttribs();
}

// Quads per mesh and the time per emitted quad (printed in seconds with an SI prefix).
void reportQuads(benchmark::State& state, size_t quads) {
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["s_per_quad"] = benchmark::Counter(
        static_cast<double>(quads), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

size_t meshSector(World& w, SectorRenderer& s) {
    w.renderSector(s.posX, s.posZ, s);
    size_t quads = 0;
    for (RData& r : s.rData) {
        quads += r.protoElem.size() / 4;
        r.clearProto();  // what genMesh does after the upload
    }
    return quads;
}

void BM_MeshWholeWorld100(benchmark::State& state) {
    ensureTypes();
    World w(100, 100, 100, nullptr);
    buildScenery(w);
    size_t quads = 0;
    for (auto _ : state) {
        quads = 0;
        for (auto& column : w.sectors)
            for (SectorRenderer& s : column) quads += meshSector(w, s);
    }
    reportQuads(state, quads);
}
BENCHMARK(BM_MeshWholeWorld100)->Unit(benchmark::kMillisecond);

void BM_MeshOneSector(benchmark::State& state) {
    ensureTypes();
    World w(100, 100, 100, nullptr);
    buildScenery(w);
    SectorRenderer& s = w.sectors[4][4];
    size_t quads = 0;
    for (auto _ : state) quads = meshSector(w, s);
    reportQuads(state, quads);
}
BENCHMARK(BM_MeshOneSector)->Unit(benchmark::kMicrosecond);

// The worst case for one batch: a checkerboard of stone 100 high, every face visible.
void BM_MeshCheckerboardSector(benchmark::State& state) {
    ensureTypes();
    World w(10, 100, 10, nullptr);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 100; ++y)
            for (int z = 0; z < 10; ++z)
                if ((x + y + z) % 2 == 0) w.setBlock(x, y, z, 3, 0);
    size_t quads = 0;
    for (auto _ : state) quads = meshSector(w, w.sectors[0][0]);
    reportQuads(state, quads);
}
BENCHMARK(BM_MeshCheckerboardSector)->Unit(benchmark::kMicrosecond);
}  // namespace
