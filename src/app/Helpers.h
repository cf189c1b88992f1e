// Shared position helpers: the text form of a vec3 and the two orders that every set of positions uses.
#pragma once

#include <glm/glm.hpp>
#include <ostream>
#include <utility>

using glm::mat4;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace glm {
// "1 2.5 3": the components as floats, one blank apart, nothing around them.
std::ostream& operator<<(std::ostream& out, const vec3& v);
}  // namespace glm

// x, then y, then z: the order of every set of cell positions.
struct veccomp {
    bool operator()(const vec3& a, const vec3& b) const {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
    }
};

// Compares only the positions, so a set ordered by it keeps one entry per cell.
struct paircomp {
    bool operator()(const std::pair<vec3, int>& a, const std::pair<vec3, int>& b) const {
        return veccomp()(a.first, b.first);
    }
};
