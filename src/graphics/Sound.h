// The sound library: every WAV of Sounds/ converted to one device format and mixed in the audio callback.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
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

// Why a WAV file cannot be trusted to SDL's loader (a chunk longer than the file), empty when it can.
std::string wavDamage(const std::string& path);

class SoundManager {
public:
    // The one format every sample is converted to and the device is asked for.
    static constexpr int deviceRate = 22050;
    static constexpr int deviceChannels = 2;
    static constexpr int deviceFrames = 512;

    float vol = 0.5f;
    std::vector<sample> soundLib;
    std::list<activeSample> curSounds;
    std::map<std::string, int> soundMap;
    bool deviceOpen = false;
    // Names already said to be missing: a turret asks for its shot many times a minute.
    std::set<std::string> toldMissing;

    // An empty library with no audio device: what tests and tools use.
    SoundManager() = default;
    // Loads every WAV of the folder, then opens and starts the audio device.
    explicit SoundManager(const std::string& folder);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Loads every entry of the folder in listing order; the name is the entry without its extension. Then names,
    // once each on stderr, the sounds of gameSoundNames() that the folder has no file for.
    void loadLibrary(const std::string& folder);
    // Loads and converts one WAV; prefixLength characters of the path (the folder and its slash) are not part of
    // the sound's name.
    void LoadFile(const std::string& path, size_t prefixLength = 7);
    void openDevice();
    // Starts the named sound. With no library at all (headless runs) it does nothing and says nothing; a name the
    // library lacks is said once.
    void play(const std::string& name, float v);
    void setVolume(float f) { vol = f; }

    // The device callback: fills the stream with every playing sound, drops the ones that have ended.
    static void mixaudio(void* manager, uint8_t* stream, int len);
};

// Every sound the game plays, by name: each needs its Sounds/<name>.wav.
const std::vector<std::string>& gameSoundNames();

// Appends every entry name of the folder ("." and ".." too) in the order the system gives them.
void scanDirectory(std::vector<std::string>& files, const std::string& dir);

extern SoundManager soundManager;
