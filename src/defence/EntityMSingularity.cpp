/*
 * A mortar's singularity entity. For its first 100 ticks it stays above the launcher while the
 * distortion uniform deepens, then drifts along its path point by point, swallowing murk around it
 * every tick until the path runs out. Render draws a square turned to face the player, and GL
 * objects are made at the first draw that has a context. When the SINGULARITY option allows and a
 * framebuffer can be made, the world seen from the eye is first drawn into that square's texture.
 */
#include "defence/EntityMSingularity.h"

#include "app/GameOptions.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Sound.h"
#include "network/NetDraw.h"
#include "world/World.h"

#include <GL/glew.h>
#include <SDL2/SDL_video.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

bool rendering = false;

namespace {
// Side in pixels of the orb picture, of the colour and depth textures, and of the viewport the
// lens pass draws into.
const int kLensSide = 512;

// A dark violet orb with a bright rim, fading out at its edge: what the plain square shows before any lens
// view has been rendered into the texture.
const std::vector<uint8_t>& orbPicture() {
    static std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> p(static_cast<size_t>(kLensSide) * kLensSide * 4);
        for (int y = 0; y < kLensSide; ++y)
            for (int x = 0; x < kLensSide; ++x) {
                // u and v run from -1 to 1 across pixel centres, so r is 0 at the middle. The rim
                // weight is 1 at r = 0.78 and falls to about 0.31 at r = 0.9, since (0.12 × 9)² ≈
                // 1.17.
                float u = (x + 0.5f) / kLensSide * 2 - 1, v = (y + 0.5f) / kLensSide * 2 - 1;
                float r = std::sqrt(u * u + v * v);
                float rim = std::exp(-std::pow((r - 0.78f) * 9.0f, 2.0f));
                float core = r < 0.78f ? 1.0f : 0.0f;
                float alpha = r < 0.78f ? 1.0f : rim;
                uint8_t* px = &p[(static_cast<size_t>(y) * kLensSide + x) * 4];
                px[0] = static_cast<uint8_t>(std::fmin(255.0f, 20 * core + 200 * rim));
                px[1] = static_cast<uint8_t>(std::fmin(255.0f, 8 * core + 110 * rim));
                px[2] = static_cast<uint8_t>(std::fmin(255.0f, 34 * core + 255 * rim));
                px[3] = static_cast<uint8_t>(std::fmin(255.0f, 255 * alpha));
            }
        return p;
    }();
    return pixels;
}

void textureParams() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

mat4 lensView(vec3 P, vec3 spot) {
    float dx = spot.x - P.x, dy = spot.y - P.y, dz = spot.z - P.z;
    // turn is the heading of spot around the vertical and tilt its angle down from straight up. A
    // spot level with P gives tilt 90 and no x rotation, and a spot straight along +z gives a y
    // rotation of -180 degrees.
    float turn = static_cast<float>(std::atan2(dx, dz) * 180 / 3.14159);
    float tilt = static_cast<float>(std::atan2(std::sqrt(dx * dx + dz * dz), dy) * 180 / 3.14159);
    return glm::rotate(mat4(1.0f), glm::radians(tilt - 90), vec3(1, 0, 0)) *
           glm::rotate(mat4(1.0f), glm::radians(-(turn + 180)), vec3(0, 1, 0)) * glm::translate(mat4(1.0f), -P);
}

EntityMSingularity::EntityMSingularity(World* w, vec3 start, const std::list<vec3>& p, int d, float s)
    : Entity(w, start), rend(getEntityRenderer(w)), path(p), dmg(d), size(s), spot(start) {
    // place walks the path, and spot starts at the launch point and follows pos only when drawn.
    place = path.begin();
    // Nowhere to go: nothing to swallow on the way either.
    if (path.empty()) alive = false;
}

EntityMSingularity::~EntityMSingularity() {
    if (frameBuffer) glDeleteFramebuffers(1, &frameBuffer);
    if (texture) glDeleteTextures(1, &texture);
    if (frameDepth) glDeleteTextures(1, &frameDepth);
    releaseArrays(vao, vbo, 2);
}

void EntityMSingularity::update() {
    if (place == path.end()) {
        alive = false;
        return;
    }
    life += 1;
    // d is measured to the point before stepping past it. On the tick a point is reached, the move
    // below covers only the remaining distance of under 0.1 and lands on it.
    vec3 d = *place - pos;
    if (glm::dot(d, d) < 0.01f) ++place;
    swallow();
    if (place == path.end()) {
        soundManager.play("SH1", 1.0f);
        alive = false;
        return;
    }
    // From tick 100 it moves at most speed a tick. Before that it stays put while distort.y falls
    // toward -0.99 and distort.w toward about -1.49.
    if (life >= 100) {
        if (glm::dot(d, d) > speed * speed)
            pos += glm::normalize(d) * speed;
        else
            pos += d;
    } else {
        distort.y = -static_cast<float>(life) / 100;
        distort.w = -1.5f * static_cast<float>(life) / 100;
    }
}

