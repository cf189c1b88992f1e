/*
 * Builds block and machine textures procedurally as AssetImage pictures and exposes them through
 * blockArt, a table from texture name to generator that is built once on first use. Most
 * generators seed their own AssetRng from a fixed name, sometimes with a salt, so a texture
 * depends only on the order of its own random draws, and reordering them changes only that
 * texture. Most tiles are 16 pixels square and are painted with the wrapped setters or tileable
 * noise so they repeat without seams; the machine pieces and a few others are 32 square. Shared
 * helpers lay noise, specks and cracks over a base colour, and each generator then adds its own
 * details.
 */
#include "BlockArt.h"

#include <cmath>

// Value noise: a cells by cells lattice of random values, sampled at size by size points with
// smoothstep-eased bilinear interpolation. It draws exactly cells*cells values from rng, which
// shifts every later draw the caller makes.
std::vector<double> tileNoise(int size, int cells, AssetRng& rng) {
    std::vector<double> lattice(static_cast<size_t>(cells * cells));
    for (double& v : lattice) v = rng.unit();
    // Indices are never negative here, so plain modulo wraps ix + 1 at the last column back to 0,
    // and the right edge blends toward column 0; this is what makes the noise tile.
    auto at = [&](int i, int j) { return lattice[static_cast<size_t>(((j % cells) * cells) + (i % cells))]; };
    std::vector<double> out(static_cast<size_t>(size * size));
    // Lattice cells per pixel: 16 pixels over 4 cells gives 0.25, so pixel 5 lies at 1.25, a
    // quarter of the way from lattice column 1 to column 2.
    double step = static_cast<double>(cells) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double fx = x * step, fy = y * step;
            int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            double tx = fx - ix, ty = fy - iy;
            // Smoothstep 3t² - 2t³ flattens the slope at lattice points, so 0.25 eases to 0.15625
            // and the cell borders show no creases.
            tx = tx * tx * (3 - 2 * tx);
            ty = ty * ty * (3 - 2 * ty);
            double a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
            double b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
            out[static_cast<size_t>(y * size + x)] = a + (b - a) * ty;
        }
    return out;
}

namespace {

// Edge length of a standard tile, used wherever no size is passed.
constexpr int S = 16;

// A speckled surface: blotches from smooth noise plus grain per pixel.
AssetImage speckled(const std::string& name, Rgba base, double blotch, double grain, int size = S, int cells = 4) {
    // Seeded by the name alone. Callers that add more detail seed a second generator with the same
    // name and a salt, so the two streams differ.
    AssetRng rng(name);
    AssetImage img(size, size, base);
    std::vector<double> n = tileNoise(size, cells, rng);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A brightness factor around 1: noise in 0..1 minus 0.5, scaled by blotch, plus
            // per-pixel grain in [-grain, grain). A blotch of 0.3 moves brightness by up to 15
            // percent either way.
            double f = 1.0 + (n[static_cast<size_t>(y * size + x)] - 0.5) * blotch + rng.signedUnit() * grain;
            img.set(x, y, shadeOf(base, f));
        }
    return img;
}

// Each speck is a size by size square at a random spot, and it wraps, so a speck near an edge
// continues on the opposite side.
void specks(AssetImage& img, AssetRng& rng, int count, Rgba c, int size = 1) {
    for (int i = 0; i < count; ++i) {
        int x = rng.range(0, img.width - 1), y = rng.range(0, img.height - 1);
        for (int a = 0; a < size; ++a)
            for (int b = 0; b < size; ++b) img.setWrapped(x + a, y + b, c);
    }
}

// A random crack that wanders across the tile, wrapping at the edges.
void crack(AssetImage& img, AssetRng& rng, int length, Rgba c) {
    int x = rng.range(0, img.width - 1), y = rng.range(0, img.height - 1);
    for (int i = 0; i < length; ++i) {
        img.setWrapped(x, y, c);
        // Brightens the pixel diagonally below-right of each crack pixel by 12 percent, giving the
        // crack a lit lower edge.
        img.setWrapped(x + 1, y + 1, shadeOf(img.getWrapped(x + 1, y + 1), 1.12));
        // d 0 and 1 step right or left while y gains 0 or 1; d 2 and 3 move x by -1..1 while y
        // gains 1. So y never decreases, and the number of draws per step varies.
        int d = rng.range(0, 3);
        x += d == 0 ? 1 : d == 1 ? -1 : rng.range(-1, 1);
        y += d >= 2 ? 1 : rng.range(0, 1);
    }
}

// A painted block: subtle grain with a light top-left edge and a dark bottom-right one.
AssetImage painted(const std::string& name, Rgba base) {
    AssetImage img = speckled(name, base, 0.08, 0.03);
    // One-pixel bevel, 25 percent brighter on the top and left and 30 percent darker on the bottom
    // and right.
    img.bevel(0, 0, S, S, 1, shadeOf(base, 1.25), shadeOf(base, 0.7));
    return img;
}

