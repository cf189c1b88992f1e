#include "graphics/Sound.h"

#include <SDL2/SDL.h>
#include <dirent.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

SoundManager::SoundManager(const std::string& folder) {
    loadLibrary(folder);
    openDevice();
}

SoundManager::~SoundManager() {
    // Normally SDL_Quit has closed the device already; when start-up bails out before SDL is up, the callback
    // must stop before the samples it reads are freed.
    if (deviceOpen && SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudio();
    for (sample& s : soundLib) std::free(s.data);
}

void SoundManager::loadLibrary(const std::string& folder) {
    std::vector<std::string> files;
    scanDirectory(files, folder);
    for (const std::string& f : files) LoadFile(folder + "/" + f, folder.size() + 1);
    // Said now, as a missing texture is, rather than silence the first time a machine turns on.
    for (const std::string& name : gameSoundNames())
        if (!soundMap.count(name) && toldMissing.insert(name).second)
            std::cerr << "Missing sound " << name << " (no " << folder << "/" << name << ".wav)" << std::endl;
}

const std::vector<std::string>& gameSoundNames() {
    // "LH" and a digit 1 to 4 is the turrets' shot, picked at random.
    static const std::vector<std::string> names = {"ON",     "OFF",    "break",  "dead", "LH1", "LH2",
                                                   "LH3",    "LH4",    "SG1",    "SH1",  "SD",  "RM2",
                                                   "place1", "place3", "notice", "alarm"};
    return names;
}

std::string wavDamage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";  // SDL names what is wrong with a file it cannot open
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return "not a RIFF WAVE file";
    // SDL allocates a chunk's declared length before reading it: a few bytes claiming gigabytes would take them.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t len = b[at + 4] | (b[at + 5] << 8) | (b[at + 6] << 16) | (static_cast<uint32_t>(b[at + 7]) << 24);
        if (len > b.size() - at - 8)
            return "chunk " + std::string(reinterpret_cast<const char*>(&b[at]), 4) + " runs past the end of the file";
        at += 8 + static_cast<size_t>(len) + (len & 1);
    }
    return "";
}

void SoundManager::LoadFile(const std::string& path, size_t prefixLength) {
    if (path.find(".wav") == std::string::npos) return;
    const std::string damage = wavDamage(path);
    if (!damage.empty()) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path.c_str(), damage.c_str());
        return;
    }
    SDL_AudioSpec spec;
    Uint8* raw = nullptr;
    Uint32 rawLen = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &raw, &rawLen)) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path.c_str(), SDL_GetError());
        return;
    }
    // An empty data chunk gives no buffer at all: nothing to play, and nothing to copy.
    if (!raw || rawLen == 0) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path.c_str(), "it holds no samples");
        SDL_FreeWAV(raw);
        return;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16LSB, deviceChannels, deviceRate) < 0) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path.c_str(), SDL_GetError());
        SDL_FreeWAV(raw);
        return;
    }
    cvt.len = static_cast<int>(rawLen);
    cvt.buf = static_cast<Uint8*>(std::malloc(static_cast<size_t>(rawLen) * static_cast<size_t>(cvt.len_mult)));
    if (!cvt.buf) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path.c_str(), "out of memory");
        SDL_FreeWAV(raw);
        return;
    }
    std::memcpy(cvt.buf, raw, rawLen);
    SDL_FreeWAV(raw);
    if (SDL_ConvertAudio(&cvt) < 0) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path.c_str(), SDL_GetError());
        std::free(cvt.buf);
        return;
    }
    sample s;
    s.data = cvt.buf;
    s.dlen = static_cast<uint32_t>(cvt.len_cvt);
    soundLib.push_back(s);
    std::string name = path.size() >= prefixLength + 4 ? path.substr(prefixLength, path.size() - prefixLength - 4) : "";
    soundMap[name] = static_cast<int>(soundLib.size()) - 1;
    std::cout << name << ".wav Loaded" << std::endl;
}

void SoundManager::openDevice() {
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = deviceRate;
    want.format = AUDIO_S16LSB;
    want.channels = deviceChannels;
    want.samples = deviceFrames;
    want.callback = &SoundManager::mixaudio;
    want.userdata = this;
    // A null obtained spec makes SDL convert to whatever the real device wants.
    if (SDL_OpenAudio(&want, nullptr) < 0) {
        std::fprintf(stderr, "Unable to open audio: %s\n", SDL_GetError());
        return;
    }
    deviceOpen = true;
    SDL_PauseAudio(0);
}

void SoundManager::play(const std::string& name, float v) {
    auto it = soundMap.find(name);
    if (it == soundMap.end() || it->second < 0 || it->second >= static_cast<int>(soundLib.size())) {
        if (!soundLib.empty() && toldMissing.insert(name).second) std::cerr << "Sound " << name << " was not found\n";
        return;
    }
    activeSample a;
    a.index = it->second;
    // Weapons play at 1 / distance, which is unbounded next to the source (and infinite on top of it).
    a.vol = (v >= 0.0f) ? (v <= 1.0f ? v : 1.0f) : 0.0f;
    // The audio thread walks curSounds; hold it off while the list changes.
    if (deviceOpen) SDL_LockAudio();
    curSounds.push_back(a);
    if (deviceOpen) SDL_UnlockAudio();
}

void SoundManager::mixaudio(void* manager, uint8_t* stream, int len) {
    SoundManager& m = *static_cast<SoundManager*>(manager);
    std::memset(stream, 0, static_cast<size_t>(len));
    // SDL calls us with the audio lock held, so curSounds cannot change under us.
    for (auto it = m.curSounds.begin(); it != m.curSounds.end();) {
        const sample& s = m.soundLib[static_cast<size_t>(it->index)];
        uint32_t amount = s.dlen - it->dpos;
        if (amount > static_cast<uint32_t>(len)) amount = static_cast<uint32_t>(len);
        if (amount == 0) {
            it = m.curSounds.erase(it);
            continue;
        }
        // The master factor comes from settings.ini; keep the result on SDL's 0..128 scale.
        int volume = static_cast<int>(std::trunc(it->vol * 128.0f * m.vol));
        if (volume < 0) volume = 0;
        if (volume > SDL_MIX_MAXVOLUME) volume = SDL_MIX_MAXVOLUME;
        SDL_MixAudioFormat(stream, s.data + it->dpos, AUDIO_S16LSB, amount, volume);
        it->dpos += amount;
        ++it;
    }
}

void scanDirectory(std::vector<std::string>& files, const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) {
        std::cerr << "Could not open " << dir << " Folder!";
        return;
    }
    while (dirent* e = readdir(d)) files.push_back(e->d_name);
    closedir(d);
}
