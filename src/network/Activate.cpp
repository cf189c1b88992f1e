#include "network/Activate.h"

#include "defence/Mortor.h"
#include "defence/Shield.h"
#include "defence/Turret.h"
#include "graphics/Sound.h"
#include "network/Factory.h"
#include "network/Generator.h"
#include "network/Mine.h"
#include "network/Relay.h"
#include "network/ScienceCenter.h"
#include "network/Ship.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <list>
#include <vector>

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
    const glm::ivec3 size(getDims(w));
    const int H = size.y, D = size.z;
    if (size.x <= 0 || H <= 0 || D <= 0) return;
    // Visited cells in one bit each, laid out as the grid is: a tree lookup per cell would cost far more than
    // the walk itself. Only cells inside the world can be machine blocks, so only they ever get a bit.
    const size_t cellCount = static_cast<size_t>(size.x) * H * D;
    // The bits and the walk's stack keep their memory from one survey to the next: fresh pages for a big
    // cluster cost more than walking it.
    static thread_local std::vector<uint64_t> seen;
    static thread_local std::vector<glm::ivec3> stack;
    seen.assign((cellCount + 63) / 64, 0);
    stack.clear();
    size_t walked = 0;
    auto index = [&](int x, int y, int z) { return (static_cast<size_t>(x) * H + y) * D + z; };
    auto inside = [&](glm::ivec3 c) {
        return c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < size.x && c.y < size.y && c.z < size.z;
    };
    for (const vec3& c : blocks) {
        const glm::ivec3 cell(c);
        if (inside(cell)) seen[index(cell.x, cell.y, cell.z) / 64] |= uint64_t(1) << (index(cell.x, cell.y, cell.z) % 64);
    }
    // Which types are machine blocks, by type, read once rather than a table row per step.
    bool machine[64];
    for (int t = 0; t < 64; ++t) machine[t] = blockAttribs.flags(t).machine;
    const Block* grid = &w->cell(0, 0, 0);
    // The walk: every machine cell joined face to face to the start, in any order, since the cells come out
    // sorted from the bits and the counts do not care.
    glm::ivec3 lo(std::numeric_limits<int>::max()), hi(std::numeric_limits<int>::min());
    auto enter = [&](glm::ivec3 c) {
        if (!inside(c)) return;
        const size_t i = index(c.x, c.y, c.z);
        if (seen[i / 64] >> (i % 64) & 1) return;
        const int t = grid[i].type;
        if (!(static_cast<unsigned>(t) < 64 ? machine[t] : blockAttribs.flags(t).machine)) return;
        seen[i / 64] |= uint64_t(1) << (i % 64);
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
        if (t >= 9 && t <= 13) {
            comp.data[t - 9] += 1;
            levels.data[t - 9] = ship ? ship->levels.data[t - 9] : 0;
        }
        if (t == BlockType::Machine) comp.energy += 1;
        ++walked;
        stack.push_back(c);
    };
    enter(glm::ivec3(pos));
    while (!stack.empty()) {
        const glm::ivec3 c = stack.back();
        stack.pop_back();
        enter({c.x + 1, c.y, c.z});
        enter({c.x - 1, c.y, c.z});
        enter({c.x, c.y + 1, c.z});
        enter({c.x, c.y - 1, c.z});
        enter({c.x, c.y, c.z + 1});
        enter({c.x, c.y, c.z - 1});
    }
    // Read out in grid order, which is the set order: x, then y, then z.
    CellSet found;
    found.reserve(walked);
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z) {
                const size_t i = index(x, y, z);
                if (seen[i / 64] >> (i % 64) & 1)
                    found.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
            }
    if (blocks.empty()) {
        blocks.swap(found);
        return;
    }
    // Cells handed in are marked too and may lie inside the box: the union keeps each cell once.
    CellSet all;
    all.reserve(blocks.size() + found.size());
    std::set_union(blocks.begin(), blocks.end(), found.begin(), found.end(), std::back_inserter(all), veccomp());
    blocks.swap(all);
}

std::set<vec3, veccomp> asSet(const CellSet& cells) { return std::set<vec3, veccomp>(cells.begin(), cells.end()); }

const char* const kShipStays = "The ship stays whole";

bool isShipCore(World* w, vec3 c) {
    for (ActiveBlock* a : w->actives)
        if (a->getType() == ActiveType::Ship && a->pos == c) return true;
    return false;
}