AssetImage stone(const std::string& name, Rgba base, Rgba dark, Rgba light) {
    AssetImage img = speckled(name, base, 0.3, 0.06);
    // Salt 1 keeps these draws apart from the stream speckled used for the same name.
    AssetRng rng(name, 1);
    specks(img, rng, 10, dark);
    specks(img, rng, 8, light);
    crack(img, rng, 6, dark);
    return img;
}

AssetImage brick() {
    AssetRng rng("brick");
    Rgba mortar{190, 184, 172};
    AssetImage img(S, S, mortar);
    // Each course paints three 7 by 3 bricks on an 8-pixel pitch, one course every 4 rows. Odd
    // courses start 4 pixels further left, and the wrapped writes carry the overhang round to the
    // right edge.
    for (int row = 0; row < 4; ++row) {
        int shift = (row % 2) * 4;
        for (int b = 0; b < 3; ++b) {
            Rgba c = shadeOf({156, 64, 46}, 0.85 + rng.unit() * 0.3);
            int x0 = b * 8 - shift;
            for (int y = row * 4; y < row * 4 + 3; ++y)
                for (int x = x0; x < x0 + 7; ++x) {
                    Rgba p = shadeOf(c, 0.92 + rng.unit() * 0.14);
                    // The top row of each brick is lit and the bottom row shaded, for a little
                    // relief.
                    if (y == row * 4) p = shadeOf(p, 1.15);
                    if (y == row * 4 + 2) p = shadeOf(p, 0.85);
                    img.setWrapped(x, y, p);
                }
        }
    }
    // Re-tints whatever mortar is left. A pixel counts as mortar while its red channel still
    // equals the mortar's.
    for (int x = 0; x < S; ++x)
        for (int y = 0; y < S; ++y)
            if (img.get(x, y).r == mortar.r) img.set(x, y, shadeOf(mortar, 0.9 + rng.unit() * 0.15));
    return img;
}

AssetImage broke() {
    AssetImage img = speckled("broke", {118, 110, 100}, 0.45, 0.08);
    AssetRng rng("broke", 2);
    // Five long cracks over heavy blotching; salt 2 separates these draws from speckled's.
    for (int i = 0; i < 5; ++i) crack(img, rng, 12, {40, 36, 32});
    specks(img, rng, 6, {160, 152, 140}, 2);
    return img;
}

AssetImage dirt(const std::string& name, Rgba base) {
    AssetImage img = speckled(name, base, 0.35, 0.08);
    AssetRng rng(name, 3);
    // Two-pixel pebbles first, then dark and light grains at 60 and 130 percent of the base
    // brightness.
    specks(img, rng, 5, {132, 126, 118}, 2);
    specks(img, rng, 12, shadeOf(base, 0.6));
    specks(img, rng, 6, shadeOf(base, 1.3));
    return img;
}

// Grass seen from any side: a green mat with blades in two shades, optional flowers.
AssetImage grass(const std::string& name, Rgba base, int flowers, Rgba flower) {
    AssetImage img = speckled(name, base, 0.3, 0.05);
    AssetRng rng(name, 4);
    for (int i = 0; i < 26; ++i) {
        int x = rng.range(0, S - 1), y = rng.range(0, S - 1), len = rng.range(2, 3);
        // Each blade is light or dark with equal chance.
        Rgba c = shadeOf(base, rng.unit() < 0.5 ? 1.3 : 0.72);
        // A blade rises 2 or 3 pixels from (x, y). Only its tip leans, by -1..1, and that lean is
        // drawn only for the last pixel.
        for (int k = 0; k < len; ++k) img.setWrapped(x + (k == len - 1 ? rng.range(-1, 1) : 0), y - k, c);
    }
    // Each flower is a bright pixel with shaded pixels to its right and below it. A count of 0
    // skips the loop and draws nothing more from rng.
    for (int i = 0; i < flowers; ++i) {
        int x = rng.range(0, S - 1), y = rng.range(0, S - 1);
        img.setWrapped(x, y, flower);
        img.setWrapped(x + 1, y, shadeOf(flower, 0.8));
        img.setWrapped(x, y + 1, shadeOf(flower, 0.8));
    }
    return img;
}

AssetImage clover() {
    Rgba base{66, 140, 58};
    // grass seeds by "clover" with salt 4, and the leaves below use salt 5, so the streams stay
    // apart.
    AssetImage img = grass("clover", base, 0, {});
    AssetRng rng("clover", 5);
    for (int i = 0; i < 6; ++i) {
        int x = rng.range(0, S - 1), y = rng.range(0, S - 1);
        Rgba leaf{118, 196, 96};
        // Six light pixels cluster round one dark pixel at (x + 1, y + 1).
        img.setWrapped(x, y, leaf);
        img.setWrapped(x + 1, y, leaf);
        img.setWrapped(x - 1, y + 1, leaf);
        img.setWrapped(x + 2, y + 1, leaf);
        img.setWrapped(x, y + 2, leaf);
        img.setWrapped(x + 1, y + 2, leaf);
        img.setWrapped(x + 1, y + 1, {48, 110, 44});
    }
    return img;
}

