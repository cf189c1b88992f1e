// Draws a small scene the way a match frame does (shadow pass, scene pass into a target, then the scene quad
// with the post program) using every mode of the block program, saves it as scene_preview.png and checks
// the parts a player must see.
#include "graphics/GraphicsFixture.h"
#include "support/TestSupport.h"
#include "world/Block.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace {

// Cubes as a sector mesh stores them: positions, texture coordinates, normal into the block plus glow.
struct Mesh {
    // Flat per-vertex arrays: pos holds 3 floats per vertex, tex 2 and norm 4. cube appends to all
    // three together, so entry i of each array describes the same vertex.
    std::vector<float> pos, tex, norm;
    // Appends 24 unindexed vertices (6 faces of 4 corners, meant for GL_QUADS) for the unit cube
    // whose lowest corner is p, e.g. p = (2, 1, 3) spans (2, 1, 3) to (3, 2, 4). Every one of the
    // 24 vertices carries the same glow.
    void cube(glm::vec3 p, float glow = 0.0f) {
        // Each row lists one face's four corners as indices into ref, in drawing order. Row f is
        // paired with normal[f].
        static const int corners[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {3, 7, 4, 0},
                                          {1, 5, 6, 2}, {0, 4, 5, 1}, {3, 2, 6, 7}};
        static const glm::vec3 ref[8] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},
                                         {1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}};
        static const glm::vec3 normal[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}};
        // The four texture corners are reused for every face, so each face shows the whole texture
        // once. Corner k takes the pair at uv[2k].
        static const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        for (int f = 0; f < 6; ++f)
            for (int k = 0; k < 4; ++k) {
                glm::vec3 c = p + ref[corners[f][k]];
                pos.insert(pos.end(), {c.x, c.y, c.z});
                tex.insert(tex.end(), {uv[k * 2], uv[k * 2 + 1]});
                norm.insert(norm.end(), {normal[f].x, normal[f].y, normal[f].z, glow});
            }
    }
};

// Owns one vertex array and three buffers. Positions are read at attribute 0, texture coordinates
// at 2, and normal plus glow at 3. The destructor deletes all of them, so each Drawable must be
// destroyed while the GL context is still current.
class Drawable {
public:
    GLuint vao = 0, vbo[3] = {0, 0, 0};
    GLsizei count = 0;
    GLenum prim = GL_QUADS;
    // count is the number of vertices (position floats divided by 3). GL_QUADS, the default
    // primitive, needs a compatibility context.
    Drawable(const Mesh& m, GLenum primitive = GL_QUADS)
        : count(static_cast<GLsizei>(m.pos.size() / 3)), prim(primitive) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(3, vbo);
        // An empty array is skipped and its attribute stays disabled. The shader then reads that
        // attribute's current generic value for every vertex, which is how the normal-less box and
        // the wire draw are fed.
        auto upload = [](GLuint b, const std::vector<float>& v, GLuint loc, int n) {
            if (v.empty()) return;
            glBindBuffer(GL_ARRAY_BUFFER, b);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
            glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, 0, nullptr);
            glEnableVertexAttribArray(loc);
        };
        upload(vbo[0], m.pos, 0, 3);
        upload(vbo[1], m.tex, 2, 2);
        upload(vbo[2], m.norm, 3, 4);
        // The vertex array is unbound before the buffer, so later buffer or attribute calls cannot
        // alter the array's recorded state.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ~Drawable() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(3, vbo);
    }
    // Binds and unbinds its own vertex array, so callers need no array state. They must set the
    // program, uniforms and texture before calling.
    void draw() const {
        glBindVertexArray(vao);
        glDrawArrays(prim, 0, count);
        glBindVertexArray(0);
    }
};

