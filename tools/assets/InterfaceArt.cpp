/*
 * Paints the game's interface art: HUD icons, buttons and panels, world-object textures, dialog
 * portraits and a glyph sheet. Each painter returns a fresh AssetImage. interfaceArt() maps
 * texture names to these painters in a static table, so nothing is painted until a caller runs an
 * entry. Most HUD icons are drawn on blank 32 x 32 images and then passed through outlined, while
 * the component buttons reuse painters from blockArt. Textures with noise take values from an
 * AssetRng seeded with a fixed string, and from tileNoise, so each one comes out the same on every
 * run.
 */
#include "InterfaceArt.h"

#include "AssetRng.h"
#include "BlockArt.h"
#include "PixelFont.h"

#include <cmath>

namespace {

// Shared dark tone: the rim colour that outlined adds, and the edge colour passed to every text
// call in this file.
const Rgba outlineDark{12, 12, 20, 255};
const Rgba clear{0, 0, 0, 0};

// ---- HUD icons: 32 x 32 on transparent ground, dark outline around every shape ----

// Adds a one-pixel dark outline around every opaque pixel, so icons read on any background.
AssetImage outlined(const AssetImage& in) {
    // The copy starts blank, so only the rim and the redrawn source end up in it.
    AssetImage out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            // Only fully transparent pixels can become rim; pixels that are already partly or
            // fully opaque keep their own colour.
            if (in.get(x, y).a > 0) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = in.get(x + dx, y + dy).a > 128;
            if (near) out.set(x, y, outlineDark);
        }
    // The source is drawn back over the rim, and since rim pixels were only placed where the
    // source had alpha 0, no shape pixel is covered.
    out.draw(in, 0, 0);
    return out;
}

// Isometric cube from three quads that meet at (16,16): a top diamond from y 3 to 16 and two side
// faces that run down to y 30. Callers pass a light top and two darker sides so the cube reads as
// lit.
AssetImage cubeIcon(Rgba top, Rgba left, Rgba right) {
    AssetImage img(32, 32);
    img.polygon({{16, 3}, {29, 9.5}, {16, 16}, {3, 9.5}}, top);
    img.polygon({{3, 9.5}, {16, 16}, {16, 30}, {3, 23.5}}, left);
    img.polygon({{16, 16}, {29, 9.5}, {29, 23.5}, {16, 30}}, right);
    return img;
}

// Lightning bolt as one six-point zigzag polygon, so a single fill makes the whole shape.
AssetImage boltIcon(Rgba c) {
    AssetImage img(32, 32);
    img.polygon({{21, 2}, {8, 18}, {15, 18}, {11, 30}, {24, 13}, {17, 13}}, c);
    return img;
}

AssetImage batteryIcon(Rgba c) {
    AssetImage img(32, 32);
    // Battery body and terminal share one dark casing colour; the charge bars are drawn over the
    // body afterwards.
    img.fillRect(9, 7, 14, 22, {30, 50, 38});
    img.fillRect(13, 4, 6, 3, {30, 50, 38});
    // Three 5-pixel bars at y 23, 16 and 9, each 7 pixels apart, which leaves a 2-pixel gap of
    // casing between bars.
    for (int k = 0; k < 3; ++k) img.fillRect(11, 23 - k * 7, 10, 5, c);
    return img;
}

AssetImage gensIcon() {
    AssetImage img(32, 32);
    // A turbine: a gear with a bolt across it.
    img.disc(16, 16, 12, {206, 148, 40});
    // Eight teeth at 45-degree steps, each a 4 x 4 square centred 13 pixels from the middle. For k
    // = 0 the square covers x 27..30 and y 14..17, which juts past the radius-12 disc.
    for (int k = 0; k < 8; ++k) {
        double a = k * 3.14159265 / 4.0;
        img.fillRect(static_cast<int>(16 + std::cos(a) * 13) - 2, static_cast<int>(16 + std::sin(a) * 13) - 2, 4, 4,
                     {206, 148, 40});
    }
    // Darker hub drawn after the teeth so it covers their inner ends; the three bolt strokes then
    // go over the hub.
    img.disc(16, 16, 8, {120, 80, 20});
    img.line(18, 9, 13, 16, {255, 246, 170}, 2);
    img.line(13, 16, 19, 16, {255, 246, 170}, 2);
    img.line(19, 16, 14, 23, {255, 246, 170}, 2);
    return img;
}

