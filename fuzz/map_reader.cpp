// The map reader on any bytes: refuses or loads, never crashes, hangs or allocates beyond the file.
#include "FuzzInput.h"

#include "graphics/Sound.h"
#include "world/Block.h"
#include "world/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool types = (setupBlockAttribs(), true);
    (void)types;
    QuietConsole quiet;
    const std::string path = inputFile(data, size, ".map");
    World w(4, 4, 4, nullptr);
    if (w.read(path)) {
        // A map that loads is one the game then plays: a few ticks must hold too.
        for (long long t = 1; t <= 3; ++t) w.tick(t);
        // Nothing mixes these without a device.
        soundManager.curSounds.clear();
    }
    return 0;
}
