/*
 * Looks up shader programs by name without adding any, tells the shadow depth pass apart, and
 * frees vertex arrays and buffers so that a second release does nothing.
 */
#include "network/NetDraw.h"

#include "graphics/ShaderHelp.h"

#include <GL/glew.h>

unsigned int programNamed(const std::string& name) {
    auto it = shaders.find(name);
    return it == shaders.end() ? 0 : it->second;
}

bool isShadowPass(unsigned int program) {
    unsigned int shadow = programNamed("shadow");
    // When no program named shadow exists, no pass counts as the shadow pass, not even program 0.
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
