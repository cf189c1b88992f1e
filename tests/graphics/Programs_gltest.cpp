#include "graphics/GraphicsFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <regex>
#include <vector>

namespace {

using RGBA = std::array<float, 4>;

// A small off-screen target, a full-target quad and solid textures: enough to see what each mode draws.
class ModeRig {
public:
    static constexpr int size = 64;
    GLuint fbo = 0, color = 0, depthRb = 0, vao = 0, vbo[3] = {0, 0, 0};

    ModeRig() {
        ensurePrograms();
        createOffscreenTarget(size, size, fbo, color, depthRb);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        // A quad over the whole target at z = 0; normals stored facing into the surface, as meshes store them.
        const float pos[] = {-1, -1, 0, -1, 1, 0, 1, 1, 0, 1, -1, 0};
        const float tex[] = {0, 0, 0, 1, 1, 1, 1, 0};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(3, vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(pos), pos, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo[1]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(tex), tex, GL_STATIC_DRAW);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(2);
        glBindBuffer(GL_ARRAY_BUFFER, vbo[2]);
        glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindVertexArray(0);
    }
    ~ModeRig() {
        deleteOffscreenTarget(fbo, color, depthRb);
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(3, vbo);
    }

    static GLuint solidTexture(RGBA c, int w = 4, int h = 4) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i)
            for (float f : c) px.push_back(static_cast<uint8_t>(std::lround(f * 255)));
        GLuint t;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        return t;
    }

    // Per-vertex normal-and-glow; an empty vector leaves location 3 disabled (the GL default (0,0,0,1)).
    void setNormals(const std::vector<float>& n) {
        glBindVertexArray(vao);
        if (n.empty()) {
            glDisableVertexAttribArray(3);
            glVertexAttrib4f(3, 0, 0, 0, 1);
        } else {
            glBindBuffer(GL_ARRAY_BUFFER, vbo[2]);
            glBufferSubData(GL_ARRAY_BUFFER, 0, 16 * sizeof(float), n.data());
            glEnableVertexAttribArray(3);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
        glBindVertexArray(0);
    }

    // Draws the quad with the current program and returns the raw shader output (blending off).
    std::vector<uint8_t> draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, size, size);
        glClearColor(0.5f, 0.5f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Raw shader output: no blending, nothing culled, every fragment written.
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glBindVertexArray(vao);
        glDrawArrays(GL_QUADS, 0, 4);
        glBindVertexArray(0);
        std::vector<uint8_t> px(size * size * 4);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glEnable(GL_BLEND);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return px;
    }

    // The pixel at a point of the quad given in 0..1 texture space (0,0 is the bottom left of the target).
    static RGBA at(const std::vector<uint8_t>& px, float u, float v) {
        int x = std::min(size - 1, static_cast<int>(u * size));
        int y = std::min(size - 1, static_cast<int>(v * size));
        const uint8_t* p = &px[static_cast<size_t>((y * size + x) * 4)];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
    }
};

std::string show(RGBA c) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.3f %.3f %.3f %.3f)", c[0], c[1], c[2], c[3]);
    return b;
}
float brightness(RGBA c) { return c[0] + c[1] + c[2]; }
bool isClear(RGBA c) { return std::fabs(c[0] - 0.5f) < 0.01f && std::fabs(c[1] - 0.5f) < 0.01f && c[2] > 0.99f; }

std::vector<float> normalsAndGlow(float nx, float ny, float nz, float glow) {
    std::vector<float> n;
    for (int i = 0; i < 4; ++i) n.insert(n.end(), {nx, ny, nz, glow});
    return n;
}

// Sets every uniform a block draw reads to a plain, known state: identity camera, sun behind the viewer.
void resetBlockUniforms(GLuint p) {
    glUseProgram(p);
    setUniform(p, "projectionMatrix", glm::mat4(1.0f));
    setUniform(p, "viewMatrix", glm::mat4(1.0f));
    setUniform(p, "modelMatrix", glm::mat4(1.0f));
    setUniform(p, "shadowpMatrix", glm::mat4(0.0f));
    setUniform(p, "shadowvMatrix", glm::mat4(0.0f));
    setUniform(p, "shadowbMatrix", glm::mat4(0.0f));
    setUniform(p, "sunPos", glm::vec3(0, 0, 500));
    setUniform(p, "playerPos", glm::vec3(0, 0, 3));
    setUniform(p, "shiny", glm::vec2(0, 1));
    setUniform(p, "time", 0.0f);
    setUniform(p, "depth", 0.3f);
    setUniform(p, "dort", glm::vec4(0.95f, -1.0f, 0.0f, -1.5f));
    setUniform(p, "Sampler", 0);
    setUniform(p, "shadowMap", 1);
}

