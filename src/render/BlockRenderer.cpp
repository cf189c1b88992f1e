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
    glBindTexture(GL_TEXTURE_2D, getTexture("blackground"));
    draw(p, outlineModel(pos), GL_LINES, 0, 24);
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

std::vector<glm::vec3> BlockRenderer::iconPlacements(const std::vector<TemplateCell>& cells, glm::vec3 pos) {
    glm::vec3 hi(0), lo(0);
    for (const TemplateCell& c : cells) {
        hi = glm::max(hi, c.first);
        lo = glm::min(lo, c.first);
    }
    glm::vec3 centre = (hi + lo + glm::vec3(1)) * 0.5f;
    centre.z = 0;  // the icon keeps its own depth: nearer blocks have larger z
    std::vector<glm::vec3> out;
    out.reserve(cells.size());
    for (const TemplateCell& c : cells) out.push_back(pos + c.first - centre);
    return out;
}

void BlockRenderer::renderTemplateIconCells(const std::vector<TemplateCell>& cells, glm::vec3 pos) {
    unsigned int p = shaders["post"];
    glUseProgram(p);
    std::vector<glm::vec3> at = iconPlacements(cells, pos);
    for (size_t i = 0; i < cells.size(); ++i) {
        glBindTexture(GL_TEXTURE_2D, getTexture(blockAttribs[cells[i].second].tex));
        draw(p, glm::translate(glm::mat4(1.0f), at[i]), GL_QUADS, 0, 24);
    }
}

void BlockRenderer::renderEntityBlock(const std::string& tex, glm::vec3 pos, unsigned int p) {
    glBindTexture(GL_TEXTURE_2D, getTexture(tex));
    glUseProgram(p);
    setUniform(p, "mode", 5);
    draw(p, entityBlockModel(pos), GL_QUADS, 0, 24);
}
