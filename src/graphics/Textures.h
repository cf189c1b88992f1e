// Texture registry: PNG textures by name, with "dne" as the fallback, PNG decoding and writing, and the window icon.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SDL_Window;

// A decoded image as it is handed to GL: 8 bits per channel, rows top first, each row padded to 4 bytes.
struct PngImage {
    int width = 0;
    int height = 0;
    int channels = 0;  // 3 (RGB) or 4 (RGBA)
    size_t rowBytes = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* pixel(int x, int y) const { return &pixels[static_cast<size_t>(y) * rowBytes + x * channels]; }
};

// Loads every file of the folder and registers it under its name without the 4-character extension.
void loadTextures(const std::string& folder = "Textures");
// Deletes every registered texture and empties the registry.
void unloadTextures();
// The texture of that name, else the one named "dne", else 0.
unsigned int getTexture(const std::string& name);
// Whether every texel of a loaded texture is fully opaque (also true for an id this registry did not load).
bool textureOpaque(unsigned int tex);
// Prints and loads one file into the given texture (BMPs and "." entries stay empty).
void loadPicture(const std::string& path, unsigned int tex);
// Decodes a PNG and uploads it into tex; returns tex, or 0 when the file could not be used.
unsigned int loadPNG(const char* path, unsigned int tex);
// The decoding half of loadPNG, with all of its messages; false when the file could not be used.
bool decodePNG(const char* path, PngImage& image);
// Sets the window icon from a BMP; a backslash in the path is read as a folder separator.
void loadIcon(const std::string& path, SDL_Window* win);

// Encodes 8-bit RGB (3 channels) or RGBA (4) rows, top first, tightly packed, as the bytes of a PNG file; the
// result is the same bytes for the same pixels. False for a size or channel count it cannot encode.
bool encodePNG(int width, int height, int channels, const uint8_t* rows, std::string& png);
// encodePNG, written to the file in place. False when the file cannot be written whole.
bool writePNG(const std::string& path, int width, int height, int channels, const uint8_t* rows);

extern std::map<std::string, unsigned int> loadedTextures;
