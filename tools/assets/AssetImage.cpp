/*
 * Paints into an RGBA byte buffer kept row by row, four bytes per pixel, then writes it out as
 * PNG. Every drawing routine ends in set or blend, and both drop coordinates outside the picture,
 * so shapes may overhang the edges; the wrapped variants instead fold coordinates back in for
 * tileable art. Colours travel as int channels and are clamped to 0..255 only when stored, so
 * helpers like shadeOf may overshoot and still store a valid byte. Text reads glyph bits from
 * PixelFont, and save picks three or four channels before handing the bytes to writePNG.
 */
#include "AssetImage.h"

#include "PixelFont.h"
#include "graphics/Textures.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounds before clamping, so 255.4 stores 255 and -3.2 stores 0; std::lround rounds halves away
// from zero, so 127.5 becomes 128.
int clampByte(double v) { return std::max(0, std::min(255, static_cast<int>(std::lround(v)))); }
}  // namespace

// Interpolates every channel, alpha included: t 0 gives x, t 1 gives y, and t 0.25 between r 0 and
// 200 gives 50. A t outside 0..1 extrapolates and is then clamped.
Rgba mix(Rgba x, Rgba y, double t) {
    return {clampByte(x.r + (y.r - x.r) * t), clampByte(x.g + (y.g - x.g) * t), clampByte(x.b + (y.b - x.b) * t),
            clampByte(x.a + (y.a - x.a) * t)};
}

// A red channel of 200 with f 1.3 gives 260, which is clamped to 255.
Rgba shadeOf(Rgba c, double f) { return {clampByte(c.r * f), clampByte(c.g * f), clampByte(c.b * f), c.a}; }

// The fill goes through set, so its channels are clamped like any other write.
AssetImage::AssetImage(int w, int h, Rgba fill) : width(w), height(h), px(static_cast<size_t>(w * h * 4)) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) set(x, y, fill);
}

Rgba AssetImage::get(int x, int y) const {
    // Out-of-range reads return transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &px[static_cast<size_t>((y * width + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
}

Rgba AssetImage::getWrapped(int x, int y) const {
    // The double modulo maps negative coordinates into range: with width 16, x = -1 gives ((-1 %
    // 16) + 16) % 16 = 15.
    return get(((x % width) + width) % width, ((y % height) + height) % height);
}

void AssetImage::set(int x, int y, Rgba c) {
    // Writes outside the picture are dropped without effect, which is why the shape routines can
    // clip without checking bounds themselves.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &px[static_cast<size_t>((y * width + x) * 4)];
    p[0] = static_cast<uint8_t>(clampByte(c.r));
    p[1] = static_cast<uint8_t>(clampByte(c.g));
    p[2] = static_cast<uint8_t>(clampByte(c.b));
    p[3] = static_cast<uint8_t>(clampByte(c.a));
}

void AssetImage::setWrapped(int x, int y, Rgba c) { set(((x % width) + width) % width, ((y % height) + height) % height, c); }

void AssetImage::blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width || y >= height || c.a <= 0) return;
    Rgba d = get(x, y);
    // Source-over compositing on non-premultiplied colour: output alpha is a + da(1 - a), and each
    // channel is the alpha-weighted sum divided by it. Red at alpha 128 over opaque white gives
    // outA 1, r 255 and g about 127.
    double a = c.a / 255.0;
    double outA = a + d.a / 255.0 * (1.0 - a);
    if (outA <= 0.0) return;
    auto ch = [&](int s, int t) { return (s * a + t * (d.a / 255.0) * (1.0 - a)) / outA; };
    set(x, y, {clampByte(ch(c.r, d.r)), clampByte(ch(c.g, d.g)), clampByte(ch(c.b, d.b)), clampByte(outA * 255.0)});
}

void AssetImage::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void AssetImage::blendRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) blend(i, j, c);
}

void AssetImage::frame(int x, int y, int w, int h, int t, Rgba c) {
    fillRect(x, y, w, t, c);
    fillRect(x, y + h - t, w, t, c);
    fillRect(x, y + t, t, h - 2 * t, c);
    fillRect(x + w - t, y + t, t, h - 2 * t, c);
}

// Walks the longer axis one pixel per step and rounds the other: from (0,0) to (4,2) it samples y
// values 0, 1, 1, 2, 2, since lround(0.5) is 1.
void AssetImage::line(int x0, int y0, int x1, int y1, Rgba c, int thickness) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int steps = std::max(dx, dy);
    for (int i = 0; i <= steps; ++i) {
        double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        // Centres a square brush on each sample: thickness 3 gives offsets -1..1, while thickness
        // 2 gives 0..1, so even widths lean right and down.
        int lo = -(thickness - 1) / 2;
        for (int a = lo; a < lo + thickness; ++a)
            for (int b = lo; b < lo + thickness; ++b) set(x + a, y + b, c);
    }
}

