// The mesher's output as plain vectors: which faces, in which order, with which corners,
// normals, texture coordinates and glow.
#include "world/WorldTestFixture.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>

namespace {
using Quad = std::array<vec3, 4>;

struct Mesh {
    World& w;
    SectorRenderer& s;
    const RData& batch(int id) {
        static const RData empty;
        return static_cast<size_t>(id) < s.rData.size() ? s.rData[static_cast<size_t>(id)] : empty;
    }
    vec3 pos(int id, size_t v) {
        const RData& r = batch(id);
        return vec3(r.protoCoord[3 * v], r.protoCoord[3 * v + 1], r.protoCoord[3 * v + 2]);
    }
    vec4 norm(int id, size_t v) {
        const RData& r = batch(id);
        return vec4(r.protoNorm[4 * v], r.protoNorm[4 * v + 1], r.protoNorm[4 * v + 2], r.protoNorm[4 * v + 3]);
    }
    vec2 tex(int id, size_t v) {
        const RData& r = batch(id);
        return vec2(r.protoTex[2 * v], r.protoTex[2 * v + 1]);
    }
    size_t quads(int id) { return batch(id).protoElem.size() / 4; }
    Quad quad(int id, size_t q) {
        const RData& r = batch(id);
        return {pos(id, r.protoElem[4 * q]), pos(id, r.protoElem[4 * q + 1]), pos(id, r.protoElem[4 * q + 2]),
                pos(id, r.protoElem[4 * q + 3])};
    }
};

class MeshTest : public WorldTest {
protected:
    Mesh mesh(int sx, int sz) {
        SectorRenderer& s = w().sectors[static_cast<size_t>(sx)][static_cast<size_t>(sz)];
        w().renderSector(sx, sz, s);
        return Mesh{w(), s};
    }
    void put(int x, int y, int z, int type) { w().setBlock(x, y, z, type, 1); }
};

// Every batch keeps one texture pair, position and normal per vertex; indices stay in range.
void expectConsistent(const RData& r) {
    size_t verts = r.protoTex.size() / 2;
    EXPECT_EQ(r.protoCoord.size(), 3 * verts);
    EXPECT_EQ(r.protoNorm.size(), 4 * verts);
    EXPECT_EQ(r.protoElem.size() % 4, 0u);
    for (uint32_t e : r.protoElem) ASSERT_LT(e, verts);
}
}  // namespace

TEST_F(MeshTest, SingleStoneBlockHasSixFacesInOrderWithInwardNormals) {
    put(2, 3, 4, 3);
    Mesh m = mesh(0, 0);
    const RData& r = m.batch(3);
    ASSERT_EQ(m.quads(3), 6u);
    EXPECT_EQ(r.protoTex.size() / 2, 24u);
    expectConsistent(r);
    // Emission order x-1, x+1, z-1, z+1, y-1, y+1.
    struct Face {
        Quad corners;
        vec3 normal;
    };
    const Face faces[6] = {
        {{vec3(2, 3, 4), vec3(2, 3, 5), vec3(2, 4, 5), vec3(2, 4, 4)}, vec3(1, 0, 0)},
        {{vec3(3, 4, 4), vec3(3, 4, 5), vec3(3, 3, 5), vec3(3, 3, 4)}, vec3(-1, 0, 0)},
        {{vec3(2, 4, 4), vec3(3, 4, 4), vec3(3, 3, 4), vec3(2, 3, 4)}, vec3(0, 0, 1)},
        {{vec3(2, 3, 5), vec3(3, 3, 5), vec3(3, 4, 5), vec3(2, 4, 5)}, vec3(0, 0, -1)},
        {{vec3(2, 3, 4), vec3(3, 3, 4), vec3(3, 3, 5), vec3(2, 3, 5)}, vec3(0, 1, 0)},
        {{vec3(2, 4, 4), vec3(2, 4, 5), vec3(3, 4, 5), vec3(3, 4, 4)}, vec3(0, -1, 0)},
    };
    const vec2 texs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (size_t f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(m.quad(3, f), faces[f].corners);
        vec3 centre(2.5f, 3.5f, 4.5f);
        vec3 faceMid = (faces[f].corners[0] + faces[f].corners[2]) * 0.5f;
        // The stored normal points from the face into the block.
        EXPECT_GT(glm::dot(faces[f].normal, centre - faceMid), 0);
        for (size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(m.norm(3, 4 * f + c), vec4(faces[f].normal, 0));
            EXPECT_EQ(m.tex(3, 4 * f + c), texs[c]);
            EXPECT_EQ(r.protoElem[4 * f + c], 4 * f + c);
        }
        // Counter-clockwise seen from outside: the winding's normal points away from the block.
        const Quad& q = faces[f].corners;
        EXPECT_LT(glm::dot(glm::cross(q[1] - q[0], q[2] - q[0]), centre - faceMid), 0);
    }
}

