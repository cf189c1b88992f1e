// Shared set-up for GL tests that draw with the game's programs and textures. Header only: the GL test
// binary is built from the *_gltest.cpp files alone.
#pragma once

#include "app/Globals.h"
#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Textures.h"
#include "support/GLContext.h"
#include "support/TestSupport.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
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

// A match's window: the programs and textures loaded, the test window shown and made the game's window, as the
// match loop draws to and reads input from it.
inline void showMatchWindow() {
    ensurePrograms();
    ensureGameTextures();
    universeWin = testWindow();
    SDL_ShowWindow(universeWin);
}

// Puts back the game's uniforms and GL state at 800 x 600 on the window's framebuffer: other GL tests of the
// process leave their own behind.
inline void resetGameGLState() {
    setupUniforms();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 800, 600);
    glClearColor(0.5f, 0.5f, 1.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

// Makes an off-screen target (RGBA8 colour texture and 24-bit depth) and leaves its framebuffer bound.
inline void createOffscreenTarget(int w, int h, GLuint& fbo, GLuint& color, GLuint& depth) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindTexture(GL_TEXTURE_2D, 0);
}

inline void deleteOffscreenTarget(GLuint& fbo, GLuint& color, GLuint& depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
}