AssetImage relayIcon() {
    AssetImage img(32, 32);
    Rgba c{120, 220, 250};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Two rings around the emitter point (16,12), between radii 5 and 7 and between 10 and
            // 12, kept only where y < 12 so only their upper halves remain as waves.
            double d = std::hypot(x + 0.5 - 16, y + 0.5 - 12);
            if (y < 12 && ((d > 5 && d < 7) || (d > 10 && d < 12))) img.set(x, y, c);
        }
    img.line(16, 12, 16, 28, {200, 210, 220}, 3);
    img.line(9, 28, 23, 28, {200, 210, 220}, 3);
    img.line(16, 14, 10, 27, {200, 210, 220}, 2);
    img.line(16, 14, 22, 27, {200, 210, 220}, 2);
    // Emitter dot drawn last so it covers where the mast and struts meet.
    img.disc(16, 12, 2.5, {255, 255, 255});
    return img;
}

AssetImage eyeIcon() {
    AssetImage img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Eye white is an ellipse with half-widths 14 across and 8 down; a pixel is inside
            // when the scaled distance is below 1.
            double dx = (x + 0.5 - 16) / 14.0, dy = (y + 0.5 - 16) / 8.0;
            if (dx * dx + dy * dy < 1.0) img.set(x, y, {246, 236, 230});
        }
    img.disc(16, 16, 6.5, {210, 60, 60});
    img.disc(16, 16, 3, {16, 10, 10});
    // Two white pixels up and left of centre serve as a highlight on the pupil.
    img.set(14, 13, {255, 255, 255});
    img.set(13, 14, {255, 255, 255});
    return img;
}

AssetImage slotIcon() {
    // Translucent fill (alpha 120) with a border and a plus sign. This icon is registered without
    // outlined, so it keeps no dark rim.
    AssetImage img(32, 32, {16, 20, 30, 120});
    img.frame(0, 0, 32, 32, 2, {150, 165, 190});
    img.fillRect(14, 8, 4, 16, {210, 220, 235});
    img.fillRect(8, 14, 16, 4, {210, 220, 235});
    return img;
}

AssetImage selectBox() {
    AssetImage img(32, 32);
    // Bright 3-pixel border, then a 1-pixel dark line just inside it; the centre stays blank so
    // whatever lies beneath shows through.
    img.frame(0, 0, 32, 32, 3, {235, 240, 250});
    img.frame(3, 3, 26, 26, 1, {90, 100, 120});
    return img;
}

AssetImage pickIcon() {
    AssetImage img(32, 32);
    // A shovel: the tool that takes a block back.
    img.line(22, 4, 12, 20, {150, 104, 60}, 3);
    // Blade rows taper to a point: row y starts at x 6 + y/3 with width 10 - y + y/3, so row 0
    // spans x 6..15 and row 8 spans x 8..11.
    for (int y = 0; y < 9; ++y) img.fillRect(6 + y / 3, 19 + y, 10 - y + y / 3, 1, {190, 196, 208});
    // Crossbar drawn after the blade, across the top of the handle.
    img.line(19, 3, 26, 8, {150, 104, 60}, 3);
    return img;
}

AssetImage hammerIcon() {
    AssetImage img(32, 32);
    img.line(9, 27, 20, 12, {150, 104, 60}, 3);
    // Seven parallel strokes at y 5..11, each shifted one pixel right per row, form a slanted
    // head; the rectangles that follow cover most of it.
    for (int k = 0; k < 7; ++k) img.line(12 + k, 5 + k, 22 + k, -3 + k + 8, {120, 124, 136}, 2);
    img.fillRect(14, 4, 12, 7, {132, 136, 150});
    // Top two rows of the head repainted lighter as a highlight.
    img.fillRect(14, 4, 12, 2, {190, 196, 210});
    // Shards flying off.
    img.fillRect(4, 8, 2, 2, {230, 120, 60});
    img.fillRect(7, 3, 2, 2, {230, 120, 60});
    img.fillRect(2, 14, 2, 2, {230, 120, 60});
    return img;
}

AssetImage powerIcon(Rgba c, bool crossed) {
    AssetImage img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Ring between radii 8 and 12 around (16,17).
            double d = std::hypot(x + 0.5 - 16, y + 0.5 - 17);
            // Cuts the top of the ring wherever y < 14 and the pixel lies within 5 of the centre
            // column, leaving room for the stem.
            bool gap = y < 14 && std::fabs(x + 0.5 - 16) < 5;
            if (d > 8 && d < 12 && !gap) img.set(x, y, c);
        }
    img.fillRect(14, 3, 4, 13, c);
    // The crossed variant adds a red diagonal from lower left to upper right, drawn last so it
    // crosses both ring and stem.
    if (crossed) img.line(5, 27, 27, 5, {240, 70, 60}, 3);
    return img;
}