TEST_F(MeshTest, NeighboursHideFacesByRenderPass) {
    struct Case {
        const char* name;
        std::vector<std::pair<vec3, int>> blocks;
        std::vector<std::pair<int, size_t>> quadsPerBatch;
    };
    const Case cases[] = {
        {"two stones share no face", {{vec3(3, 3, 3), 3}, {vec3(4, 3, 3), 3}}, {{3, 10}}},
        {"stone beside brick", {{vec3(3, 3, 3), 3}, {vec3(3, 4, 3), 4}}, {{3, 5}, {4, 5}}},
        {"water hides its face to stone, stone shows it", {{vec3(3, 3, 3), 19}, {vec3(4, 3, 3), 3}}, {{19, 5}, {3, 6}}},
        {"murk and water both show the shared face", {{vec3(3, 3, 3), 2}, {vec3(3, 3, 4), 19}}, {{2, 6}, {19, 6}}},
        {"two water blocks hide the shared face", {{vec3(3, 3, 3), 19}, {vec3(3, 3, 4), 19}}, {{19, 10}}},
        {"window beside water: two see-through kinds", {{vec3(3, 3, 3), 41}, {vec3(3, 3, 4), 19}}, {{41, 6}, {19, 6}}},
        {"air-like types draw nothing", {{vec3(3, 3, 3), 7}, {vec3(3, 3, 5), 6}}, {}},
        {"an objective block draws like stone", {{vec3(3, 3, 3), 34}, {vec3(3, 3, 4), 3}}, {{34, 5}, {3, 5}}},
        {"a slope never hides a face", {{vec3(3, 3, 3), 3}, {vec3(4, 3, 3), 1}}, {{3, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const auto& b : c.blocks) put(static_cast<int>(b.first.x), static_cast<int>(b.first.y), static_cast<int>(b.first.z), b.second);
        Mesh m = mesh(0, 0);
        size_t total = 0;
        for (const RData& r : m.s.rData) {
            expectConsistent(r);
            total += r.protoElem.size() / 4;
        }
        size_t expected = 0;
        for (const auto& q : c.quadsPerBatch) {
            EXPECT_EQ(m.quads(q.first), q.second) << "batch " << q.first;
            expected += q.second;
        }
        EXPECT_EQ(total, expected);
    }
}

TEST_F(MeshTest, FacesOnTheWorldBorderShowAndSectorSeamsDoNot) {
    // Fill the whole 30 x 20 x 30 world: sector (0, 0) shows only faces onto the outside.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y)
            for (int z = 0; z < 30; ++z) put(x, y, z, 3);
    Mesh m = mesh(0, 0);
    size_t xNeg = 0, zNeg = 0, bottom = 0, top = 0;
    for (size_t q = 0; q < m.quads(3); ++q) {
        Quad k = m.quad(3, q);
        vec3 lo = glm::min(glm::min(k[0], k[1]), glm::min(k[2], k[3]));
        vec3 hi = glm::max(glm::max(k[0], k[1]), glm::max(k[2], k[3]));
        if (lo.x == hi.x) {
            EXPECT_EQ(lo.x, 0) << "only the x = 0 plane is on the outside";
            ++xNeg;
        } else if (lo.z == hi.z) {
            EXPECT_EQ(lo.z, 0);
            ++zNeg;
        } else {
            EXPECT_TRUE(lo.y == 0 || lo.y == 20) << lo.y;
            (lo.y == 0 ? bottom : top)++;
        }
    }
    EXPECT_EQ(xNeg, 200u);
    EXPECT_EQ(zNeg, 200u);
    EXPECT_EQ(bottom, 100u);
    EXPECT_EQ(top, 100u);
    EXPECT_EQ(w().minx, 0);
    EXPECT_EQ(w().maxx, 10);
}

TEST_F(MeshTest, SectorBoundsFollowTheWorldEdge) {
    world = std::make_unique<World>(25, 5, 12, nullptr);
    put(24, 0, 11, 3);
    put(0, 0, 0, 3);
    Mesh m = mesh(2, 1);
    EXPECT_EQ(m.quads(3), 6u) << "only the block inside sector (2, 1)";
    EXPECT_EQ(w().minx, 20);
    EXPECT_EQ(w().maxx, 25);
    EXPECT_EQ(w().minz, 10);
    EXPECT_EQ(w().maxz, 12);
    // The empty last column of the table lies outside the world: nothing happens.
    w().minx = -7;
    SectorRenderer& outside = w().sectors[2][1];
    outside.rData.clear();
    w().renderSector(3, 0, outside);
    EXPECT_TRUE(outside.rData.empty());
    EXPECT_EQ(w().minx, -7);
}

TEST_F(MeshTest, SlopesBecomeRampsAndCorners) {
    struct Case {
        const char* name;
        std::vector<std::pair<vec3, int>> around;  // neighbours of the partial block at (5, 5, 5)
        int batch;                                   // -1: no surface
        std::vector<vec3> corners;
        std::vector<uint32_t> elementOffsets;
    };
    const Case cases[] = {
        {"floor and wall: the later neighbour's type textures the ramp",
         {{vec3(4, 5, 5), 4}, {vec3(5, 4, 5), 3}},
         3,
         {vec3(6, 5, 6), vec3(6, 5, 5), vec3(5, 6, 5), vec3(5, 6, 6)},
         {0, 1, 2, 3}},
        {"ramp with a slope as one neighbour takes the other's type",
         {{vec3(4, 5, 5), 4}, {vec3(5, 4, 5), 1}},
         4,
         {vec3(6, 5, 6), vec3(6, 5, 5), vec3(5, 6, 5), vec3(5, 6, 6)},
         {0, 1, 2, 3}},
        {"four solids with one axis closed is still a ramp",
         {{vec3(4, 5, 5), 4}, {vec3(5, 4, 5), 3}, {vec3(5, 5, 4), 20}, {vec3(5, 5, 6), 20}},
         3,
         {vec3(6, 5, 6), vec3(6, 5, 5), vec3(5, 6, 5), vec3(5, 6, 6)},
         {0, 1, 2, 3}},
        {"corner of three solids is a triangle",
         {{vec3(4, 5, 5), 4}, {vec3(5, 4, 5), 3}, {vec3(5, 5, 4), 20}},
         20,
         {vec3(6, 5, 5), vec3(5, 6, 5), vec3(5, 5, 6)},
         {0, 1, 2, 2}},
        {"both sides of one axis and nothing else", {{vec3(4, 5, 5), 3}, {vec3(6, 5, 5), 3}}, -1, {}, {}},
        {"three solids with a closed axis", {{vec3(4, 5, 5), 3}, {vec3(6, 5, 5), 3}, {vec3(5, 4, 5), 3}}, -1, {}, {}},
        {"a lone slope", {}, -1, {}, {}},
        {"one solid", {{vec3(5, 4, 5), 3}}, -1, {}, {}},
        {"water does not hold a slope", {{vec3(5, 4, 5), 19}, {vec3(4, 5, 5), 19}}, -1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put(5, 5, 5, 1);
        for (const auto& b : c.around) put(static_cast<int>(b.first.x), static_cast<int>(b.first.y), static_cast<int>(b.first.z), b.second);
        SectorRenderer& s = w().sectors[0][0];
        s.addCube(vec4(5, 5, 5, 63), 1);
        Mesh m{w(), s};
        size_t emitted = 0;
        for (const RData& r : s.rData) {
            expectConsistent(r);
            emitted += r.protoElem.size();
        }
        if (c.batch < 0) {
            EXPECT_EQ(emitted, 0u);
            continue;
        }
        const RData& r = m.batch(c.batch);
        ASSERT_EQ(r.protoTex.size() / 2, c.corners.size());
        EXPECT_EQ(r.protoElem, c.elementOffsets);
        vec3 open(0);
        for (size_t i = 0; i < c.corners.size(); ++i) {
            EXPECT_EQ(m.pos(c.batch, i), c.corners[i]) << i;
            open -= vec3(m.norm(c.batch, i));
        }
        // Stored normals point into the slope, like the cube faces: their opposite leads
        // from the solid neighbours towards the open side.
        vec3 mid(0), solid(0);
        for (const vec3& p : c.corners) mid += p / static_cast<float>(c.corners.size());
        for (const auto& b : c.around) solid += (b.first + vec3(0.5f)) / static_cast<float>(c.around.size());
        EXPECT_GT(glm::dot(open, mid - solid), 0);
    }
}

// Opaque batches are drawn with back faces culled, so a slope shows only if its corners run
// counter-clockwise seen from its open side. Every shape a slope can take: 12 ramps on two
// solids, 12 ramps on four (one axis closed), 8 corner triangles.
TEST_F(MeshTest, EverySlopeShapeWindsTowardsItsOpenSide) {
    const glm::ivec3 offsets[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    std::vector<std::vector<int>> shapes;  // indices into offsets of the solid neighbours
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j) {
            if (i / 2 == j / 2) continue;
            shapes.push_back({i, j});
            const int closed = 3 - i / 2 - j / 2;
            shapes.push_back({i, j, 2 * closed, 2 * closed + 1});
        }
    for (int mask = 0; mask < 8; ++mask) shapes.push_back({(mask & 1), 2 + ((mask >> 1) & 1), 4 + ((mask >> 2) & 1)});
    ASSERT_EQ(shapes.size(), 32u);

    size_t ramps = 0, corners = 0;
    for (const std::vector<int>& shape : shapes) {
        SetUp();
        const glm::ivec3 at(5, 5, 5);
        std::string name;
        glm::vec3 open(0);  // from the solids towards the open side, over the axes left open
        put(at.x, at.y, at.z, 1);
        for (int i : shape) {
            const glm::ivec3 n = at + offsets[i];
            put(n.x, n.y, n.z, 3);
            name += std::to_string(i);
            const bool closedAxis = std::count(shape.begin(), shape.end(), i ^ 1) > 0;
            if (!closedAxis) open -= glm::vec3(offsets[i]);
        }
        SCOPED_TRACE("solid neighbours " + name);
        SectorRenderer& s = w().sectors[0][0];
        s.addCube(vec4(at.x, at.y, at.z, 63), 1);
        Mesh m{w(), s};
        const RData& r = m.batch(3);
        ASSERT_EQ(r.protoElem.size(), 4u);
        const Quad q = m.quad(3, 0);
        (q[2] == q[3] ? corners : ramps) += 1;
        // Both triangles of the quad (one when the last corner repeats) face the open side.
        EXPECT_GT(glm::dot(glm::cross(q[1] - q[0], q[2] - q[0]), open), 0);
        if (q[2] != q[3]) {
            EXPECT_GT(glm::dot(glm::cross(q[2] - q[0], q[3] - q[0]), open), 0);
        }
        // The stored normal still points into the slope.
        EXPECT_LT(glm::dot(vec3(m.norm(3, 0)), open), 0);
    }
    EXPECT_EQ(ramps, 24u);
    EXPECT_EQ(corners, 8u);
}

TEST_F(MeshTest, GlowCountsMurkAroundAVertex) {
    for (int x = 4; x < 6; ++x)
        for (int y = 4; y < 6; ++y)
            for (int z = 4; z < 6; ++z) put(x, y, z, 2);
    struct Case {
        glm::ivec3 at;
        float glow;
    };
    const Case cases[] = {{{5, 5, 5}, 2.0f}, {{4, 5, 5}, 1.0f}, {{4, 4, 4}, 0.25f}, {{7, 7, 7}, 0.0f}, {{0, 0, 0}, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SectorRenderer::calcLight(&w(), c.at.x, c.at.y, c.at.z), c.glow) << c.at.x << c.at.y << c.at.z;
    // Cells outside count as air, even on a world corner full of murk.
    put(0, 0, 0, 2);
    EXPECT_FLOAT_EQ(SectorRenderer::calcLight(&w(), 0, 0, 0), 0.25f);
    // The glow lands in the fourth normal component of the mesh: a stone touching the murk.
    put(6, 5, 5, 3);
    Mesh m = mesh(0, 0);
    float maxGlow = 0;
    for (size_t v = 0; v < m.batch(3).protoTex.size() / 2; ++v) maxGlow = std::max(maxGlow, m.norm(3, v).w);
    EXPECT_FLOAT_EQ(maxGlow, 1.0f);  // the x = 6 face touches four murk cells at most
}

TEST_F(MeshTest, CheckerboardColumnNeedsMoreThan16BitIndices) {
    world = std::make_unique<World>(10, 100, 10, nullptr);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 100; ++y)
            for (int z = 0; z < 10; ++z)
                if ((x + y + z) % 2 == 0) put(x, y, z, 3);
    Mesh m = mesh(0, 0);
    const RData& r = m.batch(3);
    size_t verts = r.protoTex.size() / 2;
    EXPECT_GT(verts, 65536u);
    EXPECT_EQ(verts, 5000u * 24);  // every block is alone: 6 faces each
    expectConsistent(r);
    // Each quad points at its own four vertices, far beyond 65535.
    for (size_t i = 0; i < r.protoElem.size(); ++i) ASSERT_EQ(r.protoElem[i], i);
}

namespace {
// Area each normal direction covers in a batch, and where the texture's repeats start, so a merge can be
// checked to cover the same surface as the faces it joined.
std::map<std::tuple<float, float, float>, float> areaByNormal(Mesh& m, int id) {
    std::map<std::tuple<float, float, float>, float> area;
    for (size_t q = 0; q < m.quads(id); ++q) {
        Quad c = m.quad(id, q);
        vec4 n = m.norm(id, m.batch(id).protoElem[4 * q]);
        area[{n.x, n.y, n.z}] += glm::length(glm::cross(c[1] - c[0], c[3] - c[0]));
    }
    return area;
}
}  // namespace

// Faces in one plane join along x (along z when they face along x); the surface and the texture's once-a-cell
// repeat stay; glowing faces, slopes and faces of other types stay apart.
TEST_F(MeshTest, MergeRunsJoinsFacesInOnePlaneAndKeepsTheSurface) {
    struct Case {
        const char* name;
        std::vector<std::pair<glm::ivec3, int>> blocks;
        int id;
        size_t before, after;
    };
    std::vector<std::pair<glm::ivec3, int>> rowX, rowZ, twoKinds, nearMurk;
    for (int i = 0; i < 5; ++i) {
        rowX.push_back({{2 + i, 3, 4}, 3});
        rowZ.push_back({{4, 3, 2 + i}, 3});
        twoKinds.push_back({{2 + i, 3, 4}, i % 2 ? 3 : 4});
        nearMurk.push_back({{2 + i, 3, 4}, 3});
    }
    nearMurk.push_back({{4, 4, 4}, 2});
    const Case cases[] = {
        // Top, bottom and both sides each become one face; the two ends stay.
        {"a row along x", rowX, 3, 22, 6},
        // The sides facing along x join along z; tops and bottoms only join along x, so they stay.
        {"a row along z", rowZ, 3, 22, 14},
        {"alternating kinds never join", twoKinds, 3, 8, 8},
        // The murk on the middle stone makes the faces touching it glow: those keep their own corners (three
        // on the top and on each side), the rest still join.
        {"glow near murk", nearMurk, 3, 22, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const auto& b : c.blocks) put(b.first.x, b.first.y, b.first.z, b.second);
        Mesh m = mesh(0, 0);
        ASSERT_EQ(m.quads(c.id), c.before);
        auto area = areaByNormal(m, c.id);
        SectorRenderer::mergeRuns(m.s.rData[static_cast<size_t>(c.id)]);
        expectConsistent(m.batch(c.id));
        EXPECT_EQ(m.quads(c.id), c.after);
        EXPECT_EQ(areaByNormal(m, c.id), area);
    }

    // The joined top of the x row: one face from x = 2 to 7 whose texture runs five repeats along x.
    SetUp();
    for (const auto& b : rowX) put(b.first.x, b.first.y, b.first.z, b.second);
    Mesh m = mesh(0, 0);
    SectorRenderer::mergeRuns(m.s.rData[3]);
    bool found = false;
    for (size_t q = 0; q < m.quads(3); ++q) {
        uint32_t first = m.batch(3).protoElem[4 * q];
        if (m.norm(3, first).y == 0) continue;
        Quad c = m.quad(3, q);
        float lo = 1e9f, hi = -1e9f, tlo = 1e9f, thi = -1e9f;
        for (int k = 0; k < 4; ++k) {
            lo = std::min(lo, c[k].x);
            hi = std::max(hi, c[k].x);
            vec2 t = m.tex(3, m.batch(3).protoElem[4 * q + k]);
            // Whichever texture axis runs along x spans the run's length.
            float along = std::fabs(t.x - m.tex(3, first).x) > 0 ? t.x : t.y;
            tlo = std::min(tlo, along);
            thi = std::max(thi, along);
        }
        EXPECT_EQ(lo, 2);
        EXPECT_EQ(hi, 7);
        EXPECT_EQ(thi - tlo, 5);
        found = true;
    }
    EXPECT_TRUE(found);
}

namespace {
// FNV-1a over every batch of every sector as a frame uploads it (faces found, then runs joined): one number that
// changes with any vertex, texture coordinate, glow, index or batch.
unsigned long long meshPrint(World& w) {
    unsigned long long h = 1469598103934665603ULL;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ULL;
        }
    };
    for (auto& column : w.sectors)
        for (SectorRenderer& s : column) {
            w.renderSector(s.posX, s.posZ, s);
            for (size_t id = 0; id < s.rData.size(); ++id) {
                RData& r = s.rData[id];
                SectorRenderer::mergeRuns(r);
                const uint64_t head[2] = {id, r.protoElem.size()};
                mix(head, sizeof head);
                mix(r.protoCoord.data(), r.protoCoord.size() * sizeof(float));
                mix(r.protoTex.data(), r.protoTex.size() * sizeof(float));
                mix(r.protoNorm.data(), r.protoNorm.size() * sizeof(float));
                mix(r.protoElem.data(), r.protoElem.size() * sizeof(uint32_t));
                r.clearProto();
            }
        }
    return h;
}
}  // namespace

// The mesher's whole output on two varied worlds, pinned to what it made before it was tuned for speed: a faster
// mesher must draw exactly the same. One world is a generated skirmish; the other an odd-sized jumble of every
// kind of cell (solid, slopes, murk for glow, water and glass for the see-through passes, air-like types) so that
// sector seams, world edges, ramps, corners and glowing faces all meet.
TEST_F(MeshTest, TunedMesherDrawsExactlyWhatItDrewBefore) {
    world = std::make_unique<World>(100, 100, 100, nullptr);
    w().rng.reseed(7);
    {
        testing::internal::CaptureStdout();
        w().genRandomWorld();
        testing::internal::GetCapturedStdout();
    }
    // Pinned again when skirmish generation changed (the landing pad, the minds far off): the world differs, the
    // mesher does not; the jumble below still holds the value the untuned mesher made.
    EXPECT_EQ(meshPrint(w()), 11253345826516972583ULL);

    world = std::make_unique<World>(37, 23, 31, nullptr);
    const int kinds[] = {0, 0, 0, 0, 1, 1, 2, 3, 3, 4, 19, 41, 24, 34, 7, 6};
    uint32_t seed = 12345;
    for (int x = 0; x < 37; ++x)
        for (int y = 0; y < 23; ++y)
            for (int z = 0; z < 31; ++z) {
                seed = seed * 1664525u + 1013904223u;
                // Denser low down, as ground is, so that buried cells, surfaces and open air all occur.
                const int pick = static_cast<int>((seed >> 16) % 16);
                if (y > 15 && pick < 8) continue;
                put(x, y, z, kinds[pick]);
            }
    EXPECT_EQ(meshPrint(w()), 1940601141026033057ULL);
}
