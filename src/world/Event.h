// A timed map event: at its tick (or at victory, for time -1) it runs its action.
#pragma once

#include "ui/Dialog.h"
#include "world/TypedNumber.h"

#include <iosfwd>
#include <list>

class World;

class Event {
public:
    void (*activate)(Event*, World*) = nullptr;
    long long time = 2;
    std::list<DialogItem> items;
    int menuInt = 0;
    int addDialogButton = 0;
    int delButton = 0;
    int backDialogButton = 0;
    // The dialog fell due while the player was busy and waits for a pause (never saved).
    bool waiting = false;
    // The longest a dialog waits for the player's pause: 10 seconds at 60 ticks a second. A player who never
    // stops still gets the line.
    static constexpr long long longestWait = 600;

    // The latest tick an event may name: over five centuries of play, and far enough from the counter's end
    // that the waiting sums on a time never wrap. -1 stands for "on victory".
    static constexpr long long lastTick = 1000000000000LL;

    Event() = default;
    // Record: time (8 bytes), action byte (1 = victory), item count, items.
    void write(std::ostream& out) const;
    // Replaces the items and sets the action; throws std::runtime_error on a record the file cannot hold, or
    // on a time outside -1..lastTick or an action byte other than 0 and 1.
    void read(std::istream& in);
    // The editor's "Time" box: the times a map file may hold.
    static constexpr WholeRange kTimeBox{"Time", -1, lastTick};
};

// Wins the match.
void victory(Event* e, World* w);
// Shows the event's dialog lines through dialogLoop. The world knows nothing of windows, so the
// interface installs its modal loop there at start-up; a headless run has none and skips the lines.
void displayDialog(Event* e, World* w);
extern void (*dialogLoop)(Event*, World*);