AssetImage reticle() {
    // Four thick white arms and a centre dot, each in a dark edge two pixels wide: it reads on snow-bright
    // grass and on black murk alike.
    AssetImage img(32, 32);
    Rgba w{255, 255, 255};
    img.fillRect(14, 3, 4, 9, w);
    img.fillRect(14, 20, 4, 9, w);
    img.fillRect(3, 14, 9, 4, w);
    img.fillRect(20, 14, 9, 4, w);
    img.fillRect(15, 15, 2, 2, w);
    // Each outlined pass adds one pixel of rim, and the second pass treats the first rim as
    // opaque, so the rim grows outward.
    return outlined(outlined(img));
}

AssetImage shipIcon() {
    AssetImage img(32, 32);
    Rgba hull{160, 170, 188};
    for (int y = 4; y < 28; ++y) {
        // Nose widens by one pixel on each side every two rows: y 4 gives half 2 (4 wide), y 11
        // gives half 5. From y 12 down to 27 the hull stays 12 wide.
        int half = y < 12 ? (y - 4) / 2 + 2 : 6;
        img.fillRect(16 - half, y, half * 2, 1, hull);
    }
    img.fillRect(5, 16, 22, 7, {130, 140, 160});
    img.fillRect(14, 7, 4, 6, {90, 200, 255});
    // Two engine flames at the bottom edge, y 27..29, on either side of the centre.
    img.fillRect(10, 27, 4, 3, {255, 170, 60});
    img.fillRect(18, 27, 4, 3, {255, 170, 60});
    return img;
}

AssetImage turretIcon() {
    AssetImage img(32, 32);
    img.fillRect(7, 22, 18, 7, {100, 108, 124});
    img.fillRect(10, 14, 12, 9, {150, 158, 176});
    // Barrel drawn from the body towards the upper right; the light strip on the base is painted
    // after it.
    img.line(19, 17, 26, 10, {70, 76, 88}, 4);
    img.fillRect(7, 22, 18, 2, {170, 178, 196});
    return img;
}

AssetImage massIcon(int corner) {
    AssetImage img(32, 32);
    Rgba edge{200, 210, 230};
    // Wireframe cube: an 18 x 18 front square at (4,10) plus edges that recede by (+6,-6) to a
    // back face.
    img.frame(4, 10, 18, 18, 2, edge);
    img.line(4, 10, 10, 4, edge, 2);
    img.line(22, 10, 28, 4, edge, 2);
    img.line(22, 28, 28, 22, edge, 2);
    img.line(10, 4, 28, 4, edge, 2);
    img.line(28, 4, 28, 22, edge, 2);
    // Corner 1 puts the marker at the lower-left front corner (5,27); any other value puts it at
    // the upper-right back corner (27,5).
    int cx = corner == 1 ? 5 : 27, cy = corner == 1 ? 27 : 5;
    img.disc(cx, cy, 4.5, {255, 200, 60});
    // Outlined before the digit is written, so the digit gets no extra rim beyond the edge colour
    // text draws.
    AssetImage withNumber = outlined(img);
    withNumber.text(corner == 1 ? "1" : "2", 13, 14, 1, 1, {255, 200, 60}, outlineDark);
    return withNumber;
}

// ---- panels, buttons and words ----

const Rgba panelTop{46, 58, 84}, panelBottom{24, 30, 46};

AssetImage buttonBase(int w, int h, bool pressed) {
    AssetImage img(w, h);
    for (int y = 0; y < h; ++y) {
        // Vertical gradient from panelTop to panelBottom. Dividing by h - 1 makes t run from 0 on
        // the first row to 1 on the last, so h must be at least 2.
        Rgba c = mix(panelTop, panelBottom, static_cast<double>(y) / (h - 1));
        // A pressed button reverses the gradient and brightens it by 1.35, so it reads as lit from
        // below.
        if (pressed) c = shadeOf(mix(panelBottom, panelTop, static_cast<double>(y) / (h - 1)), 1.35);
        img.fillRect(0, y, w, 1, c);
    }
    img.frame(0, 0, w, h, 1, {8, 10, 16});
    // Bevel colours are swapped when pressed, so the edge looks sunk instead of raised.
    if (pressed)
        img.bevel(1, 1, w - 2, h - 2, 2, {14, 16, 24}, {120, 140, 180});
    else
        img.bevel(1, 1, w - 2, h - 2, 2, {120, 140, 180}, {14, 16, 24});
    return img;
}

// A button showing a word: tall pixel letters (3 pixels per font row, so they survive the halving a panel
// at 800 x 600 gives them), centred, in the colour that says what the state means.
AssetImage wordButton(const std::string& word, int w, Rgba colour, bool pressed = false) {
    // Height is fixed at 36 for every word button, matching the other 36-pixel buttons and
    // panelFrame.
    const int h = 36;
    AssetImage img = buttonBase(w, h, pressed);
    int shift = pressed ? 1 : 0;
    // Buttons 300 or more wide get horizontal scale 3 and narrower ones get 2; the 128-wide
    // difficulty buttons use 2. A pressed button moves its text one pixel right and down.
    img.textCentred(word, shift, shift, w, h, w >= 300 ? 3 : 2, 3, colour, outlineDark);
    return img;
}