AssetImage bark(const std::string& name, Rgba base) {
    AssetRng rng(name);
    AssetImage img(S, S, base);
    // Furrows run up the trunk and wrap top to bottom.
    for (int x = 0; x < S; ++x) {
        // One brightness per column between 0.85 and 1.15, varied by 6 percent per pixel, which
        // gives vertical streaks.
        double col = 0.85 + rng.unit() * 0.3;
        for (int y = 0; y < S; ++y) img.set(x, y, shadeOf(base, col + rng.signedUnit() * 0.06));
    }
    for (int i = 0; i < 5; ++i) {
        int x = rng.range(0, S - 1);
        int y0 = rng.range(0, S - 1), len = rng.range(5, 12);
        // A furrow runs down len pixels and moves one column right after every six, since k / 6 is
        // 0 for k 0..5 and 1 for 6..11.
        for (int k = 0; k < len; ++k) img.setWrapped(x + (k / 6), y0 + k, shadeOf(base, 0.5));
    }
    specks(img, rng, 6, shadeOf(base, 1.35));
    return img;
}

AssetImage planks() {
    AssetRng rng("wood");
    Rgba base{172, 126, 76};
    AssetImage img(S, S, base);
    for (int p = 0; p < 4; ++p) {
        // Four boards 4 pixels tall, each with its own tint and a butt joint at a random column.
        Rgba c = shadeOf(base, 0.88 + rng.unit() * 0.22);
        int joint = rng.range(0, S - 1);
        for (int y = p * 4; y < p * 4 + 4; ++y)
            for (int x = 0; x < S; ++x) {
                // Grain streaks darken to 86 percent where the sine exceeds 0.75. The p * 7 term
                // shifts the pattern on each board.
                double grainLine = std::sin((x + p * 7) * 0.9 + y * 2.1) > 0.75 ? 0.86 : 1.0;
                Rgba px = shadeOf(c, grainLine * (0.95 + rng.unit() * 0.08));
                // The bottom row of each board is its dark seam, and the joint column stops short
                // of it.
                if (y == p * 4 + 3) px = shadeOf(c, 0.55);
                if (x == joint && y != p * 4 + 3) px = shadeOf(c, 0.6);
                img.set(x, y, px);
            }
        // A nail two pixels right of the joint, wrapped in case the joint lies near the right
        // edge.
        img.setWrapped(joint + 2, p * 4 + 1, {70, 60, 50});
    }
    return img;
}

AssetImage needles(const std::string& name, Rgba base) {
    // A base at 75 percent of the colour under 30 diagonal needles, each three pixels long and
    // leaning left or right.
    AssetImage img = speckled(name, shadeOf(base, 0.75), 0.3, 0.05);
    AssetRng rng(name, 6);
    for (int i = 0; i < 30; ++i) {
        int x = rng.range(0, S - 1), y = rng.range(0, S - 1);
        Rgba c = shadeOf(base, 0.9 + rng.unit() * 0.5);
        int dir = rng.range(0, 1) ? 1 : -1;
        for (int k = 0; k < 3; ++k) img.setWrapped(x + k * dir, y + k, c);
    }
    return img;
}

AssetImage leaves() {
    Rgba base{52, 118, 44};
    AssetImage img(S, S, shadeOf(base, 0.45));
    AssetRng rng("leaves");
    // 2 by 2 clusters with a shaded lower-right pixel and a lit pixel to the left, over a base at
    // 45 percent so the gaps read as shadow.
    for (int i = 0; i < 34; ++i) {
        int x = rng.range(0, S - 1), y = rng.range(0, S - 1);
        Rgba c = shadeOf(base, 0.8 + rng.unit() * 0.6);
        img.setWrapped(x, y, c);
        img.setWrapped(x + 1, y, c);
        img.setWrapped(x, y + 1, c);
        img.setWrapped(x + 1, y + 1, shadeOf(c, 0.8));
        img.setWrapped(x - 1, y, shadeOf(c, 1.15));
    }
    return img;
}

AssetImage water() {
    AssetRng rng("water");
    AssetImage img(S, S);
    std::vector<double> n = tileNoise(S, 4, rng);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // A diagonal wave, two periods across and one down, phase-shifted by noise. Thresholds
            // pick highlight, trough or body colour, and all three are partly transparent.
            double wave = std::sin((x * 2.0 + y * 1.0) * 3.14159 * 2.0 / S + n[static_cast<size_t>(y * S + x)] * 3.0);
            Rgba c{38, 92, 176, 150};
            if (wave > 0.8) c = {120, 175, 230, 170};
            else if (wave < -0.7) c = {28, 70, 150, 160};
            img.set(x, y, c);
        }
    return img;
}

