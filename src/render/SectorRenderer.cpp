#include "render/SectorRenderer.h"

#include "defence/Entity.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"
#include "world/World.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {
const glm::vec3 refCoords[8] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}};
const glm::vec2 refTex[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Faces in the order they are emitted; the normal points into the block and every corner
// list runs counter-clockwise seen from outside.
struct Face {
    int bit;
    int corners[4];
    glm::vec3 normal;
};
const Face faces[6] = {{0, {0, 1, 2, 3}, {1, 0, 0}},  {1, {7, 6, 5, 4}, {-1, 0, 0}}, {4, {3, 7, 4, 0}, {0, 0, 1}},
                       {5, {1, 5, 6, 2}, {0, 0, -1}}, {2, {0, 4, 5, 1}, {0, 1, 0}},  {3, {3, 2, 6, 7}, {0, -1, 0}}};

// Away from neighbour i (x-1, x+1, y-1, y+1, z-1, z+1).
const glm::ivec3 away[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

int typeOrAir(const World* w, int x, int y, int z) { return w->inside(x, y, z) ? w->cell(x, y, z).type : 0; }

// Opaque batches are drawn with back faces culled, so a slope's corners must run counter-clockwise seen from its
// open side. The corner rules leave half the shapes wound the other way: those are turned over, each corner
// keeping its texture coordinate.
void faceOutward(glm::vec3* corners, glm::vec2* tex, int count, glm::vec3 open) {
    if (glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), open) >= 0) return;
    std::reverse(corners + 1, corners + count);
    std::reverse(tex + 1, tex + count);
}
}  // namespace

void RData::clearProto() {
    std::vector<float>().swap(protoTex);
    std::vector<float>().swap(protoCoord);
    std::vector<uint32_t>().swap(protoElem);
    std::vector<float>().swap(protoNorm);
}

SectorRenderer::SectorRenderer(SectorRenderer&& o) noexcept
    : needUpdate(o.needUpdate),
      world(o.world),
      posX(o.posX),
      posZ(o.posZ),
      rData(std::move(o.rData)),
      ents(std::move(o.ents)) {
    o.ents.clear();
}

SectorRenderer::~SectorRenderer() {
    for (Entity* e : ents) delete e;
}

RData& SectorRenderer::batch(int id) {
    if (rData.size() <= static_cast<size_t>(id)) rData.resize(static_cast<size_t>(id) + 1);
    return rData[static_cast<size_t>(id)];
}

float SectorRenderer::calcLight(const World* w, int x, int y, int z) {
    float glow = 0;
    for (int cx = x - 1; cx <= x; ++cx)
        for (int cy = y - 1; cy <= y; ++cy)
            for (int cz = z - 1; cz <= z; ++cz)
                if (w->inside(cx, cy, cz) && w->cell(cx, cy, cz).type == 2) glow += 0.25f;
    return glow;
}

void SectorRenderer::pushPolygon(RData& r, const glm::vec3* corners, int count, glm::vec3 normal,
                                 const glm::vec2* tex) {
    uint32_t n = r.vertexCount();
    size_t e = r.protoElem.size(), c = r.protoCoord.size(), nm = r.protoNorm.size(), t = r.protoTex.size();
    r.protoElem.resize(e + 4);
    r.protoCoord.resize(c + 3 * static_cast<size_t>(count));
    r.protoNorm.resize(nm + 4 * static_cast<size_t>(count));
    r.protoTex.resize(t + 2 * static_cast<size_t>(count));
    for (int i = 0; i < 4; ++i) r.protoElem[e + i] = n + static_cast<uint32_t>(std::min(i, count - 1));
    for (int i = 0; i < count; ++i) {
        const glm::vec3& p = corners[i];
        float* pc = &r.protoCoord[c + 3 * i];
        pc[0] = p.x;
        pc[1] = p.y;
        pc[2] = p.z;
        float* pn = &r.protoNorm[nm + 4 * i];
        pn[0] = normal.x;
        pn[1] = normal.y;
        pn[2] = normal.z;
        pn[3] = glowing ? calcLight(world, static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z)) : 0;
        r.protoTex[t + 2 * i] = tex[i].x;
        r.protoTex[t + 2 * i + 1] = tex[i].y;
    }
}

