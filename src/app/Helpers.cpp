/*
 * Writes a vec3 as its three components, one blank apart.
 */
#include "app/Helpers.h"

namespace glm {
std::ostream& operator<<(std::ostream& out, const vec3& v) {
    return out << v.x << ' ' << v.y << ' ' << v.z;
}
}  // namespace glm