// The same for a post draw: identity placement, the scene on unit 2, the given highlight colour.
void resetPostUniforms(GLuint p, glm::vec3 colour) {
    glUseProgram(p);
    setUniform(p, "projectionMatrix", glm::mat4(1.0f));
    setUniform(p, "modelMatrix", glm::mat4(1.0f));
    setUniform(p, "uColor", colour);
    setUniform(p, "Sampler", 0);
    setUniform(p, "Scene", 2);
}

}  // namespace

TEST(Programs, AllThreeLinkWithEmptyLogsAndAreAnnounced) {
    const ProgramLoad& load = ensurePrograms();
    EXPECT_EQ(load.err, "");
    for (const char* name : {"block", "post", "shadow"}) {
        GLuint p = shaders[name];
        ASSERT_NE(p, 0u) << name;
        std::regex line(std::string("loaded program ") + name + " : " + std::to_string(p) + "\n");
        EXPECT_TRUE(std::regex_search(load.out, line)) << load.out;
        GLint linked = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << name;
        EXPECT_EQ(glGetAttribLocation(p, "in_Position"), 0) << name;
    }
    EXPECT_EQ(glGetAttribLocation(shaders["block"], "in_Norm"), 3);
    EXPECT_EQ(glGetAttribLocation(shaders["post"], "in_Tex"), 2);
}

TEST(Programs, ConstantUniformsAreSetForEachProgram) {
    ensurePrograms();
    // Other tests draw with these programs; set the constants again, as start-up does.
    setupUniforms();
    GLuint block = shaders["block"], post = shaders["post"];
    GLint i = -1;
    glGetUniformiv(block, glGetUniformLocation(block, "shadowMap"), &i);
    EXPECT_EQ(i, 1);
    glGetUniformiv(post, glGetUniformLocation(post, "Scene"), &i);
    EXPECT_EQ(i, 2);
    float m[16];
    glGetUniformfv(post, glGetUniformLocation(post, "projectionMatrix"), m);
    // orthoMat maps (100, 100, -1) to the top-right corner of the near plane.
    glm::vec4 corner = orthoMat * glm::vec4(100, 100, -1, 1);
    EXPECT_NEAR(corner.x, 1.0f, 1e-5);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5);
    EXPECT_NEAR(corner.z, -1.0f, 1e-5);
    EXPECT_FLOAT_EQ(m[0], orthoMat[0][0]);
    EXPECT_FLOAT_EQ(m[12], orthoMat[3][0]);
    float d[4];
    glGetUniformfv(block, glGetUniformLocation(block, "dort"), d);
    EXPECT_FLOAT_EQ(d[0], 0.95f);
    EXPECT_FLOAT_EQ(d[3], -1.5f);
    // 57 degrees at 800 x 600 with near 0.5 and far 1000.
    glm::mat4 want = glm::perspective(glm::radians(57.0f), 800.0f / 600.0f, 0.5f, 1000.0f);
    EXPECT_FLOAT_EQ(projectionMat[0][0], want[0][0]);
    EXPECT_FLOAT_EQ(projectionMat[2][2], want[2][2]);
}

