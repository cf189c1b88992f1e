// Draws every texture of the game folder, the font sheet and sample text with the game's own drawing code,
// saves the result as contact_sheet.png and panel_preview.png under the build's test pictures, and checks the glyphs.
#include "graphics/GraphicsFixture.h"
#include "graphics/TextRenderer.h"
#include "support/TestSupport.h"
#include "world/Block.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// An off-screen colour target of any size, read back top row first.
class Canvas {
public:
    // Size in pixels and the GL names of the framebuffer, colour texture and depth renderbuffer;
    // the names stay zero until the constructor fills them.
    int w, h;
    GLuint fbo = 0, color = 0, depth = 0;
    // createOffscreenTarget leaves the new framebuffer bound and the viewport is set to its size,
    // so everything drawn afterwards lands here; the previous binding and viewport are not
    // restored.
    Canvas(int width, int height) : w(width), h(height) {
        createOffscreenTarget(w, h, fbo, color, depth);
        glViewport(0, 0, w, h);
    }
    // Binds framebuffer 0 again before deleting, so drawing after the canvas is gone goes to the
    // window.
    ~Canvas() {
        deleteOffscreenTarget(fbo, color, depth);
    }
    void clear(float r, float g, float b) {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Reads whatever framebuffer is bound, so this canvas must still be the current target. GL
    // returns the bottom row first; the loop copies GL row h-1-y into row y, so with h = 2200
    // output row 0 is GL row 2199. Alignment 4 adds no padding because RGBA rows are always a
    // multiple of 4 bytes.
    std::vector<uint8_t> read() const {
        std::vector<uint8_t> px(static_cast<size_t>(w * h * 4)), flipped(px.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        size_t row = static_cast<size_t>(w * 4);
        for (int y = 0; y < h; ++y) std::copy_n(&px[static_cast<size_t>(h - 1 - y) * row], row, &flipped[y * row]);
        return flipped;
    }
};

// A quad in HUD units, like the panels draw theirs: (x, y) top-left, w wide, h high; texture repeated `rep` times.
class HudQuad {
public:
    GLuint vao = 0, vbo[2] = {0, 0};
    // A unit square from (0, 0) down to (1, -1) at z = -5, with texture coordinates running up to
    // rep, so rep = 2 shows the texture twice each way.
    explicit HudQuad(float rep = 1.0f) {
        const float pos[] = {0, 0, -5, 0, -1, -5, 1, -1, -5, 1, 0, -5};
        const float tex[] = {0, 0, 0, rep, rep, rep, rep, 0};
        setupVAO(tex, 8, pos, 12, vao, vbo);
        glBindVertexArray(0);
    }
    ~HudQuad() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(2, vbo);
    }
    // Scaling happens before the translation, so corner (0, 0) lands on (x, y) and (1, -1) on (x +
    // w, y - h); for example 30, 83, 20, 3 covers 30..50 across and 80..83 down.
    void draw(GLuint program, GLuint tex, float x, float y, float w, float h) const {
        setUniform(program, "modelMatrix",
                   glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, 0)), glm::vec3(w, h, 1)));
        glBindTexture(GL_TEXTURE_2D, tex);
        glBindVertexArray(vao);
        glDrawArrays(GL_QUADS, 0, 4);
        glBindVertexArray(0);
    }
};

// Text is drawn in mode 3 from (x, y). The caller must set the glyph size with setRenderSize
// first.
void label(GLuint program, TextRenderer& text, const std::string& s, float x, float y) {
    setUniform(program, "mode", 3);
    setUniform(program, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(x, y, 0)));
    text.renderString(s, 0);
}

// Scans every row of blockAttribs, so a texture shared by any block type counts as a block
// texture.
bool isBlockTexture(const std::string& name) {
    for (const auto& row : blockAttribs)
        if (row.second.tex == name) return true;
    return false;
}

}  // namespace