AssetImage arrowButton(bool pressed) {
    AssetImage img = buttonBase(320, 36, pressed);
    Rgba c = pressed ? Rgba{255, 220, 90} : Rgba{200, 214, 240};
    int s = pressed ? 1 : 0;
    // Three chevrons pointing on.
    for (int k = 0; k < 3; ++k) {
        // Chevrons start at x 136, 154 and 172, each 8 wide with its tip at y 18; pressed shifts
        // them one pixel like the word buttons.
        int x = 136 + k * 18 + s;
        // Width-5 dark strokes go down first and the width-3 coloured strokes go over them in the
        // second loop, leaving a 1-pixel dark edge around each chevron.
        img.line(x, 10 + s, x + 8, 18 + s, outlineDark, 5);
        img.line(x + 8, 18 + s, x, 26 + s, outlineDark, 5);
    }
    for (int k = 0; k < 3; ++k) {
        int x = 136 + k * 18 + s;
        img.line(x, 10 + s, x + 8, 18 + s, c, 3);
        img.line(x + 8, 18 + s, x, 26 + s, c, 3);
    }
    return img;
}

AssetImage ledButton(const std::string& word, bool on) {
    AssetImage img = wordButton(word, 320, on ? Rgba{120, 255, 140} : Rgba{200, 120, 110});
    // Dark disc of radius 7 under a lit disc of radius 5.5 gives the lamp a 1.5-pixel rim.
    img.disc(24, 18, 7, outlineDark);
    img.disc(24, 18, 5.5, on ? Rgba{80, 255, 110} : Rgba{70, 30, 30});
    // Specular dot up and left of the lamp's centre, only when lit.
    if (on) img.disc(22.5, 16.5, 1.5, {220, 255, 225});
    return img;
}

AssetImage levelButton(const std::string& word, int level) {
    AssetImage img = wordButton(word, 320, {230, 230, 240});
    for (int k = 0; k < 3; ++k) {
        // Bar heights 6, 11 and 16 at x 274, 285 and 296; bar k is lit when k < level, so level 2
        // lights the first two.
        int h = 6 + k * 5;
        Rgba c = k < level ? Rgba{110, 220, 255} : Rgba{40, 48, 66};
        img.fillRect(274 + k * 11, 28 - h, 8, h, outlineDark);
        // Inner fill is inset one pixel and is 2 shorter than the dark bar, so a 1-pixel dark
        // border shows on every side.
        img.fillRect(275 + k * 11, 29 - h, 6, h - 2, c);
    }
    return img;
}

AssetImage iconWordButton(const std::string& word, const AssetImage& icon) {
    AssetImage img = buttonBase(320, 36, false);
    // Icon scaled to 28 x 28 at y 4, leaving 4 pixels above and below in the 36-pixel button.
    img.draw(icon.scaled(28, 28), 12, 4);
    // Text is centred in the span from x 24 to 320, so the word sits to the right of the icon.
    img.textCentred(word, 24, 0, 296, 36, 3, 3, {235, 238, 248}, outlineDark);
    return img;
}

AssetImage playButton(bool unlocked) {
    AssetImage img = buttonBase(128, 36, false);
    if (unlocked) {
        // Play triangle: row y is 1 + min(y, 13 - y) * 12 / 7 wide, so rows 0 and 13 are 1 pixel,
        // and rows 6 and 7 are 11 pixels, giving a right-pointing arrow.
        for (int y = 0; y < 14; ++y) img.fillRect(14, 11 + y, 1 + (y < 7 ? y : 13 - y) * 12 / 7, 1, {120, 255, 140});
        img.text("PLAY", 42, 8, 2, 3, {120, 255, 140}, outlineDark);
    } else {
        // A padlock.
        img.ring(20, 14, 3, 5.5, {160, 164, 176});
        img.fillRect(13, 15, 15, 12, {160, 164, 176});
        img.fillRect(19, 19, 3, 4, {40, 44, 56});
        img.text("LOCKED", 36, 8, 2, 3, {150, 150, 160}, outlineDark);
    }
    return img;
}

// An eye: the replay of a best time, watched again.
AssetImage watchButton() {
    AssetImage img = buttonBase(128, 36, false);
    const Rgba eye{150, 200, 255};
    // Almond eye outline as one eight-point polygon.
    img.polygon({{8, 18}, {14, 11}, {21, 9}, {28, 11}, {34, 18}, {28, 25}, {21, 27}, {14, 25}}, eye);
    img.disc(21, 18, 5, {30, 40, 70});
    // Small disc in the outline colour over the dark iris, so the centre reads as a light pupil
    // ring.
    img.disc(21, 18, 2.2, eye);
    img.text("WATCH", 40, 8, 2, 3, eye, outlineDark);
    return img;
}