AssetImage murk() {
    AssetRng rng("murk");
    AssetImage img(S, S);
    std::vector<double> n = tileNoise(S, 4, rng);
    // A finer 8-cell noise drawn after the first, from the same stream.
    std::vector<double> m = tileNoise(S, 8, rng);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            double a = n[static_cast<size_t>(y * S + x)], b = m[static_cast<size_t>(y * S + x)];
            // vein peaks at 1 where the coarse noise is exactly 0.5 and reaches 0 at 0.125 away,
            // so veins trace a thin contour of the noise; a = 0.55 gives 0.6.
            double vein = 1.0 - std::fabs(a - 0.5) * 8.0;
            Rgba c = mix({22, 6, 32, 220}, {62, 16, 84, 225}, b);
            if (vein > 0.0) c = mix(c, {150, 40, 190, 235}, vein);
            img.set(x, y, c);
        }
    return img;
}

AssetImage window() {
    // Pale translucent glass, framed, with a two-pixel cross dividing four panes and a bevel over
    // the outer frame.
    AssetImage img(S, S, {160, 206, 236, 70});
    Rgba frame{150, 152, 158};
    img.frame(0, 0, S, S, 1, frame);
    img.fillRect(7, 1, 2, S - 2, frame);
    img.fillRect(1, 7, S - 2, 2, frame);
    img.bevel(0, 0, S, S, 1, {200, 202, 208}, {96, 98, 104});
    // A glint on each pane.
    for (int k = 0; k < 3; ++k) {
        // The glints climb up and to the right, one in the top-left pane and one in the
        // bottom-right.
        img.set(2 + k, 4 - k, {255, 255, 255, 150});
        img.set(10 + k, 12 - k, {255, 255, 255, 150});
    }
    return img;
}

AssetImage fence() {
    AssetRng rng("fence");
    // Starts fully transparent, so only the rails and posts are opaque.
    AssetImage img(S, S);
    Rgba wood{146, 104, 62};
    auto plank = [&](int x, int y, int w, int h) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) img.set(i, j, shadeOf(wood, 0.88 + rng.unit() * 0.2));
    };
    plank(0, 3, S, 2);
    plank(0, 10, S, 2);
    // The posts are painted after the rails, so they lie on top.
    plank(2, 0, 3, S);
    plank(11, 0, 3, S);
    for (int y = 0; y < S; ++y) {
        // The right column of each post is shaded as its side.
        img.set(4, y, shadeOf(wood, 0.65));
        img.set(13, y, shadeOf(wood, 0.65));
    }
    // Nail heads where the posts cross the rails.
    for (int x : {3, 12}) img.set(x, 4, {60, 55, 50});
    for (int x : {3, 12}) img.set(x, 11, {60, 55, 50});
    return img;
}

AssetImage wheel() {
    const int n = 32;
    AssetImage img(n, n);
    double c = n / 2.0;
    // Tyre from radius 10.5 to 15.5 with a groove at 14, and a light rim inside from 8.5 to 10.5.
    img.ring(c, c, 10.5, 15.5, {38, 38, 42});
    img.ring(c, c, 13.5, 14.5, {58, 58, 64});
    img.ring(c, c, 8.5, 10.5, {176, 178, 186});
    for (int k = 0; k < 6; ++k) {
        // Six spokes 60 degrees apart that reach radius 9.5, into the rim.
        double a = k * 3.14159265 / 3.0;
        img.line(static_cast<int>(c), static_cast<int>(c), static_cast<int>(c + std::cos(a) * 9.5),
                 static_cast<int>(c + std::sin(a) * 9.5), {150, 152, 160}, 2);
    }
    img.disc(c, c, 3.5, {120, 122, 130});
    img.disc(c - 0.5, c - 0.5, 1.5, {210, 212, 220});
    // Tread marks on the tyre.
    for (int k = 0; k < 16; ++k) {
        double a = k * 3.14159265 / 8.0;
        // Sixteen tread dots at radius 14.8; the casts truncate toward zero.
        img.set(static_cast<int>(c + std::cos(a) * 14.8), static_cast<int>(c + std::sin(a) * 14.8), {20, 20, 22});
    }
    return img;
}

AssetImage crystal() {
    AssetRng rng("redC");
    AssetImage img(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // Facets: bands along both diagonals.
            int f = ((x + y) / 4 + (x - y + S) / 5) % 3;
            // f combines a band index along x + y with period 4 and one along x - y with period 5,
            // where S keeps it non-negative, then takes mod 3. For (5, 2) it gives (7/4 + 19/5) %
            // 3 = (1 + 3) % 3 = 1.
            Rgba c = f == 0 ? Rgba{214, 40, 52, 170} : f == 1 ? Rgba{172, 22, 36, 185} : Rgba{240, 92, 100, 160};
            img.set(x, y, shadeOf(c, 0.95 + rng.unit() * 0.1));
        }
    // A highlight streak that drops one row every two pixels.
    for (int k = 0; k < 5; ++k) img.set(3 + k, 2 + k / 2, {255, 210, 210, 210});
    img.frame(0, 0, S, S, 1, {120, 14, 24, 220});
    return img;
}

