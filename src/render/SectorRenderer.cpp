#include "render/SectorRenderer.h"

#include "defence/Entity.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"
#include "world/World.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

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
      merged(std::move(o.merged)),
      mergedLayers(std::move(o.mergedLayers)),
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
                if (w->inside(cx, cy, cz) && w->cell(cx, cy, cz).type == BlockType::Murk) glow += 0.25f;
    return glow;
}

void SectorRenderer::pushPolygon(RData& r, const glm::vec3* corners, int count, glm::vec3 normal,
                                 const glm::vec2* tex) {
    const uint32_t n = r.vertexCount();
    for (int i = 0; i < 4; ++i) r.protoElem.push_back(n + static_cast<uint32_t>(std::min(i, count - 1)));
    for (int i = 0; i < count; ++i) {
        const glm::vec3& p = corners[i];
        r.protoCoord.push_back(p.x);
        r.protoCoord.push_back(p.y);
        r.protoCoord.push_back(p.z);
        r.protoNorm.push_back(normal.x);
        r.protoNorm.push_back(normal.y);
        r.protoNorm.push_back(normal.z);
        r.protoNorm.push_back(
            glowing ? calcLight(world, static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z)) : 0);
        r.protoTex.push_back(tex[i].x);
        r.protoTex.push_back(tex[i].y);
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
// One face of a batch as the merge pass sees it: a sort key made of its direction, its plane, its place across
// the joining axis and its start along it, and its first vertex.
struct FaceRun {
    uint64_t key;
    uint32_t first;
};
constexpr int kKeyBits = 18;  // each coordinate in the key; faces beyond it keep their own corners
constexpr uint64_t kKeyMask = (uint64_t(1) << kKeyBits) - 1;
}  // namespace

