// An RGBA picture the asset builder paints on: pixels, blending, shapes and pixel-font text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

// Colour helpers: a mix of two colours, a colour scaled in brightness (alpha kept).
Rgba mix(Rgba x, Rgba y, double t);
Rgba shadeOf(Rgba c, double f);

class AssetImage {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> px;  // RGBA rows, top row first

    AssetImage(int w, int h, Rgba fill = {0, 0, 0, 0});

    Rgba get(int x, int y) const;
    // Wraps around the edges, so tileable textures can be painted without seams.
    Rgba getWrapped(int x, int y) const;
    void set(int x, int y, Rgba c);
    void setWrapped(int x, int y, Rgba c);
    // Paints c over the pixel with c's alpha.
    void blend(int x, int y, Rgba c);
    void fillRect(int x, int y, int w, int h, Rgba c);
    void blendRect(int x, int y, int w, int h, Rgba c);
    void frame(int x, int y, int w, int h, int thickness, Rgba c);
    void line(int x0, int y0, int x1, int y1, Rgba c, int thickness = 1);
    void disc(double cx, double cy, double radius, Rgba c);
    void ring(double cx, double cy, double inner, double outer, Rgba c);
    // Fills every pixel whose centre lies inside the polygon (even-odd rule).
    void polygon(const std::vector<std::pair<double, double>>& points, Rgba c);
    // A raised (or pressed) bevel: light on the top-left edges, dark on the bottom-right.
    void bevel(int x, int y, int w, int h, int thickness, Rgba light, Rgba dark);

    // Text in the pixel font scaled sx by sy, top-left at (x, y), with an optional outline one pixel wide.
    void text(const std::string& s, int x, int y, int sx, int sy, Rgba c, Rgba outline = {0, 0, 0, 0});
    static int textWidth(const std::string& s, int sx);
    // Text centred in the rectangle.
    void textCentred(const std::string& s, int x, int y, int w, int h, int sx, int sy, Rgba c,
                     Rgba outline = {0, 0, 0, 0});

    // Copies another image in, blended, with its top-left at (x, y).
    void draw(const AssetImage& src, int x, int y);
    // Nearest-neighbour scale.
    AssetImage scaled(int w, int h) const;

    bool save(const std::string& path) const;
};