AssetImage shingles(const std::string& name, Rgba base) {
    AssetRng rng(name);
    AssetImage img(S, S, base);
    for (int row = 0; row < 4; ++row) {
        // Four rows of four 4-pixel tiles. Odd rows shift by 2 with wrapping, and each tile
        // darkens 7 percent per row going down.
        int shift = (row % 2) * 2;
        for (int t = 0; t < 4; ++t) {
            Rgba c = shadeOf(base, 0.85 + rng.unit() * 0.3);
            for (int y = row * 4; y < row * 4 + 4; ++y)
                for (int x = t * 4 + shift; x < t * 4 + shift + 4; ++x) {
                    Rgba p = shadeOf(c, 1.0 - (y - row * 4) * 0.07);
                    // Edges are the last column of each tile and its bottom row, except the two
                    // middle columns, which leave a gap in each lower border.
                    bool edge = (x - shift) % 4 == 3 || (y == row * 4 + 3 && (x - shift) % 4 != 1 && (x - shift) % 4 != 2);
                    img.setWrapped(x, y, edge ? shadeOf(base, 0.55) : p);
                }
        }
    }
    return img;
}

AssetImage asphalt(const std::string& name) {
    AssetImage img = speckled(name, {64, 64, 68}, 0.18, 0.1);
    AssetRng rng(name, 7);
    specks(img, rng, 10, {102, 100, 98});
    specks(img, rng, 6, {40, 40, 42});
    return img;
}

AssetImage concrete(const std::string& name, Rgba base, bool stains) {
    AssetImage img = speckled(name, base, 0.16, 0.04);
    AssetRng rng(name, 8);
    specks(img, rng, 5, shadeOf(base, 0.7));
    if (stains)
        for (int i = 0; i < 4; ++i) {
            int x = rng.range(0, S - 1), len = rng.range(4, 10);
            // Stains run down from the top edge for len pixels, darkest at 80 percent and fading
            // by 1.5 percent per row.
            for (int y = 0; y < len; ++y) img.set(x, y, shadeOf(img.get(x, y), 0.8 + y * 0.015));
        }
    // The seam of the slab: one dark line on two sides, so joined slabs show one seam each.
    for (int k = 0; k < S; ++k) {
        img.set(k, 0, shadeOf(base, 0.72));
        img.set(0, k, shadeOf(base, 0.72));
        // The row under the top seam is lightened 8 percent as a highlight.
        img.set(k, 1, shadeOf(img.get(k, 1), 1.08));
    }
    return img;
}

AssetImage parquet() {
    AssetRng rng("woodTile");
    AssetImage img(S, S);
    Rgba a{186, 134, 82}, b{152, 104, 62};
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx) {
            bool horizontal = (bx + by) % 2 == 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    // Each 4 by 4 block holds two 2-pixel strips, horizontal or vertical in a
                    // checkerboard of blocks. Strip 1 takes the light wood and strip 0 the dark,
                    // and every second line within a strip is shaded.
                    int strip = horizontal ? j / 2 : i / 2;
                    Rgba c = shadeOf(strip ? a : b, 0.92 + rng.unit() * 0.12);
                    if ((horizontal ? j : i) % 2 == 1) c = shadeOf(c, 0.9);
                    img.set(bx * 4 + i, by * 4 + j, c);
                }
        }
    return img;
}

AssetImage marble() {
    AssetRng rng("marble");
    AssetImage img(S, S);
    std::vector<double> n = tileNoise(S, 4, rng);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            double v = n[static_cast<size_t>(y * S + x)];
            // The distance of a noise-warped diagonal sine from zero, so low values trace
            // wandering lines: under 0.18 is the dark core and under 0.3 a lighter rim.
            double vein = std::fabs(std::sin((x + y) * 3.14159 / 8.0 + v * 6.0));
            Rgba c = shadeOf({230, 228, 222}, 0.97 + rng.unit() * 0.04);
            if (vein < 0.18) c = {150, 150, 158};
            else if (vein < 0.3) c = {196, 196, 200};
            img.set(x, y, c);
        }
    return img;
}

AssetImage desert() {
    AssetImage img = speckled("redDesert", {184, 88, 52}, 0.2, 0.05);
    // Ripples: dark where x + 2y is 0 mod 8, with a light line right beside them where it is 1 mod
    // 8.
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
            if ((x + 2 * y) % 8 == 0) img.set(x, y, shadeOf(img.get(x, y), 0.82));
            else if ((x + 2 * y) % 8 == 1) img.set(x, y, shadeOf(img.get(x, y), 1.1));
    return img;
}

