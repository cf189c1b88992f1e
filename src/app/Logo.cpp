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
    // Each line is centred on x = 50: VOV spans 22.5..77.5, UDID 17.5..82.5. The bars of O and D are 4 units
    // high, so their holes stay open at the menu's size.
    static const std::vector<LogoQuad> quads = {
        // V: two arms that meet in a point, joined along its sides
        {22.5f, 27.5f, 76, 90},
        {32.5f, 37.5f, 76, 90},
        {27.5f, 32.5f, 70, 80},
        // O
        {42.5f, 47.5f, 70, 90},
        {52.5f, 57.5f, 70, 90},
        {47.5f, 52.5f, 86, 90},
        {47.5f, 52.5f, 70, 74},
        // V
        {62.5f, 67.5f, 76, 90},
        {72.5f, 77.5f, 76, 90},
        {67.5f, 72.5f, 70, 80},
        // U
        {17.5f, 22.5f, 40, 60},
        {27.5f, 32.5f, 40, 60},
        {22.5f, 27.5f, 40, 44},
        // D: stem, top and bottom arms, and a bow with its corners cut
        {37.5f, 42.5f, 40, 60},
        {42.5f, 47.5f, 56, 60},
        {42.5f, 47.5f, 40, 44},
        {47.5f, 52.5f, 44, 56},
        // I
        {57.5f, 62.5f, 40, 60},
        // D
        {67.5f, 72.5f, 40, 60},
        {72.5f, 77.5f, 56, 60},
        {72.5f, 77.5f, 40, 44},
        {77.5f, 82.5f, 44, 56},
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
        // Just under UDID, whose bottom edge is at y = 40.
        text.renderString(logoCredit, kCreditTop - 5.0f);
        setUniform(post, "modelMatrix", glm::mat4(1.0f));
        glBindVertexArray(0);
    }
}
