// The world's drawing: face extraction for sector meshes, render targets and the passes of a frame.
#include "app/GameOptions.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"
#include "render/Frustum.h"
#include "render/Screenshot.h"
#include "world/World.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

void World::renderSector(int sx, int sz, SectorRenderer& s) {
    int x0 = 10 * sx, z0 = 10 * sz;
    if (x0 < 0 || static_cast<unsigned>(x0) >= width || z0 < 0 || static_cast<unsigned>(z0) >= depth) return;
    minx = x0;
    minz = z0;
    maxx = std::min(x0 + 10, static_cast<int>(width));
    maxz = std::min(z0 + 10, static_cast<int>(depth));
    const int h = static_cast<int>(height), W = static_cast<int>(width), D = static_cast<int>(depth);
    // What each cell is to the face test, by type: 0 draws nothing and hides nothing (so is everything outside
    // the world), 1 solid, kSlope solid but hiding nothing, and a see-through block its own render pass.
    constexpr uint8_t kSlope = 255;
    auto kindOf = [](int t) -> uint8_t {
        int p = blockAttribs.flags(t).renderPass;
        return t == BlockType::Slope && p == 1 ? kSlope : static_cast<uint8_t>(std::min(p, 254));
    };
    uint8_t kinds[64];
    for (int t = 0; t < 64; ++t) kinds[t] = kindOf(t);

    // The kinds of the sector's cells and of a ring of one cell around it, laid out so that the six neighbours
    // of a cell are fixed strides away: (x, y, z) sits at ((x - x0 + 1) * ny + y + 1) * nz + z - z0 + 1.
    const int nx = maxx - x0 + 2, ny = h + 2, nz = maxz - z0 + 2;
    static thread_local std::vector<uint8_t> kind;
    kind.assign(static_cast<size_t>(nx) * ny * nz, 0);
    auto at = [&](int x, int y, int z) { return (static_cast<size_t>(x - x0 + 1) * ny + (y + 1)) * nz + (z - z0 + 1); };
    // Glow needs a look at the eight cells around every vertex; the same pass tells whether any murk is near.
    bool murk = false;
    const int zLo = std::max(z0 - 1, 0), zHi = std::min(maxz + 1, D);
    for (int x = std::max(x0 - 1, 0); x < std::min(maxx + 1, W); ++x)
        for (int y = 0; y < h; ++y) {
            const Block* row = &cell(x, y, 0);
            uint8_t* out = &kind[at(x, y, 0)];
            for (int z = zLo; z < zHi; ++z) {
                int t = row[z].type;
                murk |= t == BlockType::Murk;
                out[z] = static_cast<unsigned>(t) < 64 ? kinds[t] : kindOf(t);
            }
        }
    s.glowing = murk;

    const ptrdiff_t strideX = static_cast<ptrdiff_t>(ny) * nz, strideY = nz;
    for (int x = x0; x < maxx; ++x)
        for (int y = 0; y < h; ++y) {
            const Block* row = &cell(x, y, 0);
            const uint8_t* k = &kind[at(x, y, 0)];
            for (int z = z0; z < maxz; ++z) {
                const uint8_t c = k[z];
                if (c == 0) continue;
                const uint8_t* q = k + z;
                // Most solid cells lie deep inside the ground: one test of all six neighbours throws them out.
                if (c == 1 && ((q[-strideX] ^ 1) | (q[strideX] ^ 1) | (q[-strideY] ^ 1) | (q[strideY] ^ 1) |
                               (q[-1] ^ 1) | (q[1] ^ 1)) == 0)
                    continue;
                // Neighbours x-1, x+1, y-1, y+1, z-1, z+1. A solid block hides every face, a slope none; a
                // see-through block hides the faces between blocks of its own kind.
                const uint8_t n[6] = {q[-strideX], q[strideX], q[-strideY], q[strideY], q[-1], q[1]};
                int bits = 0;
                if (c == 1 || c == kSlope) {
                    for (int i = 0; i < 6; ++i) bits |= (n[i] != 1) << i;
                } else {
                    for (int i = 0; i < 6; ++i) bits |= (n[i] != 1 && n[i] != c) << i;
                }
                if (bits) s.addCube(glm::vec4(x, y, z, bits), row[z].type);
            }
        }
    s.glowing = true;
}

void World::markAllSectors() {
    for (auto& column : sectors)
        for (SectorRenderer& s : column) s.needUpdate = true;
}

