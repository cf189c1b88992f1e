// Costs of building sector meshes on the CPU (a whole 100 x 100 x 100 world, one sector) and of drawing frames.
#include "app/GameOptions.h"
#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"
#include "render/FrameCapture.h"
#include "render/Scenery.h"
#include "world/World.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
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
    World w(100, 100, 100, nullptr);
    w.rng.reseed(7);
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

// The bench window with the block types in place, or a skipped benchmark when there is no display.
SDL_Window* windowOrSkip(benchmark::State& state) {
    ensureTypes();
    SDL_Window* win = window();
    if (!win) state.SkipWithError("no display");
    return win;
}

double ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// CPU time of the whole process, llvmpipe's threads included: on a busy machine it moves far less than the
// wall clock, and with a software rasteriser it is the cost of the frame.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// The window and the settings at a resolution; the shared projection follows.
void useResolution(SDL_Window* win, int x, int y) {
    gameOptions.setString("XRES", std::to_string(x));
    gameOptions.setString("YRES", std::to_string(y));
    SDL_SetWindowSize(win, x, y);
    setupUniforms();
}

// The two worlds a frame is measured on: the hand-made scenery seen over its hills and lake, and a skirmish
// world as the game generates it (fixed seed), seen from where the player starts.
std::unique_ptr<World> benchWorld(SDL_Window* win, int kind) {
    auto w = std::make_unique<World>(100, 100, 100, win);
    if (kind == 0) {
        buildScenery(*w);
        w->player.pos = vec3(8.5f, static_cast<float>(sceneryHeight(*w, 8, 8)) + 10.5f, 8.5f);
        w->player.yaw = 135;
        w->player.pit = 18;
    } else {
        w->rng.reseed(7);
        std::cout.setstate(std::ios::failbit);
        w->genRandomWorld();
        std::cout.clear();
        w->player.yaw = 135;
        w->player.pit = 18;
    }
    // The sun as a match has moved it after a minute: the starting sun stands straight overhead.
    w->sunPos = vec3(glm::rotate(glm::mat4(1.0f), glm::radians(3600 * 0.001f), vec3(1, 0, 0)) * glm::vec4(w->sunPos, 0.0f));
    return w;
}

// The least a frame of these meshes can cost: every batch drawn with one texture lookup a fragment, no
// lighting, shadow, background or post pass, straight into the window. Program 1 draws the merged batches from
// the block texture array.
unsigned int floorProgram(int array = 0) {
    static unsigned int programs[2] = {0, 0};
    if (programs[array]) return programs[array];
    const char* vs[2] = {
        "#version 130\nin vec3 in_Position;\nin vec2 in_Tex;\nuniform mat4 mvp;\nout vec2 uv;\n"
        "void main() { uv = in_Tex; gl_Position = mvp * vec4(in_Position, 1.0); }\n",
        "#version 130\nin vec3 in_Position;\nin vec2 in_Tex;\nin vec3 in_Layer;\nuniform mat4 mvp;\nout vec2 uv;\n"
        "flat out float layer;\n"
        "void main() { uv = in_Tex; layer = in_Layer.x; gl_Position = mvp * vec4(in_Position, 1.0); }\n"};
    const char* fs[2] = {
        "#version 130\nin vec2 uv;\nuniform sampler2D Sampler;\nout vec4 colour;\n"
        "void main() { colour = texture(Sampler, uv); }\n",
        "#version 130\nin vec2 uv;\nflat in float layer;\nuniform sampler2DArray Blocks;\nout vec4 colour;\n"
        "void main() { colour = texture(Blocks, vec3(uv, layer)); }\n"};
    unsigned int program = glCreateProgram();
    const std::pair<GLenum, const char*> stages[] = {{GL_VERTEX_SHADER, vs[array]}, {GL_FRAGMENT_SHADER, fs[array]}};
    for (auto [type, src] : stages) {
        GLuint sh = glCreateShader(type);
        glShaderSource(sh, 1, &src, nullptr);
        glCompileShader(sh);
        glAttachShader(program, sh);
    }
    glBindAttribLocation(program, 0, "in_Position");
    glBindAttribLocation(program, 2, "in_Tex");
    glBindAttribLocation(program, 4, "in_Layer");
    glLinkProgram(program);
    programs[array] = program;
    return program;
}

