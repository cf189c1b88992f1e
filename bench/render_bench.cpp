// Costs of building sector meshes on the CPU (a whole 100 x 100 x 100 world, one sector) and of drawing frames.
#include "app/GameOptions.h"
#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"
#include "render/Scenery.h"
#include "world/World.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
void ensureTypes() {
    if (blockAttribs.size() == 0) setupBlockAttribs();
}

// Quads per mesh and the time per emitted quad (printed in seconds with an SI prefix).
void reportQuads(benchmark::State& state, size_t quads) {
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["s_per_quad"] = benchmark::Counter(
        static_cast<double>(quads), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Meshes a sector as a frame does before uploading it (faces, then runs joined); returns the quads uploaded.
size_t meshSector(World& w, SectorRenderer& s) {
    w.renderSector(s.posX, s.posZ, s);
    size_t quads = 0;
    for (RData& r : s.rData) {
        SectorRenderer::mergeRuns(r);
        quads += r.protoElem.size() / 4;
        r.clearProto();  // what genMesh does after the upload
    }
    return quads;
}

// Meshes every sector of the world once per iteration and reports the cost per quad.
void meshEverySector(benchmark::State& state, World& w) {
    size_t quads = 0;
    for (auto _ : state) {
        quads = 0;
        for (auto& column : w.sectors)
            for (SectorRenderer& s : column) quads += meshSector(w, s);
    }
    reportQuads(state, quads);
}

void BM_MeshWholeWorld100(benchmark::State& state) {
    ensureTypes();
    World w(100, 100, 100, nullptr);
    buildScenery(w);
    meshEverySector(state, w);
}
BENCHMARK(BM_MeshWholeWorld100)->Unit(benchmark::kMillisecond);

// The same on a skirmish world as the game generates it (fixed seed).
void BM_MeshGeneratedWorld100(benchmark::State& state) {
    ensureTypes();
    std::srand(7);
    World w(100, 100, 100, nullptr);
    w.genRandomWorld();
    meshEverySector(state, w);
}
BENCHMARK(BM_MeshGeneratedWorld100)->Unit(benchmark::kMillisecond);

void BM_MeshOneSector(benchmark::State& state) {
    ensureTypes();
    World w(100, 100, 100, nullptr);
    buildScenery(w);
    SectorRenderer& s = w.sectors[4][4];
    size_t quads = 0;
    for (auto _ : state) quads = meshSector(w, s);
    reportQuads(state, quads);
}
BENCHMARK(BM_MeshOneSector)->Unit(benchmark::kMicrosecond);

// The worst case for one batch: a checkerboard of stone 100 high, every face visible.
void BM_MeshCheckerboardSector(benchmark::State& state) {
    ensureTypes();
    World w(10, 100, 10, nullptr);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 100; ++y)
            for (int z = 0; z < 10; ++z)
                if ((x + y + z) % 2 == 0) w.setBlock(x, y, z, 3, 0);
    size_t quads = 0;
    for (auto _ : state) quads = meshSector(w, w.sectors[0][0]);
    reportQuads(state, quads);
}
BENCHMARK(BM_MeshCheckerboardSector)->Unit(benchmark::kMicrosecond);

// One frame of a 100 x 100 x 100 world at 800 x 600 under whatever GL the display offers (llvmpipe
// under Xvfb): median and 99th percentile of 200 frames, and the median of each pass.
namespace frames {
namespace fs = std::filesystem;

SDL_Window* window() {
    static SDL_Window* win = nullptr;
    static bool tried = false;
    if (tried) return win;
    tried = true;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return nullptr;
    win = SDL_CreateWindow("render bench", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!win) return nullptr;
    SDL_GL_CreateContext(win);
    SDL_GL_SetSwapInterval(0);
    glewInit();
    // Start as the game does, in the game folder next to this binary: its Textures/ and Shaders/.
    fs::current_path(fs::canonical("/proc/self/exe").parent_path().parent_path() / "game");
    loadTextures();
    setupGL();
    setupUniforms();
    return win;
}

double ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void BM_Frame800x600(benchmark::State& state) {
    ensureTypes();
    SDL_Window* win = window();
    if (!win) {
        state.SkipWithError("no display");
        return;
    }
    int shadows = static_cast<int>(state.range(0));
    gameOptions.setString("SHADOWS", std::to_string(shadows));
    World w(100, 100, 100, win);
    buildScenery(w);
    w.player.pos = vec3(8.5f, static_cast<float>(sceneryHeight(w, 8, 8)) + 10.5f, 8.5f);
    w.player.yaw = 135;
    w.player.pit = 18;
    w.render(0);  // meshes and targets are made in the first frame, outside the timing
    glFinish();
    std::vector<double> total, shadow, scene, post;
    long long t = 1;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        if (shadows != 0) w.renderShadowMap();
        glFinish();
        auto b = std::chrono::steady_clock::now();
        w.renderScene(t);
        glFinish();
        auto c = std::chrono::steady_clock::now();
        w.renderPost(t);
        glFinish();
        auto d = std::chrono::steady_clock::now();
        ++t;
        total.push_back(ms(a, d));
        shadow.push_back(ms(a, b));
        scene.push_back(ms(b, c));
        post.push_back(ms(c, d));
        state.SetIterationTime(ms(a, d) / 1000.0);
    }
    state.counters["median_ms"] = percentile(total, 0.5);
    state.counters["p99_ms"] = percentile(total, 0.99);
    state.counters["shadow_ms"] = percentile(shadow, 0.5);
    state.counters["scene_ms"] = percentile(scene, 0.5);
    state.counters["post_ms"] = percentile(post, 0.5);
    gameOptions.setString("SHADOWS", "3");
}
BENCHMARK(BM_Frame800x600)->Arg(0)->Arg(1)->Arg(3)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// Where the scene pass spends its time: the same steps as World::renderScene, each timed alone.
void BM_ScenePieces(benchmark::State& state) {
    ensureTypes();
    SDL_Window* win = window();
    if (!win) {
        state.SkipWithError("no display");
        return;
    }
    gameOptions.setString("SHADOWS", "0");
    World w(100, 100, 100, win);
    buildScenery(w);
    w.player.pos = vec3(8.5f, static_cast<float>(sceneryHeight(w, 8, 8)) + 10.5f, 8.5f);
    w.player.yaw = 135;
    w.player.pit = 18;
    w.render(0);
    glFinish();
    unsigned int block = shaders["block"];
    std::vector<double> background, opaque, seeThrough;
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, w.sceneBuffer);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(block);
        setUniform(block, "viewMatrix", w.cameraView());
        glFinish();
        auto a = std::chrono::steady_clock::now();
        w.blockRend.renderLandScape(glm::vec3(w.width, 30, w.depth));
        w.blockRend.renderField(glm::vec3(w.width, w.height, w.depth), glm::vec3(0));
        glClear(GL_DEPTH_BUFFER_BIT);
        glFinish();
        auto b = std::chrono::steady_clock::now();
        for (auto& column : w.sectors)
            for (SectorRenderer& s : column) s.render1(block);
        glFinish();
        auto c = std::chrono::steady_clock::now();
        for (auto& column : w.sectors)
            for (SectorRenderer& s : column) s.render2(block);
        glFinish();
        auto d = std::chrono::steady_clock::now();
        background.push_back(ms(a, b));
        opaque.push_back(ms(b, c));
        seeThrough.push_back(ms(c, d));
        state.SetIterationTime(ms(a, d) / 1000.0);
    }
    state.counters["background_ms"] = percentile(background, 0.5);
    state.counters["opaque_ms"] = percentile(opaque, 0.5);
    state.counters["transparent_ms"] = percentile(seeThrough, 0.5);
    gameOptions.setString("SHADOWS", "3");
}
BENCHMARK(BM_ScenePieces)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// The shadow pass redrawn a band at a time, as a match does: the cost of one band for 1, 16 and 32 bands.
void BM_ShadowBand(benchmark::State& state) {
    ensureTypes();
    SDL_Window* win = window();
    if (!win) {
        state.SkipWithError("no display");
        return;
    }
    gameOptions.setString("SHADOWS", "3");
    World w(100, 100, 100, win);
    buildScenery(w);
    // The sun as a match has moved it after a minute: the starting sun stands straight overhead.
    for (int t = 1; t <= 3600; ++t) w.tick(t);
    w.render(0);
    glFinish();
    const int bands = static_cast<int>(state.range(0));
    std::vector<double> band;
    int next = 0;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        w.renderShadowSlice(next++ % bands, bands);
        glFinish();
        auto b = std::chrono::steady_clock::now();
        band.push_back(ms(a, b));
        state.SetIterationTime(ms(a, b) / 1000.0);
    }
    state.counters["band_ms"] = percentile(band, 0.5);
}
BENCHMARK(BM_ShadowBand)->Arg(1)->Arg(16)->Arg(32)->Iterations(64)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace frames
}  // namespace
