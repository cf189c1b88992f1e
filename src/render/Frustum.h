// Frustum: the six planes of a camera's view volume, for skipping world columns the camera cannot see.
#pragma once

#include <glm/glm.hpp>

class Frustum {
public:
    // The planes of clip space pulled back through projection * view; each keeps what lies on its
    // positive side.
    explicit Frustum(const glm::mat4& projectionView);
    // False only when the whole box lies outside one plane; a box near a corner may still pass, which
    // costs a draw but never a hole.
    bool boxVisible(glm::vec3 lo, glm::vec3 hi) const;

private:
    glm::vec4 planes[6];
};