void SectorRenderer::mergeRuns(RData& r) {
    const size_t quads = r.protoElem.size() / 4;
    if (quads < 2) return;
    const float* coord = r.protoCoord.data();
    const float* tex = r.protoTex.data();
    const float* norm = r.protoNorm.data();
    std::vector<FaceRun> faces;
    faces.reserve(quads);
    std::vector<char> joins(r.vertexCount(), 0);
    for (size_t q = 0; q < quads; ++q) {
        const uint32_t* e = &r.protoElem[4 * q];
        // Only whole unit squares facing along an axis and without murk glow join: slopes, triangles and
        // glowing faces keep their own vertices.
        if (e[1] != e[0] + 1 || e[2] != e[0] + 2 || e[3] != e[0] + 3) continue;
        const float* n = &norm[4 * e[0]];
        int na = -1;
        for (int a = 0; a < 3; ++a)
            if (std::fabs(n[a]) == 1.0f) na = a;
        if (na < 0 || std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]) != 1.0f) continue;
        bool plain = true;
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        for (uint32_t c = 0; c < 4; ++c) {
            const float* vn = &norm[4 * (e[0] + c)];
            plain = plain && vn[3] == 0 && vn[0] == n[0] && vn[1] == n[1] && vn[2] == n[2];
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], coord[3 * (e[0] + c) + a]);
                hi[a] = std::max(hi[a], coord[3 * (e[0] + c) + a]);
            }
        }
        const int axis = na == 0 ? 2 : 0;
        const int other = 3 - na - axis;
        if (!plain || hi[axis] - lo[axis] != 1.0f || hi[other] - lo[other] != 1.0f || hi[na] != lo[na]) continue;
        // Whole, non-negative cell coordinates within the key's range; anything else stays as it is.
        bool fits = true;
        for (int a = 0; a < 3; ++a)
            fits = fits && lo[a] >= 0 && lo[a] < float(kKeyMask) && lo[a] == std::floor(lo[a]);
        if (!fits) continue;
        const uint64_t dir = static_cast<uint64_t>(2 * na + (n[na] > 0));
        const uint64_t key = dir << (3 * kKeyBits) | static_cast<uint64_t>(lo[na]) << (2 * kKeyBits) |
                             static_cast<uint64_t>(lo[other]) << kKeyBits | static_cast<uint64_t>(lo[axis]);
        faces.push_back({key, e[0]});
        joins[e[0]] = 1;
    }
    std::sort(faces.begin(), faces.end(), [](const FaceRun& a, const FaceRun& b) { return a.key < b.key; });

    RData out;
    out.protoCoord.reserve(r.protoCoord.size());
    out.protoTex.reserve(r.protoTex.size());
    out.protoNorm.reserve(r.protoNorm.size());
    out.protoElem.reserve(r.protoElem.size());
    auto emit = [&](uint32_t v, const float* at, const float* t) {
        out.protoCoord.insert(out.protoCoord.end(), at, at + 3);
        out.protoTex.insert(out.protoTex.end(), t, t + 2);
        out.protoNorm.insert(out.protoNorm.end(), norm + 4 * v, norm + 4 * v + 4);
    };
    for (size_t i = 0; i < faces.size();) {
        const FaceRun& f = faces[i];
        const float* n = &norm[4 * f.first];
        const int axis = std::fabs(n[0]) == 1.0f ? 2 : 0;
        const float from = static_cast<float>(f.key & kKeyMask), to = from + 1;
        size_t j = i + 1;
        float end = to;
        // The same plane and row, starting where the run ends.
        while (j < faces.size() && (faces[j].key >> kKeyBits) == (f.key >> kKeyBits) &&
               static_cast<float>(faces[j].key & kKeyMask) == end) {
            end += 1;
            ++j;
        }
        // The first face stretched over the run: its far corners move to the run's end and carry the texture on,
        // so it repeats once a cell as it did on the single faces.
        const uint32_t base = out.vertexCount();
        for (uint32_t c = 0; c < 4; ++c) {
            float at[3] = {coord[3 * (f.first + c)], coord[3 * (f.first + c) + 1], coord[3 * (f.first + c) + 2]};
            float t[2] = {tex[2 * (f.first + c)], tex[2 * (f.first + c) + 1]};
            if (at[axis] == to) {
                for (uint32_t m = 0; m < 4; ++m) {
                    const float* partner = &coord[3 * (f.first + m)];
                    if (partner[axis] != from) continue;
                    bool same = true;
                    for (int a = 0; a < 3; ++a)
                        if (a != axis) same = same && partner[a] == at[a];
                    if (!same) continue;
                    for (int k = 0; k < 2; ++k) t[k] += (t[k] - tex[2 * (f.first + m) + k]) * (end - to);
                }
                at[axis] = end;
            }
            emit(f.first + c, at, t);
        }
        for (uint32_t k = 0; k < 4; ++k) out.protoElem.push_back(base + k);
        i = j;
    }
    // Everything that could not join keeps its own vertices and corner pattern.
    for (size_t q = 0; q < quads; ++q) {
        const uint32_t* e = &r.protoElem[4 * q];
        if (joins[e[0]]) continue;
        const uint32_t base = out.vertexCount();
        const uint32_t last = *std::max_element(e, e + 4);
        for (uint32_t v = e[0]; v <= last; ++v) emit(v, coord + 3 * v, tex + 2 * v);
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

bool SectorRenderer::mergeTypes = true;

namespace {
// Uploads a batch's vertices into its own vertex array (and `layers` at location 4 when given).
void upload(RData& r, GLBuffer* layerBuffer, const std::vector<float>& layers) {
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
    if (layerBuffer) attrib(*layerBuffer, layers, 4, 3);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.vbo[2].create());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.protoElem.size() * sizeof(uint32_t)),
                 r.protoElem.data(), GL_STATIC_DRAW);
    r.elements = static_cast<int>(r.protoElem.size());
    r.clearProto();
    glBindVertexArray(0);
}

void dropGL(RData& r) {
    r.vao.reset();
    for (GLBuffer& b : r.vbo) b.reset();
    r.elements = 0;
}
}  // namespace

namespace {
bool drawnFromArray(int type) {
    return type >= 0 && type < kArrayTypes && blockAttribs.has(type) && blockAttribs.flags(type).renderPass == 1 &&
           !blockAttribs[type].tex.empty();
}
}  // namespace

unsigned int arrayLayerTexture(int type) { return drawnFromArray(type) ? getTexture(blockAttribs[type].tex) : 0; }

bool mergesIntoArray(int type) { return drawnFromArray(type) && textureOpaque(arrayLayerTexture(type)); }

