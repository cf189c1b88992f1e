// Playing a recorded match again: headless to verify it (--verify), or on the window to watch it (--replay).
#pragma once

#include "play/ActionScript.h"

#include <iosfwd>
#include <memory>
#include <string>

class World;
struct SDL_Window;

// The world a replay was recorded on, rebuilt: its map at its difficulty, or its generated skirmish, with the
// match's seed. A map that is missing or not the one played is refused: null, with the reason on `err`.
std::unique_ptr<World> replayWorld(const ReplayHeader& h, SDL_Window* window, std::ostream& err);
// The same for the replay read from `path`, with every act of `script` checked against the map it plays on.
std::unique_ptr<World> replayWorld(const std::string& path, const ActionScript& script, SDL_Window* window,
                                   std::ostream& err);
// Reads a replay file; false with "<path> line N: ..." on `err` when it is not one the game can play.
bool loadReplay(const std::string& path, ActionScript& script, std::ostream& err);

class ReplayRecorder;
// `path` as the game folder (the working folder) names it, relative and without "..", when the file lies within
// it; empty when it does not, for a replay could not name it.
std::string pathInGameFolder(const std::string& path);
// Starts recording the match `w` is about to play: from the map file `map` at the difficulty level, or, with no
// map, the skirmish just generated from makeSettings. A map outside the game folder is not recorded (false).
bool startRecording(ReplayRecorder& r, World& w, const std::string& map, int difficulty);
// The match is over: its replay goes to Replays/ ("Replay saved: <path>" on `out`). The path, or empty when the
// match never ran or the file could not be written.
std::string finishRecording(ReplayRecorder& r, World& w, const std::string& map, std::ostream& out);
// The difficulty level (0 to 4) of a strength factor (0.25 to 4).
int difficultyLevel(float factor);

// --verify: replays headless and prints the simulator's summary, then "verified" (0) when the result and the end
// tick are the recorded ones, else "diverged at tick T" (3). 1 when the replay cannot be played.
int verifyReplay(const std::string& path, std::ostream& out, std::ostream& err);

// --replay: plays the replay back on the window from the recorded view; Space pauses, + and - change the speed
// (1x, 2x, 4x, 8x), Escape leaves. 1 when it cannot be played (the reason on `err`), else 0.
int watchReplay(const std::string& path, SDL_Window* window, std::ostream& out, std::ostream& err);
