// Costs of the headless simulation: generating a skirmish world, ten thousand ticks of a match, map files, and the
// fingerprint a recording checks every two seconds.
#include "play/Replay.h"
#include "world/World.h"
#include "world/WorldMaker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

namespace {
// The generator and the map code report progress on standard output; keep it out of the figures.
class Quiet {
public:
    Quiet() : out(std::cout.rdbuf(sink.rdbuf())) {}
    ~Quiet() { std::cout.rdbuf(out); }

private:
    std::ostringstream sink;
    std::streambuf* out;
};

// The skirmish the end-to-end test plays: seed 1, three minds, two trees; it runs all 10 000 ticks.
std::unique_ptr<World> skirmish() {
    if (blockAttribs.size() == 0) setupBlockAttribs();
    auto w = std::make_unique<World>(100, 100, 100, nullptr);
    makeSettings = skirmishSettings();
    makeSettings.enemies = 3;
    makeSettings.trees = 2;
    w->rng.reseed(1);
    Quiet q;
    w->genRandomWorld();
    makeSettings = skirmishSettings();
    return w;
}

void BM_GenRandomWorld(benchmark::State& state) {
    if (blockAttribs.size() == 0) setupBlockAttribs();
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<World>(100, 100, 100, nullptr);
        w->rng.reseed(seed++);
        state.ResumeTiming();
        Quiet q;
        w->genRandomWorld();
        benchmark::DoNotOptimize(w->theShip);
    }
}
BENCHMARK(BM_GenRandomWorld)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Ticks per second of a generated world simulated with no window, as --simulate runs it.
void BM_Simulate10000Ticks(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = skirmish();
        w->rng.reseed(5);
        state.ResumeTiming();
        Quiet q;
        for (long long t = 1; t <= 10000; ++t) w->tick(t);
        benchmark::DoNotOptimize(w->result);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Simulate10000Ticks)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MapWrite(benchmark::State& state) {
    auto w = skirmish();
    std::string path = "/tmp/vov_bench_write.map";
    for (auto _ : state) {
        Quiet q;
        benchmark::DoNotOptimize(w->write(path));
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_MapWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MapRead(benchmark::State& state) {
    std::string path = "/tmp/vov_bench_read.map";
    {
        auto w = skirmish();
        Quiet q;
        w->write(path);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<World>(100, 100, 100, nullptr);
        state.ResumeTiming();
        Quiet q;
        benchmark::DoNotOptimize(w->read(path));
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_MapRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The fingerprint a recording checks inside the match loop, on the skirmish world; the pass over every cell that the
// fingerprint once made is the baseline it is compared with.
void BM_Fingerprint(benchmark::State& state) {
    auto w = skirmish();
    for (auto _ : state) benchmark::DoNotOptimize(w->stateHash());
}
BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FingerprintWholeGridPass(benchmark::State& state) {
    auto w = skirmish();
    for (auto _ : state) benchmark::DoNotOptimize(w->blocks().fingerprintFromScratch());
}
BENCHMARK(BM_FingerprintWholeGridPass)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Two minutes of a recorded skirmish as the match loop runs it, tick then the recording's notes and checks; the
// counter is the longest the notes after one tick took (a check every 120 ticks among them), in milliseconds.
void BM_RecordedTwoMinutes(benchmark::State& state) {
    double longest = 0;
    long long ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = skirmish();
        ReplayRecorder rec;
        rec.attach(*w);
        state.ResumeTiming();
        Quiet q;
        for (long long t = 1; t <= 7200 && w->result == 0; ++t) {
            ticks = t;
            rec.beginTick(t);
            w->tick(t);
            const auto start = std::chrono::steady_clock::now();
            rec.afterTick(*w, w->result);
            longest = std::max(longest,
                               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::DoNotOptimize(rec.actions.size());
    }
    state.counters["longest_check_ms"] = longest;
    state.counters["ticks"] = static_cast<double>(ticks);
}
BENCHMARK(BM_RecordedTwoMinutes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}  // namespace
