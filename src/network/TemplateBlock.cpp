/*
 * Acts as a construction site. It counts the component blocks its plan needs, asks the ship for
 * them every 20 ticks and subtracts each delivery. Once nothing is owed it replaces itself with
 * the planned cells. reqLock keeps only one request outstanding until takeCargo clears it.
 */
#include "network/TemplateBlock.h"

#include "network/Ship.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

TemplateBlock::TemplateBlock(World* w, const Template& t) : Netable(w, 0.0f, 0), plan(t) {
    // Only component blocks are delivered; anything else in the plan is built for free.
    for (const auto& e : plan.data)
        if (e.second >= 9 && e.second <= 13) needs.data[e.second - 9] += 1;
}

void TemplateBlock::setPos(vec3 p) {
    Netable::setPos(p);
    // The integrity check then watches only the site's own cell, not the plan's cells.
    blocks = {p};
}

void TemplateBlock::update(long long tick) {
    Netable::update(tick);
    if (!alive) return;
    if (tick % 20 == 3) {
        bool ready = true;
        for (int n : needs.data)
            if (n > 0) ready = false;
        if (ready) {
            int x = int(pos.x), y = int(pos.y), z = int(pos.z);
            // The site's cell is cleared first, so that the plan's cell at offset zero, the
            // anchor, can be built there too.
            setBlockWithNotify(world, x, y, z, BlockType::Air, 10);
            for (const auto& e : plan.data) {
                vec3 c = pos + e.first;
                int cx = int(c.x), cy = int(c.y), cz = int(c.z);
                // Build around what is already there.
                if (getWBlock(world, cx, cy, cz).type == BlockType::Air) setBlockWithNotify(world, cx, cy, cz, e.second, 10);
            }
            alive = false;
            return;
        }
    }
    // The ship is asked for everything still owed, and takeRequested gives at most what it holds.
    if (tick % 20 == 5 && !reqLock) {
        Ship* ship = getShip(world);
        if (ship && ship->handleTemplateRequest(needs, this)) reqLock = true;
    }
}

void TemplateBlock::onClick() {
    auto* s = new StatusScreen("TemplateBlock", pos);
    const char* names[5] = {"Mass", "Generators", "Capacitors", "Relays", "Sensors"};
    for (int i = 0; i < 5; ++i) s->addLabel(SLabel(names[i], &needs.data[i], nullptr, 0));
    openPanel(s);
}

void TemplateBlock::takeCargo(resourceStruct c) {
    for (int i = 0; i < 5; ++i) needs.data[i] -= c.data[i];
    reqLock = false;
}
