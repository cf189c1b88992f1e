/*
 * Checks that PNG files of every colour type and depth decode into 8-bit RGB or RGBA buffers whose
 * rows are padded, that bad files are refused with a message on stderr, and that written PNGs
 * decode back to the same pixels and come out byte-identical. It also checks that texture lookup
 * by name falls back to the "dne" entry. The fixture files are built with libpng directly by
 * writeRaw, and px reads one decoded pixel back through PngImage::pixel.
 */
#include "graphics/Textures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// Writes any PNG colour type and depth with libpng, for decoder tests (the game only ever writes RGB and RGBA).
void writeRaw(const std::string& path, int w, int h, int colorType, int depth, const std::vector<uint8_t>& rows,
              const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trns = {}) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT in a void helper returns only from writeRaw, not from the test, so the decode that
    // follows is what then fails.
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, depth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    // Rows are passed tightly packed and all the same length, so the stride is the total size
    // divided by the height. For example, rgb16 gives 6 bytes for one pixel: three big-endian
    // 16-bit samples.
    size_t stride = rows.size() / static_cast<size_t>(h);
    // libpng takes a non-const row pointer, so the const_cast is only there to satisfy its
    // signature.
    for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(rows.data() + y * stride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Copies img.channels bytes, so comparisons include alpha whenever the decoder produced four
// channels.
std::vector<uint8_t> px(const PngImage& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    return std::vector<uint8_t>(p, p + img.channels);
}

}  // namespace

TEST(PngDecoding, EveryColourTypeBecomesRGBOrRGBAWithPaddedRows) {
    ScratchDir dir;
    using V = std::vector<uint8_t>;
    struct Case {
        const char* name;
        int w, h, colorType, depth;
        V rows;
        std::vector<png_color> palette;
        V trns;
        // Expected channel count after decoding. Greyscale and palette images are expanded to four
        // channels with alpha, while RGB keeps three.
        int channels;
        // Expected padded stride, for example 3 grey pixels times 4 channels is 12.
        size_t rowBytes;
        V topLeft, bottomRight;
    } cases[] = {
        // 5 RGB pixels are 15 bytes: the row is padded to 16 for GL's default unpack alignment.
        {"rgb5",
         5,
         2,
         PNG_COLOR_TYPE_RGB,
         8,
         V{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
           21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35},
         {},
         {},
         3,
         16,
         V{1, 2, 3},
         V{33, 34, 35}},
        {"grey",
         3,
         2,
         PNG_COLOR_TYPE_GRAY,
         8,
         V{10, 20, 30, 40, 50, 60},
         {},
         {},
         4,
         12,
         V{10, 10, 10, 255},
         V{60, 60, 60, 255}},
        {"grey1bit", 2, 1, PNG_COLOR_TYPE_GRAY, 1, V{0x40}, {}, {}, 4, 8, V{0, 0, 0, 255}, V{255, 255, 255, 255}},
        {"greyAlpha",
         2,
         1,
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         V{100, 7, 200, 9},
         {},
         {},
         4,
         8,
         V{100, 100, 100, 7},
         V{200, 200, 200, 9}},
        {"palette",
         2,
         2,
         PNG_COLOR_TYPE_PALETTE,
         8,
         V{0, 1, 1, 0},
         {{255, 0, 0}, {0, 0, 255}},
         {},
         4,
         8,
         V{255, 0, 0, 255},
         V{255, 0, 0, 255}},
        {"paletteAlpha",
         2,
         1,
         PNG_COLOR_TYPE_PALETTE,
         8,
         V{0, 1},
         {{1, 2, 3}, {4, 5, 6}},
         V{0, 128},
         4,
         8,
         V{1, 2, 3, 0},
         V{4, 5, 6, 128}},
        {"rgba",
         1,
         2,
         PNG_COLOR_TYPE_RGB_ALPHA,
         8,
         V{1, 2, 3, 4, 5, 6, 7, 8},
         {},
         {},
         4,
         4,
         V{1, 2, 3, 4},
         V{5, 6, 7, 8}},
        {"rgb16",
         1,
         1,
         PNG_COLOR_TYPE_RGB,
         16,
         V{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00},
         {},
         {},
         3,
         4,
         V{0x12, 0xAB, 0xFF},
         V{0x12, 0xAB, 0xFF}},
    };
    // Each case writes its own file, named after the case, so a failure message points at one
    // colour type.
    for (const Case& c : cases) {
        std::string path = dir.file(std::string(c.name) + ".png");
        writeRaw(path, c.w, c.h, c.colorType, c.depth, c.rows, c.palette, c.trns);
        PngImage img;
        ASSERT_TRUE(decodePNG(path.c_str(), img)) << c.name;
        EXPECT_EQ(img.width, c.w) << c.name;
        EXPECT_EQ(img.height, c.h) << c.name;
        EXPECT_EQ(img.channels, c.channels) << c.name;
        EXPECT_EQ(img.rowBytes, c.rowBytes) << c.name;
        // The buffer holds exactly the padded rows, with no extra tail. For rgb5 that is 16 * 2 =
        // 32 bytes.
        EXPECT_EQ(img.pixels.size(), c.rowBytes * static_cast<size_t>(c.h)) << c.name;
        // The file's first row is the first row of the buffer.
        EXPECT_EQ(px(img, 0, 0), c.topLeft) << c.name;
        // For rgb5 the last pixel is bytes 13 to 15 of the second row, so 33, 34, 35 is expected.
        // For rgb16 each sample keeps only its high byte, turning 0x1234 into 0x12.
        EXPECT_EQ(px(img, c.w - 1, c.h - 1), c.bottomRight) << c.name;
    }
}

