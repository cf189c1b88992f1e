/*
 * Holds the weapon helpers used by the turret, the mortar and the shield, and the beam turret
 * built on them. Targets are found by searching cubic shells outward from the core for murk within
 * range. Shots leave from the head's muzzle as new projectile entities carrying the damage. Energy
 * is asked of linked relays, generators and the ship until one accepts, and the lock is lifted
 * when cargo arrives. Head cells stay in the grid as machine blocks, and render draws them as unit
 * cubes turned about the core's centre by eased yaw and pitch.
 */
#include "defence/Turret.h"

#include "defence/EntityKineticProjectile.h"
#include "defence/EntityProjectile.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Sound.h"
#include "graphics/Textures.h"
#include "network/NetDraw.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The unit cube of a head cell: 6 faces of 4 corners, the same winding as the sector meshes.
const int cubeFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 5, 6, 2}, {0, 4, 5, 1}, {7, 6, 2, 3}};
const float cubeCorners[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},
                                 {1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}};
const float faceNormals[6][4] = {{1, 0, 0, 0.1f},  {-1, 0, 0, 0.1f}, {0, 0, 1, 0.1f},
                                 {0, 0, -1, 0.1f}, {0, 1, 0, 0.1f},  {0, -1, 0, 0.1f}};
const float cornerTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// The first of equals wins. A head straight above the core leaves the core itself: measuring the muzzle
// from the world's origin instead would fire from the far side of the map.
template <typename Cells, typename Position>
vec3 farthestOf(vec3 pos, const Cells& cells, Position at) {
    // Starting from pos at distance 0 means only a cell strictly off the vertical line through pos
    // can win.
    vec3 best = pos;
    float bestDist = 0;
    for (const auto& c : cells) {
        vec3 p = at(c);
        // Only x and z count, so a cell high above is no farther than one level with the core.
        float d = (p.x - pos.x) * (p.x - pos.x) + (p.z - pos.z) * (p.z - pos.z);
        if (d > bestDist) {
            bestDist = d;
            best = p;
        }
    }
    return best;
}
}  // namespace

float getYawAngle(const vec3& a, const vec3& b) {
    // If a lies one cell along +x from b, atan2(1, 0) gives 90 degrees; if a lies straight along
    // +z, the result is 0.
    return static_cast<float>(std::atan2(a.x - b.x, a.z - b.z) * 180 / 3.14159);
}

float getPitAngel(const vec3& a, const vec3& b) {
    float ground = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
    // Height over ground distance: 1 up and 1 across gives 45 degrees, and straight above gives
    // 90.
    return static_cast<float>(std::atan2(a.y - b.y, ground) * 180 / 3.14159);
}

bool murkInReach(World* w, vec3 from, float range, int x, int y, int z) {
    if (getWBlock(w, x, y, z).type != BlockType::Murk) return false;
    float dx = static_cast<float>(x) - from.x, dy = static_cast<float>(y) - from.y, dz = static_cast<float>(z) - from.z;
    // The test is inclusive and measured to the cell's corner: at range 3, an offset of (3, 0, 0)
    // reaches (9 <= 9) but (3, 1, 0) does not.
    return dx * dx + dy * dy + dz * dz <= range * range;
}

bool findMurkInShells(World* w, vec3 from, float range, vec3& found) {
    int px = int(from.x), py = int(from.y), pz = int(from.z);
    // Past the world's longest side every shell lies outside the grid: a huge range from a map or a panel
    // must not spin here.
    vec3 dims = getDims(w);
    float reach = std::min(range, std::max({dims.x, dims.y, dims.z}) + 2.0f);
    // Range 3 searches only s = 1 and 2. The first hit returns, so results are ordered by shell,
    // then x, z and face rather than by true distance, and a shell cell beyond range is skipped
    // while the search goes on.
    for (int s = 1; reach > static_cast<float>(s); ++s)
        for (int x = -s; x < s; ++x)
            for (int z = -s; z < s; ++z) {
                const int probes[6][3] = {{px + x, py + s, pz + z}, {px + x, py - s, pz + z}, {px + x, py + z, pz + s},
                                          {px + x, py + z, pz - s}, {px + s, py + x, pz + z}, {px - s, py + x, pz + z}};
                for (const auto& c : probes)
                    if (murkInReach(w, from, range, c[0], c[1], c[2])) {
                        found = vec3(c[0], c[1], c[2]);
                        return true;
                    }
            }
    return false;
}