TEST(BlockProgram, EveryModeDrawsWhatItStandsFor) {
    ModeRig rig;
    GLuint p = shaders["block"];
    const RGBA brown = {0.7f, 0.45f, 0.25f, 1.0f};
    GLuint tex = ModeRig::solidTexture(brown);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);

    // 0: the lit texture; facing the sun it is brighter than turned away, and keeps the texture's hue.
    resetBlockUniforms(p);
    setUniform(p, "mode", 0);
    rig.setNormals(normalsAndGlow(0, 0, -1, 0));
    RGBA lit = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    rig.setNormals(normalsAndGlow(0, 0, 1, 0));
    RGBA away = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_GT(brightness(lit), brightness(away) + 0.3f) << show(lit) << show(away);
    EXPECT_GT(brightness(away), 0.3f) << "the sky still lights the back " << show(away);
    EXPECT_GT(lit[0], lit[1]);
    EXPECT_GT(lit[1], lit[2]);
    EXPECT_FLOAT_EQ(lit[3], 1.0f);
    // "shiny" adds a highlight where the sun reflects towards the player.
    setUniform(p, "shiny", glm::vec2(0.6f, 10.0f));
    rig.setNormals(normalsAndGlow(0, 0, -1, 0));
    RGBA glossy = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_GT(brightness(glossy), brightness(lit) + 0.2f) << show(glossy) << show(lit);
    // Its strength is "shiny".x times the cosine between the normal and the half vector to the power of four
    // times "shiny".y: seen from (3, 0, 3) with the sun straight above the quad, the cosine is cos(22.5 degrees).
    setUniform(p, "playerPos", glm::vec3(3, 0, 3));
    setUniform(p, "shiny", glm::vec2(0, 1));
    const RGBA matt = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    for (float exponent : {1.0f, 2.0f, 10.0f}) {
        SCOPED_TRACE("shiny exponent " + std::to_string(exponent));
        setUniform(p, "shiny", glm::vec2(0.6f, exponent));
        const RGBA shone = ModeRig::at(rig.draw(), 0.5f, 0.5f);
        // Blue, which the brown leaves room for: the highlight's colour is 0.9 there.
        EXPECT_NEAR(shone[2] - matt[2], 0.9f * 0.6f * std::pow(std::cos(glm::radians(22.5f)), 4.0f * exponent),
                    0.012f);
    }
    setUniform(p, "playerPos", glm::vec3(0, 0, 3));
    setUniform(p, "shiny", glm::vec2(0, 1));

    // 1: vov udid is dark, violet and translucent, and glows where murk gathers.
    setUniform(p, "mode", 1);
    rig.setNormals(normalsAndGlow(0, 0, -1, 0));
    RGBA murk = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    rig.setNormals(normalsAndGlow(0, 0, -1, 2));
    RGBA murkGlow = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_LT(brightness(murk), 1.0f) << show(murk);
    EXPECT_GT(brightness(murk), 0.02f) << show(murk);
    EXPECT_GT(murkGlow[2], murk[2] + 0.08f) << show(murkGlow) << show(murk);
    EXPECT_GT(murkGlow[2], murkGlow[1]);
    EXPECT_GT(murkGlow[0], murkGlow[1]);
    EXPECT_GT(murk[3], 0.5f);
    EXPECT_LT(murk[3], 0.98f);
    // ... and pulses with time.
    setUniform(p, "time", 90.0f);
    RGBA murkLater = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_GT(std::fabs(murkLater[3] - murkGlow[3]) + std::fabs(brightness(murkLater) - brightness(murkGlow)), 0.03f);
    setUniform(p, "time", 0.0f);

    // Meshless arrays leave location 3 off: (0,0,0,1).
    rig.setNormals({});

    // 2: beams glow brighter than their texture.
    setUniform(p, "mode", 2);
    RGBA beam = ModeRig::at(rig.draw(), 0.3f, 0.6f);
    EXPECT_GT(brightness(beam), brightness(brown)) << show(beam);

    // 3: the wire cube is orange whatever texture is bound, none included.
    setUniform(p, "mode", 3);
    for (GLuint t : {tex, 0u}) {
        glBindTexture(GL_TEXTURE_2D, t);
        RGBA wire = ModeRig::at(rig.draw(), 0.5f, 0.5f);
        EXPECT_GT(wire[0], 0.7f) << show(wire);
        EXPECT_GT(wire[1], 0.25f) << show(wire);
        EXPECT_LT(wire[1], wire[0]) << show(wire);
        EXPECT_LT(wire[2], 0.2f) << show(wire);
    }
    glBindTexture(GL_TEXTURE_2D, tex);

    // 4: template preview is a see-through, bluish ghost of the texture.
    setUniform(p, "mode", 4);
    RGBA ghost = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_GT(ghost[3], 0.3f);
    EXPECT_LT(ghost[3], 0.7f);
    EXPECT_GT(ghost[2] - ghost[0], brown[2] - brown[0]) << show(ghost);

    // 5: entity cubes show their texture as it is.
    setUniform(p, "mode", 5);
    RGBA cube = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(cube[c], brown[c] * 0.95f, 0.03f) << show(cube);

    // 6: fields are translucent: a faint bounds wall, a cyan shield.
    setUniform(p, "mode", 6);
    RGBA bounds = ModeRig::at(rig.draw(), 0.3f, 0.3f);
    EXPECT_GT(bounds[3], 0.02f) << show(bounds);
    EXPECT_LT(bounds[3], 0.45f) << show(bounds);
    setUniform(p, "depth", -1.0f);
    RGBA shield = ModeRig::at(rig.draw(), 0.3f, 0.3f);
    EXPECT_GT(shield[2], shield[0] + 0.3f) << show(shield);
    EXPECT_GT(shield[1], shield[0] + 0.2f) << show(shield);
    EXPECT_GT(shield[3], 0.2f);
    EXPECT_LT(shield[3], 0.8f);
    setUniform(p, "depth", 0.3f);

    // 7: the lens is round: a black core, the view around it, nothing outside the circle.
    setUniform(p, "mode", 7);
    setUniform(p, "dort", glm::vec4(1.0f, -1.0f, 0.0f, -1.5f));
    std::vector<uint8_t> lens = rig.draw();
    EXPECT_LT(brightness(ModeRig::at(lens, 0.5f, 0.5f)), 0.05f);
    EXPECT_TRUE(isClear(ModeRig::at(lens, 0.02f, 0.02f))) << show(ModeRig::at(lens, 0.02f, 0.02f));
    RGBA ringOut = ModeRig::at(lens, 0.5f, 0.88f);
    EXPECT_GT(ringOut[0], ringOut[2]) << "the view's own colour shows " << show(ringOut);
    EXPECT_GT(brightness(ringOut), 0.6f) << show(ringOut);
    // With no charge yet there is no core.
    setUniform(p, "dort", glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
    RGBA calm = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_NEAR(calm[0], brown[0], 0.05f) << show(calm);

    // 8: the sun is unlit and brighter than its texture; its transparent part leaves the sky.
    setUniform(p, "mode", 8);
    RGBA sun = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_NEAR(sun[0], std::min(1.0f, brown[0] * 1.25f), 0.03f) << show(sun);
    GLuint clearTex = ModeRig::solidTexture({1, 1, 0, 0});
    glBindTexture(GL_TEXTURE_2D, clearTex);
    EXPECT_TRUE(isClear(ModeRig::at(rig.draw(), 0.5f, 0.5f)));
    glBindTexture(GL_TEXTURE_2D, tex);

    // 9: the ship shows its texture, evenly lit.
    setUniform(p, "mode", 9);
    RGBA ship = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_GT(brightness(ship), 0.6f * brightness(brown)) << show(ship);
    EXPECT_GT(ship[0], ship[2]);

    glUseProgram(0);
    glDeleteTextures(1, &tex);
    glDeleteTextures(1, &clearTex);
}

