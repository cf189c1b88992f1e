#include "network/Template.h"

#include "defence/Mortor.h"
#include "defence/Turret.h"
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
        if (type == BlockType::Machine) {
            // A running machine is recorded as the block its core stands for.
            type = getActiveBlockType(w, p);
            templateActiveBlock(w, p, l);
        }
        // Cells held by a machine's moving parts are not part of the blueprint.
        if (type == BlockType::Head) return false;
        l.insert({p, type});
        if (p.y < start.y) start = p;
        return true;
    });
}

void templateActiveBlock(World* w, vec3 pos, std::set<std::pair<vec3, int>, paircomp>& l) {
    // Turrets and mortars keep their barrel and dish out of the grid; every other machine is all in it.
    ActiveBlock* a = w->getActBlock(pos);
    if (!a) return;
    if (a->getType() == ActiveType::Turret)
        for (const auto& cell : static_cast<Turret*>(a)->top) l.insert(cell);
    if (a->getType() == ActiveType::Mortar)
        for (const vec3& cell : static_cast<Mortor*>(a)->top) l.insert({cell, 12});
}
