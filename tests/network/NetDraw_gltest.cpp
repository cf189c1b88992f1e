/*
 * Draws network parts into a 256 by 256 off-screen framebuffer and checks single pixels against
 * the cleared background colour. NetFrame sets the block shader's uniforms for one fixed camera
 * and registers flat or checkered textures in loadedTextures. Its frame() clears the target, runs
 * a draw callback and reads the RGBA pixels back. project() repeats the same projection and view,
 * so a test can sample the pixel under a world point, and background() and drawnPixels() classify
 * pixels. A test that moves viewMatrix must restore it before calling project(), because project()
 * always assumes the first camera.
 */
#include "graphics/GraphicsFixture.h"
#include "defence/EntityKineticProjectile.h"
#include "network/EntityPacket.h"
#include "network/Mine.h"
#include "network/Relay.h"
#include "network/Ship.h"
#include "support/TestSupport.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <vector>

namespace {
// A small off-screen target looking down at a ship and its network from above and behind.
class NetFrame {
public:
    // The framebuffer, viewport, readback buffer, pixel indexing and project() all use this one
    // value.
    static constexpr int size = 256;
    // Filled by createOffscreenTarget in the constructor and released in the destructor.
    GLuint fbo = 0, color = 0, depthRb = 0;
    // Every texture checker() makes is kept here, so the destructor deletes them, including those
    // a test registers under its own names.
    std::vector<GLuint> textures;

    NetFrame() {
        ensurePrograms();
        createOffscreenTarget(size, size, fbo, color, depthRb);
        // Setup leaves the default framebuffer bound; frame() binds fbo itself each time.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Plain stand-ins for the game's textures, so the test does not depend on the asset build.
        loadedTextures["beam"] = solid(255, 230, 60);
        // Plain textures registered under the game's names, so the test does not depend on the
        // asset build.
        loadedTextures["ship2"] = checker(150, 160, 175, 90, 95, 110);
        GLuint block = shaders["block"];
        glUseProgram(block);
        // Must match the matrix in project(): 57 degree field of view, aspect 1, near 0.5, far
        // 200.
        setUniform(block, "projectionMatrix", glm::perspective(glm::radians(57.0f), 1.0f, 0.5f, 200.0f));
        setUniform(block, "viewMatrix", glm::lookAt(glm::vec3(7, 14, -3), glm::vec3(7, 3, 7), glm::vec3(0, 1, 0)));
        setUniform(block, "shadowpMatrix", glm::mat4(0.0f));
        setUniform(block, "shadowvMatrix", glm::mat4(0.0f));
        setUniform(block, "shadowbMatrix", glm::mat4(0.0f));
        setUniform(block, "sunPos", glm::vec3(50, 500, 50));
        setUniform(block, "playerPos", glm::vec3(7, 14, -3));
        setUniform(block, "shiny", glm::vec2(0, 1));
        setUniform(block, "depth", 0.3f);
    }
    // Only the two names set here are erased; names a test adds are erased by that test before the
    // ids are deleted below.
    ~NetFrame() {
        loadedTextures.erase("beam");
        loadedTextures.erase("ship2");
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        deleteOffscreenTarget(fbo, color, depthRb);
    }
    GLuint checker(int r1, int g1, int b1, int r2, int g2, int b2) {
        std::vector<uint8_t> px;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Squares of 4 by 4 pixels alternate: x=5, y=2 gives 1+0=1, odd, so that pixel
                // takes the second colour.
                bool a = ((x / 4) + (y / 4)) % 2 == 0;
                px.insert(px.end(), {uint8_t(a ? r1 : r2), uint8_t(a ? g1 : g2), uint8_t(a ? b1 : b2), 255});
            }
        GLuint t;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // Nearest filtering makes the texture complete without mipmaps and keeps the colours
        // exact.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        textures.push_back(t);
        return t;
    }
    // Both squares share one colour, so the texture is flat.
    GLuint solid(int r, int g, int b) { return checker(r, g, b, r, g, b); }

