// Whole frames of a world built in code, read back and checked for what a player must see;
// the PNGs land in pictures/frames/ under the build's test folder for a look.
#include "app/GameOptions.h"
#include "defence/Entity.h"
#include "graphics/GraphicsFixture.h"
#include "render/BlockRenderer.h"
#include "render/FrameCapture.h"
#include "render/Scenery.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {
struct Rgb {
    int r, g, b;
};

// The per-channel median of a rectangle: robust against grid lines and leaves.
Rgb median(const FrameImage& img, int x0, int y0, int x1, int y1) {
    std::vector<int> c[3];
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = img.at(x, y);
            for (int k = 0; k < 3; ++k) c[k].push_back(p[k]);
        }
    int m[3];
    for (int k = 0; k < 3; ++k) {
        std::nth_element(c[k].begin(), c[k].begin() + c[k].size() / 2, c[k].end());
        m[k] = c[k][c[k].size() / 2];
    }
    return {m[0], m[1], m[2]};
}

// Where a world point lands on the screen (top-left origin), or (-1, -1) behind the eye.
glm::ivec2 project(World& w, glm::vec3 p) {
    glm::vec4 clip = projectionMat * w.cameraView() * glm::vec4(p, 1);
    if (clip.w <= 0) return {-1, -1};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * 800), static_cast<int>((0.5f - ndc.y * 0.5f) * 600)};
}

// Plain, lightly checked colours for the names these frames use, where the build made no texture of
// that name: the checks below are about the drawing, not the artwork.
void ensureSceneryTextures() {
    struct Tex {
        const char* name;
        uint8_t r, g, b, a;
    };
    const Tex list[] = {{"grass", 70, 150, 50, 255},     {"stone", 128, 128, 128, 255}, {"dirt", 120, 85, 50, 255},
                        {"stoneSand", 210, 190, 130, 255}, {"water", 40, 90, 200, 150},  {"murk", 70, 25, 95, 230},
                        {"mind", 200, 40, 200, 255},     {"trunk", 100, 70, 40, 255},   {"leaves", 40, 110, 40, 255},
                        {"country", 90, 140, 70, 255},   {"sun", 255, 240, 150, 255},   {"brick", 160, 60, 40, 255},
                        {"dne", 200, 200, 200, 255}};
    for (const Tex& t : list) {
        if (loadedTextures.count(t.name)) continue;
        std::vector<uint8_t> px(8 * 8 * 4);
        for (int i = 0; i < 64; ++i) {
            int shade = ((i % 8) / 2 + (i / 16)) % 2 ? 12 : -12;
            px[4 * i] = static_cast<uint8_t>(std::clamp(t.r + shade, 0, 255));
            px[4 * i + 1] = static_cast<uint8_t>(std::clamp(t.g + shade, 0, 255));
            px[4 * i + 2] = static_cast<uint8_t>(std::clamp(t.b + shade, 0, 255));
            px[4 * i + 3] = t.a;
        }
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        loadedTextures[t.name] = id;
    }
}

// Sets SHADOWS for one block of a test; the default is 3 when the key was never set.
class ShadowSetting {
public:
    explicit ShadowSetting(const std::string& value) : previous(gameOptions.getString("SHADOWS", "3")) {
        gameOptions.setString("SHADOWS", value);
    }
    ~ShadowSetting() { gameOptions.setString("SHADOWS", previous); }

private:
    std::string previous;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensurePrograms();
        ensureGameTextures();
        ensureSceneryTextures();
        setupBlockAttribs();
        resetGameGLState();
    }

    // Hills, a lake, trees, slopes and a vov udid mound, seen from a hill corner.
    std::unique_ptr<World> scenery() {
        auto w = std::make_unique<World>(60, 50, 60, testWindow());
        buildScenery(*w);
        w->player.pos = vec3(6.5f, static_cast<float>(sceneryHeight(*w, 6, 6)) + 9.5f, 6.5f);
        w->player.yaw = 135;
        w->player.pit = 22;
        w->sunPos = vec3(-170, 230, 120);  // late afternoon, behind the left shoulder: long shadows
        return w;
    }
    // A stone floor five deep, seen from its south end looking north and a little down.
    std::unique_ptr<World> stoneField() {
        auto w = std::make_unique<World>(30, 20, 30, testWindow());
        for (int x = 0; x < 30; ++x)
            for (int z = 0; z < 30; ++z)
                for (int y = 0; y < 5; ++y) w->setBlock(x, y, z, 3, 0);
        w->markAllSectors();
        w->player.pos = vec3(15, 10, 26);
        w->player.yaw = 0;
        w->player.pit = 25;
        return w;
    }
    bool isSky(Rgb c) { return std::abs(c.r - 128) < 40 && std::abs(c.g - 128) < 40 && c.b > 200; }
};
}  // namespace

