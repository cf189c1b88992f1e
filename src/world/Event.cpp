/*
 * Decides when a map event may fire and stores events in the map file. A condition has three forms
 * kept in step: numbers that holds tests against the world, text the editor shows and parse reads
 * back, and the record Event::write emits after the dialog items. check runs after parsing and
 * after reading, so a condition from either source meets the same ranges. An event's action is one
 * of two function pointers, saved as a flag bit.
 */
#include "world/Event.h"

#include "world/ActiveBlock.h"
#include "world/MapRecord.h"
#include "world/World.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

// Null until the interface installs its loop; while it is null, dialog events show nothing.
void (*dialogLoop)(Event*, World*) = nullptr;

void victory(Event*, World* w) { w->result = 1; }

void displayDialog(Event* e, World* w) {
    if (dialogLoop) dialogLoop(e, w);
}

namespace {
// Indexed by Kind, so index 0 stays empty for None and the order must match the enum.
const char* const kKindNames[] = {"", "block", "built", "minds", "near"};
const int kLastMachineClass = 15;
}  // namespace

bool EventCondition::holds(const World& w) const {
    switch (kind) {
        case Block:
            // Scans a cube of side 2 * range + 1 around the cell: range 1 tests 27 cells, and any
            // cell outside the world is skipped.
            for (int cx = x - range; cx <= x + range; ++cx)
                for (int cy = y - range; cy <= y + range; ++cy)
                    for (int cz = z - range; cz <= z + range; ++cz)
                        if (w.inside(cx, cy, cz) && w.cell(cx, cy, cz).type == what) return true;
            return false;
        case Built:
            for (ActiveBlock* a : w.actives)
                if (a->alive && a->getType() == what) return true;
            return false;
        case Minds:
            return w.mindsDestroyed >= what;
        case Near: {
            // From the cell's centre to the nearest point of the body, feet to eyes.
            const glm::vec3 c(x + 0.5f, y + 0.5f, z + 0.5f), eye = w.player.pos;
            const float feet = eye.y - w.player.size.y;
            // Clamping the centre's height between feet and eyes gives the body's nearest point.
            // With eyes at y 22, size.y 1.8 and a cell at y 20, the feet are at 20.2 and the
            // centre's 20.5 lies between them, so only the horizontal distance counts.
            const glm::vec3 nearest(eye.x, std::fmax(feet, std::fmin(c.y, eye.y)), eye.z);
            return glm::length(c - nearest) <= static_cast<float>(range);
        }
        default:
            // None holds here, as does any kind outside 1 to 4, so an event without a condition
            // fires on its tick alone.
            return true;
    }
}

std::string EventCondition::text() const {
    if (kind <= None || kind > Near) return "";
    std::ostringstream s;
    s << kKindNames[kind];
    if (kind == Block) s << " " << what;
    if (kind == Built || kind == Minds) s << " " << what;
    if (kind == Block || kind == Near) s << " " << x << " " << y << " " << z << " " << range;
    return s.str();
}

void EventCondition::check() const {
    checkRange("event condition kind", kind, None, Near);
    const bool cell = kind == Block || kind == Near;
    if (kind == Block) checkRange("event condition block type", what, 0, kLastBlockType);
    if (kind == Built) checkRange("event condition machine", what, 2, kLastMachineClass);
    if (kind == Minds) checkRange("event condition minds", what, 1, kMaxMinds);
    // Every field that a kind does not use must be zero, so None and Near carry no number.
    if (kind == None || kind == Near) checkRange("event condition number", what, 0, 0);
    checkRange("event condition x", x, 0, cell ? kMaxCoord : 0);
    checkRange("event condition y", y, 0, cell ? kMaxCoord : 0);
    checkRange("event condition z", z, 0, cell ? kMaxCoord : 0);
    checkRange("event condition range", range, 0, kind == Block ? kMaxBlockRange : kind == Near ? kMaxCoord : 0);
}

bool EventCondition::parse(const std::string& text, EventCondition& out, std::string& why) {
    std::istringstream in(text);
    std::string name;
    EventCondition c;
    // Blank or all-space text means no condition and succeeds.
    if (!(in >> name)) {
        out = c;
        return true;
    }
    for (int k = Block; k <= Near; ++k)
        if (name == kKindNames[k]) c.kind = k;
    if (c.kind == None) {
        why = "condition " + name + " is none of block, built, minds, near";
        return false;
    }
    // Block takes what, x, y, z and range; Near drops what; Built and Minds take only what.
    const int wants = c.kind == Block ? 5 : c.kind == Near ? 4 : 1;
    long long v[5] = {};
    for (int i = 0; i < wants; ++i)
        if (!(in >> v[i])) {
            why = std::string("condition ") + name + " needs " + std::to_string(wants) + " whole numbers";
            return false;
        }
    std::string extra;
    if (in >> extra) {
        why = "condition " + name + " has more than " + std::to_string(wants) + " numbers: " + extra;
        return false;
    }
    // Every number is held to an int's range first, so the range check names what was typed.
    auto num = [&v](int i) {
        return static_cast<int>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, v[i])));
    };
    if (c.kind == Near) {
        c.x = num(0), c.y = num(1), c.z = num(2), c.range = num(3);
    } else {
        c.what = num(0);
        if (c.kind == Block) c.x = num(1), c.y = num(2), c.z = num(3), c.range = num(4);
    }
    try {
        c.check();
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    // On any failure, out keeps its old value; only a condition that passes check is stored.
    out = c;
    return true;
}

void Event::write(std::ostream& out) const {
    writeLong(out, time);
    const bool conditional = when.kind != EventCondition::None;
    // Only the exact victory pointer sets bit 0; any other action is saved as a dialog.
    char action = static_cast<char>((activate == &victory ? 1 : 0) | (conditional ? 2 : 0));
    out.put(action);
    writeInt(out, static_cast<int>(items.size()));
    for (const DialogItem& d : items) d.write(out);
    // Returning here leaves bit 1 clear, which read uses to know that no condition bytes follow.
    if (!conditional) return;
    out.put(static_cast<char>(when.kind));
    for (int v : {when.what, when.x, when.y, when.z, when.range}) writeInt(out, v);
}

void Event::read(std::istream& in) {
    items.clear();
    time = readLong(in);
    char action = 0;
    in.get(action);
    int count = readInt(in);
    // Checked before the ranges, so a truncated file is reported as truncated rather than as a bad
    // time.
    checkRead(in, "event record");
    checkRange("event time", time, -1, lastTick);
    checkRange("event action", static_cast<unsigned char>(action), 0, 3);
    activate = (action & 1) ? &victory : &displayDialog;
    // An empty dialog item is 12 bytes: a count the rest of the file cannot hold is a broken file.
    needBytes(in, count, 12, "dialog item count");
    for (int i = 0; i < count; ++i) items.emplace_back(in);
    // Reset before the flag test, so an event read without a condition does not keep one from an
    // earlier read.
    when = EventCondition();
    dueSince = -1;
    if (!(action & 2)) return;
    char kind = 0;
    in.get(kind);
    EventCondition c;
    c.kind = static_cast<unsigned char>(kind);
    c.what = readInt(in);
    c.x = readInt(in);
    c.y = readInt(in);
    c.z = readInt(in);
    c.range = readInt(in);
    checkRead(in, "an event condition");
    // A flagged condition of kind none would write back without its flag: not what this file says.
    checkRange("event condition kind", c.kind, EventCondition::Block, EventCondition::Near);
    c.check();
    when = c;
}