namespace {
void texture2D(GLTexture& tex, GLint internal, GLenum format, GLenum type, int w, int h) {
    glBindTexture(GL_TEXTURE_2D, tex.create());
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Whether any of a sector's column of cells lies in the view.
bool columnSeen(const Frustum& view, const SectorRenderer& s, unsigned int height) {
    glm::vec3 lo(s.posX * 10.0f, 0.0f, s.posZ * 10.0f);
    return view.boxVisible(lo, lo + glm::vec3(10.0f, static_cast<float>(height), 10.0f));
}

int xres() { return gameOptions.getInt("XRES", 800); }
int yres() { return gameOptions.getInt("YRES", 600); }
}  // namespace

glm::mat4 World::cameraView() const {
    glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(player.pit), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(player.yaw), glm::vec3(0, 1, 0));
    return glm::translate(m, -player.getPos());
}

int World::edgeGround() const {
    const int W = static_cast<int>(width), H = static_cast<int>(height), D = static_cast<int>(depth);
    std::vector<int> tops;
    auto column = [&](int x, int z) {
        int y = H - 1;
        while (y >= 0 && cell(x, y, z).type == BlockType::Air) --y;
        if (y >= 0) tops.push_back(y);
    };
    for (int x = 0; x < W; ++x) {
        column(x, 0);
        if (D > 1) column(x, D - 1);
    }
    for (int z = 1; z + 1 < D; ++z) {
        column(0, z);
        if (W > 1) column(W - 1, z);
    }
    if (tops.empty()) return -1;
    std::nth_element(tops.begin(), tops.begin() + tops.size() / 2, tops.end());
    return tops[tops.size() / 2];
}

glm::mat4 World::lightProjection() const {
    float w = static_cast<float>(width), d = static_cast<float>(depth);
    return glm::ortho(-0.65f * w, 0.65f * w, -0.65f * d, 0.65f * d, 100.0f, 1000.0f);
}

glm::mat4 World::lightView() const {
    glm::vec3 centre(width / 2.0f, height / 2.0f, depth / 2.0f);
    // The sun starts straight above the centre, where "up" is the direction of view and gives no
    // matrix at all; there the light's up is the world's z instead.
    glm::vec3 toCentre = centre - sunPos;
    glm::vec3 up(0, 1, 0);
    if (glm::length(glm::cross(toCentre, up)) <= 1e-4f * glm::length(toCentre)) up = glm::vec3(0, 0, -1);
    return glm::lookAt(sunPos, centre, up);
}

glm::mat4 World::shadowBias() {
    return glm::mat4(glm::vec4(0.5f, 0, 0, 0), glm::vec4(0, 0.5f, 0, 0), glm::vec4(0, 0, 0.5f, 0),
                     glm::vec4(0.5f, 0.5f, 0.5f, 1));
}

namespace {
// Units 1 and 2 hold this world's shadow map and scene image while it draws.
void bindFrameTextures(unsigned int shadowTex, unsigned int sceneTex) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, sceneTex);
    glActiveTexture(GL_TEXTURE0);
}
}  // namespace