AssetImage metal() {
    AssetRng rng("metal");
    Rgba base{150, 156, 166};
    AssetImage img(S, S, base);
    for (int y = 0; y < S; ++y) {
        // A brushed look: one brightness per row, with only 2 percent noise along it.
        double row = 0.94 + rng.unit() * 0.1;
        for (int x = 0; x < S; ++x) img.set(x, y, shadeOf(base, row + rng.signedUnit() * 0.02));
    }
    img.bevel(0, 0, S, S, 1, {196, 200, 210}, {92, 96, 104});
    // Rivets near each corner, a lit pixel with a dark one diagonally below-right.
    for (int x : {2, 13})
        for (int y : {2, 13}) {
            img.set(x, y, {215, 218, 226});
            img.set(x + 1, y + 1, {80, 84, 92});
        }
    return img;
}

AssetImage rolldoor() {
    Rgba base{122, 132, 142};
    AssetImage img(S, S, base);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            int k = y % 4;
            // Slats 4 rows tall: row 0 is lit at 125 percent, rows 1 and 2 are at 95 and 90
            // percent, and row 3 is shadow at 62 percent.
            img.set(x, y, shadeOf(base, k == 0 ? 1.25 : k == 3 ? 0.62 : 1.0 - 0.05 * k));
        }
    return img;
}

AssetImage goldOre() {
    AssetImage img = stone("goldE", {124, 120, 116}, {80, 78, 76}, {160, 156, 150});
    AssetRng rng("goldE", 9);
    for (int i = 0; i < 5; ++i) {
        // Positions stay within 1..S-3 so that the 2 by 2 nugget and the glint one pixel left of
        // it fit, because plain set clips rather than wraps.
        int x = rng.range(1, S - 3), y = rng.range(1, S - 3);
        img.set(x, y, {236, 196, 64});
        img.set(x + 1, y, {200, 150, 40});
        img.set(x, y + 1, {200, 150, 40});
        img.set(x + 1, y + 1, {150, 104, 28});
        // About 60 percent of the nuggets get a bright glint on their left.
        if (rng.unit() < 0.6) img.set(x - 1, y, {255, 236, 140});
    }
    return img;
}

AssetImage goldBlock() {
    AssetImage img = speckled("goldA", {220, 174, 52}, 0.12, 0.03);
    img.bevel(0, 0, S, S, 1, {255, 232, 130}, {150, 106, 24});
    // Two highlight diagonals that climb up and to the right.
    for (int k = 0; k < 6; ++k) img.set(3 + k, 9 - k, {255, 246, 200});
    for (int k = 0; k < 3; ++k) img.set(9 + k, 12 - k, {255, 240, 170});
    return img;
}

AssetImage basalt() {
    AssetImage img = speckled("BBlock", {38, 38, 46}, 0.2, 0.05);
    AssetRng rng("BBlock", 10);
    specks(img, rng, 8, {70, 80, 110});
    img.bevel(0, 0, S, S, 1, {70, 72, 86}, {18, 18, 22});
    return img;
}

AssetImage objective() {
    const int n = 32;
    AssetImage img(n, n, {40, 36, 30});
    img.bevel(0, 0, n, n, 2, {120, 110, 90}, {20, 18, 14});
    // The bands meet at radii 4, 7, 10 and 13. ring excludes the inner radius and includes the
    // outer one, so each pixel centre falls in exactly one band.
    img.ring(16, 16, 10, 13, {230, 60, 50});
    img.ring(16, 16, 7, 10, {245, 240, 225});
    img.ring(16, 16, 4, 7, {230, 60, 50});
    img.disc(16, 16, 4, {255, 214, 80});
    return img;
}

AssetImage mindBlock(bool alive) {
    const int n = 32;
    // The living and dead versions seed from different names, so their noise and vein paths
    // differ.
    AssetRng rng(alive ? "mind" : "deadMind");
    Rgba base = alive ? Rgba{46, 12, 60} : Rgba{70, 66, 64};
    AssetImage img(n, n, base);
    std::vector<double> noise = tileNoise(n, 4, rng);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) img.set(x, y, shadeOf(base, 0.75 + noise[static_cast<size_t>(y * n + x)] * 0.5));
    // Veins running out from the eye.
    Rgba vein = alive ? Rgba{160, 40, 190} : Rgba{44, 42, 40};
    for (int k = 0; k < 8; ++k) {
        // Eight veins start at the centre, one every 45 degrees plus up to 0.4 radians of jitter.
        // Each turns by up to 0.35 radians per step for 16 steps and wraps at the tile edges.
        double a = k * 3.14159265 / 4.0 + rng.unit() * 0.4;
        double x = 16, y = 16;
        for (int s = 0; s < 16; ++s) {
            x += std::cos(a);
            y += std::sin(a);
            a += rng.signedUnit() * 0.35;
            img.setWrapped(static_cast<int>(x), static_cast<int>(y), vein);
        }
    }
    // The living eye is nested discs drawn large to small, each covering the middle of the last,
    // plus a two-pixel highlight; the dead eye is a grey disc crossed by two lines.
    if (alive) {
        img.disc(16, 16, 8.5, {20, 4, 26});
        img.disc(16, 16, 7, {220, 50, 200});
        img.disc(16, 16, 5, {255, 120, 230});
        img.disc(16, 16, 2.5, {10, 0, 12});
        img.set(13, 13, {255, 230, 255});
        img.set(14, 13, {255, 230, 255});
    } else {
        img.disc(16, 16, 7, {40, 38, 36});
        img.line(9, 16, 23, 16, {100, 96, 92}, 2);
        img.line(12, 11, 20, 21, {24, 22, 20});
    }
    return img;
}

