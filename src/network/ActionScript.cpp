/*
 * Reads a script of player actions into a multimap keyed by tick and replays it against a World
 * one tick at a time. parse, or load which opens a file and hands it to parse, checks each line's
 * tick, verb and numbers; stretch may then rescale every tick; apply runs once per tick and does
 * the actions due then through the same world calls the player's tools use. With human set, apply
 * first notes the player's start and the map's dialog ticks, then stops at the first action that
 * breaks a reach, flight-speed or dialog-pause rule, leaving the reason in broken.
 */
#include "network/ActionScript.h"

#include "graphics/Sound.h"
#include "network/Activate.h"
#include "network/Ship.h"
#include "network/TemplateBlock.h"
#include "world/Event.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {
// hasKind marks a verb whose kind number comes before the cell, so its line has six words instead
// of five.
struct VerbInfo {
    const char* name;
    ScriptAction::Verb verb;
    bool hasKind;
};
const VerbInfo verbs[] = {
    {"place", ScriptAction::Place, true},
    {"dig", ScriptAction::Dig, false},
    {"break", ScriptAction::Break, false},
    {"activate", ScriptAction::Activate, false},
    {"deactivate", ScriptAction::Deactivate, false},
    {"record", ScriptAction::Record, false},
    {"stamp", ScriptAction::Stamp, true},
    {"goto", ScriptAction::Goto, false},
};

// A whole token as a number, nothing left over.
bool toLong(const std::string& s, long long& v) {
    std::istringstream in(s);
    in >> v;
    // Requiring eof after the read means the whole word was taken: "12" passes, "12x" fails.
    return !in.fail() && in.eof();
}
bool toFloat(const std::string& s, float& v) {
    std::istringstream in(s);
    in >> v;
    // Non-finite values are refused as well, so a goto position is always a real point.
    return !in.fail() && in.eof() && std::isfinite(v);
}
}  // namespace

bool ActionScript::parse(std::istream& in, std::string& error) {
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        std::istringstream words(text);
        std::vector<std::string> tok;
        for (std::string w; words >> w;) tok.push_back(w);
        // A word is never empty, so tok[0][0] exists; a line whose first word starts with '#' is a
        // comment even after leading spaces.
        if (tok.empty() || tok[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        ScriptAction a;
        a.line = lineNo;
        if (!toLong(tok[0], a.tick) || a.tick < 0) return fail("the tick must be a whole number, 0 or more");
        if (tok.size() < 2) return fail("a verb must follow the tick");
        const VerbInfo* info = nullptr;
        for (const VerbInfo& v : verbs)
            if (tok[1] == v.name) info = &v;
        if (!info) return fail("unknown verb \"" + tok[1] + "\"");
        a.verb = info->verb;
        // For example "10 place 2 4 5 6" needs 2 + 1 + 3 = 6 words and "10 dig 4 5 6" needs 5; the
        // message counts the words after the verb, so place "takes 4 numbers".
        size_t want = 2 + (info->hasKind ? 1 : 0) + 3;
        if (tok.size() != want)
            return fail(std::string(info->name) + " takes " + std::to_string(want - 2) + " numbers");
        size_t at = 2;
        if (info->hasKind) {
            long long k;
            if (!toLong(tok[at++], k)) return fail("the kind must be a whole number");
            if (a.verb == ScriptAction::Place && (k < 0 || k > 4)) return fail("a component is 0 to 4");
            if (a.verb == ScriptAction::Stamp && (k < 1 || k > 1000000)) return fail("templates count from 1");
            a.kind = static_cast<int>(k);
        }
        for (int axis = 0; axis < 3; ++axis, ++at) {
            // Only goto keeps a fractional position, since it is an eye point rather than a cell.
            if (a.verb == ScriptAction::Goto) {
                if (!toFloat(tok[at], a.at[axis])) return fail("a position is three numbers");
                continue;
            }
            long long c;
            // Cells far outside any map are refused here rather than wrapped into one.
            if (!toLong(tok[at], c) || c < -1000000 || c > 1000000) return fail("a cell is three whole numbers");
            a.at[axis] = static_cast<float>(c);
        }
        // A multimap inserts a key equal to existing ones after them, which is what keeps actions
        // of one tick in file order.
        actions.insert({a.tick, a});
    }
    return true;
}

bool ActionScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    return parse(in, error);
}