    template <typename Draw>
    std::vector<uint8_t> frame(Draw draw) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, size, size);
        // Reads back as about 128, 128, 255, which is what background() matches.
        glClearColor(0.5f, 0.5f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        // 256*256*4 = 262144 bytes, bottom row first.
        std::vector<uint8_t> px(size * size * 4);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Any GL error raised by the draw callback fails the test here.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return px;
    }
    // Where a world point lands in the target, in pixels from the bottom left.
    glm::ivec2 project(glm::vec3 p) {
        glm::mat4 pv = glm::perspective(glm::radians(57.0f), 1.0f, 0.5f, 200.0f) *
                       glm::lookAt(glm::vec3(7, 14, -3), glm::vec3(7, 3, 7), glm::vec3(0, 1, 0));
        glm::vec4 c = pv * glm::vec4(p, 1);
        // Clip space to normalized device coordinates, then to pixels: an x of 0 after the divide
        // lands on pixel 128.
        return glm::ivec2((c.x / c.w * 0.5f + 0.5f) * size, (c.y / c.w * 0.5f + 0.5f) * size);
    }
    static bool background(const std::vector<uint8_t>& px, glm::ivec2 at) {
        // The point must lie inside the target, 0 to size-1 on both axes.
        const uint8_t* p = &px[static_cast<size_t>((at.y * size + at.x) * 4)];
        // 0.5 scales to 127 or 128, so a margin of 2 on red and green suffices, with blue above
        // 250.
        return std::abs(p[0] - 128) < 3 && std::abs(p[1] - 128) < 3 && p[2] > 250;
    }
    static int drawnPixels(const std::vector<uint8_t>& px) {
        int n = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) n += !background(px, {x, y});
        return n;
    }
    // Keeps a picture of the frame next to the tests, for a person to look at.
    static void save(const std::vector<uint8_t>& px, const std::string& name) {
        // glReadPixels gives the bottom row first, while the PNG wants the top row first: output
        // row 0 takes input row 255.
        std::vector<uint8_t> rows(px.size());
        for (int y = 0; y < size; ++y)
            std::copy(px.begin() + (size - 1 - y) * size * 4, px.begin() + (size - y) * size * 4,
                      rows.begin() + y * size * 4);
        writePNG(picturePath(name), size, size, 4, rows.data());
    }
};
}  // namespace

