// Which world columns the camera's view volume keeps: the ones in front, none behind or far to a side.
#include "render/Frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

TEST(Frustum, KeepsBoxesInViewAndDropsOnlyThoseWhollyOutside) {
    // An eye at the origin looking down -z, 60 degrees high, 4:3, near 0.5 and far 100.
    const glm::mat4 m = glm::perspective(glm::radians(60.0f), 4.0f / 3.0f, 0.5f, 100.0f) *
                        glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    const Frustum f(m);
    struct Case {
        glm::vec3 lo, hi;
        bool visible;
        const char* what;
    } cases[] = {
        {{-1, -1, -20}, {1, 1, -10}, true, "straight ahead"},
        {{-1, -1, 10}, {1, 1, 20}, false, "behind the eye"},
        {{-5, -5, -5}, {5, 5, 5}, true, "around the eye"},
        {{60, -1, -20}, {70, 1, -10}, false, "far to the right"},
        {{-70, -1, -20}, {-60, 1, -10}, false, "far to the left"},
        {{-1, 40, -20}, {1, 50, -10}, false, "far above"},
        {{-1, -1, -300}, {1, 1, -200}, false, "past the far plane"},
        {{9, -1, -20}, {30, 1, -10}, true, "straddling the right edge"},
        {{-1, -100, -20}, {1, 100, -10}, true, "a tall column crossing the view"},
    };
    for (const Case& c : cases) EXPECT_EQ(f.boxVisible(c.lo, c.hi), c.visible) << c.what;
}