void World::ensureRenderTargets() {
    if (sceneBuffer) {
        // Another world may have had the units since (a test, a menu preview): take them back.
        bindFrameTextures(shadowTexture, sceneTexture);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneBuffer.create());
    sizeSceneTargets();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sceneDepth, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::cerr << "scenebuffer create failed" << std::endl;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowBuffer.create());
    // Sixteen bits resolve the light's depth range to a seventieth of a block, far finer than the lookup's offset;
    // half the bytes of a 24-bit map make every lookup of a software rasteriser cheaper.
    texture2D(shadowTexture, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_FLOAT, SHADOWBUFF_X, SHADOWBUFF_Y);
    // The sampler compares and blends four texels in one fetch: soft shadow edges at a quarter of the
    // lookups.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map is sunlit: the border lies at the far plane.
    const GLfloat far[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::cerr << "framebuffer create failed" << std::endl;
    // A map never drawn (shadows off) lies at the far plane, so everything is sunlit.
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const unsigned int block = shaders["block"], shadow = shaders["shadow"];
    glUseProgram(shadow);
    setUniform(shadow, "projectionMatrix", lightProjection());
    glUseProgram(block);
    setUniform(block, "shadowpMatrix", lightProjection());
    setUniform(block, "shadowbMatrix", shadowBias());
    setUniform(block, "shadowBuff", glm::ivec2(SHADOWBUFF_X, SHADOWBUFF_Y));
    glUseProgram(0);

    bindFrameTextures(shadowTexture, sceneTexture);
    glBindTexture(GL_TEXTURE_2D, 0);

    static const float quad[] = {0, 0, -10, 0, 100, -10, 100, 100, -10, 100, 0, -10};
    static const float quadTex[] = {0, 0, 0, 1, 1, 1, 1, 0};
    glBindVertexArray(vao.create());
    uploadAttribute(vbo[0], 0, 3, quad, sizeof(quad));
    uploadAttribute(vbo[1], 2, 2, quadTex, sizeof(quadTex));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void World::sizeSceneTargets() {
    sceneW = renderScale.side(xres());
    sceneH = renderScale.side(yres());
    texture2D(sceneTexture, GL_RGB, GL_RGB, GL_FLOAT, sceneW, sceneH);
    // A scene smaller than the window is stretched smoothly rather than in blocks of pixels.
    GLint filter = sceneW == xres() && sceneH == yres() ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    texture2D(sceneDepth, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT, sceneW, sceneH);
    glBindTexture(GL_TEXTURE_2D, 0);
}

int World::landscapeLevel() {
    if (landscapeStale) {
        landscapeHeight = edgeGround();
        landscapeStale = false;
    }
    return landscapeHeight;
}

void World::refreshSector(SectorRenderer& s) {
    if (!s.needUpdate) return;
    if (s.posX == 0 || s.posZ == 0 || (s.posX + 1) * 10 >= static_cast<int>(width) ||
        (s.posZ + 1) * 10 >= static_cast<int>(depth))
        landscapeStale = true;
    renderSector(s.posX, s.posZ, s);
    for (RData& r : s.rData) SectorRenderer::mergeRuns(r);
    s.genMesh();
    s.needUpdate = false;
    markShadowBands(s.posX, s.posZ);
}

void World::render(long long t) {
    ensureRenderTargets();
    const bool shadows = gameOptions.getInt("SHADOWS", 3) != 0;
    // Without shadows no fragment looks the map up: a zero bias gives every fragment w = 0.
    const unsigned int block = shaders["block"];
    glUseProgram(block);
    setUniform(block, "shadowbMatrix", shadows ? shadowBias() : glm::mat4(0.0f));
    glUseProgram(0);
    if (shadows) freshenShadows();
    // At full size the scene image would only be copied to the window as it is: the scene goes there itself,
    // which spares a software rasteriser a pass over every pixel and the memory of a second image.
    renderScene(t, sceneFitsWindow());
    renderPost(t);
}

bool World::sceneFitsWindow() const { return sceneW == xres() && sceneH == yres(); }

void World::renderScene(long long t, bool toWindow) {
    sceneTarget = toWindow ? 0u : static_cast<unsigned int>(sceneBuffer);
    drawScene(t, true);
    sceneImageStale = toWindow;
    lastSceneTime = t;
}

void World::drawScene(long long t, bool remesh) {
    beginScene(t);
    drawOpaque(remesh);
    drawBackground();
    drawSeeThrough();
    drawSceneRest();
}

bool World::backgroundTakesGlass() const {
    const glm::vec3 eye = player.getPos(), box(width, height, depth);
    return glassOnBackground && glm::all(glm::greaterThan(eye, glm::vec3(0.0f))) && glm::all(glm::lessThan(eye, box));
}

namespace {
// The bounds wall's "depth": how strongly its glass shows.
constexpr float kWallDepth = 0.3f;
}  // namespace

void World::beginScene(long long t) {
    ensureRenderTargets();
    const unsigned int block = shaders["block"];
    lookUpShadows(gameOptions.getInt("SHADOWS", 3) != 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
    glViewport(0, 0, sceneW, sceneH);
    // From inside the world every pixel that no block covers lies behind one wall of the bounds' glass: the sky
    // (the clear colour), the landscape and the sun take its tint as they are drawn, and only the wall's lines
    // are blended over them. From outside a view may cross no wall or two, and the whole box is drawn.
    GLfloat sky[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, sky);
    if (backgroundTakesGlass()) {
        const glm::vec4 glass = BlockRenderer::glassTint(kWallDepth);
        const glm::vec3 tinted = glm::mix(glm::vec3(sky[0], sky[1], sky[2]), glm::vec3(glass), glass.a);
        glClearColor(tinted.r, tinted.g, tinted.b, sky[3]);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(sky[0], sky[1], sky[2], sky[3]);
    glUseProgram(block);
    setUniform(block, "viewMatrix", cameraView());
    setUniform(block, "time", static_cast<float>(t));
    setUniform(block, "depth", kWallDepth);
    setUniform(block, "glassBox", glm::vec3(width, height, depth));
    setUniform(block, "sunPos", sunPos);
    setUniform(block, "playerPos", player.getPos());
}

void World::drawOpaque(bool remesh) {
    const unsigned int block = shaders["block"];
    // The world takes the near half of the depth range and the background (landscape, sun, bounds box) the far
    // half: drawn after the opaque blocks, the background lies behind every one of them as if the depth had been
    // cleared under them, and it is shaded only where no block stands.
    glDepthRange(0.0, 0.5);
    // All opaque batches before any see-through one. Columns out of view are skipped, but still meshed
    // when they changed, so turning round never waits on a backlog.
    const Frustum view(projectionMat * cameraView());
    // Nearest columns first: what they cover is then rejected by depth before it is shaded.
    std::vector<std::pair<float, SectorRenderer*>> near;
    inView.clear();
    const glm::vec3 eye = player.getPos();
    for (auto& column : sectors)
        for (SectorRenderer& s : column) {
            if (remesh) refreshSector(s);
            if (!columnSeen(view, s, height)) continue;
            inView.push_back(&s);
            glm::vec2 d(s.posX * 10.0f + 5.0f - eye.x, s.posZ * 10.0f + 5.0f - eye.z);
            near.emplace_back(glm::dot(d, d), &s);
        }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SectorRenderer*> nearFirst;
    nearFirst.reserve(near.size());
    for (auto& n : near) nearFirst.push_back(n.second);
    SectorRenderer::renderOpaque(nearFirst, block);
}

void World::drawBackground() {
    const unsigned int block = shaders["block"];
    const bool inside = backgroundTakesGlass();
    const glm::vec3 box(width, height, depth);
    glDepthRange(0.5, 1.0);
    glUseProgram(block);
    setUniform(block, "glass", inside ? BlockRenderer::glassTint(kWallDepth) : glm::vec4(0.0f));
    blockRend.renderLandScape(glm::vec3(width, landscapeLevel(), depth));
    glUseProgram(block);
    setUniform(block, "mode", 8);
    blockRend.renderSun(sunPos, player);
    glUseProgram(block);
    setUniform(block, "glass", glm::vec4(0.0f));
    if (inside)
        blockRend.renderBoundsLines(box);
    else
        blockRend.renderField(box, glm::vec3(0));
    glDepthRange(0.0, 0.5);
}

void World::drawSeeThrough() {
    const unsigned int block = shaders["block"];
    for (SectorRenderer* s : inView) s->render2(block);
}

void World::drawSceneRest() {
    const unsigned int block = shaders["block"];
    if (player.selected != glm::vec3(0)) {
        glUseProgram(block);
        setUniform(block, "mode", 0);
        bool onFace = editorMode ? player.mode != 0 : player.mode == 2;
        blockRend.renderOutline(player.selected + (onFace ? player.selFace : glm::vec3(0)));
        // The blueprint chosen in template mode, as a ghost where it would be stamped.
        if (player.mode == 3 && player.tempMode > 0 &&
            static_cast<size_t>(player.tempMode) <= player.templates.size()) {
            setUniform(block, "mode", 4);
            blockRend.renderTemplate(player.templates[static_cast<size_t>(player.tempMode - 1)],
                                     player.selected + player.selFace);
        }
    }
    if (player.remStatus > 0) pRend.renderRemoval();

    for (ActiveBlock* a : actives)
        if (a->getType() != ActiveType::Shield) a->render(block);
    for (auto& column : sectors)
        for (SectorRenderer& s : column) s.renderEntities(block);
    // Shields are see-through: last, over everything they enclose.
    for (ActiveBlock* a : actives)
        if (a->getType() == ActiveType::Shield) a->render(block);
    glDepthRange(0.0, 1.0);
    glUseProgram(0);
}

void World::renderShadowMap() { renderShadowSlice(0, 1); }

void World::freshenShadows() {
    if (shadowFrames == 0) {
        renderShadowMap();
        shadowStale.assign(static_cast<size_t>(std::max(1, shadowSlices)), false);
        ++shadowFrames;
        return;
    }
    if (holdShadows) return;
    const int slices = std::max(1, shadowSlices);
    shadowStale.resize(static_cast<size_t>(slices), false);
    // Sectors changed since the last frame are rebuilt first, which marks their bands.
    for (auto& column : sectors)
        for (SectorRenderer& s : column) refreshSector(s);
    const auto stale = std::find(shadowStale.begin(), shadowStale.end(), true);
    int band = stale == shadowStale.end() ? -1 : static_cast<int>(stale - shadowStale.begin());
    // A map of one band is redrawn whole every frame, as it always was.
    if (band < 0 && (slices == 1 || shadowFrames % 2 == 1)) band = shadowRound++ % slices;
    if (band >= 0) renderShadowSlice(band, slices);
    ++shadowFrames;
}

void World::markShadowBands(int sx, int sz) {
    if (shadowStale.empty()) return;
    const glm::mat4 light = lightProjection() * lightView();
    float lo = 1.0f, hi = -1.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 p(10.0f * (sx + (corner & 1)), (corner & 2) ? static_cast<float>(height) : 0.0f,
                          10.0f * (sz + ((corner >> 2) & 1)), 1.0f);
        const float x = (light * p).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    const int slices = static_cast<int>(shadowStale.size());
    auto bandOf = [&](float x) { return std::clamp(static_cast<int>((x + 1.0f) * 0.5f * slices), 0, slices - 1); };
    for (int b = bandOf(lo); b <= bandOf(hi); ++b) shadowStale[static_cast<size_t>(b)] = true;
}

void World::renderShadowSlice(int slice, int slices) {
    ensureRenderTargets();
    const unsigned int shadow = shaders["shadow"], block = shaders["block"];
    glBindFramebuffer(GL_FRAMEBUFFER, shadowBuffer);
    glViewport(0, 0, SHADOWBUFF_X, SHADOWBUFF_Y);
    // The slice is a band of the map's columns: only its depth is cleared and redrawn, and only the world
    // columns the band's part of the light's view can see are drawn into it. Bands run up and down the
    // map because the light's view keeps the world's up direction: a tall column stays in few of them.
    const int x0 = SHADOWBUFF_X * slice / slices, x1 = SHADOWBUFF_X * (slice + 1) / slices;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, 0, x1 - x0, SHADOWBUFF_Y);
    glClear(GL_DEPTH_BUFFER_BIT);
    glm::mat4 light = lightView();
    // Clip space stretched so the band fills it: the band's middle moves to 0, its width to 2.
    const float middle = -1.0f + static_cast<float>(x0 + x1) / static_cast<float>(SHADOWBUFF_X);
    const float stretch = static_cast<float>(SHADOWBUFF_X) / static_cast<float>(std::max(1, x1 - x0));
    const glm::mat4 band = glm::scale(glm::mat4(1.0f), glm::vec3(stretch, 1.0f, 1.0f)) *
                           glm::translate(glm::mat4(1.0f), glm::vec3(-middle, 0.0f, 0.0f));
    const Frustum seen(band * lightProjection() * light);
    glUseProgram(shadow);
    setUniform(shadow, "viewMatrix", light);
    glUseProgram(block);
    setUniform(block, "shadowvMatrix", light);
    // See-through batches cast no shadow.
    std::vector<SectorRenderer*> inBand;
    for (auto& column : sectors)
        for (SectorRenderer& s : column) {
            refreshSector(s);
            if (columnSeen(seen, s, height)) inBand.push_back(&s);
        }
    SectorRenderer::renderOpaque(inBand, shadow);
    for (ActiveBlock* a : actives) a->render(shadow);
    glDisable(GL_SCISSOR_TEST);
    // This band now shows every sector as it is (those rebuilt just above included).
    if (slices == static_cast<int>(shadowStale.size())) shadowStale[static_cast<size_t>(slice)] = false;
    glUseProgram(0);
    glViewport(0, 0, xres(), yres());
}

void World::drawScreenQuad(int mode, glm::vec4 rect) {
    const unsigned int post = shaders["post"];
    glUseProgram(post);
    setUniform(post, "mode", mode);
    setUniform(post, "modelMatrix", glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(rect.x, rect.y, 0.0f)),
                                               glm::vec3(rect.z / 100.0f, rect.w / 100.0f, 1.0f)));
    setUniform(post, "hp", player.health / 100.0f);
    glBindVertexArray(vao);
    glDrawArrays(GL_QUADS, 0, 4);
    glBindVertexArray(0);
}