void SectorRenderer::addCube(glm::vec4 v, int id) {
    if (id == 1) {
        addPartial(v);
        return;
    }
    if (id < 0) return;  // no batch can hold a negative type
    RData& r = batch(id);
    glm::vec3 base(v.x, v.y, v.z);
    int bits = static_cast<int>(v.w);
    for (const Face& f : faces) {
        if (!(bits & (1 << f.bit))) continue;
        glm::vec3 corners[4];
        for (int c = 0; c < 4; ++c) corners[c] = base + refCoords[f.corners[c]];
        pushPolygon(r, corners, 4, f.normal, refTex);
    }
}

namespace {
// One face of a batch as the merge pass sees it: where it lies and where its vertices are.
struct FaceRun {
    int axis;        // the axis faces are joined along: x (0) or z (2)
    glm::ivec3 normal;
    float plane;     // the face's coordinate along its normal
    float across;    // its lower coordinate along the remaining axis
    float from, to;  // its extent along the joining axis
    uint32_t first;  // its first vertex

    std::tuple<int, int, int, float, float, float> key() const {
        return {normal.x, normal.y, normal.z, plane, across, from};
    }
};
}  // namespace

void SectorRenderer::mergeRuns(RData& r) {
    const size_t quads = r.protoElem.size() / 4;
    auto coord = [&](uint32_t v) { return glm::vec3(r.protoCoord[3 * v], r.protoCoord[3 * v + 1], r.protoCoord[3 * v + 2]); };
    auto texOf = [&](uint32_t v) { return glm::vec2(r.protoTex[2 * v], r.protoTex[2 * v + 1]); };
    std::vector<FaceRun> faces;
    std::vector<char> joins(r.vertexCount(), 0);
    for (size_t q = 0; q < quads; ++q) {
        const uint32_t* e = &r.protoElem[4 * q];
        // Only whole unit squares facing along an axis and without murk glow join: slopes, triangles and
        // glowing faces keep their own vertices.
        if (e[1] != e[0] + 1 || e[2] != e[0] + 2 || e[3] != e[0] + 3) continue;
        const float* n = &r.protoNorm[4 * e[0]];
        int na = -1;
        for (int a = 0; a < 3; ++a)
            if (std::fabs(n[a]) == 1.0f) na = a;
        if (na < 0 || std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]) != 1.0f) continue;
        bool plain = true;
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (uint32_t c = 0; c < 4; ++c) {
            const float* vn = &r.protoNorm[4 * (e[0] + c)];
            plain = plain && vn[3] == 0 && vn[0] == n[0] && vn[1] == n[1] && vn[2] == n[2];
            lo = glm::min(lo, coord(e[0] + c));
            hi = glm::max(hi, coord(e[0] + c));
        }
        const int axis = na == 0 ? 2 : 0;
        const int other = 3 - na - axis;
        if (!plain || hi[axis] - lo[axis] != 1.0f || hi[other] - lo[other] != 1.0f || hi[na] != lo[na]) continue;
        faces.push_back({axis, glm::ivec3(int(n[0]), int(n[1]), int(n[2])), lo[na], lo[other], lo[axis], hi[axis], e[0]});
        joins[e[0]] = 1;
    }
    std::sort(faces.begin(), faces.end(), [](const FaceRun& a, const FaceRun& b) { return a.key() < b.key(); });

    RData out;
    auto emit = [&](uint32_t v, glm::vec3 at, glm::vec2 tex) {
        out.protoCoord.insert(out.protoCoord.end(), {at.x, at.y, at.z});
        out.protoTex.insert(out.protoTex.end(), {tex.x, tex.y});
        out.protoNorm.insert(out.protoNorm.end(), r.protoNorm.begin() + 4 * v, r.protoNorm.begin() + 4 * v + 4);
    };
    for (size_t i = 0; i < faces.size();) {
        const FaceRun& f = faces[i];
        size_t j = i + 1;
        float end = f.to;
        while (j < faces.size() && faces[j].normal == f.normal && faces[j].plane == f.plane &&
               faces[j].across == f.across && faces[j].from == end) {
            end = faces[j].to;
            ++j;
        }
        // The first face stretched over the run: its far corners move to the run's end and carry the texture on,
        // so it repeats once a cell as it did on the single faces.
        const uint32_t base = out.vertexCount();
        for (uint32_t c = 0; c < 4; ++c) {
            glm::vec3 at = coord(f.first + c);
            glm::vec2 tex = texOf(f.first + c);
            if (at[f.axis] == f.to) {
                for (uint32_t m = 0; m < 4; ++m) {
                    glm::vec3 partner = coord(f.first + m);
                    if (partner[f.axis] != f.from) continue;
                    partner[f.axis] = f.to;
                    if (partner == at) tex += (tex - texOf(f.first + m)) * (end - f.to);
                }
                at[f.axis] = end;
            }
            emit(f.first + c, at, tex);
        }
        out.protoElem.insert(out.protoElem.end(), {base, base + 1, base + 2, base + 3});
        i = j;
    }
    // Everything that could not join keeps its own vertices and corner pattern.
    for (size_t q = 0; q < quads; ++q) {
        const uint32_t* e = &r.protoElem[4 * q];
        if (joins[e[0]]) continue;
        const uint32_t base = out.vertexCount();
        const uint32_t last = *std::max_element(e, e + 4);
        for (uint32_t v = e[0]; v <= last; ++v) emit(v, coord(v), texOf(v));
        for (int c = 0; c < 4; ++c) out.protoElem.push_back(base + (e[c] - e[0]));
    }
    r.protoCoord.swap(out.protoCoord);
    r.protoTex.swap(out.protoTex);
    r.protoNorm.swap(out.protoNorm);
    r.protoElem.swap(out.protoElem);
}