TEST_F(FrameTest, SceneryShowsSkyGroundWaterAndMurk) {
    ShadowSetting shadows("3");
    auto w = scenery();
    ASSERT_TRUE(saveFramePng(*w, picturePath("frames/scenery_shadows3.png"), 120));
    FrameImage img = drawFrame(*w, 120);

    Rgb sky = median(img, 300, 0, 500, 25);
    EXPECT_TRUE(isSky(sky)) << sky.r << " " << sky.g << " " << sky.b;

    Rgb ground = median(img, 340, 560, 460, 600);
    EXPECT_FALSE(isSky(ground));
    EXPECT_GT(ground.g, ground.b) << "grass under the eye: " << ground.r << " " << ground.g << " " << ground.b;

    int mx, my, mz;
    sceneryMind(*w, mx, my, mz);
    glm::ivec2 m = project(*w, vec3(mx + 0.5f, my + 2.0f, mz + 0.5f));
    ASSERT_GT(m.x, 10);
    ASSERT_LT(m.x, 790);
    ASSERT_GT(m.y, 10);
    ASSERT_LT(m.y, 590);
    Rgb murk = median(img, m.x - 4, m.y - 4, m.x + 5, m.y + 5);
    // The same view with the murk cleared away: the mound must have darkened and tinted it violet.
    for (int x = mx - 5; x <= mx + 5; ++x)
        for (int y = my; y <= my + 6; ++y)
            for (int z = mz - 5; z <= mz + 5; ++z)
                if (getWBlock(w.get(), x, y, z).type == 2 || getWBlock(w.get(), x, y, z).type == 5)
                    w->setBlockAndUpdate(x, y, z, 0, 0);
    FrameImage clear = drawFrame(*w, 120);
    ASSERT_TRUE(saveFramePng(*w, picturePath("frames/scenery_without_murk.png"), 120));
    Rgb bare = median(clear, m.x - 4, m.y - 4, m.x + 5, m.y + 5);
    auto violet = [](Rgb c) { return (c.r + c.b) / 2 - c.g; };
    std::string seen = "murk " + std::to_string(murk.r) + " " + std::to_string(murk.g) + " " + std::to_string(murk.b) +
                       ", bare " + std::to_string(bare.r) + " " + std::to_string(bare.g) + " " + std::to_string(bare.b);
    EXPECT_LT(std::max({murk.r, murk.g, murk.b}), 110) << seen;
    EXPECT_LT(murk.r + murk.g + murk.b, bare.r + bare.g + bare.b - 40) << seen;
    EXPECT_GT(violet(murk), violet(bare)) << seen;
    EXPECT_GT(murk.b, murk.g) << seen;

    glm::ivec2 lake = project(*w, vec3(30.5f, sceneryWaterLevel(*w) + 1.0f, 30.5f));
    Rgb water = median(img, lake.x - 3, lake.y - 3, lake.x + 4, lake.y + 4);
    EXPECT_GT(water.b, water.r) << "water: " << water.r << " " << water.g << " " << water.b;
}

TEST_F(FrameTest, ShadowsDarkenTheGroundOnlyWhenOn) {
    auto w = scenery();
    FrameImage lit, shaded;
    {
        ShadowSetting off("0");
        lit = drawFrame(*w, 0);
        ASSERT_TRUE(saveFramePng(*w, picturePath("frames/scenery_shadows0.png"), 0));
    }
    {
        ShadowSetting on("1");
        shaded = drawFrame(*w, 0);
        ASSERT_TRUE(saveFramePng(*w, picturePath("frames/scenery_shadows1.png"), 0));
    }
    int darker = 0, brighter = 0;
    for (size_t i = 0; i < lit.rgb.size(); i += 3) {
        int a = lit.rgb[i] + lit.rgb[i + 1] + lit.rgb[i + 2];
        int b = shaded.rgb[i] + shaded.rgb[i + 1] + shaded.rgb[i + 2];
        darker += b < a - 45;
        brighter += b > a + 45;
    }
    EXPECT_GT(darker, 800) << "trees and hills must cast visible shadows";
    EXPECT_LT(brighter, darker / 20) << "shadows only take light away";
}