// Distances are never negative, so an inner radius of -1 makes the ring a solid disc.
void AssetImage::disc(double cx, double cy, double radius, Rgba c) { ring(cx, cy, -1.0, radius, c); }

void AssetImage::ring(double cx, double cy, double inner, double outer, Rgba c) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Measured from pixel centres; a pixel is painted when that distance lies in (inner,
            // outer].
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= outer && d > inner) set(x, y, c);
        }
}

void AssetImage::polygon(const std::vector<std::pair<double, double>>& pts, Rgba c) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double px0 = x + 0.5, py0 = y + 0.5;
            bool inside = false;
            // Even-odd ray cast: j trails i by one vertex, so the first pass tests the closing
            // edge from the last point to the first. Each edge crossing the row to the right of
            // the pixel centre toggles inside. Horizontal edges fail the first test, so the
            // division never sees a zero denominator.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const auto& a = pts[i];
                const auto& b = pts[j];
                if ((a.second > py0) != (b.second > py0) &&
                    px0 < (b.first - a.first) * (py0 - a.second) / (b.second - a.second) + a.first)
                    inside = !inside;
            }
            if (inside) set(x, y, c);
        }
}

void AssetImage::bevel(int x, int y, int w, int h, int t, Rgba light, Rgba dark) {
    // Each pass draws an outline inset by i. The dark edges are painted after the light ones, so
    // the dark colour wins at the top-right and bottom-left corners.
    for (int i = 0; i < t; ++i) {
        fillRect(x + i, y + i, w - 2 * i, 1, light);
        fillRect(x + i, y + i, 1, h - 2 * i, light);
        fillRect(x + i, y + h - 1 - i, w - 2 * i, 1, dark);
        fillRect(x + w - 1 - i, y + i, 1, h - 2 * i, dark);
    }
}

void AssetImage::text(const std::string& s, int x, int y, int sx, int sy, Rgba c, Rgba outline) {
    // Outline first, glyphs over it, so neighbouring letters never cut into each other.
    for (int pass = 0; pass < 2; ++pass) {
        // The default outline is fully transparent, and then the outline pass is skipped.
        if (pass == 0 && outline.a == 0) continue;
        for (size_t i = 0; i < s.size(); ++i) {
            // Glyphs sit on a fixed advance scaled by sx, one glyph per byte of the string.
            int gx = x + static_cast<int>(i) * PixelFont::advance * sx;
            for (int fy = 0; fy < PixelFont::height; ++fy)
                for (int fx = 0; fx < PixelFont::width; ++fx) {
                    if (!PixelFont::pixel(s[i], fx, fy)) continue;
                    int px0 = gx + fx * sx, py0 = y + fy * sy;
                    // The outline is each lit font cell grown by one pixel on every side, so it
                    // stays one pixel wide at any scale.
                    if (pass == 0)
                        fillRect(px0 - 1, py0 - 1, sx + 2, sy + 2, outline);
                    else
                        fillRect(px0, py0, sx, sy, c);
                }
        }
    }
}

int AssetImage::textWidth(const std::string& s, int sx) {
    if (s.empty()) return 0;
    // Drops one unscaled column from the total advance, which removes the gap after the last
    // glyph, then scales by sx.
    return (static_cast<int>(s.size()) * PixelFont::advance - 1) * sx;
}

void AssetImage::textCentred(const std::string& s, int x, int y, int w, int h, int sx, int sy, Rgba c,
                             Rgba outline) {
    // Centre on the cap height (rows 0..6); descenders hang below.
    int tw = textWidth(s, sx), th = 7 * sy;
    // With integer division, an odd leftover puts the extra pixel right and below; text wider than
    // the box gets a negative offset and overhangs both sides.
    text(s, x + (w - tw) / 2, y + (h - th) / 2, sx, sy, c, outline);
}

void AssetImage::draw(const AssetImage& src, int x, int y) {
    // Goes through blend, so transparent source pixels leave the destination showing and anything
    // landing outside is clipped.
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) blend(x + i, y + j, src.get(i, j));
}

AssetImage AssetImage::scaled(int w, int h) const {
    AssetImage out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.set(x, y, get(x * width / w, y * height / h));
    return out;
}

bool AssetImage::save(const std::string& path) const {
    // Fully opaque pictures are stored as RGB: smaller, and the game loads both kinds.
    bool opaque = true;
    // Looks only at the alpha bytes, every fourth byte starting at index 3.
    for (size_t i = 3; i < px.size(); i += 4) opaque = opaque && px[i] == 255;
    if (!opaque) return writePNG(path, width, height, 4, px.data());
    std::vector<uint8_t> rgb;
    rgb.reserve(px.size() / 4 * 3);
    // Keeps the first three bytes of each pixel in row order and drops alpha.
    for (size_t i = 0; i < px.size(); i += 4) rgb.insert(rgb.end(), {px[i], px[i + 1], px[i + 2]});
    return writePNG(path, width, height, 3, rgb.data());
}