// Machine parts: a dark steel frame around a colour-coded panel with the part's emblem.
AssetImage component(const std::string& name, Rgba panel, const std::function<void(AssetImage&)>& emblem) {
    const int n = 32;
    AssetRng rng(name);
    AssetImage img(n, n, {58, 62, 72});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) img.set(x, y, shadeOf({58, 62, 72}, 0.94 + rng.unit() * 0.1));
    img.bevel(0, 0, n, n, 2, {110, 116, 130}, {26, 28, 34});
    for (int y = 5; y < 27; ++y)
        for (int x = 5; x < 27; ++x) img.set(x, y, shadeOf(panel, 0.9 + 0.2 * (27 - y) / 22.0));
    // Dark on the top-left and light on the bottom-right, which makes the panel look recessed.
    img.bevel(4, 4, 24, 24, 1, {24, 26, 32}, {140, 146, 160});
    // Bolt heads in the four corners of the frame.
    for (int x : {2, 28})
        for (int y : {2, 28}) img.fillRect(x, y, 2, 2, {150, 156, 170});
    // The emblem is drawn last so it sits over the panel.
    emblem(img);
    return img;
}

AssetImage machineCore() {
    const int n = 32;
    AssetRng rng("machine");
    AssetImage img(n, n, {52, 56, 66});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) img.set(x, y, shadeOf({52, 56, 66}, 0.92 + rng.unit() * 0.12));
    img.bevel(0, 0, n, n, 2, {104, 110, 124}, {22, 24, 30});
    Rgba trace{60, 200, 230};
    // Traces run from the edges toward the central chip, and each ends in a 3 by 3 pad drawn over
    // its outer end.
    img.line(4, 8, 12, 8, trace);
    img.line(12, 8, 12, 12, trace);
    img.line(27, 24, 20, 24, trace);
    img.line(20, 24, 20, 20, trace);
    img.line(8, 27, 8, 19, trace);
    img.line(24, 4, 24, 12, trace);
    for (auto p : {std::pair{4, 8}, std::pair{27, 24}, std::pair{8, 27}, std::pair{24, 4}})
        img.fillRect(p.first - 1, p.second - 1, 3, 3, {150, 240, 255});
    // The chip: a dark square, a cyan face inside it, and a bright core in the middle.
    img.fillRect(11, 11, 10, 10, {20, 22, 28});
    img.fillRect(12, 12, 8, 8, {40, 150, 190});
    img.fillRect(14, 14, 4, 4, {190, 250, 255});
    return img;
}

}  // namespace

