// The animated title drawn behind every menu screen: VOV over UDID in block letters, and the credit line.
#pragma once

#include <string>
#include <vector>

// One axis-aligned block of a title letter, in menu units (0..100 both ways).
struct LogoQuad {
    float left, right, bottom, top;
};

// The title's blocks: VOV on the upper line (y 70..90), then UDID on the lower line (y 40..60).
const std::vector<LogoQuad>& logoQuads();
// The same blocks as quad corners (x, y, z; z = -20), four per block, in drawing order.
std::vector<float> logoVertices();
// The maker's credit shown under the title, and the band it takes (menu units).
extern const char* const logoCredit;
const float kCreditTop = 35.0f;
const float kCreditBottom = 32.4f;

class LogoVAO {
public:
    int time = 0;  // frames drawn so far; the post program's mode 4 animates with it
    bool showCredit = true;  // off while a screen's rows reach down into the credit's band
    unsigned int vao = 0;
    unsigned int vbo[1] = {0};

    LogoVAO() = default;
    ~LogoVAO();
    LogoVAO(const LogoVAO&) = delete;
    LogoVAO& operator=(const LogoVAO&) = delete;

    // Draws the title (mode 4) and the credit line (mode 3) with the "post" program; the buffers are made at the
    // first draw, so a logo can exist without a GL context.
    void render();
};
