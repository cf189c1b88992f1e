// MatchStepper: one tick of a match in the one order every way of playing shares (the window, --simulate,
// --verify, --replay): the tick's acts, the tick with the walking keys and view, the pause screen's mark, then the
// end of the tick; the match's recorder, when there is one, takes each part down.
#pragma once

#include <functional>

class World;

// Where a match's acts come from: the player's input, or the lines of a script or a replay.
struct TickActs {
    // The player's acts of the tick, before the world moves. False stops the match (a script's human rule).
    std::function<bool(World&, long long)> before;
    // The walking keys and view, set just before the player's step inside the tick (a replay's recorded ones).
    std::function<void(World&, long long)> body;
    // Once the tick is over: a drawn frame and the pause screen, or a replay's answer to the pause and its state
    // checks. False when the world is found other than it was recorded.
    std::function<bool(World&, long long)> after;
};

class MatchStepper {
public:
    enum Step { Played, Stopped, Diverged };
    // Binds the player's step in `w` to the acts' body, ahead of whatever was bound to it (a recorder), until
    // destroyed.
    MatchStepper(World& w, TickActs acts);
    ~MatchStepper();
    MatchStepper(const MatchStepper&) = delete;
    MatchStepper& operator=(const MatchStepper&) = delete;
    Step step(long long t);

private:
    World& world;
    TickActs acts;
    std::function<void(long long)> prior;
};

class ActionScript;
// A script's or a replay's lines as the acts of a match.
TickActs scriptActs(ActionScript& script);

// The pause screen marks the map's corner cell as it opens, in play and in every replay of it alike.
void markPause(World& w);
