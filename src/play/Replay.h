// ReplayRecorder: takes down, tick by tick, what the player's input did in a match, as the lines of its replay (an
// action script with a header); and the files replays are kept in.
#pragma once

#include "world/SafeFile.h"

#include "play/ActionScript.h"

#include <ctime>
#include <iosfwd>
#include <string>
#include <vector>

class World;

class ReplayRecorder {
public:
    ReplayHeader header;
    std::vector<ScriptAction> actions;  // in the order they were done
    // A state check goes in every this many ticks, so a replay that drifts says where.
    static constexpr long long kCheckEvery = 120;
    // While the player stands, the view is taken down at most this often.
    static constexpr long long kLookEvery = 6;

    // Starts taking down `w`'s match from the state the player starts in.
    void attach(World& w);
    // The match loop, around each tick: before the input, after it, and once the tick and any pause are over
    // (`resultAfterTick` is the result as the tick left it).
    void beginTick(long long t) { tick = t; }
    void afterInput(World& w);
    void afterTick(World& w, int resultAfterTick);
    // An act the input did with a world effect, in this tick.
    void act(ScriptAction::Verb verb, int kind, vec3 at, int value = 0);
    // The match is over: its result and end tick go into the header.
    void finish(const World& w);
    // The whole replay file.
    std::string text() const;

private:
    long long tick = 0;
    ScriptAction body, view, tools;  // as last written
    long long lookedAt = -kLookEvery;
    void add(ScriptAction a);
    void takeBody(const World& w, long long t);
};

// Takes down an act of the player's when `w` is recording.
void recordAct(World* w, ScriptAction::Verb verb, int kind, vec3 at, int value = 0);

// A 64-bit hash of a regular file's bytes; false when it cannot be read.
bool fileHash(const std::string& path, unsigned long long& hash);
// "<map>-YYYYMMDD-HHMMSS.replay" for a match on `map` (a path or a name) that ended at `when` (local time). Only the
// map's own file name is used, and only letters, digits, '-' and '_' of it: nothing in a name can steer the file
// out of the replay folder.
std::string replayFileName(const std::string& map, std::time_t when);
// Writes the replay into `folder` (made when missing) through the safe rewrite and prints "Replay saved: <path>".
// Returns the path written, empty when it could not be.
std::string saveReplay(const ReplayRecorder& r, const std::string& map, std::ostream& out,
                       const std::string& folder = "Replays");
