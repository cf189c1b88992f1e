// The sound library: every WAV of Sounds/ converted to one device format and mixed in the audio callback.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

struct sample {
    uint8_t* data = nullptr;
    uint32_t dlen = 0;
};

struct activeSample {
    uint32_t dpos = 0;
    int index = 0;
    float vol = 1.0f;
};

class SoundManager {
public:
    float vol = 0.5f;
    std::vector<sample> soundLib;
    std::list<activeSample> curSounds;
    std::map<std::string, int> soundMap;
    bool deviceOpen = false;

    // An empty library with no audio device: what tests and tools use.
    SoundManager() = default;
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    void play(const std::string& name, float v);
    void setVolume(float f) { vol = f; }
};

// Appends every entry name of the folder ("." and ".." too) in the order the system gives them.
void scanDirectory(std::vector<std::string>& files, const std::string& dir);

extern SoundManager soundManager;
