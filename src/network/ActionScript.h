// ActionScript: a timed list of player actions (place, dig, activate, stamp...) that the headless simulator replays.
#pragma once

#include "app/Helpers.h"

#include <iosfwd>
#include <map>
#include <string>

class World;

// One line of a script: at tick `tick`, do `verb` with its arguments.
struct ScriptAction {
    enum Verb { Place, Dig, Break, Activate, Deactivate, Record, Stamp, Goto };
    long long tick = 0;
    Verb verb = Goto;
    int kind = 0;  // the component of a place (0..4) or the template of a stamp (1..)
    vec3 at{0, 0, 0};
    int line = 0;
};

class ActionScript {
public:
    // Actions by tick; several at one tick keep their order in the file.
    std::multimap<long long, ScriptAction> actions;

    // Reads "TICK VERB ARGS" lines; blank lines and lines starting with '#' are skipped. On the first line
    // that cannot be read, returns false with `error` naming the line number and what is wrong.
    bool parse(std::istream& in, std::string& error);
    bool load(const std::string& path, std::string& error);
    // Does every action of this tick, in file order, as the player's tools would.
    void apply(World* w, long long tick) const;
};

// The text that `--help` and the README give for the script format.
const char* actionScriptHelp();