namespace {
std::vector<float> shadowDepths(World& w) {
    std::vector<float> d(static_cast<size_t>(w.SHADOWBUFF_X) * static_cast<size_t>(w.SHADOWBUFF_Y));
    glBindTexture(GL_TEXTURE_2D, w.shadowTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, d.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return d;
}
}  // namespace

// The map redrawn band by band, as a match does, ends up as the whole map drawn at once: no column is
// left out of a band it casts into. The sun starts straight overhead and still casts.
TEST_F(FrameTest, ShadowMapDrawnInBandsMatchesTheWholeMap) {
    ShadowSetting on("2");
    auto w = scenery();
    drawFrame(*w, 0);
    std::vector<float> overhead = shadowDepths(*w);
    EXPECT_LT(*std::min_element(overhead.begin(), overhead.end()), 0.99f) << "the midday sun casts nothing";
    for (int t = 0; t < 3000; ++t) w->tick(t + 1);
    w->renderShadowMap();
    std::vector<float> whole = shadowDepths(*w);
    // Start the banded pass from a map that holds nothing, so a band that is not drawn shows.
    glBindFramebuffer(GL_FRAMEBUFFER, w->shadowBuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int band = 0; band < 16; ++band) w->renderShadowSlice(band, 16);
    std::vector<float> banded = shadowDepths(*w);
    ASSERT_EQ(banded.size(), whole.size());
    size_t differ = 0;
    for (size_t i = 0; i < whole.size(); ++i) differ += std::fabs(whole[i] - banded[i]) > 1e-6f;
    EXPECT_EQ(differ, 0u);
}

// A match that is behind its pace leaves the shadow map alone for that frame; the next frame with time redraws it.
TEST_F(FrameTest, HeldShadowsAreLeftForTheNextFrameWithTime) {
    ShadowSetting on("2");
    auto w = scenery();
    for (int t = 0; t < 600; ++t) w->tick(t + 1);
    w->render(0);
    std::vector<float> before = shadowDepths(*w);
    // A tall brick column in the middle casts a new shadow.
    for (int y = 0; y < 60; ++y) w->setBlockAndUpdate(50, y, 50, 4, 0);
    w->holdShadows = true;
    w->render(1);
    EXPECT_EQ(shadowDepths(*w), before);
    w->holdShadows = false;
    w->render(2);
    EXPECT_NE(shadowDepths(*w), before);
}

// With the map drawn a band at a time, the bands a changed sector's column falls in are drawn one a frame ahead of
// the round: the new shadow is in the map within a few frames, not after the round of 32 comes to it.
TEST_F(FrameTest, TheShadowBandsOfAChangedBlockAreRedrawnFirst) {
    ShadowSetting on("2");
    auto w = scenery();
    w->shadowSlices = 32;
    w->render(0);
    std::vector<float> before = shadowDepths(*w);
    for (int y = 0; y < 40; ++y) w->setBlockAndUpdate(30, y, 30, 4, 0);
    int frames = 0;
    do w->render(++frames);
    while (frames < 32 && std::count(w->shadowStale.begin(), w->shadowStale.end(), true) > 0);
    EXPECT_LE(frames, 12);
    EXPECT_NE(shadowDepths(*w), before);
    // Nothing changed since: the frames that follow only go round the bands, every other frame.
    before = shadowDepths(*w);
    w->render(frames + 1);
    w->render(frames + 2);
    EXPECT_EQ(shadowDepths(*w), before);
}

TEST_F(FrameTest, FlaggedSectorIsRebuiltByWhicheverPassComesFirst) {
    auto w = scenery();
    {
        ShadowSetting on("3");
        drawFrame(*w, 0);
        w->setBlockAndUpdate(25, 40, 25, 4, 0);
        SectorRenderer& s = w->sectors[2][2];
        ASSERT_TRUE(s.needUpdate);
        w->renderShadowMap();
        EXPECT_FALSE(s.needUpdate);
        ASSERT_GT(s.rData.size(), 4u);
        // Brick is opaque: its faces went into the sector's merged batch.
        EXPECT_NE(s.merged.vao.id, 0u);
        EXPECT_EQ(s.rData[4].elements, 24);
        EXPECT_TRUE(s.rData[4].protoCoord.empty()) << "the CPU copy goes after the upload";
        EXPECT_TRUE(s.merged.protoCoord.empty());
    }
    ShadowSetting off("0");
    w->setBlockAndUpdate(25, 41, 25, 4, 0);
    drawFrame(*w, 0);
    EXPECT_FALSE(w->sectors[2][2].needUpdate);
    EXPECT_EQ(w->sectors[2][2].rData[4].elements, 40);
}

// A frame with no time to spare for meshing still rebuilds every changed sector the player can reach, so a dug or
// placed block shows at once; the rest wait, and later frames with time to spare catch up with them.
TEST_F(FrameTest, ABudgetedFrameRebuildsTheSectorsNearTheEyeFirstAndTheRestLater) {
    ShadowSetting on("3");
    auto w = scenery();
    drawFrame(*w, 0);
    const glm::ivec2 eye(static_cast<int>(w->player.pos.x) / 10, static_cast<int>(w->player.pos.z) / 10);
    auto near = [&](const SectorRenderer& s) { return std::abs(s.posX - eye.x) <= 2 && std::abs(s.posZ - eye.y) <= 2; };
    w->meshBudgetMs = 0;
    w->markAllSectors();
    w->render(1);
    int nearDirty = 0, farDirty = 0;
    for (auto& column : w->sectors)
        for (SectorRenderer& s : column) (near(s) ? nearDirty : farDirty) += s.needUpdate;
    EXPECT_EQ(nearDirty, 0);
    EXPECT_GT(farDirty, 0) << "a frame with no budget left rebuilt sectors out of the player's reach";
    w->meshBudgetMs = 2;
    int frames = 1, dirty = farDirty;
    while (dirty > 0 && frames < 60) {
        w->render(++frames);
        dirty = 0;
        for (auto& column : w->sectors)
            for (SectorRenderer& s : column) dirty += s.needUpdate;
    }
    EXPECT_EQ(dirty, 0) << "the sectors left over were never rebuilt";
}

TEST_F(FrameTest, RenderTargetsFollowTheShadowSettingAndGoWithTheWorld) {
    struct Case {
        const char* shadows;
        int w, h;
    };
    const Case cases[] = {{"3", 2048, 4096}, {"2", 1024, 2048}, {"0", 512, 1024}};
    for (const Case& c : cases) {
        ShadowSetting s(c.shadows);
        auto w = std::make_unique<World>(20, 20, 20, testWindow());
        EXPECT_EQ(w->sceneBuffer.id, 0u) << "nothing is made before the first draw";
        w->setBlockAndUpdate(3, 3, 3, 3, 0);
        drawFrame(*w, 0);
        GLint tw = 0, th = 0;
        glBindTexture(GL_TEXTURE_2D, w->shadowTexture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(tw, c.w);
        EXPECT_EQ(th, c.h);
        unsigned int fb = w->sceneBuffer, tex = w->sceneTexture, vao = w->sectors[0][0].merged.vao;
        EXPECT_TRUE(glIsFramebuffer(fb));
        EXPECT_TRUE(glIsVertexArray(vao));
        w.reset();
        EXPECT_FALSE(glIsFramebuffer(fb));
        EXPECT_FALSE(glIsTexture(tex));
        EXPECT_FALSE(glIsVertexArray(vao));
    }
}

TEST_F(FrameTest, CheckerboardColumnDrawsItsTopLayer) {
    // 120 000 vertices in one batch: the top layer lies far beyond 16-bit indices.
    ShadowSetting off("0");
    auto w = std::make_unique<World>(10, 100, 10, testWindow());
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 100; ++y)
            for (int z = 0; z < 10; ++z)
                if ((x + y + z) % 2 == 0) w->setBlockAndUpdate(x, y, z, 3, 0);
    SectorRenderer& s = w->sectors[0][0];
    w->refreshSector(s);
    // Straight down from above, orthographic: depth reads back the height of each column's top.
    unsigned int block = shaders["block"];
    glUseProgram(block);
    glm::mat4 proj = glm::ortho(-10.0f, 0.0f, 0.0f, 10.0f, 0.0f, 100.0f);  // eye x runs along world -x
    glm::mat4 view = glm::lookAt(vec3(0, 150, 0), vec3(0, 0, 0), vec3(0, 0, 1));
    setUniform(block, "projectionMatrix", proj);
    setUniform(block, "viewMatrix", view);
    w->ensureRenderTargets();
    glBindFramebuffer(GL_FRAMEBUFFER, w->sceneBuffer);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.render1(block);
    glFinish();
    glUseProgram(block);
    setUniform(block, "projectionMatrix", projectionMat);
    glUseProgram(0);
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z) {
            // The eye looks down -y with +z up on screen and +x to the left.
            glm::vec4 clip = proj * view * glm::vec4(x + 0.5f, 100, z + 0.5f, 1);
            int px = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 800);
            int py = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * 600);
            float d = 0;
            glReadPixels(px, py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
            // Top at y = 100 (depth 0.5) where (x + 99 + z) is even, else y = 99 (depth 0.51).
            float expected = (x + 99 + z) % 2 == 0 ? 0.5f : 0.51f;
            EXPECT_NEAR(d, expected, 0.002f) << x << "," << z;
        }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {
// A cargo cube that draws itself the way packets and kinetic shots do.
class Crate : public Entity {
public:
    Crate(World* w, vec3 p) : Entity(w, p) {}
    void update() override {}
    void render(unsigned int program) override { world->blockRend.renderEntityBlock("matter", pos, program); }
};

struct ScreenBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void add(glm::ivec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool contains(int x, int y, int margin) const {
        return x >= x0 - margin && x <= x1 + margin && y >= y0 - margin && y <= y1 + margin;
    }
};

ScreenBox projectBox(World& w, vec3 lo, vec3 hi) {
    ScreenBox b;
    for (int c = 0; c < 8; ++c)
        b.add(project(w, vec3(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z)));
    return b;
}

// Pixels that differ between two frames: how many, and how many of them fall outside a box.
std::pair<int, int> changes(const FrameImage& a, const FrameImage& b, const ScreenBox& box) {
    int inside = 0, outside = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 30) continue;
            (box.contains(x, y, 3) ? inside : outside)++;
        }
    return {inside, outside};
}

