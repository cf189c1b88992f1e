// MatchRandom: a match's own random source. Everything that decides a match (generation, minds, machines) draws
// from it; drawing, sound and menus never do, so a match is a function of its seed and the player's acts.
#pragma once

#include <cstdint>

class MatchRandom {
public:
    explicit MatchRandom(uint32_t seed = 1) { reseed(seed); }
    // Starts the sequence of `seed` afresh: the same seed always gives the same draws.
    void reseed(uint32_t seed);
    uint32_t seed() const { return seed_; }
    // A draw from 0 to 2^31 - 1, the range std::rand promised the code that used it.
    int next();
    // next() % n; 0 when n is 0 or below, as a world of a few cells can ask.
    int below(int n) { return n > 0 ? next() % n : 0; }

private:
    uint32_t seed_ = 1;
    uint64_t state = 0;
};

// The seed of the next match: the one given with --seed (every match of the run then starts alike), else a
// fresh one from the clock.
uint32_t chooseMatchSeed();
// Every match from now on starts from `seed`.
void fixMatchSeed(uint32_t seed);