void ActionScript::stretch(double factor) {
    // stretched is set only for a real change of speed; apply uses it to decide whether stretched
    // acts must wait out a dialog.
    if (factor != 1) stretched = true;
    std::multimap<long long, ScriptAction> slower;
    for (auto [tick, a] : actions) {
        // llround rounds halves away from zero: tick 7 at factor 1.5 becomes 11. Different ticks
        // may land on the same one, and then they keep their earlier order.
        a.tick = std::llround(static_cast<double>(tick) * factor);
        slower.insert({a.tick, a});
    }
    actions.swap(slower);
}

namespace {
// True when the player's body fits with its eye at `eye`: the grid's own collision test, moving onto it.
bool bodyFits(World* w, vec3 eye) {
    const vec3 nudge(0, 0.001f, 0);
    // The player is moved up by the nudge from just below the eye; if the result is still the eye
    // within 0.0001, nothing blocked the body there.
    return glm::length(w->playerCanMove(eye - nudge, nudge) - eye) < 0.0001f;
}
vec3 eye(World* w) { return w->player.pos; }
}  // namespace

long long ActionScript::dialogBefore(long long tick) const {
    for (long long d : dialogs)
        if (tick > d && tick <= d + dialogPause) return d;
    return 0;
}

std::string ActionScript::humanRule(World* w, long long tick, const ScriptAction& a) {
    if (long long d = dialogBefore(tick)) return "acts in the first second after the dialog of tick " + std::to_string(d);
    // Rounded up, so the reported count is never below what is needed.
    auto number = [](float f) { return std::to_string(static_cast<long long>(std::ceil(f))); };
    if (a.verb == ScriptAction::Goto) {
        const vec3 from = movedTo, to = a.at;
        float across = glm::length(vec2(to.x - from.x, to.z - from.z)), upDown = std::fabs(to.y - from.y);
        // The slower of the two axes decides: 3 cells across and 1 up at 0.3 and 0.2 a tick need
        // max(10, 5) = 10 ticks. The 0.001 slack absorbs float rounding.
        float need = std::max(across / acrossSpeed, upDown / upDownSpeed);
        if (need > static_cast<float>(tick - movedAt) + 0.001f)
            return "moves the body faster than it can fly (" + number(need) + " ticks needed, " +
                   std::to_string(tick - movedAt) + " since the last goto)";
        if (!bodyFits(w, to)) return "puts the body where it does not fit";
        return "";
    }
    // The distance is measured to the cell's centre, hence the 0.5 added on each axis.
    float far = glm::length(a.at + vec3(0.5f) - eye(w));
    if (far > reach) return "acts on a cell out of the player's reach (" + number(far) + " cells from the eye)";
    return "";
}