// An 800 x 600 colour and depth target of its own, as a singularity's lens has.
struct LensTarget {
    GLuint fb = 0, colour = 0, depth = 0;
    LensTarget() {
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 800, 600, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 800, 600, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ~LensTarget() {
        glDeleteFramebuffers(1, &fb);
        glDeleteTextures(1, &colour);
        glDeleteTextures(1, &depth);
    }
    LensTarget(const LensTarget&) = delete;
    LensTarget& operator=(const LensTarget&) = delete;
    bool complete() {
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ok;
    }
    // RGB rows from the bottom up, as GL reads them.
    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> out(800 * 600 * 3);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, out.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return out;
    }
};
}  // namespace

TEST_F(FrameTest, EntitiesAndTheSelectionOutlineDrawWhereTheyAre) {
    ShadowSetting off("0");
    auto w = stoneField();
    FrameImage base = drawFrame(*w, 0);

    placeEntity(w.get(), new Crate(w.get(), vec3(15.5f, 6.5f, 17.5f)));
    FrameImage withCrate = drawFrame(*w, 0);
    ASSERT_TRUE(saveFramePng(*w, picturePath("frames/crate_and_outline.png"), 0));
    auto [crateIn, crateOut] = changes(base, withCrate, projectBox(*w, vec3(15.25f, 6.25f, 17.25f), vec3(15.75f, 6.75f, 17.75f)));
    EXPECT_GT(crateIn, 100) << "the half-size cube shows";
    EXPECT_EQ(crateOut, 0) << "and nothing else changes";

    // Where the outline sits: on the selected cell, or across its face for placing tools.
    struct Case {
        bool editor;
        int mode;
        vec3 cell;
    };
    const Case cases[] = {{false, 0, vec3(12, 4, 16)}, {false, 1, vec3(12, 4, 16)}, {false, 2, vec3(16, 4, 16)},
                          {true, 0, vec3(12, 4, 16)},  {true, 1, vec3(16, 4, 16)},  {true, 2, vec3(16, 4, 16)}};
    w->player.selected = vec3(12, 4, 16);
    w->player.selFace = vec3(4, 0, 0);  // longer than a face step, so the two places lie apart on screen
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.editor ? "editor" : "game") + " mode " + std::to_string(c.mode));
        w->editorMode = c.editor;
        w->player.mode = c.mode;
        FrameImage outlined = drawFrame(*w, 0);
        auto [in, out] = changes(withCrate, outlined, projectBox(*w, c.cell - vec3(0.05f), c.cell + vec3(1.05f)));
        EXPECT_GT(in, 20) << "the outline's edges show";
        EXPECT_EQ(out, 0);
    }
    ASSERT_TRUE(saveFramePng(*w, picturePath("frames/crate_and_outline.png"), 0));
}