unsigned int blockTextureArray() {
    static GLuint array = 0;
    static std::vector<unsigned int> made;
    std::vector<unsigned int> want(kArrayTypes, 0);
    for (int t = 0; t < kArrayTypes; ++t) want[static_cast<size_t>(t)] = arrayLayerTexture(t);
    if (array && want == made) {
        glActiveTexture(GL_TEXTURE0 + kBlockArrayUnit);
        glBindTexture(GL_TEXTURE_2D_ARRAY, array);
        glActiveTexture(GL_TEXTURE0);
        return array;
    }
    GLint was = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &was);
    std::vector<glm::ivec2> sizes(kArrayTypes, glm::ivec2(0));
    glm::ivec2 side(1);
    for (int t = 0; t < kArrayTypes; ++t) {
        if (!want[static_cast<size_t>(t)]) continue;
        glBindTexture(GL_TEXTURE_2D, want[static_cast<size_t>(t)]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &sizes[static_cast<size_t>(t)].x);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &sizes[static_cast<size_t>(t)].y);
        side = glm::max(side, sizes[static_cast<size_t>(t)]);
    }
    const size_t layerBytes = static_cast<size_t>(side.x) * static_cast<size_t>(side.y) * 4;
    std::vector<uint8_t> layers(layerBytes * kArrayTypes, 0), texels;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int t = 0; t < kArrayTypes; ++t) {
        const glm::ivec2 in = sizes[static_cast<size_t>(t)];
        if (in.x <= 0 || in.y <= 0) continue;
        texels.assign(static_cast<size_t>(in.x) * static_cast<size_t>(in.y) * 4, 0);
        glBindTexture(GL_TEXTURE_2D, want[static_cast<size_t>(t)]);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // Nearest texel: a texture half the size doubles each texel, and looks as it did on its own.
        uint8_t* out = &layers[layerBytes * static_cast<size_t>(t)];
        for (int y = 0; y < side.y; ++y)
            for (int x = 0; x < side.x; ++x) {
                const size_t from = (static_cast<size_t>(y * in.y / side.y) * in.x + x * in.x / side.x) * 4;
                std::copy(&texels[from], &texels[from] + 4, out + (static_cast<size_t>(y) * side.x + x) * 4);
            }
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(was));
    glActiveTexture(GL_TEXTURE0 + kBlockArrayUnit);
    if (!array) glGenTextures(1, &array);
    glBindTexture(GL_TEXTURE_2D_ARRAY, array);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, side.x, side.y, kArrayTypes, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 layers.data());
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
    glActiveTexture(GL_TEXTURE0);
    made = want;
    return array;
}

