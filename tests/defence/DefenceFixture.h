// A small world with a stone floor, a ship whose tech levels a test sets, and helpers to find shots and
// hear sounds, for the weapon and shield tests.
#pragma once

#include "graphics/Sound.h"
#include "network/NetworkFixture.h"

#include <string>
#include <vector>

// Registers silent samples under the given names and records what is played while it lives.
class SoundProbe {
public:
    explicit SoundProbe(std::initializer_list<const char*> names) {
        soundManager.soundLib.push_back(sample{});
        for (const char* n : names) soundManager.soundMap[n] = static_cast<int>(soundManager.soundLib.size()) - 1;
        soundManager.curSounds.clear();
    }
    ~SoundProbe() {
        soundManager.curSounds.clear();
        soundManager.soundMap.clear();
        soundManager.soundLib.clear();
    }
    SoundProbe(const SoundProbe&) = delete;
    SoundProbe& operator=(const SoundProbe&) = delete;
    size_t played() const { return soundManager.curSounds.size(); }
    float lastVolume() const { return soundManager.curSounds.back().vol; }
};

class DefenceTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        fill(0, 0, 0, 29, 2, 29, 3);  // stone floor up to y = 2
    }
    static resourceStruct comp(int matter, int gens, int caps, int relays, int sensors) {
        resourceStruct c;
        c.matter = matter;
        c.gens = gens;
        c.caps = caps;
        c.relays = relays;
        c.sensors = sensors;
        return c;
    }
    // A ship far in a corner, out of reach of the machines under test unless a test moves them near.
    Ship* shipWithLevels(int caps, int relays, vec3 at = {28, 3, 28}) {
        Ship* s = addShip(at);
        s->levels.caps = caps;
        s->levels.relays = relays;
        return s;
    }
    template <typename T>
    std::vector<T*> all() {
        std::vector<T*> out;
        for (Entity* e : entities())
            if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
        return out;
    }
    void murk(int x, int y, int z, int strength) { w().setBlock(x, y, z, 2, strength); }
    // The smallest mortar: five generators on the floor, a matter block at (10, 4, 10) and a five-relay dish
    // above it that holds one air cell. Not yet activated.
    void smallMortarBlocks() {
        for (int x = 8; x <= 12; ++x) cells({{{float(x), 3, 10}, 10}});
        cells({{{10, 4, 10}, 9},
               {{10, 5, 10}, 12},
               {{11, 5, 10}, 12},
               {{11, 6, 10}, 12},
               {{11, 7, 10}, 12},
               {{10, 7, 10}, 12}});
    }
};
