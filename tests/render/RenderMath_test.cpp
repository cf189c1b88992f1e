// Placement of the single-object draws and the frame's matrices, checked without a GL context.
#include "render/BlockRenderer.h"
#include "render/EntityRenderer.h"
#include "world/WorldTestFixture.h"

namespace {
struct Box {
    vec3 lo{1e9f}, hi{-1e9f};
    void add(vec3 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

// The box covered by vertices [first, first + count) of the shared unit cube under a model matrix.
Box cubeBox(const mat4& m, int first = 0, int count = 24) {
    Box b;
    for (int v = first; v < first + count; ++v) {
        const float* c = &BlockRenderer::cubeCoords[3 * v];
        b.add(vec3(m * vec4(c[0], c[1], c[2], 1)));
    }
    return b;
}

void expectNear(vec3 a, vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(BlockRendererTest, ModelMatricesPlaceTheCubeWhereEachObjectBelongs) {
    struct Case {
        const char* name;
        mat4 model;
        int first, count;
        vec3 lo, hi;
    };
    const Case cases[] = {
        {"bounds box", BlockRenderer::fieldModel(vec3(10, 20, 30), vec3(0)), 0, 24, vec3(0), vec3(10, 20, 30)},
        {"shield field", BlockRenderer::fieldModel(vec3(4, 4, 4), vec3(8, 9, 10)), 0, 24, vec3(8, 9, 10), vec3(12, 13, 14)},
        {"outline", BlockRenderer::outlineModel(vec3(4, 5, 6)), 0, 24, vec3(3.95f, 4.95f, 5.95f), vec3(5.05f, 6.05f, 7.05f)},
        {"landscape of a 100 x 80 map", BlockRenderer::landscapeModel(vec3(100, 30, 80)), 4, 4, vec3(-500, 31, -400),
         vec3(500, 31, 400)},
        {"packet cube", BlockRenderer::entityBlockModel(vec3(3, 4, 5)), 0, 24, vec3(2.75f, 3.75f, 4.75f),
         vec3(3.25f, 4.25f, 5.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box b = cubeBox(c.model, c.first, c.count);
        expectNear(b.lo, c.lo);
        expectNear(b.hi, c.hi);
    }
    // The entity cube is centred on the origin; scaled by a half it sits around pos.
    Box e;
    for (int v = 0; v < 8; ++v) {
        const float* c = &EntityRenderer::corners[3 * v];
        e.add(vec3(EntityRenderer::model(vec3(1, 2, 3)) * vec4(c[0], c[1], c[2], 1)));
    }
    expectNear(e.lo, vec3(0.75f, 1.75f, 2.75f));
    expectNear(e.hi, vec3(1.25f, 2.25f, 3.25f));
}

TEST(BlockRendererTest, CubeFacesMatchTheirPlanes) {
    // bottom, top, x = 0, x = 1, z = 0, z = 1: each face's four vertices share its plane.
    const int axis[6] = {1, 1, 0, 0, 2, 2};
    const float plane[6] = {0, 1, 0, 1, 0, 1};
    for (int f = 0; f < 6; ++f)
        for (int v = 0; v < 4; ++v) EXPECT_EQ(BlockRenderer::cubeCoords[3 * (4 * f + v) + axis[f]], plane[f]) << f;
    // Lines drawn in pairs 0-1, 2-3, ... are edges of the cube: each pair differs on one axis.
    for (int v = 0; v < 24; v += 2) {
        int differing = 0;
        for (int a = 0; a < 3; ++a)
            differing += BlockRenderer::cubeCoords[3 * v + a] != BlockRenderer::cubeCoords[3 * (v + 1) + a];
        EXPECT_EQ(differing, 1) << v;
    }
}

TEST(BlockRendererTest, TemplateIconFitsItsBoxWhateverItsSize) {
    auto blueprint = [](vec3 lo, vec3 n) {
        std::vector<TemplateCell> cells;
        for (int x = 0; x < n.x; ++x)
            for (int y = 0; y < n.y; ++y)
                for (int z = 0; z < n.z; ++z) cells.push_back({lo + vec3(x, y, z), 9});
        return cells;
    };
    const vec3 sizes[] = {{1, 1, 1}, {3, 2, 2}, {12, 3, 1}, {2, 9, 6}, {40, 1, 40}};
    for (vec3 n : sizes)
        for (vec3 lo : {vec3(0), vec3(-2, -1, -3)}) {
            std::vector<TemplateCell> cells = blueprint(lo, n);
            mat4 m = BlockRenderer::iconModel(cells, vec3(41, 21, -1));
            const vec3 centre(41, 21, BlockRenderer::iconDepth);
            Box b;
            float reach = 0;
            for (const TemplateCell& c : cells)
                for (int k = 0; k < 8; ++k) {
                    vec3 at(m * vec4(c.first + vec3(k & 1, (k >> 1) & 1, k >> 2), 1));
                    b.add(at);
                    reach = std::max(reach, glm::length(at - centre));
                }
            // Centred on the box, inside a ball of iconRadius, well behind the HUD's near plane and frames.
            expectNear((b.lo + b.hi) * 0.5f, centre);
            EXPECT_LE(reach, BlockRenderer::iconRadius * 1.0001f);
            EXPECT_LT(b.hi.z, -6);
            vec3 half = (b.hi - b.lo) * 0.5f;
            // And no smaller than it need be: its widest reach fills most of the ball.
            EXPECT_GT(std::max(half.x, half.y), BlockRenderer::iconRadius * 0.5f);
        }
}

TEST_F(WorldTest, CameraLooksWhereYawAndPitchPoint) {
    struct Case {
        float yaw, pit;
        vec3 ahead;  // a direction that must end up straight in front (eye -z)
    };
    const Case cases[] = {{0, 0, vec3(0, 0, -1)}, {90, 0, vec3(1, 0, 0)}, {180, 0, vec3(0, 0, 1)},
                          {270, 0, vec3(-1, 0, 0)}, {0, 90, vec3(0, -1, 0)}, {90, 45, glm::normalize(vec3(1, -1, 0))}};
    w().player.pos = vec3(12, 30, 7);
    for (const Case& c : cases) {
        w().player.yaw = c.yaw;
        w().player.pit = c.pit;
        mat4 view = w().cameraView();
        expectNear(vec3(view * vec4(w().player.pos, 1)), vec3(0));
        expectNear(vec3(view * vec4(w().player.pos + 5.0f * c.ahead, 1)), vec3(0, 0, -5));
    }
}

TEST_F(WorldTest, LightSeesTheWholeWorldAndTheBiasMapsClipToTexture) {
    // A depth of 100 puts the starting sun straight above the centre, where looking down along "up"
    // would give no matrix.
    for (float d : {80.0f, 100.0f}) {
        SCOPED_TRACE(d);
        world = std::make_unique<World>(100, 100, static_cast<int>(d), nullptr);
        mat4 light = w().lightProjection() * w().lightView();
        for (int c = 0; c < 8; ++c) {
            vec4 p = light * vec4(c & 1 ? 100 : 0, c & 2 ? 100 : 0, c & 4 ? d : 0, 1);
            vec3 ndc = vec3(p) / p.w;
            for (int a = 0; a < 3; ++a) {
                EXPECT_GT(ndc[a], -1) << c;
                EXPECT_LT(ndc[a], 1) << c;
            }
        }
        // The sun looks at the world's centre.
        vec4 centre = w().lightView() * vec4(50, 50, d / 2, 1);
        EXPECT_NEAR(centre.x, 0, 1e-3f);
        EXPECT_NEAR(centre.y, 0, 1e-3f);
        EXPECT_LT(centre.z, -100);
    }
    mat4 bias = World::shadowBias();
    expectNear(vec3(bias * vec4(-1, -1, -1, 1)), vec3(0));
    expectNear(vec3(bias * vec4(1, 1, 1, 1)), vec3(1));
}

// The strips of the bounds' lines cover each point of the walls where mode 6 draws a line once, and no other point.
TEST(BoundsLines, StripsCoverEveryLinePointOnceAndNothingElse) {
    for (glm::vec3 size : {glm::vec3(100, 100, 100), glm::vec3(30, 20, 25), glm::vec3(64, 33, 10)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y) + " x " + std::to_string(size.z));
        std::vector<float> coords, tex;
        BlockRenderer::boundsLineStrips(size, coords, tex);
        ASSERT_EQ(coords.size() % 12, 0u);
        ASSERT_EQ(tex.size() / 2, coords.size() / 3);
        struct Rect {
            int plane;
            float at;
            glm::vec3 lo, hi;
        };
        std::vector<Rect> strips;
        for (size_t q = 0; q < coords.size(); q += 12) {
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (size_t c = 0; c < 4; ++c) {
                glm::vec3 p(coords[q + 3 * c], coords[q + 3 * c + 1], coords[q + 3 * c + 2]);
                lo = glm::min(lo, p * size);
                hi = glm::max(hi, p * size);
            }
            int plane = 0;
            for (int k = 0; k < 3; ++k)
                if (hi[k] == lo[k]) plane = k;
            strips.push_back({plane, lo[plane], lo, hi});
        }
        // Points of every wall off any strip edge: line where the distance to a multiple of ten along either of
        // the wall's axes is under the half width.
        auto toTen = [](float v) { return std::fabs(v - 10.0f * std::round(v / 10.0f)); };
        int checked = 0;
        for (int plane = 0; plane < 3; ++plane)
            for (float at : {0.0f, size[plane]}) {
                const int a = (plane + 1) % 3, b = (plane + 2) % 3;
                for (float u = 0.013f; u < size[a]; u += 0.0517f)
                    for (float v = 0.029f; v < size[b]; v += 0.731f) {
                        glm::vec3 p(0.0f);
                        p[plane] = at;
                        p[a] = u;
                        p[b] = v;
                        const bool line = std::min(toTen(u), toTen(v)) < BlockRenderer::lineHalfWidth;
                        int covered = 0;
                        for (const Rect& r : strips)
                            covered += r.plane == plane && r.at == at && p[a] > r.lo[a] && p[a] < r.hi[a] &&
                                       p[b] > r.lo[b] && p[b] < r.hi[b];
                        ASSERT_EQ(covered, line ? 1 : 0) << "at " << p.x << " " << p.y << " " << p.z;
                        ++checked;
                    }
            }
        EXPECT_GT(checked, 10000);
    }
}