TEST_F(FrameTest, TheSelectedCellStandsOutOnGrassStoneAndMurk) {
    ShadowSetting off("0");
    struct Ground {
        const char* name;
        int type;
    } grounds[] = {{"grass", 24}, {"stone", 3}, {"murk", 2}};
    for (const Ground& g : grounds) {
        SCOPED_TRACE(g.name);
        auto w = std::make_unique<World>(30, 20, 30, testWindow());
        for (int x = 0; x < 30; ++x)
            for (int z = 0; z < 30; ++z)
                for (int y = 0; y < 5; ++y) w->setBlock(x, y, z, y == 4 ? g.type : 3, 0);
        w->markAllSectors();
        w->player.pos = vec3(15, 10, 24);
        w->player.yaw = 0;
        w->player.pit = 35;
        FrameImage plain = drawFrame(*w, 0);
        w->player.selected = vec3(15, 4, 18);
        FrameImage outlined = drawFrame(*w, 0);
        ASSERT_TRUE(saveFramePng(*w, picturePath(std::string("frames/outline_on_") + g.name + ".png"), 0));
        // The outline's pixels: bands that stand well apart from the ground they cross, a light line among them
        // (a dark one alone is lost on murk).
        ScreenBox box = projectBox(*w, vec3(14.95f, 3.95f, 17.95f), vec3(16.05f, 5.05f, 19.05f));
        int strong = 0, light = 0;
        for (int y = 0; y < outlined.height; ++y)
            for (int x = 0; x < outlined.width; ++x) {
                if (!box.contains(x, y, 4)) continue;
                const uint8_t *p = plain.at(x, y), *q = outlined.at(x, y);
                int before = p[0] + p[1] + p[2], after = q[0] + q[1] + q[2];
                if (std::abs(after - before) > 150) ++strong;
                if (after > 600 && after - before > 90) ++light;
            }
        EXPECT_GT(strong, 1000);
        EXPECT_GT(light, 150);
    }
}