void SectorRenderer::addPartial(glm::vec4 v) {
    int x = static_cast<int>(v.x), y = static_cast<int>(v.y), z = static_cast<int>(v.z);
    int type[6];
    bool solid[6];
    int k = 0;
    for (int i = 0; i < 6; ++i) {
        glm::ivec3 n = glm::ivec3(x, y, z) - away[i];
        type[i] = typeOrAir(world, n.x, n.y, n.z);
        solid[i] = blockAttribs.flags(type[i]).renderPass == 1;
        k += solid[i];
    }
    glm::vec3 base(x, y, z);
    if (k == 2 || k == 4) {
        // A ramp between the two open directions A and B.
        glm::ivec3 a(0), b(0);
        int id = -1;
        for (int i = 0; i < 6; ++i) {
            if (!solid[i] || solid[i ^ 1]) continue;
            if (a == glm::ivec3(0))
                a = away[i];
            else
                b = away[i];
            if (type[i] != 1) id = type[i];
        }
        if (id < 0) return;
        auto pair = [](glm::ivec3 p, glm::ivec3 q, bool second) {
            glm::ivec3 s = p + q;
            if (second) return glm::vec3(s.x != -1, s.y != -1, s.z != -1);
            return glm::vec3(s.x == 1, s.y == 1, s.z == 1);
        };
        const glm::vec3 flags[4] = {pair(-a, b, false), pair(-a, b, true), pair(a, -b, true), pair(a, -b, false)};
        glm::vec3 corners[4];
        glm::vec2 tex[4];
        for (int c = 0; c < 4; ++c) {
            corners[c] = base + glm::vec3(1) - flags[c];
            tex[c] = refTex[c];
        }
        const glm::vec3 open(a + b);
        faceOutward(corners, tex, 4, open);
        pushPolygon(batch(id), corners, 4, -glm::normalize(open), tex);
    } else if (k == 3) {
        // A corner: one triangle across the cell.
        for (int i = 0; i < 6; i += 2)
            if (solid[i] && solid[i + 1]) return;
        glm::ivec3 t(0);
        int id = -1;
        for (int i = 0; i < 6; ++i) {
            if (!solid[i]) continue;
            t += away[i];
            if (type[i] != 1) id = type[i];
        }
        if (id < 0) return;
        glm::vec3 corners[3] = {base + glm::vec3(t.x != -1, t.y == -1, t.z == -1),
                                base + glm::vec3(t.x == -1, t.y != -1, t.z == -1),
                                base + glm::vec3(t.x == -1, t.y == -1, t.z != -1)};
        glm::vec2 tex[3] = {{0, 0}, {1, 0}, {0.5f, 1}};
        faceOutward(corners, tex, 3, glm::vec3(t));
        pushPolygon(batch(id), corners, 3, -glm::normalize(glm::vec3(t)), tex);
    }
}

