#include "network/NetDraw.h"

#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"

#include <GL/glew.h>

unsigned int programNamed(const std::string& name) {
    auto it = shaders.find(name);
    return it == shaders.end() ? 0 : it->second;
}

bool isShadowPass(unsigned int program) {
    unsigned int shadow = programNamed("shadow");
    return shadow != 0 && program == shadow;
}

void releaseArrays(unsigned int& vao, unsigned int* buffers, int count) {
    if (vao) glDeleteVertexArrays(1, &vao);
    vao = 0;
    for (int i = 0; i < count; ++i) {
        if (buffers[i]) glDeleteBuffers(1, &buffers[i]);
        buffers[i] = 0;
    }
}

void uploadMesh(unsigned int& vao, unsigned int* buffers, const float* pos, size_t posCount, const float* tex,
                size_t texCount, const unsigned short* idx, size_t idxCount, bool stream) {
    GLenum usage = stream ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(3, buffers);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(posCount * sizeof(float)), pos, usage);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(texCount * sizeof(float)), tex, usage);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(2);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idxCount * sizeof(unsigned short)), idx, usage);
    glBindVertexArray(0);
}

void drawMesh(unsigned int vao, unsigned int prim, int count, const std::string& texture) {
    glBindTexture(GL_TEXTURE_2D, getTexture(texture));
    glBindVertexArray(vao);
    glDrawElements(prim, count, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}