// At full size a frame draws its scene straight into the window; through the scene image it must look the same,
// the red of a hurt player included.
TEST_F(FrameTest, SceneStraightInTheWindowLooksAsThroughTheSceneImage) {
    struct Case {
        const char* shadows;
        int health;
    };
    for (const Case& c : {Case{"0", 100}, Case{"3", 100}, Case{"0", 30}, Case{"3", 30}, Case{"0", 92}, Case{"0", 1}}) {
        SCOPED_TRACE(std::string("shadows ") + c.shadows + ", health " + std::to_string(c.health));
        ShadowSetting s(c.shadows);
        auto w = scenery();
        w->player.health = c.health;
        w->ensureRenderTargets();
        ASSERT_TRUE(w->sceneFitsWindow());
        auto frameVia = [&](bool toWindow) {
            if (std::string(c.shadows) != "0") w->renderShadowMap();
            w->renderScene(0, toWindow);
            w->composeScene();
            glUseProgram(0);
            return readBackBuffer(800, 600);
        };
        const FrameImage image = frameVia(false), direct = frameVia(true);
        EXPECT_EQ(w->sceneTarget, 0u) << "the last scene went to the window";
        int differ = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const uint8_t *a = image.at(x, y), *b = direct.at(x, y);
                differ += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 6;
            }
        EXPECT_LT(differ, 800 * 600 / 1000);
        // The corners turn red only when badly hurt (a scratch tints them faintly): the comparison above has
        // something to compare there.
        const Rgb corner = median(direct, 0, 0, 40, 40);
        EXPECT_EQ(corner.r > corner.g + 60 && corner.r > corner.b + 60, c.health <= 30)
            << corner.r << " " << corner.g << " " << corner.b;
    }
}

TEST_F(FrameTest, OffScreenSceneAndDialogBackgroundShowTheWorld) {
    ShadowSetting off("0");
    auto w = scenery();
    FrameImage frame = drawFrame(*w, 0);

    // A target of its own, as a singularity's lens has.
    LensTarget lens;
    ASSERT_TRUE(lens.complete());
    const GLuint fb = lens.fb;

    // The caller looks from elsewhere; the world puts the player's view back afterwards.
    glUseProgram(shaders["block"]);
    setUniform(shaders["block"], "viewMatrix", glm::mat4(1.0f));
    glUseProgram(0);
    renderSingle(w.get(), fb);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), w->sceneTarget) << "the scene pass carries on where it was drawing";
    GLfloat view[16];
    glGetUniformfv(shaders["block"], glGetUniformLocation(shaders["block"], "viewMatrix"), view);
    glm::mat4 expected = w->cameraView();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(view[i], (&expected[0][0])[i], 1e-4f);

    // The caller's view is the one drawn: from the player's own eye the image is the frame's.
    glUseProgram(shaders["block"]);
    setUniform(shaders["block"], "viewMatrix", w->cameraView());
    glUseProgram(0);
    renderSingle(w.get(), fb);
    std::vector<uint8_t> single = lens.pixels();
    // Same eye, same world, no shadows in either: most pixels agree closely.
    int close = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const uint8_t* a = frame.at(x, y);
            const uint8_t* b = &single[(static_cast<size_t>(599 - y) * 800 + x) * 3];
            close += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24;
        }
    EXPECT_GT(close, 800 * 600 * 9 / 10);

    // Behind a dialog: the last scene image, without drawing the world again.
    drawFrame(*w, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.5f, 0.5f, 1.0f, 1.0f);
    w->setBlockAndUpdate(5, 30, 5, 4, 0);  // would change the view if the world were drawn
    w->renderForDialog();
    std::vector<uint8_t> dialog(800 * 600 * 3);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, dialog.data());
    int same = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const uint8_t* a = frame.at(x, y);
            const uint8_t* b = &dialog[(static_cast<size_t>(599 - y) * 800 + x) * 3];
            same += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 6;
        }
    EXPECT_GT(same, 800 * 600 * 99 / 100);
    EXPECT_TRUE(w->sectors[0][0].needUpdate) << "no mesh was rebuilt";
}

TEST_F(FrameTest, SunShowsInTheSkyWhereItStands) {
    ShadowSetting off("0");
    auto w = scenery();
    w->player.pos = vec3(30, 40, 30);
    vec3 d = w->sunPos - w->player.pos;
    w->player.yaw = glm::degrees(std::atan2(d.x, -d.z));
    w->player.pit = -glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    FrameImage img = drawFrame(*w, 0);
    ASSERT_TRUE(saveFramePng(*w, picturePath("frames/sun.png"), 0));
    // The billboard's middle: the centre of the cube's top face under the sun's model matrix.
    vec3 centre = vec3(BlockRenderer::sunModel(w->sunPos, w->player.yaw, w->player.pit) * vec4(0.5f, 1, 0.5f, 1));
    glm::ivec2 at = project(*w, centre);
    ASSERT_GT(at.x, 5);
    ASSERT_LT(at.x, 795);
    ASSERT_GT(at.y, 5);
    ASSERT_LT(at.y, 595);
    Rgb sun = median(img, at.x - 2, at.y - 2, at.x + 3, at.y + 3);
    EXPECT_GT(std::min({sun.r, sun.g, sun.b}), 200) << sun.r << " " << sun.g << " " << sun.b;
    EXPECT_TRUE(isSky(median(img, 0, 0, 40, 40)));
}

