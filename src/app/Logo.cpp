#include "app/Logo.h"

#include "graphics/ShaderHelp.h"
#include "graphics/TextRenderer.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {
const float kTitleStrength = 0.45f;
}  // namespace

const char* const logoCredit = "A game by the Vov Udid founders";

const std::vector<LogoQuad>& logoQuads() {
    // The lower line is drawn on five rows of 4 units, the same grid as the arms of the E above it.
    static const std::vector<LogoQuad> quads = {
        // T
        {15, 30, 85, 90},
        {20, 25, 70, 85},
        // H
        {35, 40, 70, 90},
        {45, 50, 70, 90},
        {40, 45, 77.5f, 82.5f},
        // E
        {55, 60, 70, 90},
        {60, 65, 86, 90},
        {60, 65, 70, 74},
        {60, 65, 78, 82},
        // M: two stems with a V between them, its arms half a stroke wide
        {10, 15, 40, 60},
        {25, 30, 40, 60},
        {15, 17.5f, 52, 60},
        {17.5f, 22.5f, 46, 54},
        {22.5f, 25, 52, 60},
        // U
        {35, 40, 40, 60},
        {45, 50, 40, 60},
        {40, 45, 40, 44},
        // R: stem, top, bowl side, waist, leg
        {55, 60, 40, 60},
        {60, 70, 56, 60},
        {65, 70, 52, 56},
        {60, 65, 48, 52},
        {65, 70, 40, 48},
        // K: stem, upper arm, joint, lower leg
        {75, 80, 40, 60},
        {85, 90, 52, 60},
        {80, 85, 48, 52},
        {85, 90, 40, 48},
    };
    return quads;
}

std::vector<float> logoVertices() {
    std::vector<float> v;
    for (const LogoQuad& q : logoQuads()) {
        v.insert(v.end(), {q.left, q.bottom, -20.0f, q.right, q.bottom, -20.0f, q.right, q.top, -20.0f, q.left, q.top,
                           -20.0f});
    }
    return v;
}

LogoVAO::~LogoVAO() {
    if (vao) {
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vao);
    }
    if (vbo[0]) glDeleteBuffers(1, vbo);
}

void LogoVAO::render() {
    const std::vector<float> verts = logoVertices();
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    const unsigned int post = shaders["post"];
    glUseProgram(post);
    time += 1;
    setUniform(post, "mode", 4);
    setUniform(post, "time", static_cast<float>(time));
    setUniform(post, "modelMatrix", glm::mat4(1.0f));
    glBindVertexArray(vao);
    // The menus' rows are drawn over the title, so it glows at half strength: readable text, visible motion.
    glBlendColor(0, 0, 0, kTitleStrength);
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(verts.size() / 3));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);

    if (showCredit) {
        setUniform(post, "mode", 3);
        setUniform(post, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(5, 5, 0)));
        TextRenderer text("TextAB");
        text.setRenderSize(1.6f, kCreditTop - kCreditBottom);
        // Just under MURK, whose bottom edge is at y = 40.
        text.renderString(logoCredit, kCreditTop - 5.0f);
        setUniform(post, "modelMatrix", glm::mat4(1.0f));
        glBindVertexArray(0);
    }
}