void World::drawSceneQuad() {
    glViewport(0, 0, xres(), yres());
    drawScreenQuad(0);
}

void World::drawHurt() {
    if (player.health >= 100) return;
    // The red closes in from the edges and leaves an ellipse in the middle untouched (see hurtRed in the post
    // program); only the frame around the largest rectangle inside that ellipse is drawn, which spares a
    // software rasteriser most of the window's pixels while the player is hurt.
    const float hurt = std::clamp(1.0f - player.health / 100.0f, 0.0f, 1.0f);
    const float reach = (1.05f - 0.75f * hurt) / 1.6f * 0.99f / std::sqrt(2.0f);
    const float halfW = std::clamp(reach * 100.0f, 0.0f, 50.0f), halfH = std::clamp(reach / 1.15f * 100.0f, 0.0f, 50.0f);
    const glm::vec4 bands[4] = {{0, 0, 100, 50 - halfH},
                                {0, 50 + halfH, 100, 50 - halfH},
                                {0, 50 - halfH, 50 - halfW, 2 * halfH},
                                {50 + halfW, 50 - halfH, 50 - halfW, 2 * halfH}};
    for (const glm::vec4& b : bands)
        if (b.z > 0 && b.w > 0) drawScreenQuad(6, b);
    // The HUD that follows places its pieces in the same program.
    setUniform(shaders["post"], "modelMatrix", glm::mat4(1.0f));
}

