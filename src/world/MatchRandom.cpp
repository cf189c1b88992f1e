#include "world/MatchRandom.h"

#include <chrono>

namespace {
bool seedFixed = false;
uint32_t fixedSeed = 0;
}  // namespace

void MatchRandom::reseed(uint32_t seed) {
    seed_ = seed;
    // Spread the seed over the state so that nearby seeds do not start with nearby draws.
    state = 0x9E3779B97F4A7C15ULL * (static_cast<uint64_t>(seed) + 1);
}

int MatchRandom::next() {
    // SplitMix64: small, fast and the same on every platform and compiler, unlike std::rand.
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<int>(z >> 33);
}

uint32_t chooseMatchSeed() {
    if (seedFixed) return fixedSeed;
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    uint64_t mixed = static_cast<uint64_t>(now) * 0x9E3779B97F4A7C15ULL;
    return static_cast<uint32_t>(mixed >> 32);
}

void fixMatchSeed(uint32_t seed) {
    seedFixed = true;
    fixedSeed = seed;
}
