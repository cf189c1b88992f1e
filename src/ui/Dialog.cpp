#include "ui/Dialog.h"

#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/TextRenderer.h"
#include "graphics/Textures.h"
#include "ui/Player.h"
#include "ui/StatusScreen.h"
#include "world/World.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <utility>

void Dialog::keyInput(const SDL_Event& e) {
    // The last line stays on screen until the loop showing it ends.
    if (items.size() < 2) {
        done = true;
        return;
    }
    items.pop_front();
    if (log) log->push_back(items.front());
    lineShownAt = e.common.timestamp;
    heldAtShow = held;
}

void Dialog::open(unsigned int now, std::set<int> down) {
    // A line goes into the log as it appears: however soon it is closed, it can be read again.
    if (log && !items.empty()) log->push_back(items.front());
    lineShownAt = now;
    held = std::move(down);
    heldAtShow = held;
}

bool Dialog::takes(const SDL_Event& e) {
    int id = 0;
    bool press = false;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return false;
            id = e.key.keysym.sym;
            press = e.type == SDL_KEYDOWN;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            id = buttonId(e.button.button);
            press = e.type == SDL_MOUSEBUTTONDOWN;
            break;
        default:
            return false;
    }
    if (!press) {
        held.erase(id);
        heldAtShow.erase(id);
        return false;
    }
    held.insert(id);
    if (heldAtShow.count(id)) return false;
    // A press stamped before the line appeared was meant for what came before it.
    unsigned int t = e.common.timestamp;
    return t >= lineShownAt && t - lineShownAt >= settle;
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
    // Nothing of the world may show through or over the words: an opaque panel (white tinted near black)
    // under the line and the prompt, another under the speaker's name, and no depth left from the scene.
    glClear(GL_DEPTH_BUFFER_BIT);
    const float nameWidth = 3.0f * static_cast<float>(line.speaker.size());
    setUniform(post, "uColor", glm::vec3(0.045f, 0.05f, 0.075f));
    quad("white1", 2, glm::vec3(28, 82, -2), glm::vec3(10.8f, 7.6f, 1));
    if (!line.speaker.empty()) quad("white1", 2, glm::vec3(6, 91, -2), glm::vec3((nameWidth + 2) / 5, 1.2f, 1));
    // The portrait's frame and the words are in the dialog colour.
    setUniform(post, "uColor", glm::vec3(1, 0, 0));
    quad("blackground", 1, glm::vec3(28, 82, -1), glm::vec3(10.8f, 7.6f, 1));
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
    // The prompt in a pale warm white, large enough to read at 800 x 600.
    at(30, 48.4f);
    setUniform(post, "uColor", glm::vec3(0.95f, 0.9f, 0.75f));
    font.setRenderSize(1.5f, 2.6f);
    font.renderString("press any key to continue", 0);
    setUniform(post, "modelMatrix", glm::mat4(1.0f));
    glBindTexture(GL_TEXTURE_2D, 0);
}