void requestEnergy(Netable* self, float capacity, float energy) {
    auto ask = [&](Netable* n) {
        // The amount comes from the energy passed in, so every source is asked for the same
        // shortfall, and nothing is asked once the store is full.
        if (capacity <= energy) return;
        resourceStruct r;
        r.energy = capacity - energy;
        // Only an accepting source sets the lock, which then stops both loops.
        if (n->handleRequest(r, self)) self->reqLock = true;
    };
    // Relays first: they hold what generators have already sent out.
    for (auto it = self->adjacent.rbegin(); it != self->adjacent.rend() && !self->reqLock; ++it)
        if ((*it)->getType() == ActiveType::Relay) ask(*it);
    // In this pass each link is tried as a generator and then, if still unlocked, as a relay or
    // the ship, so relays that refused in the first pass are asked once more.
    for (auto it = self->adjacent.rbegin(); it != self->adjacent.rend() && !self->reqLock; ++it) {
        int t = (*it)->getType();
        if (t == ActiveType::Generator) ask(*it);
        if (!self->reqLock && (t == ActiveType::Relay || t == ActiveType::Ship)) ask(*it);
    }
}

vec3 farthestHead(vec3 pos, const std::list<std::pair<vec3, int>>& cells) {
    return farthestOf(pos, cells, [](const std::pair<vec3, int>& c) { return c.first; });
}

vec3 farthestHead(vec3 pos, const std::list<vec3>& cells) {
    return farthestOf(pos, cells, [](const vec3& c) { return c; });
}

HeadAim restingAim(vec3 pos, const std::list<std::pair<vec3, int>>& top) {
    vec3 far = farthestHead(pos, top);
    // With yaw equal to -dir and pit 0, the rotations in headModel cancel, so the head at rest is
    // drawn exactly where its cells lie.
    float dir = -getYawAngle(pos, far);
    return {dir, -dir, 0, far - pos};
}

vec3 muzzleOf(vec3 pos, vec3 target, vec3 tip, float dir) {
    // Applied right to left: the tip turns by dir, tilts by the pitch toward the target, then
    // turns by the heading, in the same order as headModel but with exact angles rather than
    // render's eased ones.
    mat4 m = glm::rotate(mat4(1.0f), glm::radians(getYawAngle(pos, target)), vec3(0, 1, 0)) *
             glm::rotate(mat4(1.0f), glm::radians(getPitAngel(target, pos)), vec3(1, 0, 0)) *
             glm::rotate(mat4(1.0f), glm::radians(dir), vec3(0, 1, 0));
    return pos + vec3(m * vec4(tip, 1.0f)) + vec3(0.5f);
}

void fireShot(World* w, vec3 pos, vec3 target, vec3 tip, float dir, int dmg, bool kinetic) {
    vec3 start = muzzleOf(pos, target, tip, dir);
    std::list<vec3> path{target + vec3(0.5f)};
    if (kinetic)
        placeEntity(w, new EntityKineticProjectile(w, start, path, dmg));
    else
        placeEntity(w, new EntityProjectile(w, start, path, dmg));
    // The four shot sounds take turns: a sound must not draw from the match's random source, or hearing a
    // shot would change the match.
    static unsigned shots = 0;
    // The counter is shared by every caller, so successive shots from any weapon play LH1, LH2,
    // LH3, LH4, then LH1 again.
    std::string name = "LH";
    name += static_cast<char>('1' + shots++ % 4);
    soundManager.play(name, 1.0f / glm::length(getPlayer(w)->getPos() - pos));
}

float storeEnergy(float energy, float capacity, float arriving) {
    // With capacity 14, the store tops out at 21, and a negative arrival never takes it below 0.
    return std::clamp(energy + arriving, 0.0f, 1.5f * capacity);
}

