// A timed map event: at its tick (or at victory, for time -1) it runs its action.
#pragma once

#include "ui/Dialog.h"
#include "world/TypedNumber.h"

#include <iosfwd>
#include <list>
#include <string>

class World;

// What the player must have brought about before an event's lesson shows: nothing, a block of a kind standing
// near a cell (kind 0, air: that ground dug out), a machine of a kind standing, minds destroyed, or the
// player's body near a cell.
class EventCondition {
public:
    enum Kind { None = 0, Block = 1, Built = 2, Minds = 3, Near = 4 };
    int kind = None;
    int what = 0;             // Block: the block type; Built: the machine's class number; Minds: how many
    int x = 0, y = 0, z = 0;  // Block, Near: the cell
    int range = 0;            // Block, Near: how many cells from it (a box for a block, a distance for the body)

    // A block condition scans a cube of this half-width every tick it waits.
    static const int kMaxBlockRange = 16;
    static const int kMaxCoord = 999;
    static const int kMaxMinds = 9999;

    bool holds(const World& w) const;
    // As the editor's "Condition" box and the mission builder write it: "block 9 32 20 34 1", "built 7",
    // "minds 1", "near 32 20 34 4", or "" for none.
    std::string text() const;
    // Reads `text`'s form. False, with `why` naming the field and its range, on anything the file could not hold.
    static bool parse(const std::string& text, EventCondition& out, std::string& why);
    // Throws naming the field and its range unless every number is one the game can make.
    void check() const;
    bool operator==(const EventCondition& o) const {
        return kind == o.kind && what == o.what && x == o.x && y == o.y && z == o.z && range == o.range;
    }
};

class Event {
public:
    void (*activate)(Event*, World*) = nullptr;
    long long time = 2;
    std::list<DialogItem> items;
    // Shown only once the tick has come and this holds too (a victory line: only if it holds when the match is won).
    EventCondition when;
    // The tick the event first fell due and its condition held (-1: not yet; never saved).
    long long dueSince = -1;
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
    // Record: time (8 bytes), action byte (1 = victory, plus 2 when a condition follows the items), item count,
    // items, then with a condition its kind byte and five 4-byte numbers (what, x, y, z, range). An event without
    // a condition is written as every map before conditions was.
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
