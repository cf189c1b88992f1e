#include "render/BlockRenderer.h"

#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"
#include "ui/Player.h"
#include "world/Block.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

// Six faces of four: bottom, top, x = 0, x = 1, z = 0, z = 1.
const float BlockRenderer::cubeCoords[24 * 3] = {
    0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0,  // bottom
    1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1, 0,  // top
    0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0,  // x = 0
    1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0,  // x = 1
    0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0,  // z = 0
    1, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1,  // z = 1
};
const float BlockRenderer::cubeTex[24 * 2] = {
    0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0,
    0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0,
};

namespace {
const int topFirst = 4;
}

void BlockRenderer::bindCube() {
    if (!vao) {
        glBindVertexArray(vao.create());
        uploadAttribute(vbo[0], 0, 3, cubeCoords, sizeof(cubeCoords));
        uploadAttribute(vbo[1], 2, 2, cubeTex, sizeof(cubeTex));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glBindVertexArray(vao);
}

void BlockRenderer::draw(unsigned int p, const glm::mat4& model, unsigned int primitive, int first, int count) {
    setUniform(p, "modelMatrix", model);
    bindCube();
    glDrawArrays(primitive, first, count);
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

glm::mat4 BlockRenderer::landscapeModel(glm::vec3 pos) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(-5 * pos.x, pos.y, -5 * pos.z));
    return glm::scale(m, glm::vec3(10 * pos.x, 1, 10 * pos.z));
}

glm::mat4 BlockRenderer::sunModel(glm::vec3 pos, float yaw, float pit) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pos);
    m = glm::rotate(m, glm::radians(-yaw), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(90 - pit), glm::vec3(1, 0, 0));
    return glm::scale(m, glm::vec3(80, 80, 80));
}

glm::mat4 BlockRenderer::fieldModel(glm::vec3 pos, glm::vec3 src) {
    return glm::scale(glm::translate(glm::mat4(1.0f), src), pos);
}

glm::mat4 BlockRenderer::outlineModel(glm::vec3 pos) {
    return glm::scale(glm::translate(glm::mat4(1.0f), pos - glm::vec3(0.05f)), glm::vec3(1.1f));
}

glm::mat4 BlockRenderer::entityBlockModel(glm::vec3 pos) {
    return glm::scale(glm::translate(glm::mat4(1.0f), pos - glm::vec3(0.25f)), glm::vec3(0.5f));
}

void BlockRenderer::renderLandScape(glm::vec3 pos) {
    unsigned int p = shaders["block"];
    glUseProgram(p);
    setUniform(p, "mode", 5);
    const unsigned int tex = getTexture("country");
    glBindTexture(GL_TEXTURE_2D, tex);
    // Drawn after the blocks, the landscape shows only where none stands: a program that never discards lets
    // the rasteriser drop the hidden part before shading it.
    const unsigned int solid = solidProgram(p, 5);
    if (solid && textureOpaque(tex)) glUseProgram(solid);
    GLint cullFace = GL_BACK;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
    GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    draw(p, landscapeModel(pos), GL_QUADS, topFirst, 4);
    glCullFace(static_cast<GLenum>(cullFace));
    if (!culling) glDisable(GL_CULL_FACE);
}

void BlockRenderer::renderSun(glm::vec3 pos, const Player& player) {
    unsigned int p = shaders["block"];
    glUseProgram(p);
    glBindTexture(GL_TEXTURE_2D, getTexture("sun"));
    draw(p, sunModel(pos, player.yaw, player.pit), GL_QUADS, topFirst, 4);
}

void BlockRenderer::renderField(glm::vec3 pos, glm::vec3 src) {
    unsigned int p = shaders["block"];
    glUseProgram(p);
    setUniform(p, "mode", 6);
    glBindTexture(GL_TEXTURE_2D, getTexture("dne"));
    draw(p, fieldModel(pos, src), GL_QUADS, 0, 24);
}

glm::vec4 BlockRenderer::glassTint(float depth) { return glm::vec4(0.7f, 0.82f, 1.0f, depth * 0.1f); }

void BlockRenderer::boundsLineStrips(glm::vec3 size, std::vector<float>& coords, std::vector<float>& tex) {
    coords.clear();
    tex.clear();
    const float w = lineHalfWidth;
    for (int f = 0; f < 6; ++f) {
        const glm::vec3 p0(cubeCoords[12 * f], cubeCoords[12 * f + 1], cubeCoords[12 * f + 2]);
        const glm::vec3 p1(cubeCoords[12 * f + 3], cubeCoords[12 * f + 4], cubeCoords[12 * f + 5]);
        const glm::vec3 p3(cubeCoords[12 * f + 9], cubeCoords[12 * f + 10], cubeCoords[12 * f + 11]);
        const glm::vec2 t0(cubeTex[8 * f], cubeTex[8 * f + 1]), t1(cubeTex[8 * f + 2], cubeTex[8 * f + 3]),
            t3(cubeTex[8 * f + 6], cubeTex[8 * f + 7]);
        const glm::vec3 e1 = p1 - p0, e2 = p3 - p0;
        int a = 0, b = 0;
        for (int k = 0; k < 3; ++k) {
            if (e1[k] != 0) a = k;
            if (e2[k] != 0) b = k;
        }
        // A rectangle of the face from lo to hi in world units along a and b.
        auto strip = [&](glm::vec2 lo, glm::vec2 hi) {
            lo = glm::max(lo, glm::vec2(0.0f));
            hi = glm::min(hi, glm::vec2(size[a], size[b]));
            if (hi.x <= lo.x || hi.y <= lo.y) return;
            const glm::vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
            for (const glm::vec2& c : corners) {
                glm::vec3 p = p0;
                p[a] = c.x / size[a];
                p[b] = c.y / size[b];
                const glm::vec2 t = t0 + glm::dot(p - p0, e1) * (t1 - t0) + glm::dot(p - p0, e2) * (t3 - t0);
                coords.insert(coords.end(), {p.x, p.y, p.z});
                tex.insert(tex.end(), {t.x, t.y});
            }
        };
        // Lines across a keep the squares where lines cross; lines across b stop short of them. Each line goes in
        // pieces ten cells long: a software rasteriser walks every tile a triangle's bounding box touches, and a
        // wall's whole length seen at a slant touches most of the window.
        const int acrossA = static_cast<int>((size[a] + w) / 10), acrossB = static_cast<int>((size[b] + w) / 10);
        for (int i = 0; i <= acrossA; ++i)
            for (int j = 0; j <= acrossB; ++j)
                strip({10.0f * i - w, 10.0f * j}, {10.0f * i + w, 10.0f * (j + 1)});
        for (int j = 0; j <= acrossB; ++j)
            for (int i = 0; i <= acrossA + 1; ++i)
                strip({10.0f * (i - 1) + w, 10.0f * j - w}, {10.0f * i - w, 10.0f * j + w});
    }
}