void World::composeScene() {
    ensureRenderTargets();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, xres(), yres());
    if (sceneTarget == 0) {
        // The scene is in the window already; the HUD lies in front of it, not among its blocks.
        glClear(GL_DEPTH_BUFFER_BIT);
        drawHurt();
    } else {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawSceneQuad();
    }
}

void World::renderPost(long long) {
    composeScene();
    if (editorMode)
        pRend.renderEditorHUD();
    else
        pRend.renderHUD();
    glUseProgram(0);
    if (screenshotWanted && screen) {
        screenshotWanted = false;
        // Said on the HUD as well as on stderr: a player pressing the key is looking at the game, not a console.
        std::string why;
        if (!takeScreenshot(&why)) player.refuse("Could not save the screenshot: " + why);
    }
    if (screen) {
        // The drawing is finished first, so what the swap blocks for is the display alone: a frame's work is judged
        // without it, and a slow GPU still shows as work.
        glFinish();
        const auto before = std::chrono::steady_clock::now();
        SDL_GL_SwapWindow(screen);
        swapWaitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    }
}

void World::renderForSingle(unsigned int target) {
    ensureRenderTargets();
    const unsigned int block = shaders["block"];
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(block);
    blockRend.renderLandScape(glm::vec3(width, landscapeLevel(), depth));
    glClear(GL_DEPTH_BUFFER_BIT);
    // One pass over every sector's opaque batches, texture by texture, as the main scene draws them.
    std::vector<SectorRenderer*> all;
    for (auto& column : sectors)
        for (SectorRenderer& s : column) all.push_back(&s);
    SectorRenderer::renderOpaque(all, block);
    for (SectorRenderer* s : all) s->render2(block);
    blockRend.renderField(glm::vec3(width, height, depth), glm::vec3(0));
    // The lens shows what the frame shows, the block being dug included.
    if (player.remStatus > 0) pRend.renderRemoval();
    glUseProgram(block);
    setUniform(block, "mode", 0);
    blockRend.renderSun(sunPos, player);
    for (ActiveBlock* a : actives) a->render(block);
    for (auto& column : sectors)
        for (SectorRenderer& s : column) s.renderEntities(block);
    // The caller may have set its own view; the scene pass carries on with the player's.
    glUseProgram(block);
    setUniform(block, "viewMatrix", cameraView());
    setUniform(block, "projectionMatrix", projectionMat);
    glViewport(0, 0, sceneW, sceneH);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
    glUseProgram(0);
}

void World::renderForDialog() {
    ensureRenderTargets();
    if (sceneImageStale) {
        // The last frame went straight to the window and is gone with the swap: the same view, meshes as they
        // were, is drawn once more into the scene image, which then stands behind the dialog while it is up.
        sceneTarget = sceneBuffer;
        drawScene(lastSceneTime, false);
        sceneImageStale = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    drawSceneQuad();
    glUseProgram(0);
}

void renderSingle(World* w, unsigned int target) { w->renderForSingle(target); }

void renderTemplateIcon(World* w, const Template& t, glm::vec3 pos) { w->blockRend.renderTemplateIcon(t, pos); }