void EntityMSingularity::swallow() {
    int tx = int(pos.x), ty = int(pos.y), tz = int(pos.z);
    float fx = static_cast<float>(tx), fy = static_cast<float>(ty), fz = static_cast<float>(tz);
    // Whole cells from int(pos) - size to int(pos) + size are scanned on each axis, y from the top
    // down. Size 1.5 at (10.2, 5.7, 3.9) visits x 8 to 11, y 6 down to 4 and z 1 to 4.
    for (int x = int(fx - size); static_cast<float>(x) <= fx + size; ++x)
        for (int y = int(fy + size); static_cast<float>(y) >= fy - size; --y)
            for (int z = int(fz - size); static_cast<float>(z) <= fz + size; ++z) {
                Block b = getWBlock(world, x, y, z);
                if (b.type != BlockType::Murk) continue;
                // Murk below 0 (from a hand-made map) is taken for nothing: it never adds to the budget.
                const int cost = std::max(0, static_cast<int>(b.data));
                // A cell goes only when the budget strictly exceeds its strength. With 10 left,
                // strength 4 is removed and leaves 6, and a following strength 6 is worn to 0
                // without being removed.
                if (dmg > cost) {
                    dmg -= cost;
                    setBlockWithNotify(world, x, y, z, BlockType::Air, 10);
                } else {
                    // Too strong to take whole: it is worn by the full budget, which stays.
                    setBlockData(world, x, y, z, b.data - dmg);
                }
            }
}

void EntityMSingularity::makeTexture() {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    textureParams();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kLensSide, kLensSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, orbPicture().data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool EntityMSingularity::makeFrameBuffer() {
    glGenTextures(1, &frameDepth);
    glBindTexture(GL_TEXTURE_2D, frameDepth);
    textureParams();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kLensSide, kLensSide, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    // The caller's framebuffer is saved and rebound after the status check, so making the lens
    // buffer leaves the current draw target as it was.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, frameDepth, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) std::cerr << "singularity buffer create failed" << std::endl;
    return complete;
}

void EntityMSingularity::makeSquare() {
    const float corners[12] = {-size, -size, 0, -size, size, 0, size, size, 0, size, -size, 0};
    const float tex[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo[1]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(tex), tex, GL_STATIC_DRAW);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(2);
    glBindVertexArray(0);
}

void EntityMSingularity::render(unsigned int program) {
    if (isShadowPass(program) || rendering) return;
    // A world run without a screen never draws; a draw call without a context must not make GL objects.
    if (!SDL_GL_GetCurrentContext() || !glGenFramebuffers) return;
    spot = pos;
    if (!texture) makeTexture();
    if (!vao) makeSquare();
    bool lens = gameOptions.getBool("SINGULARITY", true);
    // The framebuffer is tried only once. After a failure lensFailed keeps the plain mode without
    // retrying every frame.
    if (lens && !frameBuffer && !lensFailed) lensFailed = !makeFrameBuffer();
    lens = lens && !lensFailed;
    Player* player = getPlayer(world);
    if (lens) {
        // The world behind the square, seen from the eye: a frustum whose near face is the square itself.
        rendering = true;
        vec3 eye = player->getPos();
        // The near plane sits at the square's distance, floored at 0.05 so the frustum stays valid
        // when the eye reaches the spot.
        float near = std::max(glm::length(eye - spot), 0.05f);
        glUseProgram(program);
        setUniform(program, "modelMatrix", mat4(1.0f));
        setUniform(program, "viewMatrix", lensView(eye, spot));
        // With ±size at that near distance, the frustum's near face matches the square exactly.
        setUniform(program, "projectionMatrix", glm::frustum(-size, size, -size, size, near, 500.0f));
        glViewport(0, 0, kLensSide, kLensSide);
        renderSingle(world, frameBuffer);
    }
    glUseProgram(program);
    setUniform(program, "dort", distort);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The square is turned by the player's yaw and pitch so it always faces the eye.
    mat4 model = glm::translate(mat4(1.0f), spot) * glm::rotate(mat4(1.0f), glm::radians(-player->yaw), vec3(0, 1, 0)) *
                 glm::rotate(mat4(1.0f), glm::radians(-player->pit), vec3(1, 0, 0));
    setUniform(program, "modelMatrix", model);
    // Mode 7 shows the lens view just drawn, and mode 8 whatever the texture already holds.
    setUniform(program, "mode", lens ? 7 : 8);
    glBindVertexArray(vao);
    glDrawArrays(GL_QUADS, 0, 4);
    glBindVertexArray(0);
    rendering = false;
}
