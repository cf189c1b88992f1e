// The sound loader on any bytes: a sample converted to the device format, or a refusal.
#include "FuzzInput.h"

#include "graphics/Sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietConsole quiet;
    SoundManager m;
    const std::string path = inputFile(data, size, ".wav");
    m.LoadFile(path, path.size() - 4);
    // The mixer reads every byte the converter claims to have made.
    for (const sample& s : m.soundLib)
        if (s.dlen > 0) {
            volatile uint8_t last = s.data[s.dlen - 1];
            (void)last;
        }
    return 0;
}
