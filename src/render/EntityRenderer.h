// Draws the shapes of entities (packets, shots, singularities).
#pragma once

#include "render/GLObject.h"

#include <glm/glm.hpp>

#include <string>

// An indexed cube of edge 1 centred on the origin.
class EntityRenderer {
public:
    GLVertexArray vao;
    GLBuffer vbo[3];  // positions, texture coordinates, element indices

    EntityRenderer() = default;

    // The cube at pos, scaled by a half, in the given program; "mode" is the caller's.
    void renderNormalBlock(const std::string& tex, glm::vec3 pos, unsigned int program);
    static glm::mat4 model(glm::vec3 pos);

    static const float corners[8 * 3];
    static const float cornerTex[8 * 2];
    static const unsigned short indices[24];
};
