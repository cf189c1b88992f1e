// The reader of --actions scripts on any bytes, and what it reads played for a while, as a person would (--human)
// and as written.
#include "FuzzInput.h"
#include "FuzzMatch.h"

#include "play/ActionScript.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietConsole quiet;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ActionScript script;
    std::string error;
    if (!script.parse(in, error)) return 0;
    // The first byte chooses: held to a person's rules, or played as written.
    script.human = size > 0 && (data[0] & 1);
    playForFuzz(script);
    return 0;
}
