// floodCells: a depth-first walk over face neighbours that keeps the order of the plain recursive walk
// without its stack depth, so a cluster of any size can be surveyed.
#pragma once

#include "app/Helpers.h"

#include <vector>

// `enter(p)` is called for the start and, in the order x+1, x-1, y+1, y-1, z+1, z-1, for each
// neighbour of every cell it accepted, exactly when the recursive walk would call it; it returns
// whether the walk goes on from p.
template <typename Enter>
void floodCells(vec3 start, Enter enter) {
    static const vec3 steps[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    struct Frame {
        vec3 p;
        int next;
    };
    std::vector<Frame> stack;
    if (enter(start)) stack.push_back({start, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == 6) {
            stack.pop_back();
            continue;
        }
        vec3 n = top.p + steps[top.next++];
        if (enter(n)) stack.push_back({n, 0});
    }
}
