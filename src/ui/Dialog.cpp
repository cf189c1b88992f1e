#include "ui/Dialog.h"

#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/TextRenderer.h"
#include "graphics/Textures.h"
#include "ui/Player.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <string>

void Dialog::keyInput(const SDL_Event&) {
    // The last line stays on screen until the loop showing it ends.
    if (items.size() < 2)
        done = true;
    else
        items.pop_front();
}

void DialogMenu(Player& p) {
    World* w = p.world;
    const std::map<int, std::string> tex{{0, "button"}, {1, "unbutton"}};
    auto* s = new StatusScreen("Dialog Editor", glm::vec3(0, 0, 0));
    for (Event& e : w->events) s->addButton(SButton("Event at " + std::to_string(e.time), tex, &e.menuInt, 2, 0));
    s->addButton(SButton("Add", tex, &w->addEventButton, 2, 0));
    setStatusScreen(w, s);
}

Dialog::~Dialog() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo[0]) glDeleteBuffers(2, vbo);
}

void Dialog::render() {
    if (items.empty()) return;
    const DialogItem& line = items.front();
    unsigned int post = shaders["post"];
    glUseProgram(post);
    setUniform(post, "projectionMatrix", orthoMat);
    setUniform(post, "uColor", glm::vec3(1, 0, 0));
    if (!vao) {
        const float coords[] = {0, 0, -5, 0, -5, -5, 5, -5, -5, 5, 0, -5};
        const float tex[] = {0, 0, 0, 1, 1, 1, 1, 0};
        setupVAO(tex, 8, coords, 12, vao, vbo);
    }
    auto quad = [&](const std::string& texName, int mode, glm::vec3 at, glm::vec3 scale) {
        glBindVertexArray(vao);
        glBindTexture(GL_TEXTURE_2D, getTexture(texName));
        setUniform(post, "mode", mode);
        setUniform(post, "modelMatrix", glm::scale(glm::translate(glm::mat4(1.0f), at), scale));
        glDrawArrays(GL_QUADS, 0, 4);
    };
    quad("blackground", 1, glm::vec3(30, 80, -1), glm::vec3(10, 6, 1));
    quad(line.tex, 5, glm::vec3(7, 80, 0), glm::vec3(4, 7, 1));
    glBindVertexArray(0);

    setUniform(post, "mode", 2);
    TextRenderer font("TextAB");
    auto at = [&](float x, float y) {
        setUniform(post, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(x, y, 0)));
    };
    at(7, 90);
    font.setRenderSize(3, 4);
    font.renderString(line.speaker, 0);
    at(30, 80);
    font.setRenderSize(1.8f, 3);
    font.renderToBox(line.text, 50, 30);
    at(30, 50);
    font.setRenderSize(0.9f, 1.5f);
    font.renderString("press any key to continue", 0);
    setUniform(post, "modelMatrix", glm::mat4(1.0f));
    glBindTexture(GL_TEXTURE_2D, 0);
}
