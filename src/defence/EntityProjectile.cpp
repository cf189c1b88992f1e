/*
 * A beam shot that follows a list of points. Once the shot is within 0.1 of its current point,
 * arrive wears down that cell and moves on to the next point, and advance steps toward the point
 * at the shot's speed, ending the shot once the list is spent. The mesh is fixed at construction,
 * from the start and the first point only.
 */
#include "defence/EntityProjectile.h"

#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"
#include "network/NetDraw.h"
#include "world/World.h"

#include <GL/glew.h>
#include <glm/geometric.hpp>

// Three triangles share vertex 0, the first path point, and each adds one pair of start vertices
// offset by ±0.3 along x, y or z.
const unsigned short beamIndices[9] = {0, 1, 2, 0, 3, 4, 0, 5, 6};

EntityProjectile::EntityProjectile(World* w, vec3 s, const std::list<vec3>& p, int d)
    : EntityProjectile(w, s, p, d, 0.4f) {}

EntityProjectile::EntityProjectile(World* w, vec3 s, const std::list<vec3>& p, int d, float sp)
    : Entity(w, s), rend(getBlockRenderer(w)), path(p), start(s), speed(sp), dmg(d) {
    place = path.begin();
    // A shot with no point to reach dies before it reads past its list.
    if (path.empty()) {
        alive = false;
        return;
    }
    static const float texTable[14] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f,
                                       0.8f, 0.9f, 1.0f, 0.0f, 0.1f, 0.2f, 0.3f};
    vec3 tip = path.front();
    figurePos = {tip.x, tip.y, tip.z};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {0.3f, -0.3f}) {
            vec3 v = start;
            v[axis] += side;
            figurePos.insert(figurePos.end(), {v.x, v.y, v.z});
        }
    figureTex.assign(texTable, texTable + 14);
}

EntityProjectile::~EntityProjectile() { releaseArrays(vao, vbo, 3); }

vec3 EntityProjectile::arrive() {
    if (place == path.end()) return vec3(0);
    vec3 d = *place - pos;
    if (glm::dot(d, d) < 0.01f) {
        int x = int(place->x), y = int(place->y), z = int(place->z);
        // Whatever stands at the point is worn down, not only murk.
        int left = getWBlock(world, x, y, z).data - dmg;
        // With data 5 and dmg 3, the cell keeps 2. A second such hit leaves -1, and the cell
        // becomes air.
        setBlockData(world, x, y, z, left);
        if (left <= 0) setBlockWithNotify(world, x, y, z, BlockType::Air, 10);
        ++place;
    }
    return d;
}

void EntityProjectile::advance(vec3 d) {
    if (place == path.end()) {
        alive = false;
        return;
    }
    pos += stepToward(d, speed);
}

void EntityProjectile::update() { advance(arrive()); }

void EntityProjectile::render(unsigned int program) {
    if (figurePos.empty()) return;
    if (!vao)
        uploadMesh(vao, vbo, figurePos.data(), figurePos.size(), figureTex.data(), figureTex.size(), beamIndices, 9);
    unsigned int block = programNamed("block");
    glUseProgram(block);
    setUniform(block, "modelMatrix", glm::mat4(1.0f));
    setUniform(block, "mode", 2);
    drawMesh(vao, GL_TRIANGLES, 9, "beam");
    // The beam always draws with the block program, and the caller's program is bound again
    // afterwards.
    if (program != block) glUseProgram(program);
}
