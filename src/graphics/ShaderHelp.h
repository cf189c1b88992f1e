// The registry of GLSL programs and the shared projection matrices.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

extern std::vector<unsigned int> subShaders;
extern std::map<std::string, unsigned int> shaders;
extern glm::mat4 projectionMat;
extern glm::mat4 orthoMat;
extern glm::mat4 sceneMat;