AssetImage panelFrame() {
    // Bare two-tone border at the same 320 x 36 size as the buttons; nothing is drawn inside it.
    AssetImage img(320, 36);
    img.frame(0, 0, 320, 36, 2, {170, 190, 225});
    img.frame(2, 2, 316, 32, 1, {40, 50, 70});
    return img;
}

AssetImage blackground() {
    // Translucent dark fill (alpha 225) with a slightly more opaque 1-pixel border (alpha 235).
    AssetImage img(64, 64, {14, 16, 24, 225});
    img.frame(0, 0, 64, 64, 1, {18, 20, 30, 235});
    return img;
}

// ---- world objects ----

AssetImage country() {
    const int n = 64;
    // Both noise layers and the per-pixel jitter draw from this one seeded stream in order, so
    // reordering the calls changes the texture.
    AssetRng rng("country");
    std::vector<double> big = tileNoise(n, 4, rng);
    std::vector<double> small = tileNoise(n, 16, rng);
    AssetImage img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Coarse 4-cell noise decides the broad patches and 16-cell noise adds detail,
            // weighted 0.7 and 0.3.
            double v = big[static_cast<size_t>(y * n + x)] * 0.7 + small[static_cast<size_t>(y * n + x)] * 0.3;
            // Below 0.32 the colour ramps from dry olive to green over v 0.15..0.32; from 0.32 up,
            // green darkens over a span of 0.56. For example, v = 0.6 gives t = 0.5, halfway to
            // the dark green.
            Rgba c = v < 0.32 ? mix(Rgba{112, 104, 66}, Rgba{96, 134, 60}, (v - 0.15) / 0.17)
                              : mix(Rgba{96, 140, 62}, Rgba{62, 112, 50}, (v - 0.32) / 0.56);
            // Each pixel's shade is nudged by rng.unit() * 0.12 above 0.94, so flat areas do not
            // look uniform.
            img.set(x, y, shadeOf(c, 0.94 + rng.unit() * 0.12));
        }
    return img;
}

AssetImage sun() {
    const int n = 64;
    AssetImage img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance from the centre, divided by the radius 32, so d is 0 at the middle and 1 at
            // the edge; pixels at d >= 1 stay blank.
            double d = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0) / (n / 2.0);
            if (d >= 1.0) continue;
            Rgba c;
            // White core below 0.38, a thin yellow-to-orange band to 0.45, then a corona that
            // fades to alpha 0 at the rim. A pixel 16 from the centre has d = 0.5 and corona t =
            // 0.05 / 0.55, about 0.09.
            if (d < 0.38)
                c = {255, 252, 230, 255};
            else if (d < 0.45)
                c = mix({255, 240, 170, 255}, {255, 214, 110, 230}, (d - 0.38) / 0.07);
            else
                c = mix({255, 200, 90, 200}, {255, 150, 60, 0}, (d - 0.45) / 0.55);
            img.set(x, y, c);
        }
    return img;
}

AssetImage placeholder() {
    AssetImage img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) img.set(x, y, ((x / 4 + y / 4) % 2) ? Rgba{200, 40, 200} : Rgba{24, 16, 28});
    img.text("?", 5, 4, 1, 1, {255, 255, 255}, outlineDark);
    return img;
}

AssetImage beam() {
    AssetImage img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Brightness depends only on x + y, and |sin(k * pi / 16)| repeats every 16, so the
            // diagonal stripes wrap across the tile's edges. x + y = 8 gives t = 1, the brightest
            // stripe.
            double t = std::fabs(std::sin((x + y) * 3.14159265 / 16.0));
            img.set(x, y, mix({40, 150, 255, 210}, {220, 250, 255, 255}, t));
        }
    return img;
}

AssetImage energyCube() {
    AssetImage img(16, 16, {255, 200, 40});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Square distance from the centre 7.5, divided by 8; squaring it keeps the middle pale
            // and puts the orange near the edges.
            double d = std::max(std::fabs(x - 7.5), std::fabs(y - 7.5)) / 8.0;
            img.set(x, y, mix({255, 255, 210}, {240, 150, 20}, d * d));
        }
    img.frame(0, 0, 16, 16, 1, {180, 90, 10});
    return img;
}

AssetImage gunSlug() {
    AssetRng rng("gun");
    AssetImage img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            img.set(x, y, shadeOf({176, 140, 70}, 0.8 + 0.4 * (16 - y) / 16.0 + rng.signedUnit() * 0.04));
    img.bevel(0, 0, 16, 16, 1, {240, 210, 140}, {90, 66, 30});
    img.fillRect(6, 6, 4, 4, {70, 72, 80});
    return img;
}

