#include "render/HelpOverlay.h"

#include "app/KeyBindings.h"
#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/TextRenderer.h"
#include "graphics/Textures.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {
constexpr float kTop = 86;
constexpr float kStep = 4.2f;
const char* const kMatchTools[] = {
    "1 Remove: dig a block out, or", "  break a machine block",  "2 Activate: make a cluster a",
    "  machine, or undo it",         "3 Place: put a component", "  from the ship's store",
    "4 Templates: record a machine,", "  then stamp building sites",
};
const char* const kEditorTools[] = {
    "1 Remove: clear a cell, or",    "  break a machine block",   "2 Special: put a ship, a mind",
    "  or a turret",                 "3 Place: the chosen block", "  type",
    "4 Mass: two corners fill a box",
};
}  // namespace

std::vector<HelpLine> helpLayout(bool editor) {
    std::vector<HelpLine> out;
    out.push_back({editor ? "Editor controls" : "Controls", 7, 94, true});
    float y = kTop;
    const int place = editor ? InEditor : InMatch;
    for (const ActionInfo& a : keyActions()) {
        if (!(a.where & place)) continue;
        out.push_back({keyLabel(boundKey(a.action)), 7, y, false});
        out.push_back({a.help, 19, y, false});
        y -= kStep;
    }
    y = kTop;
    auto right = [&](const std::string& s, bool heading) {
        out.push_back({s, 56, y, heading});
        y -= kStep;
    };
    right("Mouse", true);
    right("Move: look around", false);
    right("Left click: a machine's panel", false);
    right("Right click: use the tool", false);
    right("Wheel: next tool or entry", false);
    y -= kStep / 2;
    right("Tools (right click)", true);
    if (editor)
        for (const char* s : kEditorTools) right(s, false);
    else
        for (const char* s : kMatchTools) right(s, false);
    out.push_back({"Any key closes this; Settings > Controls rebinds", 7, 9, true});
    return out;
}

void drawHelpOverlay(bool editor) {
    unsigned int post = shaders["post"];
    glUseProgram(post);
    setUniform(post, "projectionMatrix", orthoMat);
    setUniform(post, "uColor", glm::vec3(1, 0.35f, 0.3f));
    // Over everything the frame holds, HUD included.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Drawn only while the game stands still, so the panel's quad is made for the frame and let go after it.
    unsigned int vao = 0, vbo[2] = {0, 0};
    const float coords[] = {0, 0, -5, 0, -1, -5, 1, -1, -5, 1, 0, -5};
    const float tex[] = {0, 0, 0, 1, 1, 1, 1, 0};
    setupVAO(tex, 8, coords, 12, vao, vbo);
    glBindVertexArray(vao);
    glBindTexture(GL_TEXTURE_2D, getTexture("blackground"));
    setUniform(post, "mode", 1);
    setUniform(post, "modelMatrix",
               glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(4, 98, -1)), glm::vec3(92, 93, 1)));
    glDrawArrays(GL_QUADS, 0, 4);
    glBindVertexArray(0);
    glDeleteBuffers(2, vbo);
    glDeleteVertexArrays(1, &vao);

    TextRenderer font("TextAB");
    for (const HelpLine& l : helpLayout(editor)) {
        setUniform(post, "mode", l.heading ? 2 : 3);
        setUniform(post, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(l.x, l.y, 0)));
        if (l.y > 90)
            font.setRenderSize(3, 4);
        else
            font.setRenderSize(1.25f, 2.6f);
        font.renderString(l.text, 0);
    }
    setUniform(post, "modelMatrix", glm::mat4(1.0f));
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}