TEST(ContactSheet, EveryTextureAndTheFontDrawnByTheGame) {
    ensurePrograms();
    ensureGameTextures();
    ensureBlockTypes();
    ASSERT_NE(loadedTextures.count("dne"), 0u);
    ASSERT_NE(loadedTextures.count("TextAB"), 0u);
    // The sheet maps 100 by 137.5 units onto 1600 by 2200 pixels, 16 pixels per unit both ways, so
    // squares stay square.
    GLuint post = shaders["post"];
    glUseProgram(post);
    // A tall sheet in square HUD units: 100 across, 137.5 down.
    const float sheetTop = 137.5f;
    setUniform(post, "projectionMatrix", glm::ortho(0.0f, 100.0f, 0.0f, sheetTop, 1.0f, 500.0f));
    TextRenderer text("TextAB");

    std::vector<std::string> blocks, others;
    for (const auto& t : loadedTextures) {
        // The names "." and ".." are skipped if they appear as keys. The window icon and the font
        // sheet are skipped too, because the font is drawn on its own further down.
        if (t.first == "." || t.first == ".." || t.first == "DuvaZudo" || t.first == "TextAB") continue;
        (isBlockTexture(t.first) ? blocks : others).push_back(t.first);
    }

    {
        Canvas sheet(1600, 2200);
        sheet.clear(0.22f, 0.24f, 0.28f);
        HudQuad tile(2.0f), once(1.0f);
        // Blocks, each repeated 2 x 2 so seams show: 12 per row.
        float cellW = 100.0f / 12, cellH = 100.0f / 12 * 0.92f;
        for (size_t i = 0; i < blocks.size(); ++i) {
            // For example, i = 13 is column 1 of row 1: x = 8.93 and y = 136.5 - 9.27 = 127.23.
            float x = (i % 12) * cellW + 0.6f, y = sheetTop - 1.0f - (i / 12) * (cellH + 1.6f);
            setUniform(post, "mode", 1);
            tile.draw(post, getTexture(blocks[i]), x, y, cellW - 1.2f, cellH);
            text.setRenderSize(0.55f, 1.0f);
            label(post, text, blocks[i], x, y - cellH - 0.2f);
        }
        // Everything else once, at its own aspect for the wide buttons; 10 per row.
        float top = sheetTop - 1.0f - ((blocks.size() + 11) / 12) * (cellH + 1.6f) - 1.0f;
        float colW = 10.0f;
        int col = 0;
        float rowH = 7.0f;
        for (const std::string& name : others) {
            GLuint tex = getTexture(name);
            glBindTexture(GL_TEXTURE_2D, tex);
            GLint tw = 1, th = 1;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
            float aspect = static_cast<float>(tw) / static_cast<float>(th);
            // Wide textures (aspect above 2.5) get the short height and anything above 5 spans two
            // columns; the width is the smaller of the space available and the texture's own
            // aspect. For example, an 8:1 button gives h = 2.2 and w = min(19.2, 17.6) = 17.6.
            float h = aspect > 2.5f ? 2.2f : 5.0f, w = std::min(colW * (aspect > 5 ? 2.0f : 1.0f) - 0.8f, h * aspect);
            int span = aspect > 5 ? 2 : 1;
            // Starts a new row when the item's span would pass column 10.
            if (col + span > 10) {
                col = 0;
                top -= rowH;
            }
            float x = col * colW + 0.4f;
            setUniform(post, "mode", 1);
            once.draw(post, tex, x, top, w, h);
            text.setRenderSize(0.55f, 1.0f);
            label(post, text, name, x, top - h - 0.2f);
            col += span;
        }
        // The font sheet itself, and every printable character at panel size.
        top -= rowH + 0.5f;
        setUniform(post, "mode", 1);
        once.draw(post, getTexture("TextAB"), 0.5f, top, 22.0f, 22.0f * 760 / 600);
        std::string all;
        for (int c = 32; c < 127; ++c) all += static_cast<char>(c);
        text.setRenderSize(1.0f, 1.8f);
        for (int line = 0; line < 4; ++line)
            label(post, text, all.substr(static_cast<size_t>(line * 24), 24), 25, top - line * 2.2f);
        // Reads back before the scope ends, while the canvas's framebuffer is still bound and
        // alive.
        writePNG(picturePath("contact_sheet.png"), sheet.w, sheet.h, 4, sheet.read().data());
        // Puts back the projection the other tests expect on the shared post program.
        setUniform(post, "projectionMatrix", orthoMat);
    }
    std::printf("wrote contact_sheet.png\n");
    // glGetError reports any error raised since it was last called, so this covers every draw
    // above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ContactSheet, PanelsAtTheDefaultWindowSize) {
    ensurePrograms();
    ensureGameTextures();
    GLuint post = shaders["post"];
    // 800 by 600 is the size resetGameGLState uses; orthoMat maps HUD units 0..100 onto it.
    Canvas screen(800, 600);
    screen.clear(0.0f, 0.0f, 0.0f);
    glUseProgram(post);
    setUniform(post, "projectionMatrix", orthoMat);
    TextRenderer text("TextAB");
    HudQuad quad;
    // A settings-like panel: title at 3 x 4, rows of caption at 1.8 x 3 and 20 x 3 buttons.
    text.setRenderSize(3, 4);
    label(post, text, "Settings", 5, 88);
    const char* rows[][2] = {{"FullScreen", "off"},   {"Singularities", "on"},   {"Shadows", "medium"},
                             {"Quality", "high"},     {"Detail", "low"},         {"Back", "button"},
                             {"Pressed", "unbutton"}, {"Back to Menu", "asept"}, {"Clicked", "unsept"},
                             {"Mode", "Fgens"},       {"Mode", "Fcaps"},         {"Mode", "SCmatter"}};
    for (int k = 0; k < 12; ++k) {
        // Rows step down 5 units from 83, so the twelfth row (k = 11) sits at 28.
        float top = 83 - 5.0f * k;
        text.setRenderSize(1.8f, 3);
        label(post, text, rows[k][0], 5, top);
        setUniform(post, "mode", 1);
        quad.draw(post, getTexture(rows[k][1]), 30, top, 20, 3);
    }
    // A campaign row: play part and difficulty at 8 wide, best time text.
    const char* diff[] = {"very easy", "easy", "normal", "hard", "insane", "noplay"};
    for (int k = 0; k < 6; ++k) {
        float top = 83 - 5.0f * k;
        setUniform(post, "mode", 1);
        quad.draw(post, getTexture(k < 5 ? "play" : "noplay"), 55, top, 8, 3);
        quad.draw(post, getTexture(diff[k]), 65, top, 8, 3);
        text.setRenderSize(1.8f, 3);
        label(post, text, "Best Time: 1:5:7", 75, top);
    }
    // The HUD: resource icons with numbers, tool row, reticle, a highlighted box, editor number.
    const char* icons[] = {"matter", "energy", "sensor", "caps", "gens", "relay"};
    for (int k = 0; k < 6; ++k) {
        setUniform(post, "mode", 1);
        // Offsetting by half the 2.34 size centres each icon on (5 + 10k, 95).
        quad.draw(post, getTexture(icons[k]), 5 + 10.0f * k - 1.17f, 95 + 1.17f, 2.34f, 2.34f);
        text.setRenderSize(1.5f, 2);
        label(post, text, k == 1 ? "12.5" : std::to_string(40 * k + 3), 7 + 10.0f * k, 96);
    }
    const char* tools[] = {"removeIcon", "activate", "add", "add", "breakIcon", "deactivate", "ship", "m2"};
    for (int k = 0; k < 8; ++k) {
        // Two rows of four tools, 7 units apart, centred at heights 7 and 14.
        float x = 20 + 7.0f * (k % 4), y = k < 4 ? 7 : 14;
        setUniform(post, "mode", 1);
        quad.draw(post, getTexture(tools[k]), x - 3.51f, y + 3.51f, 7.02f, 7.02f);
        // Only the first tool's frame is drawn in mode 2, taking uColor (red); the others draw
        // box2 as it is.
        setUniform(post, "mode", k == 0 ? 2 : 1);
        setUniform(post, "uColor", glm::vec3(1, 0, 0));
        quad.draw(post, getTexture("box2"), x - 3.51f, y + 3.51f, 7.02f, 7.02f);
    }
    setUniform(post, "mode", 3);
    quad.draw(post, getTexture("reticle"), 50 - 1.17f, 50 + 1.17f, 2.34f, 2.34f);
    text.setRenderSize(1, 1.5f);
    setUniform(post, "mode", 2);
    setUniform(post, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(31, 10, 0)));
    text.renderString("23", 0);
    // A dialog: background, portrait, speaker and wrapped text.
    setUniform(post, "mode", 1);
    quad.draw(post, getTexture("blackground"), 55, 50, 44, 20);
    setUniform(post, "mode", 5);
    // Mode 5 draws the portrait inside a frame of the dialog colour.
    quad.draw(post, getTexture("texture"), 56, 48, 8, 14);
    text.setRenderSize(1.5f, 2.5f);
    setUniform(post, "mode", 2);
    setUniform(post, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(66, 48, 0)));
    text.renderString("Operator", 0);
    setUniform(post, "mode", 3);
    setUniform(post, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(66, 45, 0)));
    text.renderToBox("The murk is spreading towards the ship. Build a turret and keep it fed.", 31, 12);
    glUseProgram(0);
    writePNG(picturePath("panel_preview.png"), screen.w, screen.h, 4, screen.read().data());
    std::printf("wrote panel_preview.png\n");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(FontSheet, EveryPrintableCharacterHasItsOwnGlyphAndSpaceIsEmpty) {
    ensurePrograms();
    ensureGameTextures();
    GLuint post = shaders["post"];
    Canvas canvas(64, 96);
    glUseProgram(post);
    // One character filling the whole target.
    setUniform(post, "projectionMatrix", glm::ortho(0.0f, 1.0f, -1.0f, 0.0f, 1.0f, 500.0f));
    setUniform(post, "modelMatrix", glm::mat4(1.0f));
    setUniform(post, "mode", 3);
    TextRenderer text("TextAB");
    text.setRenderSize(1, 1);
    std::set<std::vector<bool>> seen;
    for (int c = 32; c < 127; ++c) {
        canvas.clear(0, 0, 0);
        text.renderString(std::string(1, static_cast<char>(c)), 0);
        std::vector<uint8_t> px = canvas.read();
        std::vector<bool> ink(px.size() / 4);
        int count = 0;
        bool edgeInk = false;
        for (size_t i = 0; i < ink.size(); ++i) {
            // A pixel counts as ink when its red is above 200, so grey antialiasing at the edges
            // does not count.
            ink[i] = px[i * 4] > 200;
            count += ink[i];
            // Rows from read() come top first, 64 pixels wide, so y = 0 and y = 95 are the top and
            // bottom edges.
            int x = static_cast<int>(i % 64), y = static_cast<int>(i / 64);
            if (ink[i] && (x == 0 || x == 63 || y == 0 || y == 95)) edgeInk = true;
        }
        if (c == ' ') {
            EXPECT_EQ(count, 0);
            continue;
        }
        EXPECT_GT(count, 20) << "character " << static_cast<char>(c) << " has no glyph";
        EXPECT_FALSE(edgeInk) << "character " << static_cast<char>(c) << " touches its cell edge";
        // set::insert returns false for a pattern already seen, which flags two characters with
        // the same glyph.
        EXPECT_TRUE(seen.insert(ink).second) << "character " << static_cast<char>(c) << " looks like another one";
    }
    // Puts back the shared post program's projection for the tests that follow.
    setUniform(post, "projectionMatrix", orthoMat);
    glUseProgram(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