AssetImage shipHull() {
    const int n = 64;
    AssetRng rng("ship2");
    AssetImage img(n, n);
    Rgba hull{144, 150, 162};
    // 4 x 4 grid of 16-pixel plates, each with its own base shade, per-pixel jitter, a bevel and
    // two rivets at opposite corners. All values come from one seeded stream, in plate order.
    for (int py = 0; py < 4; ++py)
        for (int pxl = 0; pxl < 4; ++pxl) {
            Rgba c = shadeOf(hull, 0.88 + rng.unit() * 0.2);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) img.set(pxl * 16 + x, py * 16 + y, shadeOf(c, 0.97 + rng.unit() * 0.06));
            img.bevel(pxl * 16, py * 16, 16, 16, 1, shadeOf(c, 1.2), shadeOf(c, 0.6));
            img.set(pxl * 16 + 2, py * 16 + 2, {90, 94, 104});
            img.set(pxl * 16 + 13, py * 16 + 13, {90, 94, 104});
        }
    // Light strips and windows: saturated blue, which the ship's shading makes breathe.
    img.fillRect(4, 30, 56, 3, {50, 150, 255});
    for (int k = 0; k < 6; ++k) img.fillRect(8 + k * 9, 8, 5, 4, {90, 190, 255});
    // Hazard stripes at the engine end.
    for (int x = 0; x < n; ++x)
        for (int y = 54; y < 60; ++y) img.set(x, y, ((x + y) / 4) % 2 ? Rgba{230, 180, 40} : Rgba{30, 30, 34});
    return img;
}

// ---- portraits for dialog lines: 64 x 64 faces on a comms-screen background ----

struct Face {
    // Colours and the two switches that pick a helmet over hair and goggles over eyes.
    Rgba skin, hair, background, shirt;
    bool helmet, goggles;
};

AssetImage portrait(const std::string& name, Face f) {
    const int n = 64;
    // Seeded by the portrait name, so the same name always gives the same hair strands.
    AssetRng rng(name);
    AssetImage img(n, n);
    // Background shading runs from 0.7 on the top row to about 1.2 on the bottom row.
    for (int y = 0; y < n; ++y) img.fillRect(0, y, n, 1, shadeOf(f.background, 0.7 + 0.5 * y / n));
    // Shoulders.
    for (int y = 48; y < n; ++y) {
        // Shoulders widen by one pixel on each side per row: 28 wide at y 48, 58 wide at y 63. The
        // neck rectangle is drawn next.
        int half = 14 + (y - 48);
        img.fillRect(32 - half, y, half * 2, 1, f.shirt);
    }
    img.fillRect(27, 42, 10, 8, shadeOf(f.skin, 0.85));
    // Head.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Head is an ellipse centred at (32,29) with radii 12.5 across and 16 down; the 1 -
            // 0.15 * dx shade darkens it towards the right.
            double dx = (x + 0.5 - 32) / 12.5, dy = (y + 0.5 - 29) / 16.0;
            if (dx * dx + dy * dy < 1.0) img.set(x, y, shadeOf(f.skin, 1.0 - 0.15 * dx));
        }
    // Hair or helmet over the top of the head.
    for (int y = 10; y < 24; ++y)
        for (int x = 16; x < 48; ++x) {
            // Only the box x 16..47, y 10..23 is scanned, with a wider, taller ellipse for
            // helmets. Hair is kept only above row 20 + |x - 32| / 4, so it stops at row 19 in the
            // middle and reaches lower at the sides. The rng is used only for hair pixels, so
            // helmet portraits take no random values.
            double dx = (x + 0.5 - 32) / (f.helmet ? 15.0 : 13.5), dy = (y + 0.5 - 27) / (f.helmet ? 18.5 : 17.0);
            if (dx * dx + dy * dy >= 1.0) continue;
            // A helmet is smooth and lit from the upper left; hair gets a strand texture.
            if (f.helmet)
                img.set(x, y, shadeOf({190, 196, 206}, 1.15 - 0.3 * (y - 10) / 14.0 - 0.2 * dx));
            else if (y < 20 + static_cast<int>(std::fabs(x - 32) / 4))
                img.set(x, y, shadeOf(f.hair, 0.9 + rng.unit() * 0.2));
        }
    if (f.helmet) {
        // Helmet rim band and two side guards that run down past the ears.
        img.fillRect(19, 24, 26, 3, {150, 156, 170});
        img.fillRect(16, 26, 4, 12, {150, 156, 170});
        img.fillRect(44, 26, 4, 12, {150, 156, 170});
        // The visor, pushed up onto the brow.
        img.fillRect(20, 17, 24, 5, {46, 96, 160});
        img.fillRect(22, 18, 8, 1, {150, 200, 240});
    }
    // Eyes, or goggles.
    if (f.goggles) {
        // Goggles replace both the eyes and the brows.
        img.fillRect(21, 26, 22, 6, {40, 40, 46});
        img.fillRect(23, 27, 7, 4, {120, 210, 255});
        img.fillRect(34, 27, 7, 4, {120, 210, 255});
    } else {
        img.fillRect(24, 28, 5, 3, {250, 250, 250});
        img.fillRect(35, 28, 5, 3, {250, 250, 250});
        img.fillRect(26, 28, 2, 3, {40, 60, 90});
        img.fillRect(37, 28, 2, 3, {40, 60, 90});
        img.fillRect(23, 25, 7, 1, shadeOf(f.hair, 0.8));
        img.fillRect(34, 25, 7, 1, shadeOf(f.hair, 0.8));
    }
    img.fillRect(31, 31, 2, 5, shadeOf(f.skin, 0.8));
    img.fillRect(27, 38, 10, 2, {150, 70, 70});
    // A headset microphone.
    img.line(19, 32, 25, 39, {50, 50, 56}, 2);
    img.fillRect(24, 38, 3, 3, {30, 30, 34});
    return img;
}

