#include "render/LoadingScreen.h"

#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/TextRenderer.h"
#include "graphics/Textures.h"
#include "graphics/WindowSize.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <utility>

LoadingScreen::LoadingScreen(std::string t) : title(std::move(t)) { draw(0); }

void LoadingScreen::step(float done) {
    if (std::chrono::steady_clock::now() - shown < std::chrono::milliseconds(100)) return;
    draw(done);
}

void LoadingScreen::draw(float done) {
    shown = std::chrono::steady_clock::now();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window || !SDL_GL_GetCurrentContext()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Black behind the bar, but the match's own clear colour (its sky) is left as it was found.
    GLfloat was[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, was);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(was[0], was[1], was[2], was[3]);
    const unsigned int post = shaders["post"];
    glUseProgram(post);
    setUniform(post, "projectionMatrix", orthoMat);
    // The title in the panels' red over the middle of the window, in menu units (0 to 100 both ways).
    TextRenderer font("TextAB");
    font.setRenderSize(3, 4);
    setUniform(post, "uColor", glm::vec3(1, 0, 0));
    setUniform(post, "mode", 3);
    const float width = 3.0f * static_cast<float>(title.size());
    setUniform(post, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(50 - width / 2, 58, 0)));
    font.renderString(title, 0);
    // The bar: a dim track and, over it, the part done.
    unsigned int vao = 0, vbo[2] = {0, 0};
    const float coords[] = {0, 0, -5, 0, -1, -5, 1, -1, -5, 1, 0, -5};
    const float tex[] = {0, 0, 0, 1, 1, 1, 1, 0};
    setupVAO(tex, 8, coords, 12, vao, vbo);
    glBindTexture(GL_TEXTURE_2D, getTexture("button"));
    setUniform(post, "mode", 2);
    auto bar = [&](float left, float length, glm::vec3 colour) {
        setUniform(post, "uColor", colour);
        setUniform(post, "modelMatrix",
                   glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(left, 50, 0)), glm::vec3(length, 3, 1)));
        glDrawArrays(GL_QUADS, 0, 4);
    };
    bar(20, 60, glm::vec3(0.25f, 0.05f, 0.3f));
    bar(20, 60 * std::clamp(done, 0.0f, 1.0f), glm::vec3(0.95f, 0.55f, 1.0f));
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteBuffers(2, vbo);
    glDeleteVertexArrays(1, &vao);
    glUseProgram(0);
    showFrame(window);
    // A window that is not read from until the match starts still wants its events seen, or the desktop calls
    // the game hung.
    SDL_PumpEvents();
}