// A pit with a ramp against the middle of each wall and a corner slope in each corner, seen from straight
// above: every slope stands above the pit's floor. Opaque batches cull back faces, so a slope wound the
// wrong way round would leave the floor showing.
TEST_F(FrameTest, RingOfSlopesInAPitShowsEverySlopeFromAbove) {
    ShadowSetting off("0");
    auto w = std::make_unique<World>(10, 20, 10, testWindow());
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z)
            for (int y = 0; y < 5; ++y) {
                const bool pit = x >= 2 && x <= 7 && z >= 2 && z <= 7 && y >= 3;
                w->setBlock(x, y, z, pit ? 0 : 3, 0);
            }
    struct Slope {
        int x, z;
        vec3 sample;  // a point of the slope's surface that lies above the floor
    };
    // Ramps rise to the wall: half a cell up at the cell's middle. A corner's triangle is half a cell up at
    // the quarter point towards its corner.
    const Slope slopes[] = {
        {2, 4, vec3(2.5f, 3.5f, 4.5f)},    {7, 4, vec3(7.5f, 3.5f, 4.5f)},    {4, 2, vec3(4.5f, 3.5f, 2.5f)},
        {4, 7, vec3(4.5f, 3.5f, 7.5f)},    {2, 2, vec3(2.25f, 3.5f, 2.25f)},  {7, 2, vec3(7.75f, 3.5f, 2.25f)},
        {2, 7, vec3(2.25f, 3.5f, 7.75f)},  {7, 7, vec3(7.75f, 3.5f, 7.75f)},
    };
    for (const Slope& s : slopes) w->setBlock(s.x, 3, s.z, 1, 0);
    SectorRenderer& sector = w->sectors[0][0];
    sector.needUpdate = true;
    w->refreshSector(sector);

    unsigned int block = shaders["block"];
    glUseProgram(block);
    const glm::mat4 proj = glm::ortho(-6.0f, 6.0f, -6.0f, 6.0f, 1.0f, 200.0f);
    const glm::mat4 view = glm::lookAt(vec3(5, 150, 5), vec3(5, 0, 5), vec3(0, 0, 1));
    setUniform(block, "projectionMatrix", proj);
    setUniform(block, "viewMatrix", view);
    w->ensureRenderTargets();
    glBindFramebuffer(GL_FRAMEBUFFER, w->sceneBuffer);
    glViewport(0, 0, w->sceneW, w->sceneH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sector.render1(block);
    glFinish();
    auto depthOf = [&](vec3 p) {
        glm::vec4 clip = proj * view * glm::vec4(p, 1);
        return clip.z / clip.w * 0.5f + 0.5f;
    };
    for (const Slope& s : slopes) {
        SCOPED_TRACE("slope at " + std::to_string(s.x) + ", " + std::to_string(s.z));
        glm::vec4 clip = proj * view * glm::vec4(s.sample, 1);
        int px = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(w->sceneW));
        int py = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(w->sceneH));
        float d = 0;
        glReadPixels(px, py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
        EXPECT_NEAR(d, depthOf(s.sample), 0.002f) << "the slope's surface, not the floor at "
                                                   << depthOf(vec3(s.sample.x, 3, s.sample.z));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    resetGameGLState();
    // For a look: the pit from its rim, as a player sees it.
    w->player.pos = vec3(5, 15, 10.5f);
    w->player.yaw = 0;
    w->player.pit = 68;
    ASSERT_TRUE(saveFramePng(*w, picturePath("frames/slope_ring.png"), 0));
}

// The lens view of a singularity shows the same scene as the frame: the wire cube of a dig included.
TEST_F(FrameTest, OffScreenSceneShowsTheDigInProgress) {
    ShadowSetting off("0");
    auto w = stoneField();
    w->player.remBlock = vec3(15, 4, 17);
    drawFrame(*w, 0);  // meshes built, targets made

    LensTarget lens;
    ASSERT_TRUE(lens.complete());
    auto lensView = [&] {
        glUseProgram(shaders["block"]);
        setUniform(shaders["block"], "viewMatrix", w->cameraView());
        glUseProgram(0);
        renderSingle(w.get(), lens.fb);
        return lens.pixels();
    };
    w->player.remStatus = 0;
    const std::vector<uint8_t> idle = lensView();
    w->player.remStatus = 15;  // the widest line of the swell
    const std::vector<uint8_t> digging = lensView();

    const ScreenBox box = projectBox(*w, w->player.remBlock, w->player.remBlock + vec3(1));
    int inside = 0, outside = 0;
    for (int row = 0; row < 600; ++row)
        for (int x = 0; x < 800; ++x) {
            const size_t i = (static_cast<size_t>(row) * 800 + x) * 3;
            if (std::abs(idle[i] - digging[i]) + std::abs(idle[i + 1] - digging[i + 1]) +
                    std::abs(idle[i + 2] - digging[i + 2]) < 30)
                continue;
            (box.contains(x, 599 - row, 10) ? inside : outside)++;
        }
    EXPECT_GT(inside, 200) << "the dig's wire cube shows in the lens view";
    EXPECT_EQ(outside, 0);
}

