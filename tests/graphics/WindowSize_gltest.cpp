// The window resized: the HUD is drawn over the whole new size, every icon of the tool row where its layout puts it.
#include "graphics/WindowSize.h"

#include "graphics/GraphicsFixture.h"
#include "support/TestSupport.h"
#include "world/World.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

TEST(WindowSizeDraw, TheHudFollowsTheWindowToEverySize) {
    ensurePrograms();
    ensureGameTextures();
    ensureBlockTypes();
    SDL_Window* win = testWindow();
    auto w = std::make_unique<World>(30, 20, 30, win);
    struct Size {
        int w, h;
    } sizes[] = {{1280, 720}, {1600, 900}, {800, 600}};
    for (const Size& s : sizes) {
        SDL_SetWindowSize(win, s.w, s.h);
        SDL_PumpEvents();
        // The drawable takes the window's new size at the next swap, as a shown window's does.
        SDL_GL_SwapWindow(win);
        resetGameGLState();
        // What the window's size event does, and what the next frame does with it.
        setWindowSize(s.w, s.h);
        fitToWindow();
        glClearColor(0.2f, 0.2f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        w->pRend.renderHUD();
        std::vector<uint8_t> px(static_cast<size_t>(s.w) * s.h * 4);
        glReadPixels(0, 0, s.w, s.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        writePNG(picturePath("window_" + std::to_string(s.w) + ".png").c_str(), s.w, s.h, 4, px.data());
        auto drawnNear = [&](float ux, float uy) {
            const int cx = static_cast<int>(ux / 100 * s.w), cy = static_cast<int>(uy / 100 * s.h);
            for (int y = std::max(0, cy - 6); y <= std::min(s.h - 1, cy + 6); ++y)
                for (int x = std::max(0, cx - 6); x <= std::min(s.w - 1, cx + 6); ++x) {
                    const uint8_t* p = &px[(static_cast<size_t>(y) * s.w + x) * 4];
                    if (std::abs(p[0] - 51) + std::abs(p[1] - 51) + std::abs(p[2] - 51) > 30) return true;
                }
            return false;
        };
        int icons = 0;
        for (const HudItem& h : w->pRend.hudLayout()) {
            if (h.kind != HudItem::Icon) continue;
            ++icons;
            EXPECT_TRUE(drawnNear(h.pos.x, h.pos.y)) << h.name << " at " << s.w << " x " << s.h;
        }
        EXPECT_GT(icons, 0);
        // The crosshair stands at the middle of the window, whatever its size.
        EXPECT_TRUE(drawnNear(50, 50)) << "the crosshair at " << s.w << " x " << s.h;
        EXPECT_EQ(windowSize().w, s.w);
    }
}
