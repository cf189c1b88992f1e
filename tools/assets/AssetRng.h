// The asset builder's own random generator: a fixed-seed xorshift, so every build makes the same files.
#pragma once

#include <cstdint>
#include <string>

class AssetRng {
public:
    uint64_t state;

    // Each asset seeds from its own name, so adding an asset never changes the others.
    explicit AssetRng(const std::string& name, uint64_t salt = 0) : state(0x9E3779B97F4A7C15ull ^ salt) {
        for (char c : name) state = (state ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        if (state == 0) state = 1;
        for (int i = 0; i < 4; ++i) next();
    }
    uint64_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi].
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
    // Uniform in [-1, 1).
    double signedUnit() { return unit() * 2.0 - 1.0; }
};
