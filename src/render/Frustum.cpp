#include "render/Frustum.h"

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix; glm stores columns.
    glm::vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
}

bool Frustum::boxVisible(glm::vec3 lo, glm::vec3 hi) const {
    for (const glm::vec4& p : planes) {
        // The box corner furthest along the plane's normal: if even it is behind, all of the box is.
        glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
    }
    return true;
}
