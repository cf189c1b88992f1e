// The match HUD drawn on the test window and read back: blueprint icons in the tool row and the template
// chooser show whole, inside their boxes.
#include "graphics/GraphicsFixture.h"
#include "network/Ship.h"
#include "support/TestSupport.h"
#include "world/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int W = 800, H = 600;

std::vector<uint8_t> drawHud(World& w, const char* file) {
    resetGameGLState();
    glClearColor(0.2f, 0.2f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    w.pRend.renderHUD();
    std::vector<uint8_t> up(static_cast<size_t>(W) * H * 4), px(up.size());
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    for (int y = 0; y < H; ++y)
        std::copy_n(&up[static_cast<size_t>(H - 1 - y) * W * 4], W * 4, &px[static_cast<size_t>(y) * W * 4]);
    writePNG(file, W, H, 4, px.data());
    return px;
}

// A solid blueprint of matter blocks, nx x ny x nz cells.
Template solid(int nx, int ny, int nz) {
    Template t;
    for (int x = 0; x < nx; ++x)
        for (int y = 0; y < ny; ++y)
            for (int z = 0; z < nz; ++z) t.data.insert({vec3(x, y, z), 9});
    return t;
}

// Each blueprint icon of the HUD alone on a clear screen, with a depth range wide enough that nothing of it
// can be clipped: every pixel it would show if nothing hid it.
std::vector<uint8_t> iconsAlone(World& w) {
    resetGameGLState();
    glClearColor(0.2f, 0.2f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    unsigned int post = shaders["post"];
    glUseProgram(post);
    setUniform(post, "projectionMatrix", glm::ortho(0.0f, 100.0f, 0.0f, 100.0f, -1000.0f, 1000.0f));
    setUniform(post, "mode", 1);
    for (const HudItem& h : w.pRend.hudLayout())
        if (h.kind == HudItem::TemplateIcon)
            w.blockRend.renderTemplateIcon(w.player.templates[static_cast<size_t>(h.templateIndex)], h.pos, h.scale);
    setUniform(post, "projectionMatrix", orthoMat);
    std::vector<uint8_t> px(static_cast<size_t>(W) * H * 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;  // rows bottom first, as the HUD's drawHud rows are not: compare with flipped()
}

const uint8_t* flipped(const std::vector<uint8_t>& bottomFirst, int x, int y) {
    return &bottomFirst[(static_cast<size_t>(H - 1 - y) * W + x) * 4];
}

bool differs(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) >= 24;
}
}  // namespace

TEST(HudDraw, BlueprintIconsShowWholeInsideTheirBoxes) {
    ensurePrograms();
    ensureGameTextures();
    ensureBlockTypes();
    auto w = std::make_unique<World>(30, 20, 30, testWindow());
    Player& p = w->player;
    p.mode = 3;
    p.menu = 3;      // the chooser is open: slot 1 at (41, 21), slot 2 at (41, 28)
    p.tempMode = 2;  // and the second blueprint shows in the tool row at (41, 7)
    struct Case {
        const char* what;
        Template a, b;
    } cases[] = {{"a small machine and a long wall", solid(3, 2, 2), solid(12, 3, 1)},
                 {"a single block and a tall deep tower", solid(1, 1, 1), solid(2, 9, 6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same HUD with blueprints of no cells, then with these: the difference is what shows of the icons.
        p.templates = {Template(), Template()};
        std::vector<uint8_t> empty = drawHud(*w, "hud_empty_blueprints.png");
        p.templates = {c.a, c.b};
        std::vector<uint8_t> shown = drawHud(*w, "hud_blueprints.png");
        std::vector<uint8_t> alone = iconsAlone(*w);
        const uint8_t clear[3] = {51, 51, 51};
        int whole = 0, hidden = 0, elsewhere = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                size_t i = (static_cast<size_t>(y) * W + x) * 4;
                bool icon = differs(flipped(alone, x, y), clear);
                bool seen = differs(&empty[i], &shown[i]);
                if (icon) ++whole;
                if (icon && !seen) ++hidden;
                if (seen && !icon) ++elsewhere;
            }
        // Three icons of a fair size, every pixel of them in sight: none cut by the near plane, none under a frame.
        EXPECT_GT(whole, 600);
        EXPECT_LE(hidden, whole / 50);
        EXPECT_EQ(elsewhere, 0);
    }
}

TEST(HudDraw, SixCharacterCountsLeaveAGapBeforeTheNextIcon) {
    ensurePrograms();
    ensureGameTextures();
    ensureBlockTypes();
    auto w = std::make_unique<World>(30, 20, 30, testWindow());
    auto* ship = new Ship(w.get());
    w->theShip = ship;
    w->setActiveBlockAndUpdate(20, 3, 20, ship);
    for (int i = 0; i < 5; ++i) ship->store.data[i] = 888888;
    ship->store.energy = 888888.6f;
    w->player.refuse("Out of reach");
    std::vector<uint8_t> px = drawHud(*w, "hud_six_digits.png");
    // Between the end of each count and the next icon only the clear colour shows, across the bar's rows.
    auto clearColumn = [&](float hudX) {
        int x = static_cast<int>(hudX * W / 100);
        for (int y = static_cast<int>((100 - 97.5f) * H / 100); y < static_cast<int>((100 - 92.5f) * H / 100); ++y) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * W + x) * 4];
            if (std::abs(p[0] - 51) + std::abs(p[1] - 51) + std::abs(p[2] - 51) > 6) return false;
        }
        return true;
    };
    std::vector<HudItem> bar;
    for (const HudItem& h : w->pRend.hudLayout())
        if (h.pos.y > 90) bar.push_back(h);
    int gaps = 0;
    for (size_t i = 0; i + 1 < bar.size(); ++i) {
        if (bar[i].kind != HudItem::Text) continue;
        float end = bar[i].pos.x + 6 * bar[i].textSize.x, next = bar[i + 1].pos.x - 1.17f;
        EXPECT_TRUE(clearColumn((end + next) / 2)) << "after count " << i / 2;
        ++gaps;
    }
    EXPECT_EQ(gaps, 5);
}