AssetImage murkPortrait() {
    const int n = 64;
    AssetRng rng("vovudid");
    AssetImage img(n, n);
    std::vector<double> noise = tileNoise(n, 8, rng);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Darkness grows with distance from (32,34) over 30 and with half the noise value,
            // capped at 1 so mix stays at the darkest colour.
            double d = std::hypot(x + 0.5 - 32, y + 0.5 - 34) / 30.0;
            double v = noise[static_cast<size_t>(y * n + x)];
            Rgba c = mix(Rgba{60, 14, 80}, Rgba{6, 2, 10}, std::min(1.0, d * 0.8 + v * 0.5));
            img.set(x, y, c);
        }
    // Concentric discs from radius 11 down to 3 build a single glowing eye; the 2 x 2 highlight
    // goes on last.
    img.disc(32, 30, 11, {20, 4, 26});
    img.disc(32, 30, 9, {220, 50, 200});
    img.disc(32, 30, 6, {255, 130, 235});
    img.disc(32, 30, 3, {8, 0, 10});
    img.fillRect(28, 26, 2, 2, {255, 235, 255});
    return img;
}

// The art of the component icons at button size.
AssetImage componentIcon(const std::string& block) { return blockArt().at(block)(); }

}  // namespace

AssetImage fontSheet() {
    // Sheet of 30 columns by 19 rows. Cell width is 0.995 * 600 / 30 = 19.9 and cell height is
    // 0.995 * 760 / 19 = 39.8.
    const int w = 600, h = 760;
    AssetImage img(w, h);
    const double cw = 0.995 * w / 30.0, ch = 0.995 * h / 19.0;
    const int sx = 3, sy = 4;
    const int gw = PixelFont::width * sx, gh = PixelFont::height * sy;
    for (int code = 33; code <= 126; ++code) {
        // Character code minus one gives the cell. For '!' (33) that is cell 32: column 2, row 1.
        // Only codes 33..126 are drawn, so cells for lower codes stay blank.
        int cell = code - 1;
        // Each glyph sits inside its own cell's texels, whatever fraction the cell edges fall on.
        int x0 = static_cast<int>(std::ceil((cell % 30) * cw)), y0 = static_cast<int>(std::ceil((cell / 30) * ch));
        // Rounding the start up and the end down keeps the glyph inside its cell. For cell 32, x0
        // = ceil(39.8) = 40 and cellW = floor(59.7) - 40 = 19.
        int cellW = static_cast<int>(std::floor(((cell % 30) + 1) * cw)) - x0;
        int cellH = static_cast<int>(std::floor(((cell / 30) + 1) * ch)) - y0;
        // Glyph is centred in the whole-pixel cell, then moved down one pixel by the + 1.
        int gx = x0 + (cellW - gw) / 2, gy = y0 + (cellH - gh) / 2 + 1;
        // Glyphs are drawn 3 times wider and 4 times taller than the PixelFont bitmap, in white
        // with the dark edge colour.
        img.text(std::string(1, static_cast<char>(code)), gx, gy, sx, sy, {255, 255, 255}, {16, 16, 24});
    }
    return img;
}

