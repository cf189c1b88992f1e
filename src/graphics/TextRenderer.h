// Bitmap text from a font sheet of 30 x 19 glyph cells: single lines and word-wrapped boxes.
#pragma once

#include <string>
#include <utility>
#include <vector>

class TextRenderer {
public:
    unsigned int charSheet = 0;
    float charWidth = 0.995f / 30.0f;
    float charHeight = 0.995f / 19.0f;
    int charsPerLine = 30;
    int linesPerSheet = 19;
    float renderWidth = charWidth * 10.0f;
    float renderHeight = charHeight * 10.0f;
    std::string text;
    unsigned int vao = 0;
    unsigned int buff[2] = {0, 0};

    explicit TextRenderer(const std::string& sheet);

    void setRenderSize(float width, float height) {
        renderWidth = width;
        renderHeight = height;
    }
    // The cell's corners: top-left, bottom-left, bottom-right, top-right, as (u, v) pairs.
    void getTexCoords(char c, float coords[8]) const;
    // One line, top edge at y = offset, starting at x = 0; drawn with the current program on unit 0.
    void renderString(const std::string& s, float offset);
    // The text word-wrapped into a box of that size, first line at the top.
    void renderToBox(const std::string& s, float width, float height);

    // The geometry renderString uploads: 3 floats per corner, 2 texture floats per corner, 4 corners per character.
    void buildString(const std::string& s, float offset, std::vector<float>& coords, std::vector<float>& tex) const;
    // The renderString calls renderToBox makes, in order: the text and the offset of each.
    std::vector<std::pair<std::string, float>> layoutBox(const std::string& s, float width, float height) const;
};

// The end of the word starting at or after pos: the index of the space after it, or the string's length.
int getNextWord(const std::string& s, int pos, int length);
