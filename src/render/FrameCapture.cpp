/*
 * Renders a world frame into the back buffer and reads it into a top-first RGB image, which
 * saveFramePng writes as a PNG.
 */
#include "render/FrameCapture.h"

#include "graphics/WindowSize.h"
#include "app/GameOptions.h"
#include "graphics/Textures.h"
#include "world/World.h"

#include <GL/glew.h>

#include <algorithm>

FrameImage drawFrame(World& w, long long t) {
    const int xr = windowSize().w, yr = windowSize().h;
    w.ensureRenderTargets();
    if (gameOptions.getInt("SHADOWS") != 0) w.renderShadowMap();
    w.renderScene(t, w.sceneFitsWindow());
    w.composeScene();
    glUseProgram(0);
    return readBackBuffer(xr, yr);
}

FrameImage readBackBuffer(int width, int height) {
    glFinish();
    FrameImage img;
    img.width = width;
    img.height = height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 3);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are read with no padding: under the default alignment of 4, a width of 5 would make
    // 16-byte rows instead of 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    img.rgb.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 3;
    // glReadPixels gives the bottom row first, so output row y takes input row height - 1 - y;
    // with height 3, row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row, &img.rgb[static_cast<size_t>(y) * row]);
    return img;
}

bool saveFramePng(World& w, const std::string& path, long long t) {
    FrameImage img = drawFrame(w, t);
    return writePNG(path, img.width, img.height, 3, img.rgb.data());
}