const std::map<std::string, std::function<AssetImage()>>& interfaceArt() {
    // Function-local static, so the table is built once on the first call, and C++ makes that
    // first build thread-safe. Entries are painters, not images, so each lookup paints a new image
    // when it is called. Some keys share a painter, such as Fgens and SCgens. Because
    // componentIcon uses map::at, an unknown block name throws std::out_of_range only when that
    // entry is painted.
    static const std::map<std::string, std::function<AssetImage()>> art = {
        {"dne", placeholder},
        {"country", country},
        {"sun", sun},
        {"blackground", blackground},
        {"TextAB", fontSheet},
        {"matter",
         [] {
             return outlined(cubeIcon({214, 222, 236}, {150, 160, 184}, {104, 114, 140}));
         }},
        {"energy",
         [] {
             return outlined(boltIcon({255, 226, 60}));
         }},
        {"sensor", [] { return outlined(eyeIcon()); }},
        {"caps",
         [] {
             return outlined(batteryIcon({110, 240, 140}));
         }},
        {"gens", [] { return outlined(gensIcon()); }},
        {"relay", [] { return outlined(relayIcon()); }},
        {"add", slotIcon},
        {"box2", selectBox},
        {"removeIcon", [] { return outlined(pickIcon()); }},
        {"breakIcon", [] { return outlined(hammerIcon()); }},
        {"activate",
         [] {
             return outlined(powerIcon({90, 240, 120}, false));
         }},
        {"deactivate",
         [] {
             return outlined(powerIcon({170, 176, 190}, true));
         }},
        {"reticle", reticle},
        {"ship", [] { return outlined(shipIcon()); }},
        {"turret", [] { return outlined(turretIcon()); }},
        {"m1", [] { return massIcon(1); }},
        {"m2", [] { return massIcon(2); }},
        {"beam", beam},
        {"ship2", shipHull},
        {"energycube", energyCube},
        {"gun", gunSlug},
        {"white1",
         [] {
             return AssetImage(8, 8, {255, 255, 255});
         }},
        {"box", panelFrame},
        {"button", [] { return arrowButton(false); }},
        {"unbutton", [] { return arrowButton(true); }},
        {"asept",
         [] {
             return wordButton("OK", 320, {150, 255, 160});
         }},
        {"unsept",
         [] {
             return wordButton("OK", 320, {255, 230, 120}, true);
         }},
        {"on", [] { return ledButton("ON", true); }},
        {"off", [] { return ledButton("OFF", false); }},
        {"low", [] { return levelButton("LOW", 1); }},
        {"medium", [] { return levelButton("MEDIUM", 2); }},
        {"high", [] { return levelButton("HIGH", 3); }},
        {"very easy",
         [] {
             return wordButton("VERY EASY", 128, {140, 220, 255});
         }},
        {"easy",
         [] {
             return wordButton("EASY", 128, {130, 240, 140});
         }},
        {"normal",
         [] {
             return wordButton("NORMAL", 128, {250, 230, 110});
         }},
        {"hard",
         [] {
             return wordButton("HARD", 128, {255, 160, 70});
         }},
        {"insane",
         [] {
             return wordButton("INSANE", 128, {255, 80, 80});
         }},
        {"play", [] { return playButton(true); }},
        {"noplay", [] { return playButton(false); }},
        {"watch", watchButton},
        {"Fgens", [] { return iconWordButton("GENERATORS", componentIcon("genBlock")); }},
        {"Fcaps", [] { return iconWordButton("CAPACITORS", componentIcon("capBlock")); }},
        {"Frelay", [] { return iconWordButton("RELAYS", componentIcon("relayBlock")); }},
        {"Fsensor", [] { return iconWordButton("SENSORS", componentIcon("sensorBlock")); }},
        {"SCmatter", [] { return iconWordButton("MATTER", componentIcon("matterBlock")); }},
        {"SCgens", [] { return iconWordButton("GENERATORS", componentIcon("genBlock")); }},
        {"SCrelay", [] { return iconWordButton("RELAYS", componentIcon("relayBlock")); }},
        {"SCsensor", [] { return iconWordButton("SENSORS", componentIcon("sensorBlock")); }},
        {"texture",
         [] {
             return portrait("texture", {{226, 184, 150}, {90, 60, 36}, {30, 60, 90}, {60, 80, 110}, false, false});
         }},
        {"pilot",
         [] {
             return portrait("pilot", {{200, 150, 120}, {40, 30, 24}, {40, 50, 80}, {110, 120, 60}, true, false});
         }},
        {"engineer",
         [] {
             return portrait("engineer", {{236, 200, 170}, {180, 80, 40}, {60, 60, 60}, {190, 120, 40}, false, true});
         }},
        {"scientist",
         [] {
             return portrait("scientist", {{170, 120, 90}, {25, 25, 30}, {40, 80, 70}, {225, 230, 235}, false, false});
         }},
        {"vovudid", murkPortrait},
    };
    return art;
}
