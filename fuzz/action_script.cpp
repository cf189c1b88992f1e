// The reader of --actions scripts on any bytes.
#include "FuzzInput.h"

#include "network/ActionScript.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietConsole quiet;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ActionScript script;
    std::string error;
    script.parse(in, error);
    return 0;
}
