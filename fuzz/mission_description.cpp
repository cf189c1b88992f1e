// The campaign builder's reader of mission descriptions on any text.
#include "FuzzInput.h"

#include "MissionBuilder.h"
#include "world/Block.h"
#include "world/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool types = (setupBlockAttribs(), true);
    (void)types;
    QuietConsole quiet;
    MissionBuilder b;
    b.build(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
