#include "graphics/Textures.h"

#include "graphics/Sound.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <set>

namespace {
// Set once the game's textures are loaded: only then is an unknown name a missing file worth naming.
bool texturesLoaded = false;
std::set<std::string> reportedMissing;
// Textures with at least one texel that is not fully opaque.
std::set<unsigned int> seeThrough;
}  // namespace

void loadTextures(const std::string& folder) {
    std::vector<std::string> files;
    scanDirectory(files, folder);
    texturesLoaded = true;
    reportedMissing.clear();
    if (files.empty()) return;
    std::vector<GLuint> ids(files.size());
    glGenTextures(static_cast<GLsizei>(ids.size()), ids.data());
    for (size_t i = 0; i < files.size(); ++i) {
        loadPicture(folder + "/" + files[i], ids[i]);
        const std::string& f = files[i];
        loadedTextures[f.size() >= 4 ? f.substr(0, f.size() - 4) : f] = ids[i];
    }
    // Text is mostly drawn far smaller than the font sheet's glyphs: sampled without mipmaps its thin
    // strokes fall between the pixels and small numbers break up.
    auto font = loadedTextures.find("TextAB");
    if (font != loadedTextures.end()) {
        glBindTexture(GL_TEXTURE_2D, font->second);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void unloadTextures() {
    for (auto& t : loadedTextures) glDeleteTextures(1, &t.second);
    loadedTextures.clear();
    texturesLoaded = false;
    seeThrough.clear();
}

bool textureOpaque(unsigned int tex) { return seeThrough.count(tex) == 0; }

unsigned int getTexture(const std::string& name) {
    auto it = loadedTextures.find(name);
    if (it != loadedTextures.end()) return it->second;
    // Once per name: a frame asks for the same texture many times.
    if (texturesLoaded && reportedMissing.insert(name).second)
        std::cerr << "Missing texture " << name << " (no Textures/" << name << ".png); drawing \"dne\" instead"
                  << std::endl;
    it = loadedTextures.find("dne");
    return it != loadedTextures.end() ? it->second : 0;
}

void loadPicture(const std::string& path, unsigned int tex) {
    size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot + 1 == path.size()) return;
    std::cout << "Loading: " << path << std::endl;
    if (path.find(".bmp") == std::string::npos) loadPNG(path.c_str(), tex);
}

namespace {

// libpng reports errors by calling this, which must not return: jump back into decodePNG.
void pngError(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void pngWarning(png_structp, png_const_charp) {}

// Owns what decodePNG opens so that every early return releases it.
struct PngReader {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    ~PngReader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, endInfo ? &endInfo : nullptr);
        if (file) std::fclose(file);
    }
};

// Bigger than any texture a GL driver takes; stops a forged header from asking for gigabytes.
constexpr png_uint_32 maxSide = 16384;

}  // namespace