// A ship and a linked relay are drawn from two cameras, then the hull, the beam midpoint and two
// cases that must draw nothing are checked.
TEST(NetworkDrawing, ShipModelAndLinkBeamsShowInTheScene) {
    ensureBlockTypes();
    NetFrame f;
    World w(30, 20, 30, nullptr);
    w.setBlock(5, 3, 5, 14, 0);
    auto* ship = new Ship(&w);
    w.theShip = ship;
    w.setActiveBlockAndUpdate(5, 3, 5, ship);
    auto* relay = new Relay(&w, 2, 0, 0, 12, {});
    w.setActiveBlockAndUpdate(11, 3, 9, relay);
    // The link must exist, or no beam would be drawn between the two.
    ASSERT_EQ(ship->adjacent.size(), 1u);
    GLuint block = shaders["block"];
    glLineWidth(1);
    auto px = f.frame([&] {
        ship->render(block);
        relay->render(block);
    });
    NetFrame::save(px, "network_frame.png");
    // The ship alone, seen closer from its front quarter.
    setUniform(block, "viewMatrix", glm::lookAt(glm::vec3(9, 5.5f, 12), glm::vec3(5.5f, 3.4f, 7), glm::vec3(0, 1, 0)));
    NetFrame::save(f.frame([&] { ship->render(block); }), "ship_model.png");
    // Restores the first camera, which project() assumes for the checks below.
    setUniform(block, "viewMatrix", glm::lookAt(glm::vec3(7, 14, -3), glm::vec3(7, 3, 7), glm::vec3(0, 1, 0)));
    // The hull around the ship's cell, and the beam half way to the relay.
    EXPECT_FALSE(NetFrame::background(px, f.project({5.5f, 0.5f + 3, 5 + 2})));
    // The cell centre half way between (5,3,5) and (11,3,9): (8,3,7) plus 0.5 gives (8.5,3.5,7.5).
    EXPECT_FALSE(NetFrame::background(px, f.project((ship->pos + relay->pos) / 2.0f + glm::vec3(0.5f))));
    // The same scene with the game's own textures, for a person to look at.
    if (const char* dir = std::getenv("VOV_LOOK")) {
        loadTextures(dir);
        auto scene = [&] {
            ship->render(block);
            relay->render(block);
        };
        NetFrame::save(f.frame(scene), "network_frame_game.png");
        setUniform(block, "viewMatrix",
                   glm::lookAt(glm::vec3(9, 5.5f, 12), glm::vec3(5.5f, 3.4f, 7), glm::vec3(0, 1, 0)));
        NetFrame::save(f.frame([&] { ship->render(block); }), "ship_model_game.png");
        setUniform(block, "viewMatrix", glm::lookAt(glm::vec3(7, 14, -3), glm::vec3(7, 3, 7), glm::vec3(0, 1, 0)));
    }
    // A node alone draws no beam, and nothing at all goes into the sun's depth pass.
    auto* lone = new Relay(&w, 0, 0, 0, 12, {});
    // Placed in the far corner, away from the ship and the relay.
    w.setActiveBlockAndUpdate(25, 3, 25, lone);
    EXPECT_EQ(NetFrame::drawnPixels(f.frame([&] { lone->render(block); })), 0);
    // The same linked relay that drew a beam above draws nothing with the shadow program.
    EXPECT_EQ(NetFrame::drawnPixels(f.frame([&] { relay->render(shaders["shadow"]); })), 0);
}

TEST(NetworkDrawing, PacketsShowTheirCargoAndEnergyCastsNoShadow) {
    ensureBlockTypes();
    NetFrame f;
    // These names are erased at the end of the test, before the destructor deletes their textures.
    loadedTextures["matter"] = f.solid(200, 120, 40);
    loadedTextures["energycube"] = f.solid(80, 255, 255);
    loadedTextures["gun"] = f.solid(40, 40, 40);
    World w(30, 20, 30, nullptr);
    w.setBlock(5, 3, 5, 14, 0);
    auto* ship = new Ship(&w);
    w.theShip = ship;
    w.setActiveBlockAndUpdate(5, 3, 5, ship);
    GLuint block = shaders["block"];
    // A cell centre; every case is rendered there and sampled at its projection.
    glm::vec3 at(8.5f, 3.5f, 7.5f);
    EntityPacket matter(&w, at, {ship});
    matter.cargo.matter = 2;
    matter.cargo.energy = 1;
    EntityPacket energy(&w, at, {ship});
    energy.cargo.energy = 1;
    EntityPacket empty(&w, at, {ship});
    EntityKineticProjectile shot(&w, at, {glm::vec3(20, 3, 20)}, 1);
    struct Case {
        const char* name;
        Entity* e;
        GLuint program;
        bool drawn;
    } cases[] = {
        {"matter", &matter, block, true},
        {"energy", &energy, block, true},
        {"energy in the depth pass", &energy, shaders["shadow"], false},
        {"an empty packet", &empty, block, false},
        {"kinetic shot", &shot, block, true},
    };
    for (const Case& c : cases) {
        auto px = f.frame([&] { c.e->render(c.program); });
        // A case counts as drawn when the pixel under the point is not background; the case name
        // tells failures apart.
        EXPECT_EQ(!NetFrame::background(px, f.project(at)), c.drawn) << c.name;
        if (std::string(c.name) == "matter") {
            NetFrame::save(px, "packet_frame.png");
            // At most 256*256/20 = 3276 pixels.
            EXPECT_LT(NetFrame::drawnPixels(px), NetFrame::size * NetFrame::size / 20);  // a small cube
        }
    }
    for (const char* t : {"matter", "energycube", "gun"}) loadedTextures.erase(t);
}