void drawFloor(World& w, SDL_Window* win, int x, int y) {
    const unsigned int p = floorProgram();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, x, y);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(p);
    glUniformMatrix4fv(glGetUniformLocation(p, "mvp"), 1, GL_FALSE, glm::value_ptr(projectionMat * w.cameraView()));
    glUniform1i(glGetUniformLocation(p, "Sampler"), 0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    const unsigned int merged = floorProgram(1);
    blockTextureArray();
    glUseProgram(merged);
    const glm::mat4 mvp = projectionMat * w.cameraView();
    glUniformMatrix4fv(glGetUniformLocation(merged, "mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform1i(glGetUniformLocation(merged, "Blocks"), kBlockArrayUnit);
    for (auto& column : w.sectors)
        for (SectorRenderer& s : column)
            if (s.merged.vao && s.merged.elements > 0) {
                glBindVertexArray(s.merged.vao);
                glDrawElements(GL_QUADS, s.merged.elements, GL_UNSIGNED_INT, nullptr);
            }
    glUseProgram(p);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        }
        for (auto& column : w.sectors)
            for (SectorRenderer& s : column)
                for (size_t id = 0; id < s.rData.size(); ++id) {
                    const RData& r = s.rData[id];
                    if (!r.vao || r.elements == 0) continue;
                    int rp = blockAttribs.flags(static_cast<int>(id)).renderPass;
                    if ((pass == 0) != (rp == 1)) continue;
                    glBindTexture(GL_TEXTURE_2D, getTexture(blockAttribs[static_cast<int>(id)].tex));
                    glBindVertexArray(r.vao);
                    glDrawElements(GL_QUADS, r.elements, GL_UNSIGNED_INT, nullptr);
                }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    SDL_GL_SwapWindow(win);
}

// One frame as a match draws it, at x by y with the scene at 100%: world 0 the scenery, 1 a generated
// skirmish; shadows 0 off, 3 the finest map redrawn a band a frame as in a match. Medians (and the 99th
// percentile) of the wall time and of the process's CPU time, per pass, and of the floor drawn between the
// frames; frame_over_floor is the ratio of the medians.
void BM_Frame(benchmark::State& state) {
    SDL_Window* win = windowOrSkip(state);
    if (!win) return;
    const int kind = static_cast<int>(state.range(0)), shadows = static_cast<int>(state.range(1));
    const int x = static_cast<int>(state.range(2)), y = static_cast<int>(state.range(3));
    gameOptions.setString("SHADOWS", std::to_string(shadows));
    useResolution(win, x, y);
    auto w = benchWorld(win, kind);
    w->shadowSlices = 32;
    w->render(0);  // meshes, targets and the whole shadow map are made in the first frame, outside the timing
    drawFloor(*w, win, x, y);
    glFinish();
    std::vector<double> total, shadow, scene, post, cpu, floorWall, floorCpu;
    long long t = 1;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        double ca = cpuMs();
        if (shadows != 0) w->freshenShadows();
        glFinish();
        auto b = std::chrono::steady_clock::now();
        w->renderScene(t, w->sceneFitsWindow());
        glFinish();
        auto c = std::chrono::steady_clock::now();
        w->renderPost(t);
        glFinish();
        auto d = std::chrono::steady_clock::now();
        double cd = cpuMs();
        ++t;
        total.push_back(ms(a, d));
        shadow.push_back(ms(a, b));
        scene.push_back(ms(b, c));
        post.push_back(ms(c, d));
        cpu.push_back(cd - ca);
        state.SetIterationTime(ms(a, d) / 1000.0);
        state.PauseTiming();
        auto fa = std::chrono::steady_clock::now();
        double fca = cpuMs();
        drawFloor(*w, win, x, y);
        glFinish();
        floorCpu.push_back(cpuMs() - fca);
        floorWall.push_back(ms(fa, std::chrono::steady_clock::now()));
        state.ResumeTiming();
    }
    state.counters["median_ms"] = percentile(total, 0.5);
    state.counters["p99_ms"] = percentile(total, 0.99);
    state.counters["shadow_ms"] = percentile(shadow, 0.5);
    state.counters["scene_ms"] = percentile(scene, 0.5);
    state.counters["post_ms"] = percentile(post, 0.5);
    state.counters["cpu_ms"] = percentile(cpu, 0.5);
    state.counters["floor_ms"] = percentile(floorWall, 0.5);
    state.counters["floor_cpu_ms"] = percentile(floorCpu, 0.5);
    state.counters["frame_over_floor"] = percentile(total, 0.5) / percentile(floorWall, 0.5);
    state.counters["cpu_over_floor"] = percentile(cpu, 0.5) / percentile(floorCpu, 0.5);
    gameOptions.setString("SHADOWS", "3");
    useResolution(win, 800, 600);
}
BENCHMARK(BM_Frame)
    ->ArgNames({"world", "shadows", "x", "y"})
    ->Args({0, 0, 800, 600})
    ->Args({0, 3, 800, 600})
    ->Args({1, 0, 800, 600})
    ->Args({1, 3, 800, 600})
    ->Args({0, 3, 1280, 720})
    ->Args({1, 3, 1280, 720})
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Frame800x600(benchmark::State& state) {
    SDL_Window* win = windowOrSkip(state);
    if (!win) return;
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
        w.renderScene(t, w.sceneFitsWindow());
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

// Not a timing: with VOV_FRAME_DIR set, saves frames of the benchmark views, a campaign mission and a turned
// view, with shadows off and on, so two builds' pictures can be laid side by side.
void BM_SaveFrames(benchmark::State& state) {
    const char* dir = std::getenv("VOV_FRAME_DIR");
    ensureTypes();
    SDL_Window* win = dir ? window() : nullptr;
    if (!win) {
        state.SkipWithError("set VOV_FRAME_DIR, under a display");
        return;
    }
    for (auto _ : state) {
        for (int shadows : {0, 3}) {
            gameOptions.setString("SHADOWS", std::to_string(shadows));
            const std::string s = "_s" + std::to_string(shadows) + ".png";
            for (int kind : {0, 1}) {
                auto w = benchWorld(win, kind);
                saveFramePng(*w, std::string(dir) + (kind ? "/generated" : "/scenery") + s, 0);
                w->player.yaw += 160;
                w->player.pit = 30;
                saveFramePng(*w, std::string(dir) + (kind ? "/generated_back" : "/scenery_back") + s, 0);
            }
            World m(100, 100, 100, win);
            std::cout.setstate(std::ios::failbit);
            bool read = m.read("Campaign/05 Green Fire");
            std::cout.clear();
            if (read) saveFramePng(m, std::string(dir) + "/mission05" + s, 0);
        }
    }
    gameOptions.setString("SHADOWS", "3");
}
BENCHMARK(BM_SaveFrames)->Iterations(1);

// Where a frame spends its time: the steps of World::render in its order (shadow band, opaque blocks, the
// background behind them, see-through blocks, the rest of the scene, the window pass), each timed alone on
// the wall clock and in the process's CPU time. World 0 the scenery, 1 a generated skirmish; shadows 0 or 3.
void BM_ScenePieces(benchmark::State& state) {
    SDL_Window* win = windowOrSkip(state);
    if (!win) return;
    const int kind = static_cast<int>(state.range(0)), shadows = static_cast<int>(state.range(1));
    gameOptions.setString("SHADOWS", std::to_string(shadows));
    useResolution(win, 800, 600);
    auto w = benchWorld(win, kind);
    w->shadowSlices = 32;
    w->render(0);
    glFinish();
    const char* names[] = {"shadow", "opaque", "background", "see_through", "rest", "post"};
    constexpr int kPieces = 6;
    std::vector<double> wall[kPieces], cpu[kPieces];
    long long t = 1;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        double ca = cpuMs();
        auto lap = [&](int piece) {
            glFinish();
            auto b = std::chrono::steady_clock::now();
            double cb = cpuMs();
            wall[piece].push_back(ms(a, b));
            cpu[piece].push_back(cb - ca);
            a = b;
            ca = cb;
        };
        if (shadows != 0) {
            w->renderShadowSlice(static_cast<int>(w->shadowFrames % w->shadowSlices), w->shadowSlices);
            ++w->shadowFrames;
        }
        lap(0);
        w->sceneTarget = 0;
        w->beginScene(t);
        w->drawOpaque(false);
        lap(1);
        w->drawBackground();
        lap(2);
        w->drawSeeThrough();
        lap(3);
        w->drawSceneRest();
        lap(4);
        w->renderPost(t);
        lap(5);
        ++t;
        double total = 0;
        for (int i = 0; i < kPieces; ++i) total += wall[i].back();
        state.SetIterationTime(total / 1000.0);
    }
    for (int i = 0; i < kPieces; ++i) {
        state.counters[std::string(names[i]) + "_ms"] = percentile(wall[i], 0.5);
        state.counters[std::string(names[i]) + "_cpu"] = percentile(cpu[i], 0.5);
    }
    gameOptions.setString("SHADOWS", "3");
}
BENCHMARK(BM_ScenePieces)
    ->ArgNames({"world", "shadows"})
    ->Args({0, 0})
    ->Args({0, 3})
    ->Args({1, 0})
    ->Args({1, 3})
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The shadow pass redrawn a band at a time, as a match does: the cost of one band for 1, 16 and 32 bands.
void BM_ShadowBand(benchmark::State& state) {
    SDL_Window* win = windowOrSkip(state);
    if (!win) return;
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
