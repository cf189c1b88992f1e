/*
 * Builds a random skirmish world in a fixed order: reseed the shared permutation table, fill every
 * column from simplex noise, look for a dry site for the ship, then clear a pad, place the ship,
 * player, objective blocks, enemies and trees, and flag every sector for remeshing. The global
 * perm table is the only state that links generation to the noise: simplexnoise reads whatever the
 * last reseed wrote, so the terrain has to be filled after the reseed. If no dry site turns up,
 * the whole world is rebuilt, at most kMaxRestarts more times.
 */
#include "world/WorldMaker.h"

#include "murk/ZovaVazi.h"
#include "network/Ship.h"
#include "world/World.h"

#include <cmath>
#include <iostream>

const int grad3[12][3] = {{1, 1, 0},  {-1, 1, 0},  {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                          {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},  {0, -1, 1},  {0, 1, -1}, {0, -1, -1}};

// Ken Perlin's reference permutation; generation overwrites all but the last entry.
int perm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

double dot(int gx, int gy, double x, double y) { return gx * x + gy * y; }

double simplexnoise(double xin, double yin) {
    // F2 skews the input onto a grid of squares, each split into two triangles. G2 unskews a
    // cell's corner back so offsets can be measured from it.
    const double F2 = 0.5 * (std::sqrt(3.0) - 1.0);
    const double G2 = (3.0 - std::sqrt(3.0)) / 6.0;
    double s = (xin + yin) * F2;
    int i = static_cast<int>(std::floor(xin + s));
    int j = static_cast<int>(std::floor(yin + s));
    double t = (i + j) * G2;
    double x0 = xin - (i - t);
    double y0 = yin - (j - t);
    // x0 > y0 means the point lies in the lower triangle, so the middle corner is one step along
    // x. Otherwise it is one step along y.
    int i1 = x0 > y0 ? 1 : 0;
    int j1 = x0 > y0 ? 0 : 1;
    double x1 = x0 - i1 + G2, y1 = y0 - j1 + G2;
    double x2 = x0 - 1.0 + 2.0 * G2, y2 = y0 - 1.0 + 2.0 * G2;
    // Masking to 0..255 keeps every index inside perm, because the inner lookup is masked again
    // before the outer one.
    int ii = i & 255, jj = j & 255;
    int gi0 = perm[(ii + perm[jj]) & 255] % 12;
    int gi1 = perm[(ii + i1 + perm[(jj + j1) & 255]) & 255] % 12;
    int gi2 = perm[(ii + 1 + perm[(jj + 1) & 255]) & 255] % 12;
    // A corner contributes (0.5 - r²)⁴ times its gradient's dot product with the offset, and
    // nothing beyond r² = 0.5. At offset (0, 0) the dot is 0, so a point on a corner gets nothing
    // from that corner.
    auto corner = [](int g, double x, double y) {
        double c = 0.5 - x * x - y * y;
        if (c < 0) return 0.0;
        c *= c;
        return c * c * dot(grad3[g][0], grad3[g][1], x, y);
    };
    // The factor 70 stretches the sum of the three corners to about -1..1.
    return 70.0 * (corner(gi0, x0, y0) + corner(gi1, x1, y1) + corner(gi2, x2, y2));
}

namespace {
// Twenty-five plus a product of two draws, the left one first.
int drawScale(MatchRandom& rng) {
    // Drawn in separate statements because the operands of a * b have no fixed evaluation order.
    // Example: a = 3, b = 4 gives 37.
    int a = rng.below(20);
    int b = rng.below(20);
    return a * b + 25;
}

// Empty cells below this height are filled with type 19 instead of air.
const int kWaterLevel = 29;
// A fixed Floor under the water with no hills never dries out: after this many fresh worlds the
// best site of the last one is taken.
const int kMaxRestarts = 5;
}  // namespace

void World::genRandomWorld() {
    const int w = static_cast<int>(width), h = static_cast<int>(height), d = static_cast<int>(depth);
    // The first non-empty cell from the top of a column, or -1 for an empty column.
    auto ground = [this, h](int x, int z) {
        int y = h - 1;
        while (y >= 0 && getBlock(vec3(x, y, z)).type == BlockType::Air) --y;
        return y;
    };
    int tx = 0, ty = 0, tz = 0, enemies = 0, trees = 0;
    // Restarts run 0 through kMaxRestarts, so at most six worlds are built.
    for (int restart = 0;; ++restart) {
        std::cout << "started building world!" << std::endl;
        for (int k = 0; k < 255; ++k) perm[k] = rng.below(255);

        const skirmishSettings& s = makeSettings;
        // Each setting is drawn only when it is missing or out of range, so which settings are
        // given shifts every later draw from rng.
        enemies = s.enemies >= 1 && s.enemies <= 9999 ? s.enemies : rng.below(5) + 1;
        int bed = s.bed >= 2 ? s.bed : rng.below(25) + 21;
        int hills = s.height >= 0 ? s.height : rng.below(20) + 3;
        trees = s.trees >= 0 && s.trees <= 999 ? s.trees : rng.below(5) + 1;
        int smooth = s.smoothness >= 1 ? s.smoothness : drawScale(rng);
        int rockSmooth = drawScale(rng);

        for (int x = 0; x < w; ++x)
            for (int z = 0; z < d; ++z) {
                double n = simplexnoise(static_cast<double>(x) / smooth, static_cast<double>(z) / smooth);
                // With n in about -1..1, the surface spans about bed - hills to bed + 3·hills.
                // Example: n = 0.5, hills = 10, bed = 30 gives 50.
                int surface = static_cast<int>(2 * n * hills + bed + hills);
                auto rock = static_cast<float>(
                    simplexnoise(static_cast<double>(x) / rockSmooth, static_cast<double>(z) / rockSmooth));
                auto clover = static_cast<float>(
                    simplexnoise(2.0 * x / rockSmooth, 2.0 * z / rockSmooth));
                // Only layers 1..70 are written, each of them every time, which wipes the previous
                // attempt's terrain there.
                for (int y = 70; y >= 1; --y) {
                    int type = 0;
                    if (y < surface) {
                        // Cells at or below 34, and cells three or more below the surface, take
                        // one of three rock types by the rock noise. The top two cells above 34
                        // take the clover type or a random one.
                        if (y <= 34 || surface - y >= 3)
                            type = rock < 0.2f ? 3 : (rock < 0.5f ? 20 : 21);
                        else
                            type = clover < -0.5f ? 23 : rng.below(5) + 24;
                    } else if (y < kWaterLevel) {
                        type = 19;
                    }
                    setBlock(x, y, z, type, 0);
                }
            }
        std::cout << "populating" << std::endl;

        // The ship needs dry ground: not water, not murk, not an empty column.
        int bestY = -2;
        // bestY starts below -1 so that even an empty column is recorded as a fallback.
        bool found = false;
        for (int k = 1;; ++k) {
            // A margin of 5 keeps the 5-by-4 pad cleared below inside the world.
            int x = rng.below(w - 10) + 5;
            int z = rng.below(d - 10) + 5;
            int y = ground(x, z);
            // The test comes after the ground call, so the 101st draw is discarded and 100 sites
            // are tested.
            if (k > 100) break;
            int t = y >= 0 ? getBlock(vec3(x, y, z)).type : 0;
            if (y >= 0 && t != BlockType::Water && t != BlockType::Murk) {
                tx = x, ty = y, tz = z;
                found = true;
                break;
            }
            // A failed try still remembers the highest column, which is used once the restarts run
            // out.
            if (y > bestY) {
                bestY = y;
                tx = x, ty = y, tz = z;
            }
        }
        if (found || restart >= kMaxRestarts) break;
    }
    // The ship stands on the cell above the ground.
    ty += 1;

    for (int dx = -2; dx <= 2; ++dx)
        for (int dz = 0; dz <= 3; ++dz)
            for (int y = ty; y < h; ++y) setBlock(tx + dx, y, tz + dz, BlockType::Air, 0);
    auto* ship = new Ship(this);
    theShip = ship;
    setActiveBlockAndUpdate(tx, ty, tz, ship);
    player.setPos(vec3(tx, ty + 8, tz));
    for (int k = 0; k <= 3; ++k) {
        // Written after the clearing, so these columns beside the ship hold objective blocks at
        // ship level.
        setBlock(tx + 1, ty, tz + k, BlockType::Objective, 0);
        setBlock(tx - 1, ty, tz + k, BlockType::Objective, 0);
    }

    for (int i = 0; i < enemies; ++i) {
        int x = rng.below(w - 6) + 3;
        int z = rng.below(d - 6) + 3;
        int y = ground(x, z);
        int ai = rng.below(16);
        int speed = rng.below(70) + 20;
        setActiveBlockAndUpdate(x, y + 1, z, new ZovaVazi(this, ai, 10, speed, 1));
    }

    genTrees(trees);

    std::cout << "world built" << std::endl;
    // Meshes are built at the first draw, so generation needs no GL context.
    for (auto& column : sectors)
        for (SectorRenderer& s : column) s.needUpdate = true;
    std::cout << "done building world!" << std::endl;
}

void World::genTrees(int num) {
    const int w = static_cast<int>(width), h = static_cast<int>(height), d = static_cast<int>(depth);
    for (int n = 0; n < num; ++n) {
        // Example: treeHeight 5, treeSize 2 gives leaves from ty+3 to ty+6 and trunk from ty to
        // ty+4. The trunk is written last, so it wins at ty+3 and ty+4.
        int treeHeight = rng.below(10) + 3;
        int treeSize = rng.below(4) + 2;
        int tx = 0, ty = 0, tz = 0;
        for (int k = 1;; ++k) {
            // A margin of treeSize keeps the leaf cube, tx - treeSize to tx + treeSize - 1, inside
            // the world.
            tx = rng.below(w - 2 * treeSize) + treeSize;
            tz = rng.below(d - 2 * treeSize) + treeSize;
            ty = h - 1;
            while (ty >= 0 && getBlock(vec3(tx, ty, tz)).type == BlockType::Air) --ty;
            if (k > 100) break;
            int t = ty >= 0 ? getBlock(vec3(tx, ty, tz)).type : 0;
            // After 100 rejected tries, the last site drawn is used anyway.
            if (t != BlockType::Murk && !blockAttribs.flags(t).organic) break;
        }
        for (int i = tx - treeSize; i < tx + treeSize; ++i)
            for (int j = ty - treeSize; j < ty + treeSize; ++j)
                for (int k = tz - treeSize; k < tz + treeSize; ++k) setBlock(i, treeHeight + j, k, BlockType::Leaves, 0);
        for (int c = 0; c < treeHeight; ++c) {
            setBlock(tx, ty + c, tz, BlockType::Trunk, 0);
            setBlock(tx - 1, ty + c, tz, BlockType::Trunk, 0);
            setBlock(tx, ty + c, tz - 1, BlockType::Trunk, 0);
            setBlock(tx - 1, ty + c, tz - 1, BlockType::Trunk, 0);
        }
    }
}
