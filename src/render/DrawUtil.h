// Small drawing helpers shared by the renderers: uniforms set by name and texture look-up.
#pragma once

#include <glm/glm.hpp>

#include <string>

// Each looks the uniform up in the program that is current; an unknown name is a no-op.
void setUniform(unsigned int program, const char* name, int v);
void setUniform(unsigned int program, const char* name, float v);
void setUniform(unsigned int program, const char* name, glm::vec2 v);
void setUniform(unsigned int program, const char* name, glm::vec3 v);
void setUniform(unsigned int program, const char* name, glm::vec4 v);
void setUniform(unsigned int program, const char* name, glm::ivec2 v);
void setUniform(unsigned int program, const char* name, const glm::mat4& v);

// The registered program of that name, or 0.
unsigned int program(const std::string& name);

// The texture of that name, or "dne" when it is missing.
unsigned int textureFor(const std::string& name);