void SectorRenderer::genMesh() {
    glBindVertexArray(0);
    for (RData& r : rData) {
        r.vao.reset();
        for (GLBuffer& b : r.vbo) b.reset();
        r.elements = 0;
        // A type that left the sector keeps no GL objects: nothing would be drawn from them.
        if (r.protoElem.empty()) {
            r.clearProto();
            continue;
        }
        glBindVertexArray(r.vao.create());
        auto attrib = [](GLBuffer& b, const std::vector<float>& data, GLuint location, GLint size) {
            glBindBuffer(GL_ARRAY_BUFFER, b.create());
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                         GL_STATIC_DRAW);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, 0, nullptr);
            glEnableVertexAttribArray(location);
        };
        attrib(r.vbo[0], r.protoCoord, 0, 3);
        attrib(r.vbo[1], r.protoTex, 2, 2);
        attrib(r.vbo[3], r.protoNorm, 3, 4);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.vbo[2].create());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.protoElem.size() * sizeof(uint32_t)),
                     r.protoElem.data(), GL_STATIC_DRAW);
        r.elements = static_cast<int>(r.protoElem.size());
        r.clearProto();
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

namespace {
void drawBatch(unsigned int p, const RData& r, int id) {
    const BlockAttrib& a = blockAttribs[id];
    setUniform(p, "shiny", a.shiny);
    glBindTexture(GL_TEXTURE_2D, getTexture(a.tex));
    glBindVertexArray(r.vao);
    glDrawElements(GL_QUADS, r.elements, GL_UNSIGNED_INT, nullptr);
}

void finishPass() {
    // The vertex array goes first: unbinding the element buffer while it is bound would
    // strip the batch of its indices.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}
}  // namespace

void SectorRenderer::render1(unsigned int p) {
    glUseProgram(p);
    // Faces turned away from the eye are hidden by the block they belong to: skipping them halves the
    // fragments a software rasteriser has to shade.
    glEnable(GL_CULL_FACE);
    setUniform(p, "modelMatrix", glm::mat4(1.0f));
    setUniform(p, "mode", 0);
    for (size_t id = 0; id < rData.size(); ++id) {
        const RData& r = rData[id];
        if (!r.vao || r.elements == 0 || blockAttribs.flags(static_cast<int>(id)).renderPass != 1) continue;
        drawBatch(p, r, static_cast<int>(id));
    }
    glDisable(GL_CULL_FACE);
    finishPass();
}

void SectorRenderer::render2(unsigned int p) {
    glUseProgram(p);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    setUniform(p, "modelMatrix", glm::mat4(1.0f));
    for (size_t id = 0; id < rData.size(); ++id) {
        const RData& r = rData[id];
        if (!r.vao || r.elements == 0 || blockAttribs.flags(static_cast<int>(id)).renderPass <= 1) continue;
        setUniform(p, "mode", id == 2 ? 1 : 0);
        drawBatch(p, r, static_cast<int>(id));
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    finishPass();
}

void SectorRenderer::renderEntities(unsigned int p) {
    for (Entity* e : ents) e->render(p);
}

size_t sectorIndex(float v, size_t count) {
    if (!(v >= 0) || count == 0) return 0;
    float s = std::floor(v / 10.0f);
    return s >= static_cast<float>(count - 1) ? count - 1 : static_cast<size_t>(s);
}

void SectorRenderer::update() {
    // Entities that an update places here join the end of the list; they wait for the next tick.
    size_t n = ents.size();
    auto it = ents.begin();
    for (size_t i = 0; i < n; ++i) {
        Entity* e = *it;
        // The nearest sector is home to anything outside the table, so it keeps moving
        // (and dies) instead of being handed back here forever.
        bool home = sectorIndex(e->pos.x, world->sectors.size()) == static_cast<size_t>(posX) &&
                    sectorIndex(e->pos.z, world->sectors[static_cast<size_t>(posX)].size()) == static_cast<size_t>(posZ);
        if (!home) {
            it = ents.erase(it);
            world->placeEntity(e);
        } else if (e->alive) {
            e->update();
            ++it;
        } else {
            delete e;
            it = ents.erase(it);
        }
    }
}