bool decodePNG(const char* path, PngImage& image) {
    PngReader r;
    r.file = std::fopen(path, "rb");
    if (!r.file) {
        std::perror(path);
        return false;
    }
    png_byte header[8];
    if (std::fread(header, 1, 8, r.file) != 8 || png_sig_cmp(header, 0, 8) != 0) {
        std::fprintf(stderr, "error: %s is not a PNG.\n", path);
        return false;
    }
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!r.png) {
        std::fprintf(stderr, "error: png_create_read_struct returned 0.\n");
        return false;
    }
    r.info = png_create_info_struct(r.png);
    if (!r.info) {
        std::fprintf(stderr, "error: png_create_info_struct returned 0.\n");
        return false;
    }
    r.endInfo = png_create_info_struct(r.png);
    if (!r.endInfo) {
        std::fprintf(stderr, "error: png_create_info_struct returned 0.\n");
        return false;
    }
    // Declared before setjmp so that a jump back leaves them in a defined state.
    std::unique_ptr<png_bytep[]> rows;
    std::vector<uint8_t> pixels;
    if (setjmp(png_jmpbuf(r.png))) {
        std::fprintf(stderr, "error from libpng\n");
        return false;
    }
    png_set_user_limits(r.png, maxSide, maxSide);
    png_init_io(r.png, r.file);
    png_set_sig_bytes(r.png, 8);
    png_read_info(r.png, r.info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(r.png, r.info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // Textures are 8 bits per channel; deeper files are cut down, shallower greys and palettes widened.
    if (bitDepth == 16) png_set_strip_16(r.png);
    if (bitDepth < 8) png_set_packing(r.png);
    int channels = 4;
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
            if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
            png_set_gray_to_rgb(r.png);
            png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
            break;
        case PNG_COLOR_TYPE_RGB:
            channels = 3;
            break;
        case PNG_COLOR_TYPE_PALETTE:
            png_set_palette_to_rgb(r.png);
            // A palette with transparency keeps it; otherwise every pixel is opaque.
            if (png_get_valid(r.png, r.info, PNG_INFO_tRNS))
                png_set_tRNS_to_alpha(r.png);
            else
                png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            png_set_gray_to_rgb(r.png);
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            break;
        default:
            std::fprintf(stderr, "%s: Unknown libpng color type %d.\n", path, colorType);
            return false;
    }
    // Simple transparency on grey or RGB is left alone: those types stay as the table gives them.
    png_read_update_info(r.png, r.info);
    size_t rowBytes = png_get_rowbytes(r.png, r.info);
    rowBytes += (4 - rowBytes % 4) % 4;
    try {
        pixels.resize(rowBytes * height);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "error: could not allocate memory for PNG image data\n");
        return false;
    }
    rows.reset(new (std::nothrow) png_bytep[height]);
    if (!rows) {
        std::fprintf(stderr, "error: could not allocate memory for PNG row pointers\n");
        return false;
    }
    for (png_uint_32 i = 0; i < height; ++i) rows[i] = pixels.data() + i * rowBytes;
    png_read_image(r.png, rows.get());
    png_read_end(r.png, r.endInfo);
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.channels = channels;
    image.rowBytes = rowBytes;
    image.pixels = std::move(pixels);
    return true;
}

unsigned int loadPNG(const char* path, unsigned int tex) {
    PngImage img;
    if (!decodePNG(path, img)) return 0;
    GLenum format = img.channels == 3 ? GL_RGB : GL_RGBA;
    seeThrough.erase(tex);
    if (img.channels == 4)
        for (int y = 0; y < img.height && !seeThrough.count(tex); ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.pixel(x, y)[3] != 255) {
                    seeThrough.insert(tex);
                    break;
                }
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows were padded to 4 bytes for exactly this alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), img.width, img.height, 0, format, GL_UNSIGNED_BYTE,
                 img.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Single-level textures: tell GL so the texture is complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

void loadIcon(const std::string& path, SDL_Window* win) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    SDL_Surface* icon = SDL_LoadBMP(p.c_str());
    if (!icon) return;
    SDL_SetWindowIcon(win, icon);
    SDL_FreeSurface(icon);
}

namespace {
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void flushNothing(png_structp) {}
}  // namespace

bool encodePNG(int width, int height, int channels, const uint8_t* data, std::string& out) {
    out.clear();
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
    PngWriter w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!w.png) return false;
    w.info = png_create_info_struct(w.png);
    if (!w.info) return false;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &out, appendBytes, flushNothing);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fixed compression settings and no time stamp: the same pixels always give the same file.
    png_set_compression_level(w.png, 9);
    png_write_info(w.png, w.info);
    size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(data + y * stride);
    png_write_image(w.png, rows.data());
    png_write_end(w.png, nullptr);
    return true;
}

bool writePNG(const std::string& path, int width, int height, int channels, const uint8_t* data) {
    std::string png;
    if (!encodePNG(width, height, channels, data, png)) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool wrote = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // A full disk often shows only when the last buffer goes out.
    return std::fclose(f) == 0 && wrote;
}