mat4 headModel(vec3 pos, vec3 cell, float yaw, float pit, float dir) {
    vec3 centre = pos + vec3(0.5f);
    // Read right to left, the cell is shifted so the core's centre is the origin, turned by dir,
    // tilted by pit, turned by yaw, then shifted back.
    return glm::translate(mat4(1.0f), centre) * glm::rotate(mat4(1.0f), glm::radians(yaw), vec3(0, 1, 0)) *
           glm::rotate(mat4(1.0f), glm::radians(pit), vec3(1, 0, 0)) *
           glm::rotate(mat4(1.0f), glm::radians(dir), vec3(0, 1, 0)) * glm::translate(mat4(1.0f), cell - centre);
}

void drawHeadCube(unsigned int& vao, unsigned int* vbo, unsigned int program, const mat4& model, unsigned int tex) {
    // A vao of 0 means the arrays are not built yet; they are built once into the caller's vao and
    // vbo and reused after that.
    if (!vao) {
        float pos[24 * 3], texc[24 * 2], norm[24 * 4];
        for (int f = 0; f < 6; ++f)
            for (int k = 0; k < 4; ++k) {
                // Each face has its own 4 corners so that each corner carries its face's normal,
                // which makes 24 in all.
                int v = f * 4 + k;
                std::copy(cubeCorners[cubeFaces[f][k]], cubeCorners[cubeFaces[f][k]] + 3, pos + v * 3);
                std::copy(cornerTex[k], cornerTex[k] + 2, texc + v * 2);
                std::copy(faceNormals[f], faceNormals[f] + 4, norm + v * 4);
            }
        glGenVertexArrays(1, &vao);
        glGenBuffers(3, vbo);
        glBindVertexArray(vao);
        // Positions go to attribute 0 as 3 floats, texture coordinates to 2 as 2 floats, and
        // normals to 3 as 4 floats, each in its own buffer.
        const struct {
            const float* data;
            size_t bytes;
            int loc, width;
        } attribs[3] = {{pos, sizeof(pos), 0, 3}, {texc, sizeof(texc), 2, 2}, {norm, sizeof(norm), 3, 4}};
        for (int i = 0; i < 3; ++i) {
            glBindBuffer(GL_ARRAY_BUFFER, vbo[i]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(attribs[i].bytes), attribs[i].data, GL_STATIC_DRAW);
            glVertexAttribPointer(static_cast<GLuint>(attribs[i].loc), attribs[i].width, GL_FLOAT, GL_FALSE, 0,
                                  nullptr);
            glEnableVertexAttribArray(static_cast<GLuint>(attribs[i].loc));
        }
        glBindVertexArray(0);
    }
    glUseProgram(program);
    glBindTexture(GL_TEXTURE_2D, tex);
    setUniform(program, "modelMatrix", model);
    glBindVertexArray(vao);
    // The 24 corners are drawn as 6 quads in cubeFaces order.
    glDrawArrays(GL_QUADS, 0, 24);
    glBindVertexArray(0);
}

void openWeaponPanel(World* w, const char* title, vec3 pos, float* range, float* energy, float* capacity, int* hp,
                     int* dmg, int* rate, const std::vector<SLabel>& between) {
    auto* s = new StatusScreen(title, pos);
    s->addLabel(SLabel("Range", range, nullptr, 1));
    s->addLabel(SLabel("Energy Storage", energy, capacity, 1));
    for (const SLabel& l : between) s->addLabel(l);
    s->addLabel(SLabel("HP", hp, nullptr, 0));
    s->addLabel(SLabel("Damage", dmg, nullptr, 0));
    s->addLabel(SLabel("Rate", rate, nullptr, 0));
    setStatusScreen(w, s);
}

void closePanelOf(World* w, vec3 pos, const char* name) {
    StatusScreen* s = getStatusScreen(w);
    // Both the position and the title must match, so closing one machine leaves another machine's
    // panel open.
    if (s && s->source == pos && s->name == name) setStatusScreen(w, nullptr);
}