const std::map<std::string, std::function<AssetImage()>>& blockArt() {
    // A function-local static, built on the first call and shared by every later one. Entries are
    // generators, so a texture is painted only when its function is called. The map is ordered by
    // key, not by listing order.
    static const std::map<std::string, std::function<AssetImage()>> art = {
        {"murk", murk},
        {"stone", [] { return stone("stone", {128, 128, 130}, {84, 84, 88}, {168, 168, 170}); }},
        {"stoneDark", [] { return stone("stoneDark", {80, 82, 92}, {48, 50, 58}, {112, 114, 126}); }},
        {"stoneSand",
         [] {
             AssetImage img = stone("stoneSand", {198, 172, 122}, {160, 136, 92}, {226, 204, 160});
             // Darkens every fifth row from row 0 to show bedding.
             for (int y = 0; y < S; y += 5)
                 for (int x = 0; x < S; ++x) img.set(x, y, shadeOf(img.get(x, y), 0.86));
             return img;
         }},
        {"brick", brick},
        {"mind", [] { return mindBlock(true); }},
        {"deadMind", [] { return mindBlock(false); }},
        {"broke", broke},
        {"matterBlock",
         [] {
             return component("matterBlock", {112, 128, 156}, [](AssetImage& i) {
                 // A cube in three shades.
                 i.polygon({{16, 7}, {24, 11}, {16, 15}, {8, 11}}, {226, 232, 242});
                 i.polygon({{8, 11}, {16, 15}, {16, 25}, {8, 21}}, {170, 178, 198});
                 i.polygon({{16, 15}, {24, 11}, {24, 21}, {16, 25}}, {116, 124, 146});
             });
         }},
        {"genBlock",
         [] {
             return component("genBlock", {206, 148, 40}, [](AssetImage& i) {
                 Rgba bolt{255, 246, 170};
                 // Three thick strokes form a zigzag bolt.
                 i.line(18, 7, 12, 16, bolt, 3);
                 i.line(12, 16, 20, 16, bolt, 3);
                 i.line(20, 16, 14, 25, bolt, 3);
             });
         }},
        {"capBlock",
         [] {
             return component("capBlock", {58, 160, 92}, [](AssetImage& i) {
                 // A battery body with a terminal on top, then three charge bars at rows 20, 15
                 // and 10.
                 i.fillRect(10, 9, 12, 16, {24, 40, 30});
                 i.fillRect(13, 7, 6, 2, {24, 40, 30});
                 for (int k = 0; k < 3; ++k) i.fillRect(12, 20 - k * 5, 8, 3, {170, 255, 190});
             });
         }},
        {"relayBlock",
         [] {
             return component("relayBlock", {48, 158, 190}, [](AssetImage& i) {
                 Rgba c{220, 250, 255};
                 // Two arcs of radio waves above a mast.
                 for (int y = 5; y < 14; ++y)
                     for (int x = 5; x < 27; ++x) {
                         double d = std::hypot(x + 0.5 - 16, y + 0.5 - 14);
                         // Keeps two bands around (16, 14), one at 3.2..4.6 and one at 7.2..8.6.
                         // The loop covers rows 5..13 only, so just the upper halves show.
                         if ((d > 3.2 && d < 4.6) || (d > 7.2 && d < 8.6)) i.set(x, y, c);
                     }
                 i.line(16, 13, 16, 24, c, 2);
                 i.line(11, 25, 21, 25, c, 2);
             });
         }},
        {"sensorBlock",
         [] {
             return component("sensorBlock", {176, 58, 58}, [](AssetImage& i) {
                 // A lens made of a white disc, a blue iris, a dark pupil and a highlight.
                 i.disc(16, 16, 8, {250, 236, 230});
                 i.disc(16, 16, 5, {60, 120, 200});
                 i.disc(16, 16, 2.5, {10, 10, 16});
                 i.set(14, 14, {255, 255, 255});
             });
         }},
        {"machine", machineCore},
        {"trunk", [] { return bark("trunk", {104, 74, 46}); }},
        {"leaves", leaves},
        {"water", water},
        {"BBlock", basalt},
        {"clover", clover},
        {"grass", [] { return grass("grass", {84, 150, 56}, 0, {}); }},
        {"grass2", [] { return grass("grass2", {58, 128, 48}, 0, {}); }},
        {"grass3", [] { return grass("grass3", {146, 160, 72}, 0, {}); }},
        {"grass4", [] { return grass("grass4", {80, 146, 58}, 4, {244, 232, 90}); }},
        {"grass5", [] { return grass("grass5", {70, 138, 60}, 4, {150, 160, 250}); }},
        {"road", [] { return asphalt("road"); }},
        {"road2",
         [] {
             AssetImage img = asphalt("road2");
             // A two-pixel centre line on 6 of every 8 rows. On the gap rows, both columns take
             // the colour already at column 7.
             for (int y = 0; y < S; ++y) img.fillRect(7, y, 2, 1, y % 8 < 6 ? Rgba{226, 190, 50} : img.get(7, y));
             return img;
         }},
        {"road3",
         [] {
             AssetImage img = asphalt("road3");
             // Two-pixel white bars every four rows, starting at row 1.
             for (int y = 1; y < S; y += 4) img.fillRect(0, y, S, 2, {220, 220, 214});
             return img;
         }},
        {"roof", [] { return shingles("roof", {162, 64, 42}); }},
        {"roof2", [] { return shingles("roof2", {92, 98, 110}); }},
        {"dirt", [] { return dirt("dirt", {122, 86, 56}); }},
        {"obj", objective},
        {"conc1", [] { return concrete("conc1", {168, 168, 162}, false); }},
        {"conc2", [] { return concrete("conc2", {128, 128, 124}, true); }},
        {"woodTile", parquet},
        {"marble", marble},
        {"wood", planks},
        {"pine", [] { return needles("pine", {46, 104, 58}); }},
        {"window", window},
        {"redDesert", desert},
        {"pink", [] { return painted("pink", {222, 132, 172}); }},
        {"blue", [] { return painted("blue", {72, 112, 204}); }},
        {"green", [] { return painted("green", {72, 172, 92}); }},
        {"wheel", wheel},
        {"metal", metal},
        {"rolldoor", rolldoor},
        {"fence", fence},
        {"redC", crystal},
        {"goldE", goldOre},
        {"goldA", goldBlock},
    };
    return art;
}