// Seen from inside the world, the sky, the landscape and the sun take the bounds' glass tint as they are drawn and
// only the wall's lines are blended over them: the frame looks as with the whole glass box blended over them.
TEST_F(FrameTest, GlassOnTheBackgroundLooksAsTheWholeGlassBox) {
    ShadowSetting shadows("0");
    auto w = scenery();
    struct View {
        float yaw, pit;
    };
    // Over the hills to the far walls, up at the lid, into a corner and along a near wall.
    for (View v : {View{135, 22}, View{200, -45}, View{315, 10}, View{270, 5}}) {
        SCOPED_TRACE("yaw " + std::to_string(v.yaw) + ", pit " + std::to_string(v.pit));
        w->player.yaw = v.yaw;
        w->player.pit = v.pit;
        auto frame = [&](bool onBackground) {
            w->glassOnBackground = onBackground;
            w->renderScene(0, true);
            w->composeScene();
            glUseProgram(0);
            return readBackBuffer(800, 600);
        };
        ASSERT_TRUE(w->backgroundTakesGlass());
        const FrameImage whole = frame(false), folded = frame(true);
        int differ = 0, lines = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const uint8_t *a = whole.at(x, y), *b = folded.at(x, y);
                int worst = 0;
                for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a[k] - b[k]));
                differ += worst > 3;
                // A line over the sky: redder than the sky (128 red) by more than its tint.
                lines += a[2] > 240 && a[0] >= 136 && a[0] < 200;
            }
        // A pixel here and there where a line's edge falls on a pixel's centre.
        EXPECT_LT(differ, 40);
        EXPECT_GT(lines, 0) << "the view shows no line of the bounds to compare";
    }
    w->glassOnBackground = true;
    // From outside the box (above it) the whole box is drawn, whatever the setting.
    w->player.pos.y = static_cast<float>(w->height) + 5;
    EXPECT_FALSE(w->backgroundTakesGlass());
}

// A sector's opaque types drawn as one batch, each from its layer of the block texture array, look as each type's
// batch drawn with its own texture: every opaque block kind on a stone floor, seen from above with shadows on.
TEST_F(FrameTest, OpaqueTypesDrawnTogetherFromTheTextureArrayLookAsEachOnItsOwn) {
    ShadowSetting shadows("3");
    auto w = std::make_unique<World>(40, 12, 40, testWindow());
    for (int x = 0; x < 40; ++x)
        for (int z = 0; z < 40; ++z) w->setBlock(x, 0, z, 3, 0);
    std::vector<int> kinds;
    for (int t = 2; t < kArrayTypes; ++t)
        if (blockAttribs.has(t) && blockAttribs.flags(t).renderPass == 1) kinds.push_back(t);
    ASSERT_GT(kinds.size(), 30u);
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int x = 2 + 4 * static_cast<int>(i % 9), z = 2 + 4 * static_cast<int>(i / 9);
        for (int dx = 0; dx < 3; ++dx)
            for (int dz = 0; dz < 3; ++dz)
                for (int y = 1; y <= 1 + dx % 2; ++y) w->setBlock(x + dx, y, z + dz, static_cast<short>(kinds[i]), 0);
    }
    w->player.pos = vec3(20, 40, 44);
    w->player.yaw = 0;
    w->player.pit = 55;
    auto frame = [&](bool merge) {
        SectorRenderer::mergeTypes = merge;
        w->markAllSectors();
        return drawFrame(*w, 0);
    };
    const FrameImage apart = frame(false), together = frame(true);
    SectorRenderer::mergeTypes = true;
    // Every sector with blocks drew them as one batch, and no merged type kept a batch of its own.
    int withBlocks = 0, mergedSectors = 0, ownBatches = 0;
    for (auto& column : w->sectors)
        for (SectorRenderer& s : column) {
            bool any = false;
            for (size_t t = 0; t < s.rData.size(); ++t) {
                any = any || s.rData[t].elements > 0;
                ownBatches += s.rData[t].vao.id != 0 && mergesIntoArray(static_cast<int>(t));
            }
            withBlocks += any;
            mergedSectors += s.merged.elements > 0;
        }
    EXPECT_GT(withBlocks, 4);
    EXPECT_EQ(mergedSectors, withBlocks);
    EXPECT_EQ(ownBatches, 0);
    int differ = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const uint8_t *a = apart.at(x, y), *b = together.at(x, y);
            differ += std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) > 1;
        }
    EXPECT_EQ(differ, 0);
    // Every kind shows: the middle of each cluster's top is its own texture, not the floor's stone.
    const Rgb floor = median(together, 0, 560, 40, 600);
    int unlike = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const float x = 3.5f + 4 * static_cast<float>(i % 9), z = 3.5f + 4 * static_cast<float>(i / 9);
        const glm::ivec2 at = project(*w, vec3(x, 2.0f, z));
        if (at.x < 2 || at.y < 2 || at.x > 797 || at.y > 597) continue;
        const Rgb c = median(together, at.x - 2, at.y - 2, at.x + 2, at.y + 2);
        unlike += std::abs(c.r - floor.r) + std::abs(c.g - floor.g) + std::abs(c.b - floor.b) > 12;
    }
    EXPECT_GT(unlike, static_cast<int>(kinds.size()) / 2);
}