void BlockRenderer::renderBoundsLines(glm::vec3 size) {
    if (!linesVao || size != linesSize) {
        std::vector<float> coords, tex;
        boundsLineStrips(size, coords, tex);
        glBindVertexArray(linesVao.create());
        uploadAttribute(linesVbo[0], 0, 3, coords.data(), coords.size() * sizeof(float));
        uploadAttribute(linesVbo[1], 2, 2, tex.data(), tex.size() * sizeof(float));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        linesSize = size;
        linesVertices = static_cast<int>(coords.size() / 3);
    }
    unsigned int p = shaders["block"];
    glUseProgram(p);
    setUniform(p, "mode", 10);
    glBindTexture(GL_TEXTURE_2D, getTexture("dne"));
    setUniform(p, "modelMatrix", fieldModel(size, glm::vec3(0)));
    glBindVertexArray(linesVao);
    glDrawArrays(GL_QUADS, 0, linesVertices);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void BlockRenderer::renderOutline(glm::vec3 pos) {
    unsigned int p = shaders["block"];
    glUseProgram(p);
    // A wide dark band with a light line down its middle, unlit: one of the two stands out on any ground,
    // bright grass, grey stone or black murk.
    setUniform(p, "mode", 5);
    const char* textures[2] = {"blackground", "white1"};
    for (int pass = 0; pass < 2; ++pass) {
        glLineWidth(outlineWidths[pass]);
        // Each face's four corners run round its edge: six loops draw all twelve edges.
        for (int face = 0; face < 6; ++face) {
            glBindTexture(GL_TEXTURE_2D, getTexture(textures[pass]));
            draw(p, outlineModel(pos), GL_LINE_LOOP, 4 * face, 4);
        }
    }
    glLineWidth(1);
}

void BlockRenderer::renderNormalBlock(int type, glm::vec3 pos) {
    unsigned int p = shaders["block"];
    glUseProgram(p);
    glBindTexture(GL_TEXTURE_2D, getTexture(blockAttribs[type].tex));
    draw(p, glm::translate(glm::mat4(1.0f), pos), GL_QUADS, 0, 24);
}

void BlockRenderer::renderTemplateCells(const std::vector<TemplateCell>& cells, glm::vec3 pos) {
    for (const TemplateCell& c : cells) renderNormalBlock(c.second, pos + c.first);
}

glm::mat4 BlockRenderer::iconModel(const std::vector<TemplateCell>& cells, glm::vec3 pos, float radius) {
    glm::vec3 lo(0), hi(0);
    for (size_t i = 0; i < cells.size(); ++i) {
        glm::vec3 c = cells[i].first;
        lo = i == 0 ? c : glm::min(lo, c);
        hi = i == 0 ? c + 1.0f : glm::max(hi, c + 1.0f);
    }
    // Whatever its size and however it is turned, the blueprint stays inside a ball of `radius`: within
    // its box, behind the box's frame and far from the HUD's near plane.
    float extent = std::max(0.5f, glm::length(hi - lo) * 0.5f);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(pos.x, pos.y, iconDepth));
    // Turned to show its top and two sides, as the component icons are drawn.
    m = glm::rotate(m, glm::radians(30.0f), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(-40.0f), glm::vec3(0, 1, 0));
    m = glm::scale(m, glm::vec3(radius / extent));
    return glm::translate(m, -(lo + hi) * 0.5f);
}

void BlockRenderer::renderTemplateIconCells(const std::vector<TemplateCell>& cells, glm::vec3 pos, float radius) {
    unsigned int p = shaders["post"];
    glUseProgram(p);
    glm::mat4 m = iconModel(cells, pos, radius);
    for (const TemplateCell& c : cells) {
        glBindTexture(GL_TEXTURE_2D, getTexture(blockAttribs[c.second].tex));
        draw(p, glm::translate(m, c.first), GL_QUADS, 0, 24);
    }
}

void BlockRenderer::renderEntityBlock(const std::string& tex, glm::vec3 pos, unsigned int p) {
    glBindTexture(GL_TEXTURE_2D, getTexture(tex));
    glUseProgram(p);
    setUniform(p, "mode", 5);
    draw(p, entityBlockModel(pos), GL_QUADS, 0, 24);
}