void SectorRenderer::genMesh() {
    glBindVertexArray(0);
    dropGL(merged);
    mergedLayers.reset();
    // A software rasteriser pays for every draw: the opaque types of a sector go in one batch when the block
    // texture array can draw it.
    const bool merging = mergeTypes && arrayProgram(shaders["block"]) != 0 && blockTextureArray() != 0;
    std::vector<float> layers;
    for (size_t id = 0; id < rData.size(); ++id) {
        RData& r = rData[id];
        dropGL(r);
        // A type that left the sector keeps no GL objects: nothing would be drawn from them.
        if (r.protoElem.empty()) {
            r.clearProto();
            continue;
        }
        if (!merging || !mergesIntoArray(static_cast<int>(id))) {
            upload(r, nullptr, layers);
            continue;
        }
        const uint32_t base = merged.vertexCount();
        const glm::vec2 shiny = blockAttribs[static_cast<int>(id)].shiny;
        for (uint32_t v = 0; v < r.vertexCount(); ++v)
            layers.insert(layers.end(), {static_cast<float>(id), shiny.x, shiny.y});
        merged.protoCoord.insert(merged.protoCoord.end(), r.protoCoord.begin(), r.protoCoord.end());
        merged.protoTex.insert(merged.protoTex.end(), r.protoTex.begin(), r.protoTex.end());
        merged.protoNorm.insert(merged.protoNorm.end(), r.protoNorm.begin(), r.protoNorm.end());
        for (uint32_t e : r.protoElem) merged.protoElem.push_back(base + e);
        r.elements = static_cast<int>(r.protoElem.size());
        r.clearProto();
    }
    if (!merged.protoElem.empty()) upload(merged, &mergedLayers, layers);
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

void SectorRenderer::render1(unsigned int p) { renderOpaque(std::vector<SectorRenderer*>{this}, p); }

void SectorRenderer::renderOpaque(const std::vector<SectorRenderer*>& sectors, unsigned int p) {
    glUseProgram(p);
    // Faces turned away from the eye are hidden by the block they belong to: skipping them halves the
    // fragments a software rasteriser has to shade.
    glEnable(GL_CULL_FACE);
    setUniform(p, "modelMatrix", glm::mat4(1.0f));
    setUniform(p, "mode", 0);
    // A batch whose texture has no see-through texel covers what lies behind it whatever the blend says: it
    // draws without blending and with the program that never discards, so hidden fragments are dropped
    // before they are shaded and nothing behind is read back.
    GLint lit = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &lit);
    const unsigned int solid = solidProgram(p);
    const bool blending = glIsEnabled(GL_BLEND);
    // A program that samples no texture (the shadow pass) has no use for binding one.
    const bool textured = glGetUniformLocation(static_cast<unsigned int>(lit), "Sampler") >= 0;

    struct Draw {
        unsigned int tex;
        int id;
        const RData* r;
    };
    static thread_local std::vector<Draw> draws;
    static thread_local std::vector<unsigned int> textures;
    draws.clear();
    textures.clear();
    for (const SectorRenderer* s : sectors)
        for (size_t id = 0; id < s->rData.size(); ++id) {
            const RData& r = s->rData[id];
            if (!r.vao || r.elements == 0 || blockAttribs.flags(static_cast<int>(id)).renderPass != 1) continue;
            const unsigned int tex = getTexture(blockAttribs[static_cast<int>(id)].tex);
            draws.push_back({tex, static_cast<int>(id), &r});
            textures.push_back(tex);
        }

    // The merged batches first, nearest first, one draw a sector with the block texture array.
    const unsigned int array = arrayProgram(p);
    bool anyMerged = false;
    for (const SectorRenderer* s : sectors) anyMerged = anyMerged || (s->merged.vao && s->merged.elements > 0);
    if (anyMerged) {
        if (array) {
            blockTextureArray();
            glUseProgram(array);
            if (blending) glDisable(GL_BLEND);
        }
        for (const SectorRenderer* s : sectors) {
            if (!s->merged.vao || s->merged.elements == 0) continue;
            glBindVertexArray(s->merged.vao);
            glDrawElements(GL_QUADS, s->merged.elements, GL_UNSIGNED_INT, nullptr);
        }
        if (array) {
            glUseProgram(static_cast<unsigned int>(lit));
            if (blending) glEnable(GL_BLEND);
        }
    }

    unsigned int current = static_cast<unsigned int>(lit), boundTex = 0;
    int shinyOf = -1;
    for (size_t i : textureRuns(textures)) {
        const Draw& d = draws[i];
        const unsigned int want = solid && textureOpaque(d.tex) ? solid : static_cast<unsigned int>(lit);
        if (want != current) {
            glUseProgram(want);
            if (blending && want == solid) glDisable(GL_BLEND);
            if (blending && want != solid) glEnable(GL_BLEND);
            current = want;
        }
        const BlockAttrib& a = blockAttribs[d.id];
        if (shinyOf < 0 || blockAttribs[shinyOf].shiny != a.shiny) setUniform(p, "shiny", a.shiny);
        shinyOf = d.id;
        if (d.tex != boundTex && textured) glBindTexture(GL_TEXTURE_2D, d.tex);
        boundTex = d.tex;
        glBindVertexArray(d.r->vao);
        glDrawElements(GL_QUADS, d.r->elements, GL_UNSIGNED_INT, nullptr);
    }
    if (blending) glEnable(GL_BLEND);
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

std::vector<size_t> textureRuns(const std::vector<unsigned int>& textures) {
    std::vector<unsigned int> firstMet;
    std::vector<size_t> rank(textures.size());
    for (size_t i = 0; i < textures.size(); ++i) {
        auto at = std::find(firstMet.begin(), firstMet.end(), textures[i]);
        rank[i] = static_cast<size_t>(at - firstMet.begin());
        if (at == firstMet.end()) firstMet.push_back(textures[i]);
    }
    std::vector<size_t> order(textures.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank[a] < rank[b]; });
    return order;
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