TEST(BlockProgram, ShadowMapDarkensWhatLiesBehindAnOccluder) {
    ModeRig rig;
    GLuint p = shaders["block"];
    GLuint tex = ModeRig::solidTexture({0.8f, 0.8f, 0.8f, 1.0f});
    // A depth map whose left half has an occluder near the light and whose right half saw nothing.
    const int sw = 16, sh = 16;
    std::vector<float> depth(sw * sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) depth[static_cast<size_t>(y * sw + x)] = x < sw / 2 ? 0.2f : 1.0f;
    GLuint shadowTex;
    glGenTextures(1, &shadowTex);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, sw, sh, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    // Set up as a world sets up its map: comparing, blending four texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);

    resetBlockUniforms(p);
    setUniform(p, "mode", 0);
    // Light space equals clip space here; the bias maps it to 0..1 texture space.
    glm::mat4 bias(glm::vec4(0.5f, 0, 0, 0), glm::vec4(0, 0.5f, 0, 0), glm::vec4(0, 0, 0.5f, 0),
                   glm::vec4(0.5f, 0.5f, 0.5f, 1));
    setUniform(p, "shadowpMatrix", glm::mat4(1.0f));
    setUniform(p, "shadowvMatrix", glm::mat4(1.0f));
    setUniform(p, "shadowbMatrix", bias);
    setUniform(p, "shadowBuff", glm::ivec2(sw, sh));
    rig.setNormals(normalsAndGlow(0, 0, -1, 0));
    std::vector<uint8_t> px = rig.draw();
    RGBA shaded = ModeRig::at(px, 0.2f, 0.5f), sunny = ModeRig::at(px, 0.8f, 0.5f);
    EXPECT_GT(brightness(sunny), brightness(shaded) + 0.4f) << show(sunny) << show(shaded);
    EXPECT_GT(brightness(shaded), 0.3f) << "shadow is dim, not black " << show(shaded);

    // The edge between them is soft: partly lit, between the two.
    RGBA edge = ModeRig::at(px, 0.5f, 0.5f);
    EXPECT_GT(brightness(edge), brightness(shaded) + 0.05f) << show(edge);
    EXPECT_LT(brightness(edge), brightness(sunny) - 0.05f) << show(edge);

    // With shadows off the programs chosen never look at the map: the occluder's side is as sunny as the
    // other, for surfaces with and without see-through texels; with shadows on again the shade comes back.
    lookUpShadows(false);
    for (bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "solid surfaces" : "surfaces that may discard");
        glUseProgram(p);
        setUniform(p, "mode", 0);
        if (solid) glUseProgram(solidProgram(p));
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_NE(static_cast<GLuint>(current), p);
        RGBA unshadowed = ModeRig::at(rig.draw(), 0.2f, 0.5f);
        EXPECT_NEAR(brightness(unshadowed), brightness(sunny), 0.02f) << show(unshadowed);
    }
    lookUpShadows(true);
    glUseProgram(p);
    setUniform(p, "mode", 0);
    EXPECT_NEAR(brightness(ModeRig::at(rig.draw(), 0.2f, 0.5f)), brightness(shaded), 0.02f);
    glUseProgram(solidProgram(p));
    EXPECT_NEAR(brightness(ModeRig::at(rig.draw(), 0.2f, 0.5f)), brightness(shaded), 0.02f);
    glUseProgram(p);

    // A map that was never drawn (shadows off) lies at the far plane: everything is sunlit.
    std::vector<float> far(sw * sh, 1.0f);
    glActiveTexture(GL_TEXTURE1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, sw, sh, 0, GL_DEPTH_COMPONENT, GL_FLOAT, far.data());
    glActiveTexture(GL_TEXTURE0);
    px = rig.draw();
    EXPECT_NEAR(brightness(ModeRig::at(px, 0.2f, 0.5f)), brightness(sunny), 0.02f);

    glUseProgram(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(1, &shadowTex);
    glDeleteTextures(1, &tex);
}