void releaseHeadCube(unsigned int& vao, unsigned int* vbo) { releaseArrays(vao, vbo, 3); }

Turret::Turret(World* w, resourceStruct& comp, const std::set<vec3, veccomp>& b,
               const std::list<std::pair<vec3, int>>& t, int head)
    : Netable(w, static_cast<float>(comp.sensors + 5), head), top(t) {
    blocks = b;
    resourceStruct* levels = getLevels(w);
    resourceStruct none;
    const resourceStruct& L = levels ? *levels : none;
    hp = comp.matter + 1;
    // At relays level 2 with 4 generator blocks, the damage is (2 + 1) * 4 = 12.
    dmg = (L.relays + 1) * comp.gens;
    // Fifty or more relay blocks would make the pace 0, which cannot divide the tick: fire every tick then.
    rate = std::max(1, comp.relays > 0 ? 50 / comp.relays : 50);
    capacity = static_cast<float>((L.caps + 1) * comp.caps + 5);
    // The head stays in the grid as invisible machine blocks; render draws it turning.
    for (const auto& c : top) setBlockWithNotify(w, int(c.first.x), int(c.first.y), int(c.first.z), BlockType::Head, 10);
}

Turret::~Turret() {
    closePanelOf(world, pos, "Turret");
    releaseHeadCube(Tvao, Tvbo);
}

void Turret::setPos(vec3 p) {
    Netable::setPos(p);
    // As in the mortar, aiming at the core's own cell makes the first firing tick search unless
    // that cell is murk.
    target = pos;
    HeadAim a = restingAim(pos, top);
    dir = a.dir;
    yaw = a.yaw;
    pit = a.pit;
    tip = a.tip;
}

void Turret::update(long long tick) {
    Netable::update(tick);
    if (!alive) {
        // Each head cell that is still a machine block returns to the block it was before
        // activation.
        for (const auto& c : top) {
            int x = int(c.first.x), y = int(c.first.y), z = int(c.first.z);
            if (blockAttribs.flags(getWBlock(world, x, y, z).type).machine)
                setBlockWithNotify(world, x, y, z, c.second, 10);
        }
        return;
    }
    if (tick % rate == 0) {
        // Retargeting uses up the firing tick, along with any energy request due that tick;
        // findTarget keeps the old target when it finds nothing, so the search repeats every
        // firing tick.
        if (getWBlock(world, int(target.x), int(target.y), int(target.z)).type != BlockType::Murk) {
            findTarget();
            return;
        }
        // At dmg 12, a shot costs 2.4 and needs strictly more than that stored.
        float cost = static_cast<float>(dmg) / 5.0f;
        if (energy > cost) {
            energy -= cost;
            fireShot(world, pos, target, tip, dir, dmg, false);
        }
    }
    if (tick % 20 == 5 && !reqLock) requestEnergy(this, capacity, energy);
}

void Turret::findTarget() {
    vec3 found;
    if (findMurkInShells(world, pos, range, found)) target = found;
}

bool Turret::canTarget(int x, int y, int z) { return murkInReach(world, pos, range, x, y, z); }

void Turret::takeCargo(resourceStruct r) {
    energy = storeEnergy(energy, capacity, r.energy);
    reqLock = false;
}

void Turret::render(unsigned int program) {
    Netable::render(program);
    yaw = 0.9f * yaw + 0.1f * getYawAngle(pos, target);
    // Yaw and pitch each move a tenth of the way toward the target per frame.
    pit = 0.9f * pit + 0.1f * getPitAngel(target, pos);
    glUseProgram(program);
    setUniform(program, "mode", 0);
    setUniform(program, "shiny", vec2(0.2f, 2.0f));
    // Each head cell is drawn with the texture of the block it was before activation.
    for (const auto& c : top)
        drawHeadCube(Tvao, Tvbo, program, headModel(pos, c.first, yaw, pit, dir),
                     getTexture(blockAttribs[c.second].tex));
}

void Turret::onClick() { openWeaponPanel(world, "Turret", pos, &range, &energy, &capacity, &hp, &dmg, &rate, {}); }
