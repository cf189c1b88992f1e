// The settings.ini reader on any bytes, with the checks start-up makes of its settings.
#include "FuzzInput.h"

#include "app/GameOptions.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameOptions o(inputFile(data, size, ".ini"));
    std::ostringstream err;
    o.dropBadSettings(err);
    for (const char* key : {"XRES", "YRES", "SHADOWS"}) o.getInt(key, 1);
    for (const char* key : {"VOL", "FOV", "SENSITIVITY"}) o.getFloat(key, 1);
    o.getBool("FULLSCREEN", false);
    o.getKey("KEY", 0);
    std::string written;
    if (o.writeOptions(inputFile(nullptr, 0, ".out"))) written = "ok";
    return 0;
}