TEST(PostProgram, EveryModeDrawsWhatItStandsFor) {
    ModeRig rig;
    GLuint p = shaders["post"];
    resetPostUniforms(p, glm::vec3(1, 0, 0));
    rig.setNormals({});
    const RGBA grey = {0.6f, 0.6f, 0.6f, 1.0f};
    GLuint scene = ModeRig::solidTexture(grey);
    GLuint white = ModeRig::solidTexture({1, 1, 1, 1});
    GLuint clearTex = ModeRig::solidTexture({1, 1, 1, 0});
    GLuint green = ModeRig::solidTexture({0.2f, 0.7f, 0.3f, 1.0f});
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, scene);
    glActiveTexture(GL_TEXTURE0);

    // 0: the scene as it is at full health; at low health the corners turn red, the centre stays.
    setUniform(p, "mode", 0);
    setUniform(p, "hp", 1.0f);
    std::vector<uint8_t> healthy = rig.draw();
    for (auto uv : {std::pair{0.5f, 0.5f}, std::pair{0.02f, 0.02f}, std::pair{0.98f, 0.5f}}) {
        RGBA c = ModeRig::at(healthy, uv.first, uv.second);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[k], grey[k], 0.02f) << show(c);
    }
    setUniform(p, "hp", 0.15f);
    std::vector<uint8_t> hurt = rig.draw();
    RGBA centre = ModeRig::at(hurt, 0.5f, 0.5f), corner = ModeRig::at(hurt, 0.02f, 0.02f);
    EXPECT_NEAR(centre[0], grey[0], 0.03f) << show(centre);
    EXPECT_GT(corner[0], corner[1] + 0.3f) << show(corner);
    EXPECT_GT(corner[0], corner[2] + 0.3f) << show(corner);
    // Less health reaches further in.
    setUniform(p, "hp", 0.6f);
    RGBA mild = ModeRig::at(rig.draw(), 0.12f, 0.12f);
    RGBA strong = ModeRig::at(hurt, 0.12f, 0.12f);
    EXPECT_GT(strong[0] - strong[1], mild[0] - mild[1]) << show(strong) << show(mild);

    // 1: icons and panels as they are; their transparent parts leave what is behind.
    setUniform(p, "mode", 1);
    glBindTexture(GL_TEXTURE_2D, green);
    RGBA icon = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_NEAR(icon[1], 0.7f, 0.02f);
    EXPECT_NEAR(icon[0], 0.2f, 0.02f);
    glBindTexture(GL_TEXTURE_2D, clearTex);
    EXPECT_TRUE(isClear(ModeRig::at(rig.draw(), 0.5f, 0.5f)));

    // 2: highlighted elements take uColor.
    setUniform(p, "mode", 2);
    glBindTexture(GL_TEXTURE_2D, white);
    RGBA hi = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_GT(hi[0], 0.9f) << show(hi);
    EXPECT_LT(hi[1], 0.05f) << show(hi);
    EXPECT_LT(hi[2], 0.05f) << show(hi);
    setUniform(p, "uColor", glm::vec3(0, 1, 0));
    hi = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_GT(hi[1], 0.9f) << show(hi);
    EXPECT_LT(hi[0], 0.05f) << show(hi);
    setUniform(p, "uColor", glm::vec3(1, 0, 0));
    glBindTexture(GL_TEXTURE_2D, clearTex);
    EXPECT_TRUE(isClear(ModeRig::at(rig.draw(), 0.5f, 0.5f)));

    // 3: text: glyph pixels drawn, background left alone.
    setUniform(p, "mode", 3);
    glBindTexture(GL_TEXTURE_2D, white);
    RGBA glyph = ModeRig::at(rig.draw(), 0.5f, 0.5f);
    EXPECT_GT(brightness(glyph), 2.9f);
    glBindTexture(GL_TEXTURE_2D, clearTex);
    EXPECT_TRUE(isClear(ModeRig::at(rig.draw(), 0.5f, 0.5f)));

    // 4: the title is violet and moves with time, with no texture at all.
    setUniform(p, "mode", 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    setUniform(p, "time", 1.0f);
    RGBA t1 = ModeRig::at(rig.draw(), 0.3f, 0.7f);
    setUniform(p, "time", 40.0f);
    RGBA t40 = ModeRig::at(rig.draw(), 0.3f, 0.7f);
    for (RGBA c : {t1, t40}) {
        EXPECT_GT(c[2], c[1] + 0.1f) << show(c);
        EXPECT_GT(c[0], c[1]) << show(c);
        EXPECT_GT(brightness(c), 0.4f) << show(c);
    }
    EXPECT_GT(std::fabs(brightness(t1) - brightness(t40)), 0.05f) << show(t1) << show(t40);

    // 5: a portrait shows its picture inside a frame of the dialog colour.
    setUniform(p, "mode", 5);
    glBindTexture(GL_TEXTURE_2D, green);
    std::vector<uint8_t> portrait = rig.draw();
    RGBA face = ModeRig::at(portrait, 0.5f, 0.5f);
    EXPECT_NEAR(face[1], 0.7f, 0.08f) << show(face);
    EXPECT_GT(face[1], face[0] + 0.3f);
    RGBA frame = ModeRig::at(portrait, 0.005f, 0.5f);
    EXPECT_GT(frame[0], frame[1] + 0.5f) << show(frame);

    setUniform(p, "projectionMatrix", orthoMat);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    for (GLuint t : {scene, white, clearTex, green}) glDeleteTextures(1, &t);
}

