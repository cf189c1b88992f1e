// One world tick and the pieces it runs: events, the player's step, the end test, difficulty.
#include "defence/Entity.h"
#include "murk/ZovaVazi.h"
#include "network/Netable.h"
#include "network/Ship.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <cstring>


void World::fireEvents(long long time) {
    for (auto it = events.begin(); it != events.end();) {
        // A lesson with a condition waits, once its tick has come, until the player has done what it builds on;
        // a victory line with one is shown only if it holds when the match is won.
        const bool conditional = it->when.kind != EventCondition::None;
        bool due = it->time == time || (it->waiting && time > it->time);
        if (conditional && time < 0) due = due && it->when.holds(*this);
        if (conditional && time >= 0)
            due = it->time >= 0 && time >= it->time && (it->dueSince >= 0 || it->when.holds(*this));
        if (!due) {
            ++it;
            continue;
        }
        if (conditional && time >= 0 && it->dueSince < 0) it->dueSince = time;
        const long long dueAt = conditional && time >= 0 ? it->dueSince : it->time;
        // A lesson due in the middle of the player's acts comes at their first pause (but no later than
        // longestWait), and never straight after another one: lessons held together come a calm stretch apart,
        // not as one long run of lines. A victory never waits.
        const bool held = player.busy() && time - dueAt < Event::longestWait;
        const bool tooSoon = lastDialogAt > 0 && time - lastDialogAt < Player::quietForDialog;
        if (time >= 0 && it->activate == &displayDialog && (held || tooSoon)) {
            it->waiting = true;
            ++it;
            continue;
        }
        if (it->activate == &displayDialog && time >= 0) lastDialogAt = time;
        if (it->activate) it->activate(&*it, this);
        it = events.erase(it);
    }
}

void World::tick(long long l) {
    now = l;
    fireEvents(l);
    // A dialog may have stopped the walk: the keys and view the step uses are the ones known from here on.
    if (beforePlayerStep) beforePlayerStep(l);
    updatePlayer();
    updateConverts();

    sunPos = vec3(glm::rotate(mat4(1.0f), glm::radians(0.001f), vec3(1, 0, 0)) * vec4(sunPos, 0.0f));

    castViewRay();

    bool renet = false;
    for (auto it = actives.begin(); it != actives.end();) {
        ActiveBlock* a = *it;
        if (a->alive) {
            a->update(l);
            ++it;
            continue;
        }
        noteGone(a);
        // No node may keep a link to a deleted one; unlink also forgets a dead ship.
        if (a->getType() == 1) ++mindsDestroyed;
        if (a->isNetable()) {
            unlink(static_cast<Netable*>(a));
            renet = true;
        }
        delete a;
        it = actives.erase(it);
    }

    checkEnd();
    if (renet) updateNet();

    // Packets and shots move, hit and die; an entity placed this tick waits for the next one.
    for (auto& column : sectors)
        for (SectorRenderer& s : column) updateEntities(s);
}

unsigned long long World::stateHash() const {
    // FNV-1a over what a diverging match shows first: the cells, the body, the machines and the ship's store. The
    // cells come in as the grid's own fingerprint, kept as they change: a pass over them all would stall the match
    // loop of a recorded match every time it checks.
    unsigned long long h = 1469598103934665603ULL;
    auto mix = [&h](unsigned long long v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ULL;
        }
    };
    mix(static_cast<unsigned long long>(width) << 42 ^ static_cast<unsigned long long>(height) << 21 ^ depth);
    mix(grid.fingerprint());
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return static_cast<unsigned long long>(u);
    };
    mix(bits(player.pos.x) << 32 | bits(player.pos.y));
    mix(bits(player.pos.z) << 32 | static_cast<uint32_t>(player.health));
    mix(actives.size());
    if (theShip) {
        for (int v : theShip->store.data) mix(static_cast<unsigned long long>(static_cast<uint32_t>(v)));
        mix(bits(theShip->store.energy));
    }
    return h;
}

void World::checkEnd() {
    bool ship = false, mind = false;
    for (ActiveBlock* a : actives) {
        int t = a->getType();
        ship = ship || t == ActiveType::Ship;
        mind = mind || t == ActiveType::Mind;
    }
    // The order matters: with the last mind gone the match is won even if the ship fell too.
    if (player.health < 0) {
        result = 2;
        lossReason = *player.hurtBy ? player.hurtBy : "Your body gave out";
    }
    if (!ship) {
        result = 2;
        lossReason = "The ship was overrun";
    }
    if (!mind) {
        result = 1;
        lossReason.clear();
    }
}

void World::applyDif(float f) {
    for (ActiveBlock* a : actives)
        if (a->getType() == ActiveType::Mind) {
            auto* m = static_cast<ZovaVazi*>(a);
            double s = static_cast<double>(m->strength) * f;
            // A strength from a map times a large factor must still fit a cell.
            m->strength = ZovaVazi::cellStrength(s);
            // Murk laid at strength 0 is stored as 10: an easier level must not turn a weak mind into that.
            if (m->strength == 0 && s > 0) m->strength = 1;
        }
}

bool World::hurtPlayer() {
    const vec3 p = player.pos, s = player.size;
    // Whole steps of 0.49 over a body of a few cells; the step cap keeps a wild position from spinning forever.
    const int maxSteps = 64;
    int i = 0;
    for (float x = p.x - s.x; x < p.x + s.x && i < maxSteps; x += 0.49f, ++i) {
        int j = 0;
        for (float y = p.y - s.y; y < p.y && j < maxSteps; y += 0.49f, ++j) {
            int k = 0;
            for (float z = p.z - s.z; z < p.z + s.z && k < maxSteps; z += 0.49f, ++k)
                if (getBlock(vec3(x, y, z)).type == BlockType::Murk) return true;
        }
    }
    return false;
}

void World::updatePlayer() {
    player.update();
    if (hurtPlayer()) {
        player.health -= 2;
        player.hurtBy = "You were caught in the murk";
    }
    if (player.remStatus == 0 && player.remBlock != vec3(0, 0, 0)) {
        vec3 r = player.remBlock;
        if (theShip) returnMatter(theShip, getBlock(r).type);
        setBlockAndUpdate(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.z), BlockType::Air, 0);
        player.remBlock = vec3(0, 0, 0);
    }
}

void World::updateEntities(SectorRenderer& s) {
    // Entities that an update places here join the end of the list; they wait for the next tick.
    size_t n = s.ents.size();
    auto it = s.ents.begin();
    for (size_t i = 0; i < n; ++i) {
        Entity* e = *it;
        // The nearest sector is home to anything outside the table, so it keeps moving
        // (and dies) instead of being handed back here forever.
        bool home = sectorIndex(e->pos.x, sectors.size()) == static_cast<size_t>(s.posX) &&
                    sectorIndex(e->pos.z, sectors[static_cast<size_t>(s.posX)].size()) == static_cast<size_t>(s.posZ);
        if (!home) {
            it = s.ents.erase(it);
            placeEntity(e);
        } else if (e->alive) {
            e->update();
            ++it;
        } else {
            delete e;
            it = s.ents.erase(it);
        }
    }
}
