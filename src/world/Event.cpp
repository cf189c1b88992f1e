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


long long Event::typedTime(double typed) {
    if (!(typed == typed)) return 0;
    if (typed <= -1) return -1;
    if (typed >= static_cast<double>(lastTick)) return lastTick;
    return static_cast<long long>(typed);
}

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
