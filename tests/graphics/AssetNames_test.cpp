// Every texture and sound name the game asks for has its file in the game folder the build assembles.
#include "graphics/Sound.h"
#include "graphics/Textures.h"
#include "support/TestSupport.h"
#include "world/Block.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Found {
    std::set<std::string> textures, sounds;
    std::map<std::string, std::string> where;  // name -> first file that uses it
};

// Whole string literals handed to the calls that take a texture or sound name (a literal that is only the
// start of a built name, like "LH" + digit, is not a name), and the texture names of the state maps buttons
// are built with ({0, "button"}, {1, "unbutton"}).
Found scanSources(const fs::path& root) {
    static const std::regex texCall(
        R"re((?:getTexture|renderEntityBlock|renderNormalBlock|TextRenderer(?:\s+\w+)?)\s*\(\s*"([^"]+)"\s*[,)])re");
    static const std::regex soundCall(R"re(\bplay\s*\(\s*"([^"]+)"\s*,)re");
    static const std::regex stateTex(R"re(\{\s*\d+\s*,\s*"([^"]+)"\s*\})re");
    Found f;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        std::string file = fs::relative(entry.path(), root).string();
        auto collect = [&](const std::regex& re, std::set<std::string>& into) {
            for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
                std::string name = (*it)[1];
                into.insert(name);
                f.where.emplace(name, file);
            }
        };
        collect(texCall, f.textures);
        collect(soundCall, f.sounds);
        collect(stateTex, f.textures);
    }
    return f;
}

// Names the design asks for that code builds at run time ("LH" + a digit) or that other parts of the game
// draw with: every one must exist whether or not its caller is written yet.
const char* designTextures[] = {
    "dne",        "country",    "sun",         "blackground", "TextAB",   "matter",     "energy",      "sensor",
    "caps",       "gens",       "relay",       "add",         "box2",     "removeIcon", "breakIcon",   "activate",
    "deactivate", "reticle",    "ship",        "mind",        "turret",   "m1",         "m2",          "beam",
    "ship2",      "energycube", "matterBlock", "genBlock",    "capBlock", "relayBlock", "sensorBlock", "gun",
    "white1",     "box",        "button",      "unbutton",    "asept",    "unsept",     "on",          "off",
    "low",        "medium",     "high",        "very easy",   "easy",     "normal",     "hard",        "insane",
    "play",       "noplay",     "Fgens",       "Fcaps",       "Frelay",   "Fsensor",    "SCmatter",    "SCgens",
    "SCrelay",    "SCsensor",   "texture"};

}  // namespace

TEST(GameFolder, HasAFileForEveryTextureAndSoundNameTheGameUses) {
    ensureBlockTypes();
    const fs::path game = VOV_GAME_DIR;
    Found f = scanSources(fs::path(VOV_SOURCE_DIR) / "src");
    for (const char* n : designTextures) f.textures.insert(n);
    // Start-up names a missing sound from the game's own list: every name the code plays must be on it.
    const std::set<std::string> listed(gameSoundNames().begin(), gameSoundNames().end());
    for (const std::string& s : f.sounds) EXPECT_TRUE(listed.count(s)) << s << " (played in " << f.where[s] << ")";
    f.sounds.insert(listed.begin(), listed.end());
    for (const auto& row : blockAttribs)
        if (!row.second.tex.empty()) f.textures.insert(row.second.tex);

    for (const std::string& t : f.textures)
        EXPECT_TRUE(fs::is_regular_file(game / "Textures" / (t + ".png")))
            << "no Textures/" << t << ".png (used in " << (f.where.count(t) ? f.where[t] : "the design") << ")";
    for (const std::string& s : f.sounds)
        EXPECT_TRUE(fs::is_regular_file(game / "Sounds" / (s + ".wav")))
            << "no Sounds/" << s << ".wav (used in " << (f.where.count(s) ? f.where[s] : "the design") << ")";
    EXPECT_TRUE(fs::is_regular_file(game / "Textures" / "DuvaZudo.bmp"));
    EXPECT_TRUE(fs::is_regular_file(game / "Shaders" / "block.vert"));
}

TEST(GameFolder, TheScanFindsNamesInEveryFormTheCodeUses) {
    ScratchDir dir;
    fs::create_directories(dir.file("src/x"));
    dir.write("src/x/A.cpp",
              "glBindTexture(GL_TEXTURE_2D, getTexture(\"stone\"));\n"
              "soundManager.play(\"LH\" + std::to_string(n), 1.0f);\n"
              "soundManager.play( \"RM2\", 0.7f);\n"
              "SButton(\"Shadows\", {{0, \"off\"}, {1, \"low\"}}, &t, 2, 0);\n"
              "blockRend->renderEntityBlock(\"gun\", pos, program);\n"
              "TextRenderer text(\"TextAB\");\n");
    Found f = scanSources(dir.file("src"));
    EXPECT_EQ(f.textures, (std::set<std::string>{"stone", "off", "low", "gun", "TextAB"}));
    EXPECT_EQ(f.sounds, (std::set<std::string>{"RM2"}));
    EXPECT_EQ(f.where["gun"], "x/A.cpp");
}

TEST(GameFolder, EveryMadeTextureDecodesAndEverySoundLoads) {
    const fs::path game = VOV_GAME_DIR;
    int pngs = 0;
    for (const auto& e : fs::directory_iterator(game / "Textures")) {
        if (e.path().extension() != ".png") continue;
        PngImage img;
        EXPECT_TRUE(decodePNG(e.path().c_str(), img)) << e.path();
        EXPECT_GT(img.width, 0) << e.path();
        ++pngs;
    }
    EXPECT_GT(pngs, 0);
    SoundManager m;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    m.loadLibrary((game / "Sounds").string());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const std::string& n : gameSoundNames()) {
        ASSERT_EQ(m.soundMap.count(n), 1u) << n;
        const sample& s = m.soundLib[static_cast<size_t>(m.soundMap[n])];
        // Converted to 16-bit stereo: at least 50 ms, at most 2 s of audio.
        EXPECT_GE(s.dlen, 22050u * 4 / 20) << n;
        EXPECT_LE(s.dlen, 22050u * 4 * 2) << n;
        // Loud enough to hear, and not clipped flat.
        int peak = 0, atFull = 0;
        for (uint32_t i = 0; i + 1 < s.dlen; i += 2) {
            int v = std::abs(static_cast<int16_t>(s.data[i] | (s.data[i + 1] << 8)));
            peak = std::max(peak, v);
            atFull += v >= 32767;
        }
        EXPECT_GT(peak, 12000) << n;
        EXPECT_EQ(atFull, 0) << n;
    }
}

TEST(GameFolder, TheWindowIconReadsWithItsTransparentCorners) {
    std::string path = std::string(VOV_GAME_DIR) + "/Textures/DuvaZudo.bmp";
    SDL_Surface* icon = SDL_LoadBMP(path.c_str());
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(icon);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 32);
    EXPECT_EQ(rgba->h, 32);
    auto alphaAt = [&](int x, int y) { return static_cast<uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]; };
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(31, 31), 0);
    EXPECT_EQ(alphaAt(16, 16), 255);
    // The eye is magenta: red and blue over green.
    const uint8_t* c = static_cast<uint8_t*>(rgba->pixels) + 16 * rgba->pitch + 20 * 4;
    EXPECT_GT(c[0], c[1]);
    EXPECT_GT(c[2], c[1]);
    SDL_FreeSurface(rgba);
}
