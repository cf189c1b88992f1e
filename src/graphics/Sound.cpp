#include "graphics/Sound.h"

#include <SDL2/SDL.h>
#include <dirent.h>

#include <cstdlib>
#include <iostream>

SoundManager::~SoundManager() {
    for (sample& s : soundLib) std::free(s.data);
}

void SoundManager::play(const std::string& name, float v) {
    auto it = soundMap.find(name);
    if (it == soundMap.end() || it->second < 0 || it->second >= static_cast<int>(soundLib.size())) {
        std::cout << "Sound " << name << " was not found\n";
        return;
    }
    activeSample a;
    a.index = it->second;
    a.vol = v;
    // The audio thread walks curSounds; hold it off while the list changes.
    if (deviceOpen) SDL_LockAudio();
    curSounds.push_back(a);
    if (deviceOpen) SDL_UnlockAudio();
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
