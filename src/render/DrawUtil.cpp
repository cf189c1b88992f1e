/*
 * Wraps GL uniform setters and name look-ups in the shared program and texture maps. Each
 * setUniform resolves the name in program p but writes to whichever program is bound, so callers
 * call glUseProgram(p) first.
 */
#include "render/DrawUtil.h"

#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

// A name missing from p gives location -1, which GL ignores without raising an error.
void setUniform(unsigned int p, const char* name, int v) { glUniform1i(glGetUniformLocation(p, name), v); }
void setUniform(unsigned int p, const char* name, float v) { glUniform1f(glGetUniformLocation(p, name), v); }
void setUniform(unsigned int p, const char* name, glm::vec2 v) {
    glUniform2f(glGetUniformLocation(p, name), v.x, v.y);
}
void setUniform(unsigned int p, const char* name, glm::vec3 v) {
    glUniform3f(glGetUniformLocation(p, name), v.x, v.y, v.z);
}
void setUniform(unsigned int p, const char* name, glm::vec4 v) {
    glUniform4f(glGetUniformLocation(p, name), v.x, v.y, v.z, v.w);
}
void setUniform(unsigned int p, const char* name, glm::ivec2 v) {
    glUniform2i(glGetUniformLocation(p, name), v.x, v.y);
}
void setUniform(unsigned int p, const char* name, const glm::mat4& v) {
    glUniformMatrix4fv(glGetUniformLocation(p, name), 1, GL_FALSE, glm::value_ptr(v));
}

unsigned int program(const std::string& name) {
    auto it = shaders.find(name);
    return it == shaders.end() ? 0 : it->second;
}

unsigned int textureFor(const std::string& name) {
    auto it = loadedTextures.find(name);
    if (it != loadedTextures.end()) return it->second;
    // A missing name falls back to the "dne" texture, and to 0 only when that too is absent.
    it = loadedTextures.find("dne");
    return it == loadedTextures.end() ? 0 : it->second;
}
