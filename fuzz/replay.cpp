// The replay reader on any bytes: a replay is outside input, shared between players. What it reads must also
// write back into lines it reads again as the same actions, and play for a while without a hang or a crash.
#include "FuzzInput.h"
#include "FuzzMatch.h"

#include "play/ActionScript.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietConsole quiet;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ActionScript script;
    std::string error;
    if (!script.parse(in, error) || script.header.format == 0) return 0;
    std::string text = script.header.text();
    for (const auto& [tick, a] : script.actions) text += scriptLine(a) + "\n";
    std::istringstream again(text);
    ActionScript second;
    if (!second.parse(again, error) || second.actions.size() != script.actions.size()) std::abort();
    auto a = script.actions.begin();
    for (auto b = second.actions.begin(); b != second.actions.end(); ++a, ++b)
        if (scriptLine(a->second) != scriptLine(b->second)) std::abort();
    playForFuzz(script);
    return 0;
}
