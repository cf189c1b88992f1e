/*
 * Renders each sound effect into a buffer of doubles at 22050 samples a second by layering pitch
 * sweeps, filtered noise and hand-written sample loops, then normalizes the buffer and packs it as
 * 16-bit mono PCM WAV. Each recipe builds a SoundSynth whose generator is constructed from the
 * sound's name, so a rebuild draws the same random values. tone and noise add into the buffer
 * rather than replace it, and lowpass filters only what is already there, so the order of calls
 * inside a recipe decides which layers get filtered. finish comes after every layer because it
 * scales by the loudest sample, and soundArt maps each file name to its recipe.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// 2π, used to turn a cutoff frequency into a filter coefficient and a phase in cycles into
// radians.
constexpr double twoPi = 6.283185307179586;

// Returns one sample of the chosen waveform at a phase counted in cycles. Only the fractional part
// counts, so callers can let the phase grow without bound. The square wave is +1 for the first
// half cycle and -1 for the second, and the saw climbs from -1 to 1. The triangle runs from -1 at
// the cycle start to 1 at p = 0.5 and back. Any other wave value gives a sine.
double waveAt(int wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case 1:
            return p < 0.5 ? 1.0 : -1.0;
        case 2:
            return 2.0 * p - 1.0;
        case 3:
            return 1.0 - 4.0 * std::fabs(p - 0.5);
        default:
            return std::sin(twoPi * p);
    }
}

// Appends v as `bytes` little-endian bytes, low byte first, which is what the RIFF header and the
// PCM samples need. For example, v = 0x1234 with 2 bytes appends 0x34 and then 0x12.
void put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

// The attack ramp reaches 1 at u = 1/60 of the length, which avoids the click of an instant start;
// after that the exponential alone shapes the level. With sharpness 6 at u = 0.5 the level is
// exp(-3), about 0.05.
double decayEnv(double u, double sharpness) {
    double attack = std::min(1.0, u * 60.0);
    return attack * std::exp(-u * sharpness);
}

// The buffer length truncates seconds × rate, so 0.75 s gives 16537 samples. The generator is
// built from the name, so each named sound draws its own repeatable values.
SoundSynth::SoundSynth(const std::string& name, double seconds)
    : samples(static_cast<size_t>(seconds * rate), 0.0), rng(name) {}

// Adds into the buffer, so a tone stacks on the earlier layers. The frequency glides
// exponentially, f = f0 · (f1/f0)^u: the laser's sweep from 1800 Hz to 1800/7 Hz is at about 680
// Hz when u = 0.5. The phase is accumulated sample by sample, so the glide has no jumps. Samples
// past the buffer end are dropped, and a length under one sample leaves the loop empty, so u never
// divides by zero.
void SoundSynth::tone(double start, double length, double f0, double f1, double amp, int wave,
                      const std::function<double(double)>& env) {
    int s0 = static_cast<int>(start * rate), n = static_cast<int>(length * rate);
    double phase = 0.0;
    for (int i = 0; i < n && s0 + i < static_cast<int>(samples.size()); ++i) {
        double u = static_cast<double>(i) / n;
        double f = f0 * std::pow(f1 / f0, u);
        phase += f / rate;
        samples[static_cast<size_t>(s0 + i)] += amp * env(u) * waveAt(wave, phase);
    }
}

void SoundSynth::noise(double start, double length, double cutoff, double amp,
                       const std::function<double(double)>& env) {
    int s0 = static_cast<int>(start * rate), n = static_cast<int>(length * rate);
    // One-pole low-pass with a = 1 - exp(-2π·cutoff/rate). A cutoff of 2500 Hz gives a of about
    // 0.51, and each step moves y that fraction of the way toward the new random value. y starts
    // at 0 on every call, so each burst rises from silence. Every call draws from the shared rng,
    // so adding or reordering noise calls changes all later random values in the recipe.
    double a = 1.0 - std::exp(-twoPi * cutoff / rate), y = 0.0;
    for (int i = 0; i < n && s0 + i < static_cast<int>(samples.size()); ++i) {
        y += a * (rng.signedUnit() - y);
        samples[static_cast<size_t>(s0 + i)] += amp * env(static_cast<double>(i) / n) * y;
    }
}

// Runs the same one-pole filter in place over everything already in the buffer. Layers added
// afterwards stay unfiltered, which is how the power sounds keep a bright chime over a dulled hum.
void SoundSynth::lowpass(double cutoff) {
    double a = 1.0 - std::exp(-twoPi * cutoff / rate), y = 0.0;
    for (double& s : samples) s = (y += a * (s - y));
}

void SoundSynth::finish(double peak) {
    // Integer division gives 22050 / 500 = 44 samples, about 2 ms. These are faded in at the start
    // and out at the end, so the sound neither starts nor stops on a jump.
    int fade = rate / 500;
    int n = static_cast<int>(samples.size());
    for (int i = 0; i < fade && i < n; ++i) {
        samples[static_cast<size_t>(i)] *= static_cast<double>(i) / fade;
        samples[static_cast<size_t>(n - 1 - i)] *= static_cast<double>(i) / fade;
    }
    // Scales the buffer so the loudest sample has magnitude `peak`. A silent buffer is left as it
    // is instead of being divided by zero.
    double top = 0.0;
    for (double s : samples) top = std::max(top, std::fabs(s));
    if (top > 0.0)
        for (double& s : samples) s *= peak / top;
}

bool SoundSynth::saveWav(const std::string& path) const {
    std::string data;
    for (double s : samples) {
        // Clamps to [-1, 1] and scales to 16 bits, so 0.7 becomes 22937. Going through int16_t to
        // uint16_t keeps the two's-complement bits of negative samples for put.
        int v = static_cast<int>(std::lround(std::max(-1.0, std::min(1.0, s)) * 32767.0));
        put(data, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))), 2);
    }
    std::string out = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: the 4-byte WAVE tag, the 24-byte fmt
    // chunk and the 8-byte data header make 36, and the sample bytes are added to that.
    put(out, static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, rate, 4);
    // The byte rate is rate × 2 = 44100 for one 2-byte channel; the block align of 2 and the 16
    // bits per sample follow from the same sample size.
    put(out, rate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, static_cast<uint32_t>(data.size()), 4);
    out += data;
    FILE* f = std::fopen(path.c_str(), "wb");
    // Returns false if the file cannot be opened, the write is short, or closing fails. Once the
    // file is open, fclose is always called.
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

namespace {

// A machine coming alive: a hum rising in pitch, then a bright two-note chime.
SoundSynth powerOn() {
    SoundSynth s("ON", 0.75);
    // The swell rises to full over the first fifth and sinks to 0.4 by the end. The second saw, 1
    // Hz above the first, beats against it. The hum is low-passed before the chimes are added, so
    // only the hum is dulled.
    auto swell = [](double u) { return std::min(1.0, u * 5.0) * (1.0 - u * 0.6); };
    s.tone(0, 0.55, 70, 140, 0.35, 2, swell);
    s.tone(0, 0.55, 71, 142, 0.35, 2, swell);
    s.lowpass(900);
    s.tone(0.32, 0.43, 660, 660, 0.25, 0, [](double u) { return decayEnv(u, 6); });
    s.tone(0.42, 0.33, 990, 990, 0.2, 0, [](double u) { return decayEnv(u, 6); });
    s.finish();
    return s;
}

// A machine dying down: the hum falls away and a chime steps down.
SoundSynth powerOff() {
    SoundSynth s("OFF", 0.65);
    // Reaches full level after the first thirtieth and then falls linearly to silence while both
    // saws sweep down about threefold.
    auto fall = [](double u) { return std::min(1.0, u * 30.0) * (1.0 - u); };
    s.tone(0, 0.6, 150, 45, 0.4, 2, fall);
    s.tone(0, 0.6, 152, 46, 0.3, 2, fall);
    s.lowpass(800);
    s.tone(0.02, 0.25, 660, 660, 0.2, 0, [](double u) { return decayEnv(u, 7); });
    s.tone(0.2, 0.4, 440, 440, 0.2, 0, [](double u) { return decayEnv(u, 7); });
    s.finish();
    return s;
}

// Vov udid eating a block: a thump under a run of gritty cracks.
SoundSynth crunch() {
    SoundSynth s("break", 0.42);
    s.tone(0, 0.12, 110, 50, 0.6, 0, [](double u) { return decayEnv(u, 5); });
    s.noise(0, 0.4, 2500, 0.5, [](double u) { return decayEnv(u, 5); });
    double t = 0.0;
    // Nine cracks start 12 ms apart plus a random part scaled by 35 ms. Their loudness falls from
    // 0.9 to 0.09, which is 0.9 × (1 − 9/10). A crack that runs past the 0.42 s buffer is cut
    // short by noise's bound check.
    for (int i = 0; i < 9; ++i) {
        t += 0.012 + s.rng.unit() * 0.035;
        s.noise(t, 0.015 + s.rng.unit() * 0.02, 4000, 0.9 * (1.0 - i / 10.0), [](double u) { return decayEnv(u, 8); });
    }
    s.finish();
    return s;
}

// A mind dies: a wail sliding down with a tremble, and a hiss that fades.
SoundSynth mindDeath() {
    SoundSynth s("dead", 1.3);
    // Writes straight into samples over 1.2 s of the 1.3 s buffer. The pitch sinks exponentially
    // from 420 to 55 Hz. Because u × 1.2 is in seconds, the tremble is a 6% wobble at 7 Hz. A
    // partial at 1.5 times the frequency is added. The level rises over the first 5% and then
    // falls linearly to zero.
    int n = static_cast<int>(1.2 * SoundSynth::rate);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        double u = static_cast<double>(i) / n;
        double f = 420.0 * std::pow(55.0 / 420.0, u) * (1.0 + 0.06 * std::sin(6.283185 * 7.0 * u * 1.2));
        phase += f / SoundSynth::rate;
        double v = std::sin(6.283185 * phase) + 0.4 * std::sin(6.283185 * phase * 1.5);
        s.samples[static_cast<size_t>(i)] += 0.45 * v * std::min(1.0, u * 20.0) * (1.0 - u);
    }
    s.noise(0, 1.0, 1500, 0.25, [](double u) { return (1.0 - u) * (1.0 - u); });
    s.tone(1.05, 0.25, 80, 40, 0.6, 0, [](double u) { return decayEnv(u, 6); });
    s.finish();
    return s;
}

// A turret shot: a sharp zap falling in pitch; each variant has its own pitch and grain.
SoundSynth laser(int k) {
    // Both arrays are indexed by k, which soundArt passes only as 0 to 3. Each variant sweeps down
    // to a seventh of its start. A second sine starts 1% higher and sweeps only to f0/6.5, so the
    // two layers drift apart.
    const double start[] = {1800, 1450, 2200, 1250};
    const int wave[] = {1, 2, 1, 3};
    std::string name = "LH" + std::to_string(k + 1);
    SoundSynth s(name, 0.24);
    double f0 = start[k];
    s.tone(0, 0.22, f0, f0 / 7.0, 0.5, wave[k], [](double u) { return decayEnv(u, 7); });
    s.tone(0, 0.22, f0 * 1.01, f0 / 6.5, 0.3, 0, [](double u) { return decayEnv(u, 7); });
    s.noise(0, 0.03, 6000, 0.5, [](double u) { return 1.0 - u; });
    s.lowpass(5000);
    s.finish(0.6);
    return s;
}

// The mortar sends a singularity: a deep thump and a whine that climbs.
SoundSynth singularityLaunch() {
    SoundSynth s("SG1", 0.9);
    s.tone(0, 0.3, 70, 40, 0.8, 0, [](double u) { return decayEnv(u, 4); });
    s.noise(0, 0.12, 900, 0.5, [](double u) { return decayEnv(u, 4); });
    // The whine starts 0.05 s in and lasts 0.8 s, ending at 0.85 s inside the 0.9 s buffer. Its
    // pitch climbs as 220 × 6^u, from 220 to 1320 Hz. The tremolo runs 18 cycles over 0.8 s, which
    // is 22.5 Hz, between 0.2 and 1.0. The sin(πu) factor swells and fades the whole whine.
    int n = static_cast<int>(0.8 * SoundSynth::rate), s0 = static_cast<int>(0.05 * SoundSynth::rate);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        double u = static_cast<double>(i) / n;
        phase += (220.0 * std::pow(6.0, u)) / SoundSynth::rate;
        double trem = 0.6 + 0.4 * std::sin(6.283185 * 18.0 * u);
        s.samples[static_cast<size_t>(s0 + i)] += 0.25 * trem * std::sin(6.283185 * phase) * std::sin(3.14159 * u);
    }
    s.finish();
    return s;
}

// A singularity collapses: a rushing swell that sinks and ends in a boom.
SoundSynth singularityEnd() {
    SoundSynth s("SH1", 0.85);
    // The noise and the falling saw grow (as u² and u) to a peak at 0.55 s and are low-passed
    // together. The boom and its noise are added afterwards at 0.55 s, so they stay unfiltered.
    s.noise(0, 0.55, 1800, 0.5, [](double u) { return u * u; });
    s.tone(0, 0.55, 400, 40, 0.35, 2, [](double u) { return u; });
    s.lowpass(2000);
    s.tone(0.55, 0.3, 60, 28, 0.9, 0, [](double u) { return decayEnv(u, 5); });
    s.noise(0.55, 0.25, 700, 0.5, [](double u) { return decayEnv(u, 6); });
    s.finish();
    return s;
}

// A shield takes a hit: an electric buzz with crackle.
SoundSynth shieldHit() {
    SoundSynth s("SD", 0.32);
    int n = static_cast<int>(0.3 * SoundSynth::rate);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SoundSynth::rate, u = static_cast<double>(i) / n;
        // A 1300 Hz sine flipped in sign by a 120 Hz square wave, which gives the buzz its rasp.
        double buzz = (std::fmod(t * 120.0, 1.0) < 0.5 ? 1.0 : -1.0) * std::sin(6.283185 * 1300.0 * t);
        s.samples[static_cast<size_t>(i)] += 0.4 * buzz * decayEnv(u, 5);
    }
    // Seven 10 ms crackles at random starts within the first 0.22 s, each start drawing one rng
    // value.
    for (int i = 0; i < 7; ++i) s.noise(s.rng.unit() * 0.22, 0.01, 7000, 0.7, [](double u) { return 1.0 - u; });
    s.lowpass(6000);
    s.finish(0.6);
    return s;
}

// Taking a block out: a soft, hollow thock.
SoundSynth removal() {
    SoundSynth s("RM2", 0.2);
    s.tone(0, 0.18, 200, 90, 0.7, 0, [](double u) { return decayEnv(u, 9); });
    s.tone(0, 0.1, 400, 180, 0.2, 3, [](double u) { return decayEnv(u, 10); });
    s.noise(0, 0.02, 3000, 0.4, [](double u) { return 1.0 - u; });
    s.finish(0.6);
    return s;
}

// Setting a block down: a short wooden click.
SoundSynth click(const std::string& name, double f0, double f1) {
    // The name comes from the caller, so each click variant gets its own generator. The second
    // layer is a triangle at 2.7 times the pitch and half the length.
    SoundSynth s(name, 0.12);
    s.tone(0, 0.1, f0, f1, 0.7, 0, [](double u) { return decayEnv(u, 12); });
    s.tone(0, 0.05, f0 * 2.7, f1 * 2.7, 0.2, 3, [](double u) { return decayEnv(u, 14); });
    s.noise(0, 0.008, 5000, 0.5, [](double u) { return 1.0 - u; });
    s.finish(0.55);
    return s;
}

// News on the HUD: two soft bell notes rising, heard over the work without startling.
SoundSynth chime() {
    SoundSynth s("notice", 0.6);
    s.tone(0, 0.35, 784, 784, 0.35, 0, [](double u) { return decayEnv(u, 5); });
    s.tone(0.12, 0.45, 1175, 1175, 0.3, 0, [](double u) { return decayEnv(u, 5); });
    s.tone(0.12, 0.45, 2350, 2350, 0.05, 0, [](double u) { return decayEnv(u, 7); });
    s.finish(0.5);
    return s;
}

// A machine lost: two low buzzing notes falling, a warning rather than a crash.
SoundSynth alarm() {
    SoundSynth s("alarm", 0.7);
    // Multiplying by min(1, 20u) stretches the attack over the first 5% of each note, softer than
    // decayEnv's own.
    s.tone(0, 0.3, 330, 330, 0.4, 2, [](double u) { return std::min(1.0, u * 20.0) * decayEnv(u, 3); });
    s.tone(0.3, 0.38, 247, 247, 0.4, 2, [](double u) { return std::min(1.0, u * 20.0) * decayEnv(u, 3); });
    s.lowpass(1800);
    s.finish(0.55);
    return s;
}

}  // namespace

const std::map<std::string, std::function<SoundSynth()>>& soundArt() {
    // Built on the first call and kept. The values are recipes, so each call of one synthesizes
    // its sound afresh. The keys are the file names that main writes as Sounds/<key>.wav, and each
    // recipe passes the same string to its SoundSynth.
    static const std::map<std::string, std::function<SoundSynth()>> art = {
        {"ON", powerOn},
        {"OFF", powerOff},
        {"break", crunch},
        {"dead", mindDeath},
        {"LH1", [] { return laser(0); }},
        {"LH2", [] { return laser(1); }},
        {"LH3", [] { return laser(2); }},
        {"LH4", [] { return laser(3); }},
        {"SG1", singularityLaunch},
        {"SH1", singularityEnd},
        {"SD", shieldHit},
        {"RM2", removal},
        {"place1", [] { return click("place1", 560, 320); }},
        {"place3", [] { return click("place3", 360, 210); }},
        {"notice", chime},
        {"alarm", alarm},
    };
    return art;
}