namespace {
const char* const kNoMachine = "No machine here";

bool holdsCore(World* w, const CellSet& blocks, bool shipOnly) {
    for (const vec3& c : blocks)
        if (typeAt(w, c) == BlockType::Machine && (!shipOnly || isShipCore(w, c))) return true;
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
        if (typeAt(w, c) != BlockType::Machine) continue;
        // Blocks joined to the ship share its cluster; taking the ship apart would lose the match at once.
        if (isShipCore(w, c)) continue;
        ActiveBlock* a = w->getActBlock(c);
        Ship* ship = getShip(w);
        if (a && a->getType() == ActiveType::Factory && ship) {
            // The matter goes home now; the factory must not hand it out again before it shuts down.
            Factory* f = static_cast<Factory*>(a);
            ship->store.matter += f->store.matter;
            f->store.matter = 0;
            f->tabulateCargo();
        }
        setBlockWithNotify(w, int(c.x), int(c.y), int(c.z), BlockType::Air, 0);
        return "";
    }
    return kShipStays;
}

void actGenerator(World* w, vec3 pos, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    if (typeAt(w, pos) != BlockType::Generator) return;
    Ship* ship = getShip(w);
    size_t limit = static_cast<size_t>(4 * ((ship ? ship->levels.gens : 0) + 1));
    if (blocks.size() > limit) return;
    build(w, pos, new Generator(w, comp.gens, comp.caps, comp.sensors, asSet(blocks)));
}

void actRelay(World* w, vec3, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    // A cluster lying wholly on the bottom layer has no cell above 0: its first cell takes the core.
    vec3 top = *blocks.begin();
    for (const vec3& c : blocks)
        if (c.y > top.y) top = c;
    int head = typeAt(w, top);
    build(w, top, new Relay(w, comp.sensors, comp.caps, comp.matter, head, asSet(blocks)));
}

void actSC(World* w, vec3 pos, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    for (const vec3& c : blocks)
        if (typeAt(w, c) > BlockType::Matter && typeAt(w, c - vec3(0, 1, 0)) != BlockType::Matter) return;
    if (typeAt(w, pos) != BlockType::Matter) return;
    build(w, pos, new ScienceCenter(w, comp, asSet(blocks)));
}

void actFactory(World* w, vec3 pos, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    int head = typeAt(w, pos);
    build(w, pos, new Factory(w, comp.sensors, comp.matter, comp.gens, comp.caps, head, asSet(blocks)));
}

bool actMine(World* w, vec3, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    std::vector<vec3> heads, feet;
    for (const vec3& c : blocks) {
        int below = typeAt(w, c - vec3(0, 1, 0));
        // Resting on the ground: the cell below is solid ground, not more machine.
        if (blockAttribs.flags(below).machine || blockAttribs.flags(below).renderPass != 1) continue;
        (typeAt(w, c) == BlockType::Relay ? heads : feet).push_back(c);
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
    build(w, head, new Mine(w, int(head.y), minX, minZ, maxX, maxZ, comp, asSet(blocks)));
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
                if (getWBlock(w, x, y, z).type != BlockType::Air) {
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
    plan.top = topOf(w, blocks, [](int t) { return t == BlockType::Matter; });
    if (plan.top == vec3(0, 0, 0) || !noneElseOnLevel(blocks, plan.top)) return false;
    plan.base.clear();
    for (const vec3& c : blocks) {
        bool relay = typeAt(w, c) == BlockType::Relay;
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
    build(w, plan.top, new Mortor(w, comp, asSet(blocks), dish, std::sqrt(static_cast<float>(plan.size))));
    return true;
}

bool turretShape(World* w, const CellSet& blocks, TurretPlan& plan) {
    auto hull = [](int t) { return t == BlockType::Matter || t == BlockType::Capacitor; };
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
    build(w, plan.top, new Turret(w, comp, asSet(blocks), head, plan.head));
    return true;
}

bool shieldShape(World* w, const CellSet& blocks, vec3& top) {
    top = topOf(w, blocks, [](int t) { return t == BlockType::Matter; });
    if (top == vec3(0, 0, 0) || !noneElseOnLevel(blocks, top)) return false;
    for (const vec3& c : blocks)
        if ((c.y > top.y) != (typeAt(w, c) == BlockType::Generator)) return false;
    return true;
}

bool actShield(World* w, vec3, resourceStruct& comp, resourceStruct&, CellSet& blocks) {
    vec3 top;
    if (!shieldShape(w, blocks, top)) return false;
    build(w, top, new Shield(w, comp, asSet(blocks)));
    return true;
}
