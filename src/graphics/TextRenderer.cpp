/*
 * Draws text as textured quads cut from a character sheet texture. layoutBox breaks a string into
 * lines that fit a box. buildString turns one line into quad corners and matching sheet
 * coordinates through getTexCoords. renderString uploads these into a vertex array made and
 * deleted on each call, and draws with whatever program is current.
 */
#include "graphics/TextRenderer.h"

#include "graphics/Textures.h"

#include <GL/glew.h>

TextRenderer::TextRenderer(const std::string& sheet) : charSheet(getTexture(sheet)), text(sheet) {}

void TextRenderer::getTexCoords(char c, float coords[8]) const {
    // Code 0 has no cell; it shows as the space. Bytes above 127 count as 128..255, not as negatives.
    unsigned int code = static_cast<unsigned char>(c);
    if (code == 0) code = ' ';
    // The sheet starts at code 1. Were charsPerLine 16, 'A' (65) would be cell 64, at column 0 and
    // row 4.
    unsigned int cell = code - 1;
    float col = static_cast<float>(cell % static_cast<unsigned int>(charsPerLine));
    float row = static_cast<float>(cell / static_cast<unsigned int>(charsPerLine));
    float w = charWidth, h = charHeight;
    // Corners run top-left, bottom-left, bottom-right, top-right, the same order buildString gives
    // each quad's vertices.
    coords[0] = col * w;
    coords[1] = row * h;
    coords[2] = col * w;
    coords[3] = (row + 1) * h;
    coords[4] = (col + 1) * w;
    coords[5] = (row + 1) * h;
    coords[6] = (col + 1) * w;
    coords[7] = row * h;
}

void TextRenderer::buildString(const std::string& s, float offset, std::vector<float>& coords,
                               std::vector<float>& tex) const {
    coords.clear();
    tex.clear();
    coords.reserve(s.size() * 12);
    tex.reserve(s.size() * 8);
    float rw = renderWidth, rh = renderHeight;
    for (size_t i = 0; i < s.size(); ++i) {
        // Character i spans i to i+1 render widths and hangs renderHeight below offset at depth
        // -5, which gives 12 position floats and 8 sheet floats per character.
        float x0 = static_cast<float>(i) * rw, x1 = static_cast<float>(i + 1) * rw;
        coords.insert(coords.end(),
                      {x0, offset, -5.0f, x0, offset - rh, -5.0f, x1, offset - rh, -5.0f, x1, offset, -5.0f});
        float t[8];
        getTexCoords(s[i], t);
        tex.insert(tex.end(), t, t + 8);
    }
}

void TextRenderer::renderString(const std::string& s, float offset) {
    // The sheet goes on unit 0, the unit setupUniforms gives Sampler.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, charSheet);
    if (!s.empty()) {
        std::vector<float> coords, tex;
        buildString(s, offset, coords, tex);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(2, buff);
        glBindBuffer(GL_ARRAY_BUFFER, buff[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coords.size() * sizeof(float)), coords.data(),
                     GL_DYNAMIC_DRAW);
        // Locations 0 and 2 are the ones linkProgram binds to in_Position and in_Tex.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, buff[1]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tex.size() * sizeof(float)), tex.data(), GL_DYNAMIC_DRAW);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(2);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(s.size() * 4));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindVertexArray(0);
        // The array and buffers live only for this one draw.
        glDeleteBuffers(2, buff);
        glDeleteVertexArrays(1, &vao);
        vao = 0;
        buff[0] = buff[1] = 0;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

std::vector<std::pair<std::string, float>> TextRenderer::layoutBox(const std::string& s, float width,
                                                                   float height) const {
    std::vector<std::pair<std::string, float>> draws;
    int maxChars = static_cast<int>(width / renderWidth);
    int maxLines = static_cast<int>(height / renderHeight);
    int length = static_cast<int>(s.size());
    int line = 0, begin = 0, x = 0;
    while (x < length) {
        int lx = x;
        x = getNextWord(s, x, length);
        if (x - begin > maxChars) {
            // The newest word does not fit: the line is finished without it.
            draws.emplace_back(s.substr(static_cast<size_t>(begin), static_cast<size_t>(lx - begin)),
                               -static_cast<float>(line) * renderHeight);
            ++line;
            if (line > maxLines) break;
            begin = s[static_cast<size_t>(lx)] == ' ' ? lx + 1 : lx;
        }
        // Each word adds a draw of its line up to that word, so one line can be drawn several
        // times over itself.
        draws.emplace_back(s.substr(static_cast<size_t>(begin), static_cast<size_t>(x - begin)),
                           -static_cast<float>(line) * renderHeight);
    }
    return draws;
}

void TextRenderer::renderToBox(const std::string& s, float width, float height) {
    for (const auto& d : layoutBox(s, width, height)) renderString(d.first, d.second);
}

// Skips spaces, then one word, and returns the index just past that word, or length.
int getNextWord(const std::string& s, int pos, int length) {
    while (pos < length && s[static_cast<size_t>(pos)] == ' ') ++pos;
    while (pos < length && s[static_cast<size_t>(pos)] != ' ') ++pos;
    return pos;
}
