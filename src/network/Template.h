// Template: a recorded blueprint of a machine cluster that the template tool can stamp as a construction site.
#pragma once

#include "app/Helpers.h"

#include <set>
#include <string>
#include <utility>

class World;

class Template {
public:
    std::string text;
    std::string tex;
    // The anchor: the lowest recorded cell while recording; the shape is relative to it.
    vec3 start{0, 0, 0};
    // One entry per cell, keyed by position alone.
    std::set<std::pair<vec3, int>, paircomp> data;

    Template() = default;
    // Records the machine-block cluster that contains v.
    Template(World* w, vec3 v);

    void getComposition(vec3 pos, World* w, std::set<std::pair<vec3, int>, paircomp>& l);
};

// Adds the cells a machine at pos keeps outside the grid (a turret's barrel, a mortar's dish).
void templateActiveBlock(World* w, vec3 pos, std::set<std::pair<vec3, int>, paircomp>& l);
