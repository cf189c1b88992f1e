#include "network/Activate.h"

#include "defence/Mortor.h"
#include "defence/Shield.h"
#include "defence/Turret.h"
#include "graphics/Sound.h"
#include "network/Factory.h"
#include "network/FloodFill.h"
#include "network/Generator.h"
#include "network/Mine.h"
#include "network/Relay.h"
#include "network/ScienceCenter.h"
#include "network/Ship.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <list>

namespace {
int typeAt(World* w, vec3 p) { return getWBlock(w, int(p.x), int(p.y), int(p.z)).type; }

// The first cell, in set order, with the greatest y among the cells of a kind. The scan starts
// at (0, 0, 0), so a cell on the bottom layer never becomes the top; (0, 0, 0) means none.
template <typename Kind>
vec3 topOf(World* w, const CellSet& blocks, Kind kind) {
    vec3 top(0, 0, 0);
    for (const vec3& c : blocks)
        if (kind(typeAt(w, c)) && c.y > top.y) top = c;
    return top;
}

bool noneElseOnLevel(const CellSet& blocks, vec3 top) {
    for (const vec3& c : blocks)
        if (c.y == top.y && c != top) return false;
    return true;
}

void build(World* w, vec3 at, Netable* machine) {
    w->setActiveBlockAndUpdate(int(at.x), int(at.y), int(at.z), machine);
    soundManager.play("ON", 1.0f);
}
}  // namespace

void getComposition(vec3 pos, World* w, resourceStruct& comp, resourceStruct& levels, CellSet& blocks) {
    Ship* ship = getShip(w);
    floodCells(pos, [&](vec3 p) {
        int t = typeAt(w, p);
        if (!blockAttribs.flags(t).machine) return false;
        if (!blocks.insert(p).second) return false;
        if (t >= 9 && t <= 13) {
            comp.data[t - 9] += 1;
            levels.data[t - 9] = ship ? ship->levels.data[t - 9] : 0;
        }
        if (t == 14) comp.energy += 1;
        return true;
    });
}

namespace {
const char* const kNoMachine = "No machine here";
const char* const kShipStays = "The ship stays whole";

bool isShipCore(World* w, vec3 c) {
    for (ActiveBlock* a : w->actives)
        if (a->getType() == 2 && a->pos == c) return true;
    return false;
}

bool holdsCore(World* w, const CellSet& blocks, bool shipOnly) {
    for (const vec3& c : blocks)
        if (typeAt(w, c) == 14 && (!shipOnly || isShipCore(w, c))) return true;
    return false;
}
}  // namespace

std::string activate(vec3 loc, World* w) {
    resourceStruct comp, levels;
    CellSet blocks;
    getComposition(loc, w, comp, levels, blocks);
    if (blocks.empty()) return kNoMachine;
    if (comp.energy > 0) return holdsCore(w, blocks, true) ? kShipStays : "Already a machine";
    int g = comp.gens, r = comp.relays, m = comp.matter;
    if (g >= 1 && r == 0 && m == 0) {
        actGenerator(w, loc, comp, levels, blocks);
    } else if (g == 0 && r >= 1) {
        actRelay(w, loc, comp, levels, blocks);
    } else if (r != 0 || m < 1) {
        actSC(w, loc, comp, levels, blocks);
        if (!actMortor(w, loc, comp, levels, blocks) && g > 0 && r > 0)
            if (!actMine(w, loc, comp, levels, blocks)) actTurret(w, loc, comp, levels, blocks);
    } else if (!(g > 0 && actShield(w, loc, comp, levels, blocks))) {
        actFactory(w, loc, comp, levels, blocks);
    }
    // Every builder that builds leaves a core in the cluster.
    return holdsCore(w, blocks, false) ? "" : "No machine has this shape";
}

std::string deactivate(vec3 loc, World* w) {
    resourceStruct comp, levels;
    CellSet blocks;
    getComposition(loc, w, comp, levels, blocks);
    if (comp.energy == 0) return kNoMachine;
    for (const vec3& c : blocks) {
        if (typeAt(w, c) != 14) continue;
        // Blocks joined to the ship share its cluster; taking the ship apart would lose the match at once.
        if (isShipCore(w, c)) continue;
        ActiveBlock* a = w->getActBlock(c);
        Ship* ship = getShip(w);
        if (a && a->getType() == 7 && ship) {
            // The matter goes home now; the factory must not hand it out again before it shuts down.
            Factory* f = static_cast<Factory*>(a);
            ship->store.matter += f->store.matter;
            f->store.matter = 0;
            f->tabulateCargo();
        }
        setBlockWithNotify(w, int(c.x), int(c.y), int(c.z), 0, 0);
        return "";
    }
    return kShipStays;
}

void actGenerator(World* w, vec3 pos, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    if (typeAt(w, pos) != 10) return;
    Ship* ship = getShip(w);
    size_t limit = static_cast<size_t>(4 * ((ship ? ship->levels.gens : 0) + 1));
    if (blocks.size() > limit) return;
    build(w, pos, new Generator(w, comp.gens, comp.caps, comp.sensors, blocks));
}

