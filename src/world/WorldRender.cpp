// The world's drawing: face extraction for sector meshes, render targets and the passes of a frame.
#include "app/GameOptions.h"
#include "graphics/ShaderHelp.h"
#include "render/DrawUtil.h"
#include "world/World.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <iostream>

void World::renderSector(int sx, int sz, SectorRenderer& s) {
    int x0 = 10 * sx, z0 = 10 * sz;
    if (x0 < 0 || static_cast<unsigned>(x0) >= width || z0 < 0 || static_cast<unsigned>(z0) >= depth) return;
    minx = x0;
    minz = z0;
    maxx = std::min(x0 + 10, static_cast<int>(width));
    maxz = std::min(z0 + 10, static_cast<int>(depth));
    const int h = static_cast<int>(height);
    static const int step[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int x = x0; x < maxx; ++x)
        for (int y = 0; y < h; ++y)
            for (int z = z0; z < maxz; ++z) {
                int t = cell(x, y, z).type;
                int p = blockAttribs.flags(t).renderPass;
                if (p == 0) continue;
                int bits = 0;
                for (int a = 0; a < 3; ++a)
                    for (int j = 0; j < 2; ++j) {
                        int d = j ? 1 : -1;
                        int nx = x + d * step[a][0], ny = y + d * step[a][1], nz = z + d * step[a][2];
                        bool visible = true;
                        if (inside(nx, ny, nz)) {
                            int nt = cell(nx, ny, nz).type;
                            int np = blockAttribs.flags(nt).renderPass;
                            // A slope never hides a face; otherwise solid hides all, and a
                            // see-through block hides the faces between blocks of its own kind.
                            visible = nt == 1 || (np != 1 && (p == 1 || np != p));
                        }
                        if (visible) bits |= 1 << (2 * a + j);
                    }
                if (bits) s.addCube(glm::vec4(x, y, z, bits), t);
            }
}

void World::markAllSectors() {
    for (auto& column : sectors)
        for (SectorRenderer& s : column) s.needUpdate = true;
}
