#include "network/Template.h"

#include "network/FloodFill.h"
#include "network/Netable.h"
#include "world/World.h"

Template::Template(World* w, vec3 v) : start(v) {
    getComposition(v, w, data);
    std::set<std::pair<vec3, int>, paircomp> relative;
    for (const auto& e : data) relative.insert({e.first - start, e.second});
    data.swap(relative);
}

void Template::getComposition(vec3 pos, World* w, std::set<std::pair<vec3, int>, paircomp>& l) {
    floodCells(pos, [&](vec3 p) {
        int type = getWBlock(w, int(p.x), int(p.y), int(p.z)).type;
        if (!blockAttribs.flags(type).machine) return false;
        if (l.count({p, 0})) return false;
        if (type == 14) {
            // A running machine is recorded as the block its core stands for.
            type = getActiveBlockType(w, p);
            templateActiveBlock(w, p, l);
        }
        // Cells held by a machine's moving parts are not part of the blueprint.
        if (type == 6) return false;
        l.insert({p, type});
        if (p.y < start.y) start = p;
        return true;
    });
}

void templateActiveBlock(World*, vec3, std::set<std::pair<vec3, int>, paircomp>&) {
    // Turrets and mortars keep barrel and dish cells outside the grid; those machines add them
    // here once they exist. Every other machine is all in the grid.
}