bool ActionScript::apply(World* w, long long tick) {
    // Runs once, on the first apply; movedAt keeps its initial value, so the first goto is timed
    // from it.
    if (human && !started) {
        // The body starts where the map puts it, and the map's dialogs are known before any of them shows.
        started = true;
        movedTo = w->player.pos;
        for (const Event& e : w->events)
            if (e.activate == displayDialog && e.time > 0) dialogs.push_back(e.time);
    }
    if (long long d = human && stretched && actions.count(tick) ? dialogBefore(tick) : 0) {
        // A slower player is not a script that reads its dialogs any faster: when the stretch pushes acts into
        // a dialog's first second, they and everything after them wait until that second is over.
        const long long wait = d + dialogPause + 1 - tick;
        std::multimap<long long, ScriptAction> later;
        for (auto [t, a] : actions) {
            if (t >= tick) a.tick = t + wait;
            later.insert({a.tick, a});
        }
        actions.swap(later);
    }
    // Actions moved by the wait above are no longer at this tick and run when their new tick
    // arrives.
    auto due = actions.equal_range(tick);
    for (auto it = due.first; it != due.second; ++it) {
        const ScriptAction& a = it->second;
        if (human) {
            std::string rule = humanRule(w, tick, a);
            if (!rule.empty()) {
                broken = "line " + std::to_string(a.line) + ": " + rule;
                return false;
            }
            // The last goto's tick and place are recorded only after it passed the rules, so the
            // next goto is timed from here.
            if (a.verb == ScriptAction::Goto) {
                movedAt = tick;
                movedTo = a.at;
            }
        }
        Player& p = w->player;
        vec3 c = a.at;
        int x = int(c.x), y = int(c.y), z = int(c.z);
        int type = getWBlock(w, x, y, z).type;
        // Each verb is the player's right click with that tool, pointed straight at the cell.
        switch (a.verb) {
            case ScriptAction::Goto:
                p.setPos(c);
                break;
            case ScriptAction::Place: {
                Ship* ship = getShip(w);
                // The player's ray only ever ends in a cell it can pass through: never into stone or a mind.
                if (!ship || ship->store.data[a.kind] < 1 || !blockAttribs.flags(type).passable || !w->canPlayerPlace(c))
                    break;
                // Components 0 to 4 map to block types 9 to 13, built at the ship's current level
                // for that component.
                setBlockWithNotify(w, x, y, z, 9 + a.kind, ship->levels.data[a.kind]);
                ship->store.data[a.kind] -= 1;
                soundManager.play("place3", 1.0f);
                break;
            }
            case ScriptAction::Dig:
                if (!blockAttribs.flags(type).minable) break;
                // Setting remBlock and remStatus starts the player's own dig countdown instead of
                // removing the block at once.
                p.remBlock = c;
                p.remStatus = 30;
                soundManager.play("RM2", 0.7f);
                break;
            case ScriptAction::Break:
                if (!blockAttribs.flags(type).machine) break;
                setBlockWithNotify(w, x, y, z, 8, 0);
                soundManager.play("place1", 1.0f);
                break;
            case ScriptAction::Activate:
                // An action at cell (0, 0, 0) is skipped here, and for deactivate below.
                if (c != vec3(0, 0, 0)) activate(c, w);
                break;
            case ScriptAction::Deactivate:
                if (c != vec3(0, 0, 0)) deactivate(c, w);
                break;
            case ScriptAction::Record:
                if (blockAttribs.flags(type).machine) p.templates.push_back(Template(w, c));
                break;
            case ScriptAction::Stamp:
                // Templates count from 1, so kind K reads slot K - 1; a kind beyond the recorded
                // count is reported and skipped, and the run goes on.
                if (static_cast<size_t>(a.kind) > p.templates.size()) {
                    std::cerr << "actions line " << a.line << ": there is no template " << a.kind << " yet\n";
                    break;
                }
                w->setActiveBlockAndUpdate(x, y, z, new TemplateBlock(w, p.templates[static_cast<size_t>(a.kind - 1)]));
                break;
        }
    }
    return true;
}

// The help text states the human limits as fixed numbers, while the checks above read reach, the
// speeds and dialogPause from members.
const char* actionScriptHelp() {
    return "Action scripts (--actions FILE): one action per line, TICK VERB ARGS, done at the start of that tick\n"
           "before the world moves, with the player's own tools and rules. Blank lines and lines starting\n"
           "with # are skipped; a line that cannot be read stops the run and names its line number.\n"
           "  place KIND X Y Z   put component KIND (0 matter, 1 gens, 2 caps, 3 relays, 4 sensors) into cell X Y Z\n"
           "                     from the ship's stock\n"
           "  dig X Y Z          dig the block out (it goes 30 ticks later and pays back into the ship)\n"
           "  break X Y Z        break a machine block\n"
           "  activate X Y Z     activate the cluster holding cell X Y Z\n"
           "  deactivate X Y Z   deactivate the machine of that cluster\n"
           "  record X Y Z       record the cluster as a new template\n"
           "  stamp K X Y Z      put a construction site for template K (from 1) at cell X Y Z\n"
           "  goto X Y Z         move the player's body (eye position) there\n"
           "With --human the script must keep to what a person could do, or it stops naming the line and the rule:\n"
           "nothing is done in the first second after a dialog shows, a cell acted on lies within 10 cells of the\n"
           "eye where the body is at that tick, and goto moves the body no faster than 0.3 cells a tick across\n"
           "and 0.2 up or down since its last goto. --stretch F multiplies every tick of the script by F.\n";
}
