// The asset builder: paints every texture, the font sheet and the window icon, synthesizes every sound,
// and writes them into <game folder>/Textures and <game folder>/Sounds. Same input, same bytes.
#include "AssetImage.h"
#include "AssetRng.h"
#include "BlockArt.h"
#include "InterfaceArt.h"
#include "SoundSynth.h"
#include "world/Block.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// The window icon: the eye of a murk mind on a rounded violet tile, drawn for an n x n square with alpha (32 for
// the window; the desktop's menus ask for the usual sizes from 16 to 256).
AssetImage windowIcon(int n = 32) {
    AssetImage img(n, n);
    AssetRng rng("DuvaZudo");
    std::vector<double> noise = tileNoise(n, 4, rng);
    const double s = n / 32.0, c = n / 2.0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double dx = std::max(0.0, std::fabs(x + 0.5 - c) - 10 * s),
                   dy = std::max(0.0, std::fabs(y + 0.5 - c) - 10 * s);
            if (std::hypot(dx, dy) > 5.5 * s) continue;
            img.set(x, y, mix({70, 18, 96}, {24, 4, 34}, noise[static_cast<size_t>(y * n + x)]));
        }
    img.disc(c, c, 10 * s, {16, 2, 22});
    img.disc(c, c, 8 * s, {220, 50, 200});
    img.disc(c, c, 5.5 * s, {255, 130, 235});
    img.disc(c, c, 2.5 * s, {8, 0, 10});
    // The glint stays at least a pixel across at the smallest size.
    const int glint = std::max(1, static_cast<int>(std::lround(2 * s)));
    img.fillRect(static_cast<int>(std::lround(12 * s)), static_cast<int>(std::lround(12 * s)), glint, glint,
                 {255, 235, 255});
    return img;
}

// A 32-bit BMP, bottom row first, blue-green-red-alpha: SDL reads its alpha for the window icon.
bool saveBmp(const AssetImage& img, const std::string& path) {
    std::string out;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    uint32_t dataSize = static_cast<uint32_t>(img.width * img.height * 4);
    out += "BM";
    put(14 + 40 + dataSize, 4);
    put(0, 4);
    put(14 + 40, 4);
    put(40, 4);
    put(static_cast<uint32_t>(img.width), 4);
    put(static_cast<uint32_t>(img.height), 4);
    put(1, 2);
    put(32, 2);
    put(0, 4);  // no compression
    put(dataSize, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = img.height - 1; y >= 0; --y)
        for (int x = 0; x < img.width; ++x) {
            Rgba c = img.get(x, y);
            out += static_cast<char>(c.b);
            out += static_cast<char>(c.g);
            out += static_cast<char>(c.r);
            out += static_cast<char>(c.a);
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: " << argv[0] << " <game folder> [<icon theme folder>]\n";
        return 2;
    }
    std::string root = argv[1];
    std::filesystem::create_directories(root + "/Textures");
    std::filesystem::create_directories(root + "/Sounds");
    int failures = 0;

    // Every block type's texture must have art: a new block without it stops the build here.
    setupBlockAttribs();
    for (const auto& row : blockAttribs)
        if (!row.second.tex.empty() && !blockArt().count(row.second.tex) && !interfaceArt().count(row.second.tex)) {
            std::cerr << "no art for the texture \"" << row.second.tex << "\" of block type " << row.first << "\n";
            ++failures;
        }

    for (const auto* art : {&blockArt(), &interfaceArt()})
        for (const auto& entry : *art)
            if (!entry.second().save(root + "/Textures/" + entry.first + ".png")) {
                std::cerr << "could not write the texture " << entry.first << "\n";
                ++failures;
            }
    if (!saveBmp(windowIcon(), root + "/Textures/DuvaZudo.bmp")) {
        std::cerr << "could not write the window icon\n";
        ++failures;
    }
    // The desktop's icons, as an icon theme lays them out: <size>x<size>/apps/vovudid.png.
    if (argc == 3)
        for (int n : {16, 24, 32, 48, 64, 128, 256}) {
            const std::string folder =
                std::string(argv[2]) + "/" + std::to_string(n) + "x" + std::to_string(n) + "/apps";
            std::filesystem::create_directories(folder);
            if (!windowIcon(n).save(folder + "/vovudid.png")) {
                std::cerr << "could not write the " << n << " x " << n << " icon\n";
                ++failures;
            }
        }
    for (const auto& entry : soundArt())
        if (!entry.second().saveWav(root + "/Sounds/" + entry.first + ".wav")) {
            std::cerr << "could not write the sound " << entry.first << "\n";
            ++failures;
        }
    return failures == 0 ? 0 : 1;
}
