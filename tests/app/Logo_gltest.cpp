/*
 * GL tests for LogoVAO, drawn into an off-screen 200 by 200 framebuffer where one menu unit is two
 * pixels. The first test checks that each render call advances the logo's time counter and sends
 * it as the post program's time uniform. The second renders once, with a plain white texture in
 * place of the TextAB font, and probes pixels inside and beside the letters. LogoTarget owns the
 * framebuffer: clear binds it before rendering, and read unbinds it after copying the pixels out.
 */
#include "app/Logo.h"
#include "graphics/GraphicsFixture.h"

#include <vector>

namespace {

// An off-screen 200 x 200 target: two pixels per menu unit.
class LogoTarget {
public:
    static constexpr int size = 200;
    // GL names, filled in by createOffscreenTarget and released in the destructor.
    GLuint fbo = 0, color = 0, depthRb = 0;

    LogoTarget() {
        createOffscreenTarget(size, size, fbo, color, depthRb);
    }
    ~LogoTarget() {
        deleteOffscreenTarget(fbo, color, depthRb);
    }
    void clear() {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, size, size);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    std::vector<uint8_t> read() {
        std::vector<uint8_t> px(size * size * 4);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // Pixels are read while the target is still bound; the default framebuffer is restored
        // afterwards for whatever draws next.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return px;
    }
    // Sum of the colour channels at a point given in menu units.
    static int lit(const std::vector<uint8_t>& px, float x, float y) {
        // Indexing is row-major RGBA, with rows counted up from the bottom as glReadPixels returns
        // them. Example: (25, 85) in menu units is pixel column 50, row 170, byte offset (170 *
        // 200 + 50) * 4 = 136200. Alpha is not summed, so the cleared black background gives 0.
        const uint8_t* p = &px[(static_cast<size_t>(y * 2) * size + static_cast<size_t>(x * 2)) * 4];
        return p[0] + p[1] + p[2];
    }
};

}  // namespace

TEST(LogoGL, TimeCountsOneToAHundredOverAHundredFramesAndReachesTheShader) {
    ensurePrograms();
    LogoTarget target;
    LogoVAO logo;
    const GLuint post = shaders["post"];
    const GLint loc = glGetUniformLocation(post, "time");
    ASSERT_GE(loc, 0);
    for (int frame = 1; frame <= 100; ++frame) {
        target.clear();
        logo.render();
        float sent = -1;
        glGetUniformfv(post, loc, &sent);
        // Reads back the value the program actually holds, so after the n-th render the uniform
        // must be exactly n.
        ASSERT_FLOAT_EQ(sent, static_cast<float>(frame));
    }
    // The counter ends equal to the number of renders.
    EXPECT_EQ(logo.time, 100);
    target.read();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(LogoGL, DrawsTheLettersTheirGapsStayEmptyAndTheCreditShowsUnderneath) {
    ensurePrograms();
    // A plain white sheet stands in for the font, so every glyph cell of the credit shows as a lit block.
    const std::vector<uint8_t> white(16 * 4, 255);
    GLuint sheet = 0;
    glGenTextures(1, &sheet);
    glBindTexture(GL_TEXTURE_2D, sheet);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The old texture map is saved and put back after rendering, so the substitute sheet is not
    // left in place for other tests.
    const auto savedTextures = loadedTextures;
    loadedTextures["TextAB"] = sheet;

    LogoTarget target;
    LogoVAO logo;
    target.clear();
    logo.render();
    const std::vector<uint8_t> px = target.read();
    loadedTextures = savedTextures;
    glDeleteTextures(1, &sheet);

    struct Probe {
        const char* where;
        float x, y;
        bool drawn;
    };
    const Probe probes[] = {
        {"V arm", 25, 85, true},           {"V point", 30, 72, true},        {"inside V", 30, 85, false},
        {"beside V point", 25, 72, false}, {"between V and O", 40, 80, false}, {"O top", 50, 88, true},
        {"inside O", 50, 80, false},       {"O bottom", 50, 72, true},        {"U bottom", 25, 42, true},
        {"inside U", 25, 50, false},       {"D stem", 40, 50, true},          {"inside D", 45, 50, false},
        {"D bow", 50, 50, true},           {"D cut corner", 50, 58, false},   {"I", 60, 50, true},
        {"between I and D", 65, 50, false}, {"left of U", 10, 50, false},     {"right of D", 87, 50, false},
    };
    // A probe counts as drawn when any colour channel is non-zero.
    for (const Probe& p : probes) EXPECT_EQ(LogoTarget::lit(px, p.x, p.y) > 0, p.drawn) << p.where;

    // The credit line: some glyph pixels lie in the band just under UDID, none far right of it.
    int creditPixels = 0;
    // Samples a band 2.5 units high and 50 wide in half-unit steps, one sample per pixel: 5 rows
    // by 100 columns, 500 samples in all.
    for (float y = 32.5f; y < 35; y += 0.5f)
        for (float x = 5; x < 55; x += 0.5f) creditPixels += LogoTarget::lit(px, x, y) > 0;
    EXPECT_GT(creditPixels, 20);
    EXPECT_EQ(LogoTarget::lit(px, 90, 33.5f), 0);
}