// Creates a framebuffer and leaves it bound, so the next draws land in it. It attaches a 24-bit
// depth texture and, if asked, a float RGB colour texture, both nearest-filtered and clamped, and
// returns the framebuffer. The caller deletes the framebuffer and the textures.
GLuint makeTarget(GLuint& colorTex, GLuint& depthTex, int w, int h, bool withColor) {
    GLuint fbo;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    auto texParams = [] {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    // Zeroed so the depth-only shadow target still hands back a defined colour name.
    colorTex = 0;
    if (withColor) {
        glGenTextures(1, &colorTex);
        glBindTexture(GL_TEXTURE_2D, colorTex);
        // A null data pointer only allocates storage at w x h; nothing is uploaded.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_FLOAT, nullptr);
        texParams();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    }
    glGenTextures(1, &depthTex);
    glBindTexture(GL_TEXTURE_2D, depthTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    texParams();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex, 0);
    // With no colour attachment, the draw buffer has to be GL_NONE for the completeness check
    // below to pass on drivers that enforce the draw-buffer rule.
    if (!withColor) glDrawBuffer(GL_NONE);
    // EXPECT rather than ASSERT, so an incomplete target is reported and the test still runs on.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindTexture(GL_TEXTURE_2D, 0);
    return fbo;
}

}  // namespace

