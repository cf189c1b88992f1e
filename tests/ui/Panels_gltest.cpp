// Panels and dialogs drawn on the test window with the game's programs, textures and font; each frame is
// also written to a PNG in the working folder for a person to look at.
#include "graphics/GraphicsFixture.h"
#include "ui/Dialog.h"
#include "ui/StatusScreen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {
// Window size in pixels; HUD units run 0 to 100 on each axis, so a HUD x maps to pixel x * W / 100
// and a HUD y to row (100 - y) * H / 100.
constexpr int W = 800, H = 600;

// The window's pixels, rows top first, written to `file` as they are read.
class Frame {
public:
    // RGBA bytes, four per pixel, row-major with row 0 at the top of the window.
    std::vector<uint8_t> px;
    explicit Frame(const char* file) : px(static_cast<size_t>(W) * H * 4) {
        std::vector<uint8_t> up(px.size());
        // glReadPixels returns rows bottom first, so the loop below copies row H - 1 - y of the
        // read into row y to turn the image upright.
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
        for (int y = 0; y < H; ++y)
            std::copy_n(&up[static_cast<size_t>(H - 1 - y) * W * 4], W * 4, &px[static_cast<size_t>(y) * W * 4]);
        // Written after the flip, so the PNG shows the window the right way up.
        writePNG(picturePath(file), W, H, 4, px.data());
    }
    std::array<int, 3> at(int x, int y) const {
        // Only red, green and blue are returned; alpha is ignored when pixels are compared.
        const uint8_t* p = &px[(static_cast<size_t>(y) * W + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels of the HUD-unit box (x0..x1, y0..y1, y up) that are not the clear colour.
    int painted(float x0, float y0, float x1, float y1) const {
        int n = 0;
        // HUD y counts up from the bottom, so the upper edge y1 gives the first row. For example,
        // y0 = 84 and y1 = 88 cover rows 72 to 95, and x0 = 5 and x1 = 25 cover columns 40 to 199.
        // The ends are exclusive.
        for (int y = static_cast<int>((100 - y1) * H / 100); y < static_cast<int>((100 - y0) * H / 100); ++y)
            for (int x = static_cast<int>(x0 * W / 100); x < static_cast<int>(x1 * W / 100); ++x)
                if (at(x, y) != kClear) ++n;
        return n;
    }
    // The 0.2 grey that clearFrame sets, read back as 51 in each channel.
    static constexpr std::array<int, 3> kClear{51, 51, 51};
};

// Resets the viewport and clear colour as well as clearing, so each draw starts from the same
// state.
void clearFrame() {
    glViewport(0, 0, W, H);
    glClearColor(0.2f, 0.2f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

class PanelDraw : public ::testing::Test {
protected:
    // Programs and game textures are loaded before the frame is cleared and each test draws.
    void SetUp() override {
        ensurePrograms();
        ensureGameTextures();
        clearFrame();
    }
};
}  // namespace

TEST_F(PanelDraw, EveryKindOfRowLandsInItsPlace) {
    // The rows are given these values by address, so they stay in scope until the frame is read.
    int stock = 30, cap = 120, toggle = 1, diff = 1;
    float energy = 12.5f;
    // The second slot holds 216000 + 18000 + 420 = 234420 and the rest are zero; the "best time"
    // region expects it to be drawn.
    unsigned int times[5] = {0, 216000 + 3600 * 5 + 60 * 7, 0, 0, 0};
    StatusScreen s("Generator", glm::vec3(0, 0, 0));
    s.addLabel(SLabel("Energy", &energy, nullptr, 1));
    s.addLabel(SLabel("Matter", &stock, &cap, 2));
    s.addBox(SNumBox("Save as", "ridge", true));
    s.selected = 0;
    s.addButton(SButton("Resume", {{0, "button"}, {1, "unbutton"}}, &toggle, 2, 0));
    s.addButton(SButton("Mission 1", {{0, "very easy"}, {1, "easy"}}, &diff, 5, 0, nullptr, times, "play", 1));
    s.render();
    Frame f("panel.png");
    // Pixel (250, 138) is HUD (31.25, 77), on the filled part of the Matter bar.
    std::array<int, 3> fill = f.at(250, 138);
    EXPECT_GT(fill[0], 80) << "the bar fills in the panel colour";
    EXPECT_LT(fill[1], 40);
    EXPECT_LT(fill[2], 40);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    struct Region {
        const char* what;
        float x0, y0, x1, y1;
        int atLeast;
    } drawn[] = {
        {"title", 5, 84, 25, 88, 300},
        {"label caption", 5, 80, 15, 83, 100},
        {"label value", 30, 80, 40, 83, 60},
        {"bar fill", 31, 75, 34, 77, 250},
        {"box text", 30, 70, 40, 73, 60},
        {"button", 30, 65, 50, 68, 2500},
        {"campaign action", 30, 60, 38, 63, 1000},
        {"campaign difficulty", 40, 60, 48, 63, 1000},
        {"best time", 55, 60, 80, 63, 200},
    };
    // Each region must hold at least atLeast pixels that are not the clear colour; a failure names
    // the region.
    for (const Region& r : drawn) EXPECT_GE(f.painted(r.x0, r.y0, r.x1, r.y1), r.atLeast) << r.what;
    struct Empty {
        const char* what;
        float x0, y0, x1, y1;
    } empty[] = {
        {"between rows", 30, 78.2f, 50, 79.8f},
        {"bar beyond its fill", 36.5f, 75.5f, 49, 76.5f},
        {"right of the rows", 86, 10, 99, 90},
    };
    // These regions must show only the clear colour.
    for (const Empty& e : empty) EXPECT_EQ(f.painted(e.x0, e.y0, e.x1, e.y1), 0) << e.what;
}

TEST_F(PanelDraw, ADialogShowsTheFrontLineWithItsPortrait) {
    Dialog d;
    d.addItem(DialogItem("Vovka", "The murk is moving east along the river. Hold the bridge until the relays are up.",
                         "pilot"));
    d.addItem(DialogItem("Engineer", "second line", "engineer"));
    d.render();
    Frame f("dialog.png");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The box is 144 by 198 pixels (28512 in all); at least 8000 must be painted.
    EXPECT_GE(f.painted(8, 46, 26, 79), 8000) << "portrait";
    EXPECT_GE(f.painted(7, 86, 25, 90), 300) << "speaker";
    EXPECT_GE(f.painted(30, 50, 80, 80), 20000) << "background and text";
    EXPECT_GE(f.painted(30, 48.5f, 50, 50), 50) << "hint";
    EXPECT_EQ(f.painted(82, 10, 99, 95), 0);
    // A dialog with no line draws nothing at all.
    clearFrame();
    // A dialog with no items added, drawn on the freshly cleared frame.
    Dialog none;
    none.render();
    Frame g("dialog_none.png");
    EXPECT_EQ(g.painted(0, 0, 100, 100), 0);
}

TEST_F(PanelDraw, ADialogHidesTheWorldBehindItsWordsAndItsPromptReads) {
    // Draws one dialog over a background of the given colour and returns its frame.
    auto shown = [](float r, float g, float b, const char* file) {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // What a nearby tree leaves in the depth buffer: nearer than anything the HUD draws.
        glClearDepth(0);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(1);
        Dialog d;
        d.addItem(DialogItem("Vovka", "The murk is moving east along the river.", "pilot"));
        d.render();
        // Puts back the grey that the other tests' frames expect.
        glClearColor(0.2f, 0.2f, 0.2f, 1);
        return Frame(file);
    };
    Frame black = shown(0, 0, 0, "dialog_over_black.png");
    Frame white = shown(1, 1, 1, "dialog_over_white.png");
    // Under the line, the prompt and the speaker's name nothing of what lies behind shows.
    auto sameIn = [&](float x0, float y0, float x1, float y1) {
        // Counts pixels that differ between the black and white runs; zero means the dialog fully
        // covers what lies behind.
        int differ = 0;
        for (int y = static_cast<int>((100 - y1) * H / 100); y < static_cast<int>((100 - y0) * H / 100); ++y)
            for (int x = static_cast<int>(x0 * W / 100); x < static_cast<int>(x1 * W / 100); ++x)
                differ += black.at(x, y) != white.at(x, y);
        return differ;
    };
    EXPECT_EQ(sameIn(30, 46, 80, 80), 0) << "line and prompt";
    EXPECT_EQ(sameIn(7, 86, 22, 90), 0) << "speaker";
    // The prompt: pale letters at least 10 pixels high at 800 x 600, under the line's text.
    int bright = 0, top = H, bottom = 0;
    // HUD y from 45 to 49.5 is rows 303 to 329; the columns run from 240 to 639.
    for (int y = static_cast<int>((100 - 49.5f) * H / 100); y < static_cast<int>((100 - 45) * H / 100); ++y)
        for (int x = 30 * W / 100; x < 80 * W / 100; ++x) {
            std::array<int, 3> c = black.at(x, y);
            // A pixel counts as pale only if all three channels are at least 150.
            if (std::min({c[0], c[1], c[2]}) < 150) continue;
            ++bright;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_GT(bright, 250);
    // The inclusive span from the highest to the lowest pale row gives the letter height.
    EXPECT_GE(bottom - top + 1, 10);
}
