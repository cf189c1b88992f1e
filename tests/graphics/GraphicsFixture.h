// Shared set-up for GL tests that draw with the game's programs and textures. Header only: the GL test
// binary is built from the *_gltest.cpp files alone.
#pragma once

#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"
#include "support/GLContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

struct ProgramLoad {
    std::string out;  // what setupShaders printed on stdout
    std::string err;  // and on stderr: compile and link logs
};

// Builds the programs from the repository's shader sources once per process, sets the constant uniforms
// and the game's blending and depth state, and returns what the build printed.
inline const ProgramLoad& ensurePrograms() {
    static ProgramLoad load;
    static bool done = false;
    if (done) return load;
    done = true;
    testWindow();
    glClearColor(0.5f, 0.5f, 1.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    setupShaders(VOV_SOURCE_DIR "/assets/Shaders");
    setupUniforms();
    load.out = testing::internal::GetCapturedStdout();
    load.err = testing::internal::GetCapturedStderr();
    return load;
}

// Loads the game folder's textures once per process (the build makes them).
inline void ensureGameTextures() {
    static bool done = false;
    if (done) return;
    done = true;
    testWindow();
    testing::internal::CaptureStdout();
    loadTextures(VOV_GAME_DIR "/Textures");
    testing::internal::GetCapturedStdout();
}
