// Synthesizes the game's sound effects into 22050 Hz, 16-bit mono WAV files.
#pragma once

#include "AssetRng.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class SoundSynth {
public:
    static constexpr int rate = 22050;
    std::vector<double> samples;
    AssetRng rng;

    SoundSynth(const std::string& name, double seconds);

    // A tone whose frequency glides from f0 to f1 (exponentially), shaped by env(u) for u in 0..1 of its length.
    // wave: 0 sine, 1 square, 2 saw, 3 triangle.
    void tone(double start, double length, double f0, double f1, double amp, int wave,
              const std::function<double(double)>& env);
    // Noise through a one-pole low-pass (cutoff in Hz), shaped by env.
    void noise(double start, double length, double cutoff, double amp, const std::function<double(double)>& env);
    // Low-passes the whole sound.
    void lowpass(double cutoff);
    // Short fades at both ends and the peak brought to `peak` of full scale.
    void finish(double peak = 0.7);

    bool saveWav(const std::string& path) const;
};

// An envelope with a very fast attack and an exponential decay of the given sharpness.
double decayEnv(double u, double sharpness);

// Every sound the game plays, by name.
const std::map<std::string, std::function<SoundSynth()>>& soundArt();