// Nothing here reads the default framebuffer: the shadow pass, scene pass and post pass each draw
// into a target that makeTarget leaves bound, and the check at the end runs on pixels read back
// from the last of them.
TEST(ScenePreview, AFrameWithEveryBlockModeLooksLikeAWorld) {
    ensurePrograms();
    ensureGameTextures();
    ensureBlockTypes();
    const int W = 800, H = 600;
    GLuint block = shaders["block"], shadow = shaders["shadow"], post = shaders["post"];
    // The game's fixed state, whatever earlier tests left behind.
    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets a later draw at exactly the same depth pass the depth test.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Culling stays off for opaque batches. It is switched on only around the transparent batches
    // further down.
    glDisable(GL_CULL_FACE);

    // A 12 x 12 floor of grass with stone, brick, water, murk, window and metal on it.
    std::map<std::string, Mesh> meshes;
    // 144 floor cubes at y = 0 (tops at y = 1). Cells where x + z is a multiple of 5 (sums 0, 5,
    // 10, 15, 20) take grass2; that is 1 + 6 + 11 + 8 + 3 = 29 cells, leaving 115 on grass.
    for (int x = 0; x < 12; ++x)
        for (int z = 0; z < 12; ++z) meshes[(x + z) % 5 == 0 ? "grass2" : "grass"].cube({x, 0, z});
    for (int y = 1; y < 4; ++y) meshes["brick"].cube({2, y, 3});
    for (int y = 1; y < 3; ++y) meshes["stone"].cube({3, y, 3});
    meshes["metal"].cube({6, 1, 2});
    meshes["genBlock"].cube({6, 2, 2});
    meshes["machine"].cube({7, 1, 2});
    meshes["mind"].cube({9, 1, 8});
    // Murk, water and window are kept out of meshes, so they cast no shadow and are drawn only in
    // the transparent pass.
    Mesh murk, water, window;
    for (int x = 7; x < 11; ++x)
        for (int z = 6; z < 10; ++z)
            if (!(x == 9 && z == 8)) murk.cube({x, 1, z}, (x == 8 || x == 9) && (z == 7 || z == 8) ? 2.0f : 0.75f);
    murk.cube({9, 2, 8}, 1.5f);
    // Water cubes start at y = 0.9, so they sink 0.1 into the grass tops.
    for (int x = 1; x < 4; ++x) water.cube({x, 0.9f, 8});
    window.cube({4, 1, 5});
    window.cube({4, 2, 5});

    const glm::vec3 sunPos(-40, 160, -90), player(15.5f, 6.0f, 15.0f);
    const glm::vec3 centre(5, 1.5f, 5);
    glm::mat4 view = glm::lookAt(player, centre, glm::vec3(0, 1, 0));
    // A 40 x 40 orthographic light volume. The sun is about 190 units from centre, which lies
    // inside the 100..1000 depth range.
    glm::mat4 lightProj = glm::ortho(-20.0f, 20.0f, -20.0f, 20.0f, 100.0f, 1000.0f);
    glm::mat4 lightView = glm::lookAt(sunPos, centre, glm::vec3(0, 1, 0));
    // glm takes columns, so this matrix computes 0.5 * v + 0.5 and maps light clip space -1..1
    // onto texture and depth range 0..1.
    glm::mat4 bias(glm::vec4(0.5f, 0, 0, 0), glm::vec4(0, 0.5f, 0, 0), glm::vec4(0, 0, 0.5f, 0),
                   glm::vec4(0.5f, 0.5f, 0.5f, 1));

    std::map<std::string, std::unique_ptr<Drawable>> solid;
    // One Drawable per texture name. std::map keeps names sorted, which fixes the draw order of
    // the opaque batches.
    for (auto& m : meshes) solid[m.first] = std::make_unique<Drawable>(m.second);
    Drawable murkD(murk), waterD(water), windowD(window);

    // Shadow pass.
    GLuint shadowColor, shadowTex;
    // A depth-only 1024 x 1024 target. It stays bound, so the draws below write only its depth.
    GLuint shadowFbo = makeTarget(shadowColor, shadowTex, 1024, 1024, false);
    glViewport(0, 0, 1024, 1024);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadow);
    setUniform(shadow, "projectionMatrix", lightProj);
    setUniform(shadow, "viewMatrix", lightView);
    setUniform(shadow, "modelMatrix", glm::mat4(1.0f));
    // Only the opaque batches cast shadows.
    for (auto& d : solid) d.second->draw();

    // Scene pass.
    GLuint sceneTex, sceneDepth;
    // Binding the new scene target ends drawing into the shadow target.
    GLuint sceneFbo = makeTarget(sceneTex, sceneDepth, W, H, true);
    glViewport(0, 0, W, H);
    glClearColor(0.5f, 0.5f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The shadow depth goes on unit 1 and unit 0 is made active again. Every per-batch
    // glBindTexture below therefore changes only unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(block);
    // 57 degrees of vertical field of view at 4:3, with near 0.5 and far 1000.
    setUniform(block, "projectionMatrix", glm::perspective(glm::radians(57.0f), 800.0f / 600.0f, 0.5f, 1000.0f));
    setUniform(block, "viewMatrix", view);
    setUniform(block, "modelMatrix", glm::mat4(1.0f));
    setUniform(block, "shadowpMatrix", lightProj);
    setUniform(block, "shadowvMatrix", lightView);
    setUniform(block, "shadowbMatrix", bias);
    setUniform(block, "shadowBuff", glm::ivec2(1024, 1024));
    setUniform(block, "sunPos", sunPos);
    setUniform(block, "playerPos", player);
    setUniform(block, "time", 120.0f);
    setUniform(block, "depth", 0.3f);

    // Landscape (5) around, sun (8), bounds box (6), then depth cleared as a frame does.
    Mesh plane;
    // Four corners of the unit square in the XZ plane with no normals, so attribute 3 stays
    // disabled.
    plane.pos = {1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0};
    plane.tex = {0, 0, 0, 1, 1, 1, 1, 0};
    Drawable planeD(plane);
    setUniform(block, "mode", 5);
    // Translated by -60 and scaled by 120, the plane spans -60..60 in x and z, 0.02 below the
    // floor's underside.
    setUniform(block, "modelMatrix",
               glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(-60, -0.02f, -60)), glm::vec3(120, 1, 120)));
    glBindTexture(GL_TEXTURE_2D, getTexture("country"));
    planeD.draw();
    setUniform(block, "mode", 8);
    // Aims 300 units from the player along the view direction tilted up by (0.25, 0.45, 0). The
    // inverse lookAt places the quad there facing the player. Read right to left, the matrices
    // centre the unit square on the origin, scale it to 40 x 40, then stand it upright.
    glm::vec3 sunSpot = player + glm::normalize(glm::normalize(centre - player) + glm::vec3(0.25f, 0.45f, 0)) * 300.0f;
    glm::mat4 face = glm::inverse(glm::lookAt(sunSpot, player, glm::vec3(0, 1, 0)));
    setUniform(block, "modelMatrix",
               face * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0)) *
                   glm::scale(glm::mat4(1.0f), glm::vec3(40, 1, 40)) *
                   glm::translate(glm::mat4(1.0f), glm::vec3(-0.5f, 0, -0.5f)));
    glBindTexture(GL_TEXTURE_2D, getTexture("sun"));
    planeD.draw();
    Mesh box;
    // A unit cube with its normals cleared, reused for the bounds box, template, packet, ship and
    // shield.
    box.cube({0, 0, 0});
    box.norm.clear();
    Drawable boxD(box);
    setUniform(block, "mode", 6);
    // 12 x 8 x 12 from the origin, enclosing the floor.
    setUniform(block, "modelMatrix", glm::scale(glm::mat4(1.0f), glm::vec3(12, 8, 12)));
    glBindTexture(GL_TEXTURE_2D, getTexture("dne"));
    boxD.draw();
    // Clearing depth means landscape, sun and bounds box can never hide the blocks drawn after
    // them.
    glClear(GL_DEPTH_BUFFER_BIT);

    // Opaque batches (0), then transparent ones with culling and no depth writes (0 and murk in 1).
    setUniform(block, "modelMatrix", glm::mat4(1.0f));
    setUniform(block, "mode", 0);
    // Each batch takes the shiny pair of the blockAttribs row whose tex equals the batch name. If
    // no row matches, id stays 0; if several match, the last one found wins.
    for (auto& d : solid) {
        int id = 0;
        for (const auto& row : blockAttribs)
            if (row.second.tex == d.first) id = row.first;
        setUniform(block, "shiny", blockAttribs[id].shiny);
        glBindTexture(GL_TEXTURE_2D, getTexture(d.first));
        d.second->draw();
    }
    // Culling hides the inner faces of each transparent cube. With depth writes off, transparents
    // still test against opaque depth but do not hide one another.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    setUniform(block, "mode", 1);
    setUniform(block, "shiny", glm::vec2(0, 1));
    glBindTexture(GL_TEXTURE_2D, getTexture("murk"));
    murkD.draw();
    setUniform(block, "mode", 0);
    setUniform(block, "shiny", glm::vec2(0.6f, 10));
    glBindTexture(GL_TEXTURE_2D, getTexture("water"));
    waterD.draw();
    setUniform(block, "shiny", glm::vec2(0.15f, 2));
    glBindTexture(GL_TEXTURE_2D, getTexture("window"));
    windowD.draw();
    glDisable(GL_CULL_FACE);
    // Restores the fixed state set at the top for the draws that follow.
    glDepthMask(GL_TRUE);

    // Wire cube (3), template preview (4), packets (5), beam (2), ship (9), shield (6 with depth -1).
    Mesh wire;
    // 12 index pairs into p give 24 GL_LINES vertices, the edges of the cube from (5, 1, 7) to (6,
    // 2, 8). The mesh has positions only.
    const int edges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
    const glm::vec3 p[8] = {{5, 2, 7}, {6, 2, 7}, {6, 1, 7}, {5, 1, 7}, {5, 2, 8}, {6, 2, 8}, {6, 1, 8}, {5, 1, 8}};
    for (int e : edges) wire.pos.insert(wire.pos.end(), {p[e].x, p[e].y, p[e].z});
    Drawable wireD(wire, GL_LINES);
    glLineWidth(4);
    setUniform(block, "mode", 3);
    wireD.draw();
    setUniform(block, "mode", 4);
    glBindTexture(GL_TEXTURE_2D, getTexture("relayBlock"));
    // The template preview is the unit box at (5, 1, 4). Before this point the model matrix is
    // still the identity set for the batches.
    setUniform(block, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(5, 1, 4)));
    boxD.draw();
    setUniform(block, "mode", 5);
    glBindTexture(GL_TEXTURE_2D, getTexture("energycube"));
    // The box is translated, then halved, so the packet spans (4.75, 3.2, 2.25) to (5.25, 3.7,
    // 2.75).
    setUniform(block, "modelMatrix",
               glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(4.75f, 3.2f, 2.25f)), glm::vec3(0.5f)));
    boxD.draw();
    Mesh beam;
    // One segment from (7.5, 2.5, 2.5) to (3.5, 3.5, 3.5), with texture coordinates running from 0
    // to 0.5.
    beam.pos = {7.5f, 2.5f, 2.5f, 3.5f, 3.5f, 3.5f};
    beam.tex = {0, 0, 0.5f, 0.5f};
    Drawable beamD(beam, GL_LINES);
    glLineWidth(6);
    setUniform(block, "mode", 2);
    setUniform(block, "modelMatrix", glm::mat4(1.0f));
    glBindTexture(GL_TEXTURE_2D, getTexture("beam"));
    beamD.draw();
    glLineWidth(1);
    setUniform(block, "mode", 9);
    glBindTexture(GL_TEXTURE_2D, getTexture("ship2"));
    // The ship box is 2 x 1 x 3 from (9, 1, 1).
    setUniform(block, "modelMatrix",
               glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(9, 1, 1)), glm::vec3(2, 1, 3)));
    boxD.draw();
    setUniform(block, "mode", 6);
    setUniform(block, "depth", -1.0f);
    glBindTexture(GL_TEXTURE_2D, getTexture("dne"));
    // The shield spans (5, 1, 0.5) to (9, 4.5, 4).
    setUniform(block, "modelMatrix",
               glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(5, 1, 0.5f)), glm::vec3(4, 3.5f, 3.5f)));
    boxD.draw();
    // Back to the 0.3 set before the frame, so the lens is drawn with the usual value.
    setUniform(block, "depth", 0.3f);
    // The lens (7), looking through at the scene texture drawn so far.
    setUniform(block, "mode", 7);
    setUniform(block, "dort", glm::vec4(1.0f, -0.8f, 0.0f, -1.2f));
    glBindTexture(GL_TEXTURE_2D, getTexture("stone"));
    Mesh lens;
    // A 2 x 2 quad in the XY plane, rotated 45 degrees about y and placed at (1.5, 4.5, 6.5).
    lens.pos = {0, 0, 0, 0, 2, 0, 2, 2, 0, 2, 0, 0};
    lens.tex = {0, 0, 0, 1, 1, 1, 1, 0};
    Drawable lensD(lens);
    setUniform(block, "modelMatrix",
               glm::translate(glm::mat4(1.0f), glm::vec3(1.5f, 4.5f, 6.5f)) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0)));
    lensD.draw();

    // Final pass: the scene quad with the red vignette of a hurt player.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLuint outColor, outDepth;
    // makeTarget binds this new target right after the default one, so the post quad and
    // glReadPixels both use outFbo, not the window.
    GLuint outFbo = makeTarget(outColor, outDepth, W, H, true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The scene colour goes on unit 2 for the post program, and unit 0 is made active again.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, sceneTex);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(post);
    setUniform(post, "projectionMatrix", orthoMat);
    setUniform(post, "mode", 0);
    setUniform(post, "hp", 0.55f);
    setUniform(post, "modelMatrix", glm::mat4(1.0f));
    Mesh quad;
    // The quad spans 0..100 in x and y at z = -10, in the space of orthoMat.
    quad.pos = {0, 0, -10, 0, 100, -10, 100, 100, -10, 100, 0, -10};
    quad.tex = {0, 0, 0, 1, 1, 1, 1, 0};
    Drawable quadD(quad);
    quadD.draw();
    std::vector<uint8_t> px(W * H * 4), flipped(px.size());
    // Reads outFbo bottom row first. The loop stores GL row H - 1 - y at row y, so row 0 is the
    // top for both the PNG and at(). For example, GL row 599 becomes row 0.
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (int y = 0; y < H; ++y)
        std::copy_n(&px[static_cast<size_t>((H - 1 - y) * W * 4)], W * 4, &flipped[static_cast<size_t>(y * W * 4)]);
    writePNG(picturePath("scene_preview.png"), W, H, 4, flipped.data());
    std::printf("wrote scene_preview.png\n");

    // The sky shows at the top centre, the ground at the bottom centre, nothing is black.
    auto at = [&](int x, int y) {
        const uint8_t* q = &flipped[static_cast<size_t>((y * W + x) * 4)];
        return glm::ivec3(q[0], q[1], q[2]);
    };
    // The sky is sampled 8 pixels below the top centre, the ground 60 pixels above the bottom
    // centre.
    glm::ivec3 sky = at(W / 2, 8), ground = at(W / 2, H - 60);
    EXPECT_GT(sky.b, sky.r) << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GT(ground.g, ground.b) << ground.r << " " << ground.g << " " << ground.b;
    EXPECT_GT(ground.r + ground.g + ground.b, 90);
    // glGetError returns the first error recorded since the last query, so this covers every call
    // in the test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Unbinds the program, the textures on units 0 to 2 and the framebuffer, and restores the 800
    // x 600 viewport, so later tests start from known state. The Drawables free their buffers as
    // they go out of scope.
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (GLuint f : {shadowFbo, sceneFbo, outFbo}) glDeleteFramebuffers(1, &f);
    for (GLuint t : {shadowTex, sceneTex, sceneDepth, outColor, outDepth}) glDeleteTextures(1, &t);
    glViewport(0, 0, 800, 600);
}
