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
    glBindTexture(GL_TEXTURE_2D, getTexture("country"));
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
