// The builder's 5 x 8 pixel font (printable ASCII, baseline on row 6, descenders on row 7).
#pragma once

class PixelFont {
public:
    static constexpr int width = 5;
    static constexpr int height = 8;
    // Whether pixel (x, y) of character c is set; y counts from the top. Characters outside 32..126 are blank.
    static bool pixel(char c, int x, int y);
    // Advance of one character in font pixels (glyph and one column of space).
    static constexpr int advance = 6;
};