TEST(PngDecoding, BadFilesAreReportedAndRefused) {
    ScratchDir dir;
    std::vector<uint8_t> rgb(5 * 3 * 4, 77);
    writeRaw(dir.file("good.png"), 5, 4, PNG_COLOR_TYPE_RGB, 8, rgb);
    std::string good = dir.read("good.png");
    // Keeping the first half leaves the signature intact, so the refusal comes from libpng rather
    // than from the signature check.
    dir.write("truncated.png", good.substr(0, good.size() / 2));
    dir.write("a.jpeg", "\xFF\xD8\xFF\xE0 not a png at all");
    dir.write("short.png", "\x89PN");
    std::string huge = good;
    // Width field of IHDR (bytes 16..19) set to 1,000,000: refused before any allocation.
    huge[16] = 0x00, huge[17] = 0x0F, huge[18] = 0x42, huge[19] = 0x40;
    dir.write("huge.png", huge);

    struct Case {
        std::string file, message;
    } cases[] = {
        {dir.file("missing.png"), dir.file("missing.png") + ": No such file or directory\n"},
        {dir.file("a.jpeg"), "error: " + dir.file("a.jpeg") + " is not a PNG.\n"},
        {dir.file("short.png"), "error: " + dir.file("short.png") + " is not a PNG.\n"},
        {dir.file("truncated.png"), "error from libpng\n"},
        {dir.file("huge.png"), "error from libpng\n"},
    };
    for (const Case& c : cases) {
        PngImage img;
        // stderr is captured for each case separately, so each expected message is compared on its
        // own.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(decodePNG(c.file.c_str(), img)) << c.file;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        // A refused file leaves the image's pixel buffer empty.
        EXPECT_TRUE(img.pixels.empty());
    }
}

TEST(PngWriting, RoundTripsAndGivesTheSameBytesForTheSamePixels) {
    ScratchDir dir;
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 7 * 3; ++i) {
        rgba.push_back(static_cast<uint8_t>(i * 11));
        rgba.push_back(static_cast<uint8_t>(255 - i));
        rgba.push_back(static_cast<uint8_t>(i * i));
        rgba.push_back(static_cast<uint8_t>(i * 5));
    }
    // The same pixels are written twice to compare the two files byte for byte.
    ASSERT_TRUE(writePNG(dir.file("a.png"), 7, 3, 4, rgba.data()));
    ASSERT_TRUE(writePNG(dir.file("b.png"), 7, 3, 4, rgba.data()));
    EXPECT_EQ(dir.read("a.png"), dir.read("b.png"));
    PngImage img;
    ASSERT_TRUE(decodePNG(dir.file("a.png").c_str(), img));
    ASSERT_EQ(img.channels, 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            // The input is packed with no padding: pixel (6, 2) starts at (2 * 7 + 6) * 4 = 80.
            const uint8_t* want = &rgba[static_cast<size_t>((y * 7 + x) * 4)];
            EXPECT_EQ(px(img, x, y), std::vector<uint8_t>(want, want + 4)) << x << "," << y;
        }
    // Writing into a folder that does not exist must return false.
    EXPECT_FALSE(writePNG(dir.file("no/such/folder.png"), 7, 3, 4, rgba.data()));
}

TEST(TextureRegistry, UnknownNamesFallBackToDne) {
    // loadedTextures is global, so it is saved here and restored at the end. EXPECT failures do
    // not return early, so the restore always runs.
    auto saved = loadedTextures;
    loadedTextures.clear();
    // With an empty map and no "dne" entry, lookup yields texture 0.
    EXPECT_EQ(getTexture("stone"), 0u);  // nothing loaded: no texture at all
    loadedTextures["stone"] = 7;
    EXPECT_EQ(getTexture("stone"), 7u);
    EXPECT_EQ(getTexture("nothing"), 0u);
    // Once "dne" exists, every unknown name falls back to it, including the empty string, while
    // names that are present still return their own texture.
    loadedTextures["dne"] = 3;
    EXPECT_EQ(getTexture("nothing"), 3u);
    EXPECT_EQ(getTexture(""), 3u);
    EXPECT_EQ(getTexture("stone"), 7u);
    loadedTextures = saved;
}
