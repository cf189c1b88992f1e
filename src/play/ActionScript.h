// ActionScript: a timed list of player actions (place, dig, activate, stamp...) that the headless simulator replays.
#pragma once

#include "app/Helpers.h"
#include "play/Act.h"
#include "play/HumanRules.h"
#include "play/ReplayHeader.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class World;

// One line of a script: at tick `tick`, do `verb` with its arguments.
struct ScriptAction {
    // The first eight are a player's acts on the world; the rest are what a replay adds: the body's keys and
    // view, the tool choices, a panel's button, the last template dropped, the pause screen, a state check and
    // a fresh key or click (it keeps a lesson waiting for the player's pause).
    enum Verb {
        Place, Dig, Break, Activate, Deactivate, Record, Stamp, Goto,
        Move, Look, Tool, Panel, Discard, Quit, Pause, Resume, Leave, Check, Press
    };
    long long tick = 0;
    Verb verb = Goto;
    // The player's acts among the verbs, as the one function that applies them takes them.
    bool isAct() const { return verb <= Stamp; }
    Act act() const { return {static_cast<Act::Tool>(verb), kind, at}; }
    int kind = 0;  // the component of a place (0..4), the template of a stamp (1..), a panel's button
    vec3 at{0, 0, 0};  // the cell acted on, the body's position, or a move's walking keys
    float yaw = 0, pitch = 0;  // look
    bool run = false;  // move
    int value = 0;  // the state a panel's button was stepped to
    int tool[6] = {0, 0, 0, 0, 0, 0};  // tool, chooser, remove, activate, block and template choices
    unsigned long long hash = 0;  // check
    int line = 0;
};

static_assert(ScriptAction::Place == int(Act::Place) && ScriptAction::Stamp == int(Act::Stamp),
              "a script's act verbs name the acts in the same order");

class ActionScript {
public:
    // Actions by tick; several at one tick keep their order in the file.
    std::multimap<long long, ScriptAction> actions;
    // Holds the script to what a person at the controls could do (see `apply`).
    bool human = false;
    // "line N: rule" for the first action that broke a rule of `human`; empty while none has.
    std::string broken;
    // "line N: why" for the last act the player's rules refused (it was not done); empty while none was.
    std::string refused;
    // Where each refused act is told as it happens ("actions line N: why"); none when null.
    std::ostream* notes = nullptr;
    // The header lines of a replay; a plain script has none (format 0).
    ReplayHeader header;

    // Reads "TICK VERB ARGS" lines; blank lines and lines starting with '#' are skipped. On the first line
    // that cannot be read, returns false with `error` naming the line number and what is wrong.
    bool parse(std::istream& in, std::string& error);
    // Reads the script of a regular file no larger than kMostBytes.
    bool load(const std::string& path, std::string& error);
    // "line N: ..." for the first line (in the file's order) that acts on a cell outside a grid of `dims`, or puts
    // the body outside the map's box; empty when every act lies within the map.
    std::string outsideOf(vec3 dims) const;

    // What a script or a replay may hold. The busiest ten minutes the recorder writes are some 150 000 lines and
    // 6 MB; these leave hours of play room and keep the actions read under a hundred megabytes.
    static constexpr long long kMostLines = 500000;
    static constexpr long long kMostBytes = 20000000;
    // Multiplies every action's tick by `factor` (rounded): the same acts done by a slower player. With `human`,
    // an act the stretch pushes into a dialog's first second waits, with every act after it, until that second
    // is over.
    void stretch(double factor);
    // Does every action of this tick, in file order, as the player's tools would. With `human`, each action
    // must first pass the rules of a person at the controls: no act in the first second after a dialog
    // showed, no act on a cell out of the player's reach from where the body is, and no goto faster than
    // the body can fly. The first action that breaks one is not done: `broken` names it and this returns false.
    // A plain script's acts are not presses: its lessons show at their ticks (a replay's press lines hold them
    // back as the player's keys did).
    bool apply(World* w, long long tick);
    // A replay's body: the walking keys and the view of this tick, set just before the player's step, where the
    // match read them.
    void applyBody(World* w, long long tick);
    // A replay's end of a tick: the pause screen's answer, and the state checks. False when a check finds the
    // world other than it was when recorded.
    bool applyAfter(World* w, long long tick);

private:
    bool stretched = false;
    HumanRules rules;
    // A replay's act that is not one of a plain script's: a tool choice, a panel's button, the pause screen.
    void applyReplayAct(World* w, const ScriptAction& a);
};

class StatusScreen;
// Steps the panel's button `button` to `value` (wrapped into its states), as a click that left it there.
void pressPanel(StatusScreen* s, int button, int value);

// The text that `--help` and the README give for the script format.
const char* actionScriptHelp();

// One action as a script line ("120 place 1 5 3 5"), as the reader reads it back.
std::string scriptLine(const ScriptAction& a);
