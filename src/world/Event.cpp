#include "world/Event.h"

#include "world/ActiveBlock.h"
#include "world/MapRecord.h"
#include "world/World.h"

#include <cstdint>
#include <istream>
#include <ostream>

void (*dialogLoop)(Event*, World*) = nullptr;

void victory(Event*, World* w) { w->result = 1; }

void displayDialog(Event* e, World* w) {
    if (dialogLoop) dialogLoop(e, w);
}

namespace {
void writeLong(std::ostream& out, long long v) {
    auto u = static_cast<uint64_t>(v);
    writeInt(out, static_cast<int>(static_cast<uint32_t>(u & 0xffffffffu)));
    writeInt(out, static_cast<int>(static_cast<uint32_t>(u >> 32)));
}

long long readLong(std::istream& in) {
    uint64_t lo = static_cast<uint32_t>(readInt(in));
    uint64_t hi = static_cast<uint32_t>(readInt(in));
    return static_cast<long long>(lo | (hi << 32));
}
}  // namespace

void Event::write(std::ostream& out) const {
    writeLong(out, time);
    char action = activate == &victory ? 1 : 0;
    out.put(action);
    writeInt(out, static_cast<int>(items.size()));
    for (const DialogItem& d : items) d.write(out);
}

void Event::read(std::istream& in) {
    items.clear();
    time = readLong(in);
    char action = 0;
    in.get(action);
    int count = readInt(in);
    checkRead(in, "event record");
    checkRange("event time", time, -1, lastTick);
    checkRange("event action", static_cast<unsigned char>(action), 0, 1);
    activate = action == 1 ? &victory : &displayDialog;
    // An empty dialog item is 12 bytes: a count the rest of the file cannot hold is a broken file.
    needBytes(in, count, 12, "dialog item count");
    for (int i = 0; i < count; ++i) items.emplace_back(in);
}