void actRelay(World* w, vec3, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    // A cluster lying wholly on the bottom layer has no cell above 0: its first cell takes the core.
    vec3 top = *blocks.begin();
    for (const vec3& c : blocks)
        if (c.y > top.y) top = c;
    int head = typeAt(w, top);
    build(w, top, new Relay(w, comp.sensors, comp.caps, comp.matter, head, blocks));
}

void actSC(World* w, vec3 pos, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    for (const vec3& c : blocks)
        if (typeAt(w, c) > 9 && typeAt(w, c - vec3(0, 1, 0)) != 9) return;
    if (typeAt(w, pos) != 9) return;
    build(w, pos, new ScienceCenter(w, comp, blocks));
}

void actFactory(World* w, vec3 pos, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    int head = typeAt(w, pos);
    build(w, pos, new Factory(w, comp.sensors, comp.matter, comp.gens, comp.caps, head, blocks));
}

bool actMine(World* w, vec3, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    std::vector<vec3> heads, feet;
    for (const vec3& c : blocks) {
        int below = typeAt(w, c - vec3(0, 1, 0));
        // Resting on the ground: the cell below is solid ground, not more machine.
        if (blockAttribs.flags(below).machine || blockAttribs.flags(below).renderPass != 1) continue;
        (typeAt(w, c) == 12 ? heads : feet).push_back(c);
    }
    if (heads.size() != 1) return false;
    vec3 head = heads.front();
    int minX = int(head.x) - 1, maxX = int(head.x) + 1, minZ = int(head.z) - 1, maxZ = int(head.z) + 1;
    for (const vec3& f : feet) {
        minX = std::min(minX, int(f.x));
        maxX = std::max(maxX, int(f.x));
        minZ = std::min(minZ, int(f.z));
        maxZ = std::max(maxZ, int(f.z));
    }
    build(w, head, new Mine(w, int(head.y), minX, minZ, maxX, maxZ, comp, blocks));
    return true;
}

int dishVolume(World* w, const std::vector<vec3>& base) {
    int maxX = 0, minX = 10000, maxZ = 0, minZ = 10000, maxY = 0, minY = 100000;
    for (const vec3& c : base) {
        maxX = std::max(maxX, int(c.x));
        minX = std::min(minX, int(c.x));
        maxY = std::max(maxY, int(c.y));
        minY = std::min(minY, int(c.y));
        maxZ = std::max(maxZ, int(c.z));
        minZ = std::min(minZ, int(c.z));
    }
    int total = 0;
    for (int x = minX; x <= maxX; ++x)
        for (int z = minZ; z <= maxZ; ++z) {
            bool solidSeen = false;
            int run = 0;
            for (int y = minY; y <= maxY; ++y) {
                if (getWBlock(w, x, y, z).type != 0) {
                    total += run;
                    run = 0;
                    solidSeen = true;
                } else if (solidSeen) {
                    ++run;
                }
            }
        }
    return total;
}

bool mortarShape(World* w, const resourceStruct& comp, const CellSet& blocks, MortarPlan& plan) {
    if (comp.gens < comp.relays) return false;
    plan.top = topOf(w, blocks, [](int t) { return t == 9; });
    if (plan.top == vec3(0, 0, 0) || !noneElseOnLevel(blocks, plan.top)) return false;
    plan.base.clear();
    for (const vec3& c : blocks) {
        bool relay = typeAt(w, c) == 12;
        if ((c.y > plan.top.y) != relay) return false;
        if (relay) plan.base.push_back(c);
    }
    plan.size = dishVolume(w, plan.base);
    return plan.size >= 1;
}

bool actMortor(World* w, vec3, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    MortarPlan plan;
    if (!mortarShape(w, comp, blocks, plan)) return false;
    std::list<vec3> dish(plan.base.begin(), plan.base.end());
    build(w, plan.top, new Mortor(w, comp, blocks, dish, std::sqrt(static_cast<float>(plan.size))));
    return true;
}

bool turretShape(World* w, const CellSet& blocks, TurretPlan& plan) {
    auto hull = [](int t) { return t == 9 || t == 11; };
    plan.top = topOf(w, blocks, hull);
    if (plan.top == vec3(0, 0, 0) || !noneElseOnLevel(blocks, plan.top)) return false;
    plan.topBlock.clear();
    for (const vec3& c : blocks) {
        int t = typeAt(w, c);
        if (c.y < plan.top.y && !hull(t)) return false;
        if (c.y > plan.top.y) plan.topBlock.push_back({c, t});
    }
    plan.head = typeAt(w, plan.top);
    return true;
}

bool actTurret(World* w, vec3, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    TurretPlan plan;
    if (!turretShape(w, blocks, plan)) return false;
    std::list<std::pair<vec3, int>> head(plan.topBlock.begin(), plan.topBlock.end());
    build(w, plan.top, new Turret(w, comp, blocks, head, plan.head));
    return true;
}

bool shieldShape(World* w, const CellSet& blocks, vec3& top) {
    top = topOf(w, blocks, [](int t) { return t == 9; });
    if (top == vec3(0, 0, 0) || !noneElseOnLevel(blocks, top)) return false;
    for (const vec3& c : blocks)
        if ((c.y > top.y) != (typeAt(w, c) == 10)) return false;
    return true;
}

bool actShield(World* w, vec3, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    vec3 top;
    if (!shieldShape(w, blocks, top)) return false;
    build(w, top, new Shield(w, comp, blocks));
    return true;
}
