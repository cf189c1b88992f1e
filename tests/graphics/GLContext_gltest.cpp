#include "support/GLContext.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

// Checks that the test window's context runs on llvmpipe without the core profile bit, so an
// immediate-mode quad block leaves no GL error.
TEST(GLContext, DefaultAttributesGiveACompatibilityContextOnLlvmpipe) {
    ASSERT_NE(testWindow(), nullptr);
    std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    EXPECT_NE(renderer.find("llvmpipe"), std::string::npos) << renderer;
    GLint mask = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
    // Quads and fixed-function calls need the compatibility profile.
    EXPECT_FALSE(mask & GL_CONTEXT_CORE_PROFILE_BIT) << version;
    glBegin(GL_QUADS);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