TEST(ShadowProgram, WritesDepthOnly) {
    ModeRig rig;
    GLuint p = shaders["shadow"];
    glUseProgram(p);
    setUniform(p, "projectionMatrix", glm::mat4(1.0f));
    setUniform(p, "viewMatrix", glm::mat4(1.0f));
    // Pushed to depth 0.75 in window space: z = 0.5 in clip space.
    setUniform(p, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 0.5f)));
    rig.draw();
    glBindFramebuffer(GL_FRAMEBUFFER, rig.fbo);
    float d = 0;
    glReadPixels(ModeRig::size / 2, ModeRig::size / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_NEAR(d, 0.75f, 1e-3);
    glUseProgram(0);
}

// The programs built with one mode fixed draw exactly what the full program draws in that mode, and get
// every uniform set on the full program; setting "mode" picks the twin only while the family is in use.
TEST(Programs, FixedModeTwinsDrawLikeTheFullProgram) {
    ModeRig rig;
    GLuint tex = ModeRig::solidTexture({0.7f, 0.45f, 0.25f, 0.9f});
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    rig.setNormals(normalsAndGlow(0, 0.6f, -0.8f, 1.0f));
    // Draws with the program in use, then with `full`: the largest difference of a channel between the two.
    auto worstAgainst = [&](GLuint full) {
        std::vector<uint8_t> first = rig.draw();
        glUseProgram(full);
        std::vector<uint8_t> second = rig.draw();
        int worst = 0;
        for (size_t i = 0; i < first.size(); ++i) worst = std::max(worst, std::abs(first[i] - second[i]));
        return worst;
    };
    struct Case {
        const char* program;
        std::vector<int> modes;
    } cases[] = {{"block", {0, 1, 5, 6}}, {"post", {0, 1, 3, 6}}};
    for (const Case& c : cases) {
        GLuint p = shaders[c.program];
        if (std::string(c.program) == "block") {
            resetBlockUniforms(p);
            setUniform(p, "time", 37.0f);
            setUniform(p, "shiny", glm::vec2(0.5f, 6.0f));
        } else {
            resetPostUniforms(p, glm::vec3(0.2f, 0.9f, 0.4f));
            setUniform(p, "hp", 0.3f);
        }
        for (int mode : c.modes) {
            SCOPED_TRACE(std::string(c.program) + " mode " + std::to_string(mode));
            GLuint twin = programForMode(p, mode);
            ASSERT_NE(twin, p);
            glUseProgram(p);
            setUniform(p, "mode", mode);
            GLint current = 0;
            glGetIntegerv(GL_CURRENT_PROGRAM, &current);
            EXPECT_EQ(static_cast<GLuint>(current), twin);
            EXPECT_LE(worstAgainst(p), 1);
        }
        // A mode without a twin draws with the full program.
        EXPECT_EQ(programForMode(p, 2), p);
    }
    // The block program's twins for opaque surfaces (the blocks' mode 0, the landscape's mode 5) draw as the
    // full program does where nothing is discarded.
    GLuint block = shaders["block"];
    EXPECT_EQ(solidProgram(shaders["post"]), 0u);
    for (int mode : {0, 5}) {
        SCOPED_TRACE("solid twin of mode " + std::to_string(mode));
        GLuint solid = solidProgram(block, mode);
        ASSERT_NE(solid, 0u);
        ASSERT_NE(solid, programForMode(block, mode));
        resetBlockUniforms(block);
        setUniform(block, "shiny", glm::vec2(0.5f, 6.0f));
        setUniform(block, "mode", mode);
        glUseProgram(solid);
        EXPECT_LE(worstAgainst(block), 1);
    }
    EXPECT_EQ(solidProgram(block, 2), 0u);
    // With another program in use, setting the family's mode leaves that program current.
    glUseProgram(shaders["shadow"]);
    setUniform(shaders["block"], "mode", 0);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), shaders["shadow"]);
    glUseProgram(0);
    glDeleteTextures(1, &tex);
}
