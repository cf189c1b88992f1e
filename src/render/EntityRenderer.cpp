/*
 * Draws a textured cube from eight shared corners and an index list of six quads. It builds its
 * vertex array on first use and reuses it afterwards; the caller picks the program and sets its
 * "mode".
 */
#include "render/EntityRenderer.h"

#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

const float EntityRenderer::corners[8 * 3] = {-0.5f, -0.5f, -0.5f, -0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, -0.5f,
                                              0.5f,  -0.5f, -0.5f, 0.5f,  -0.5f, 0.5f, 0.5f,  0.5f, 0.5f, 0.5f,  0.5f, -0.5f};
const float EntityRenderer::cornerTex[8 * 2] = {0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1};
const unsigned short EntityRenderer::indices[24] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 4, 7, 3,
                                                    1, 5, 6, 2, 0, 4, 5, 1, 7, 6, 2, 3};

glm::mat4 EntityRenderer::model(glm::vec3 pos) {
    // Halving the unit cube gives a cube of edge 0.5 centred on pos, from pos - 0.25 to pos + 0.25
    // on each axis.
    return glm::scale(glm::translate(glm::mat4(1.0f), pos), glm::vec3(0.5f));
}

void EntityRenderer::renderNormalBlock(const std::string& tex, glm::vec3 pos, unsigned int p) {
    if (!vao) {
        glBindVertexArray(vao.create());
        uploadAttribute(vbo[0], 0, 3, corners, sizeof(corners));
        uploadAttribute(vbo[1], 2, 2, cornerTex, sizeof(cornerTex));
        // The element buffer is bound while the vertex array is, so it becomes part of it; that is
        // what lets glDrawElements below read indices at offset 0.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[2].create());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glUseProgram(p);
    glBindTexture(GL_TEXTURE_2D, getTexture(tex));
    setUniform(p, "modelMatrix", model(pos));
    glBindVertexArray(vao);
    glDrawElements(GL_QUADS, 24, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}
