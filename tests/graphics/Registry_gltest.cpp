// Loading real folders into the texture and program registries, with a GL context.
#include "graphics/GraphicsFixture.h"
#include "support/TestSupport.h"

#include <png.h>

#include <algorithm>
#include <filesystem>

namespace {

// Swaps a registry out for the length of a test, so the game's textures and programs stay as they were.
template <typename T>
class Stash {
public:
    T& live;
    T saved;
    // The copy into saved is taken before live is cleared, so the destructor can restore exactly
    // what the game had loaded.
    explicit Stash(T& r) : live(r), saved(r) { live.clear(); }
    // Assigning the saved map or vector back restores the entries only; each test frees the GL
    // objects it created through unloadTextures or cleanupShaders before this runs.
    ~Stash() { live = saved; }
};

// Writes a 2x1, 8-bit greyscale PNG whose two pixels are 40 and 200, so the tests can see how a
// one-channel image is uploaded.
void writeGrey(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One byte per grey pixel, so the single row is two bytes.
    png_byte row[2] = {40, 200};
    png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

}  // namespace

TEST(TextureLoading, FolderEntriesRegisterByNameAndUploadTheirPixels) {
    testWindow();
    // The registry starts empty here, so the names read back below come only from the scratch
    // folder.
    Stash<std::map<std::string, unsigned int>> stash(loadedTextures);
    ScratchDir dir;
    // 5 RGB pixels a row: 15 bytes, padded to 16 in the decoded rows.
    std::vector<uint8_t> rgb;
    // 5 pixels × 2 rows × 3 channels gives 30 bytes; i*8 tops out at 29*8 = 232, so no value wraps
    // in uint8_t.
    for (int i = 0; i < 5 * 2 * 3; ++i) rgb.push_back(static_cast<uint8_t>(i * 8));
    ASSERT_TRUE(writePNG(dir.file("stone.png"), 5, 2, 3, rgb.data()));
    writeGrey(dir.file("grey.png"));
    // Starts like a JPEG but is not a PNG, which makes it the one file expected to report an
    // error.
    dir.write("a.jpeg", "\xFF\xD8 nope");
    // Two bytes that are not a PNG, yet the stderr check below expects no message for this file.
    dir.write("icon.bmp", "BM");
    std::vector<uint8_t> magenta = {255, 0, 255, 255};
    // A 1x1 magenta texture named dne, which getTexture hands back for names it cannot find.
    ASSERT_TRUE(writePNG(dir.file("dne.png"), 1, 1, 4, magenta.data()));

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    loadTextures(dir.path());
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();

    std::vector<std::string> names;
    // std::map iterates in key order, so the expected list is sorted: "." before ".." before "a.".
    for (const auto& t : loadedTextures) names.push_back(t.first);
    // "." and ".." keep their own names (an empty texture each); a.jpeg loses its last 4 characters like any
    // file and gets no picture.
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.", "dne", "grey", "icon", "stone"}));
    for (const char* f : {"stone.png", "grey.png", "a.jpeg", "icon.bmp", "dne.png"})
        EXPECT_NE(out.find("Loading: " + dir.file(f) + "\n"), std::string::npos) << out;
    // "." is registered but never announced as loaded, so only real files get a Loading line.
    EXPECT_EQ(out.find("Loading: " + dir.path() + "/.\n"), std::string::npos) << out;
    // The whole of stderr must be this single line, so no other entry may print an error.
    EXPECT_EQ(err, "error: " + dir.file("a.jpeg") + " is not a PNG.\n");

    GLuint stone = getTexture("stone");
    ASSERT_NE(stone, 0u);
    glBindTexture(GL_TEXTURE_2D, stone);
    GLint w = 0, format = 0, minF = 0, wrap = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minF);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(minF, GL_NEAREST);
    EXPECT_EQ(wrap, GL_REPEAT);
    // Drivers may report either the unsized or the sized format, so both are accepted.
    EXPECT_TRUE(format == GL_RGB || format == GL_RGB8) << format;
    // Read back tightly packed: every pixel came through the padded rows unshifted.
    std::vector<uint8_t> back(rgb.size());
    // With alignment 1 a 5-pixel row reads back as 15 bytes, 30 in all, matching back; the default
    // of 4 would pad each row to 16 and write 32 bytes into a 30-byte buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    // Puts back the GL default so later reads in this context are not affected.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    EXPECT_EQ(back, rgb);

    // Grey is uploaded as opaque RGBA.
    glBindTexture(GL_TEXTURE_2D, getTexture("grey"));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_TRUE(format == GL_RGBA || format == GL_RGBA8) << format;
    // 2 texels × 4 channels; an 8-byte row already meets the alignment of 4.
    std::vector<uint8_t> grey(8);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey.data());
    // Each grey value is repeated into R, G and B, and alpha is set to 255.
    EXPECT_EQ(grey, (std::vector<uint8_t>{40, 40, 40, 255, 200, 200, 200, 255}));
    glBindTexture(GL_TEXTURE_2D, 0);

    // Any unknown name resolves to the same id as the dne placeholder.
    EXPECT_EQ(getTexture("nothing here"), getTexture("dne"));
    EXPECT_NE(getTexture("dne"), 0u);

    unloadTextures();
    EXPECT_TRUE(loadedTextures.empty());
    // After unloading, the old id must no longer name a texture, which shows the GL object was
    // deleted.
    EXPECT_FALSE(glIsTexture(stone));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A texture with one texel that is not fully opaque is noted as see-through; opaque RGBA and grey are not.
TEST(TextureLoading, SeeThroughTexelsAreNoted) {
    testWindow();
    Stash<std::map<std::string, unsigned int>> stash(loadedTextures);
    ScratchDir dir;
    std::vector<uint8_t> rgb(2 * 3, 90), solid = {10, 20, 30, 255, 40, 50, 60, 255}, glass = solid;
    // Lowering a single alpha by one, from 255 to 254, is enough to mark the whole texture as
    // see-through.
    glass[7] = 254;
    ASSERT_TRUE(writePNG(dir.file("stone.png"), 2, 1, 3, rgb.data()));
    ASSERT_TRUE(writePNG(dir.file("solid.png"), 2, 1, 4, solid.data()));
    ASSERT_TRUE(writePNG(dir.file("glass.png"), 2, 1, 4, glass.data()));
    writeGrey(dir.file("grey.png"));
    // stdout is captured only to hide the Loading lines and is then thrown away.
    testing::internal::CaptureStdout();
    loadTextures(dir.path());
    testing::internal::GetCapturedStdout();
    // RGB has no alpha channel, and the grey file is uploaded with alpha 255, so both count as
    // opaque.
    for (const char* name : {"stone", "solid", "grey"}) EXPECT_TRUE(textureOpaque(getTexture(name))) << name;
    EXPECT_FALSE(textureOpaque(getTexture("glass")));
    unloadTextures();
}

TEST(TextureLoading, AMissingFolderLeavesTheRegistryEmpty) {
    testWindow();
    Stash<std::map<std::string, unsigned int>> stash(loadedTextures);
    testing::internal::CaptureStderr();
    loadTextures("no-such-textures");
    // An exact match, so the message carries no trailing newline.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not open no-such-textures Folder!");
    EXPECT_TRUE(loadedTextures.empty());
    // With nothing loaded there is no dne placeholder to fall back on, so the lookup gives 0.
    EXPECT_EQ(getTexture("stone"), 0u);
}

TEST(ProgramLoading, GroupsCompileLinkAndReportTheirLogs) {
    ensurePrograms();
    Stash<std::map<std::string, unsigned int>> programs(shaders);
    Stash<std::vector<unsigned int>> objects(subShaders);
    ScratchDir dir;
    const std::string vert =
        "#version 130\nin vec3 in_Position;\nin vec2 in_Tex;\nout vec2 t;\n"
        "void main() { t = in_Tex; gl_Position = vec4(in_Position, 1.0); }\n";
    const std::string frag = "#version 130\nin vec2 t;\nout vec4 c;\nvoid main() { c = vec4(t, 0.0, 1.0); }\n";
    dir.write("good.vert", vert);
    dir.write("good.frag", frag);
    dir.write("broken.vert", vert);
    dir.write("broken.frag", "#version 130\nvoid main() { this is not glsl }\n");
    // Its name starts with a dot, and it is expected to make no group or shader object of its own.
    dir.write(".good.swp.vert", "junk");
    // The last group in key order still gets linked.
    dir.write("zlast.vert", vert);
    dir.write("zlast.frag", frag);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    setupShaders(dir.path());
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();

    std::vector<std::string> names;
    for (const auto& s : shaders) names.push_back(s.first);
    EXPECT_EQ(names, (std::vector<std::string>{"broken", "good", "zlast"}));
    // Two stages for each of the three groups; the dot file adds none.
    EXPECT_EQ(subShaders.size(), 6u);
    for (const char* n : {"good", "zlast"}) {
        GLint linked = 0;
        glGetProgramiv(shaders[n], GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << n;
        EXPECT_NE(out.find(std::string("loaded program ") + n + " : " + std::to_string(shaders[n]) + "\n"),
                  std::string::npos)
            << out;
        // GLSL 130 has no layout qualifiers, so location 2 must come from setupShaders binding
        // in_Tex before linking.
        EXPECT_EQ(glGetAttribLocation(shaders[n], "in_Tex"), 2);
    }
    // The broken one stays registered, unlinked, with its logs on stderr.
    GLint linked = 1;
    glGetProgramiv(shaders["broken"], GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_FALSE);
    EXPECT_NE(err.find("error"), std::string::npos) << err;
    // A failed link still prints the loaded line and still keeps its registry entry.
    EXPECT_NE(out.find("loaded program broken : "), std::string::npos);

    cleanupShaders();
    EXPECT_TRUE(shaders.empty());
    EXPECT_TRUE(subShaders.empty());
    glGetError();  // deleting is checked by the registries being empty; drop any error from the broken link
}

TEST(TextureLoading, EachMissingTextureIsNamedOnceAndDrawsThePlaceholder) {
    testWindow();
    Stash<std::map<std::string, unsigned int>> stash(loadedTextures);
    ScratchDir dir;
    std::vector<uint8_t> magenta = {255, 0, 255, 255};
    ASSERT_TRUE(writePNG(dir.file("dne.png"), 1, 1, 4, magenta.data()));
    ASSERT_TRUE(writePNG(dir.file("stone.png"), 1, 1, 4, magenta.data()));
    testing::internal::CaptureStdout();
    loadTextures(dir.path());
    testing::internal::GetCapturedStdout();

    testing::internal::CaptureStderr();
    // Asking for "button" twice must print one message, and "stone" exists, so it prints none.
    const unsigned int first = getTexture("button");
    getTexture("button");
    getTexture("stone");
    getTexture("unbutton");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, getTexture("dne"));
    EXPECT_NE(first, 0u);
    // The message names Textures/ as the path no matter which folder was loaded.
    EXPECT_EQ(err,
              "Missing texture button (no Textures/button.png); drawing \"dne\" instead\n"
              "Missing texture unbutton (no Textures/unbutton.png); drawing \"dne\" instead\n");
    unloadTextures();
}

TEST(ProgramLoading, AProgramTheGameNeedsWithAStageMissingOrUnreadableStopsTheStart) {
    ensurePrograms();
    // This local name hides the global shaders registry, which is why the Stash lines below write
    // ::shaders.
    const std::string shaders = VOV_SOURCE_DIR "/assets/Shaders";
    struct Case {
        const char* name;
        const char* file;
        bool dangling;  // replaced by a link to nothing rather than removed
        const char* message;
    } cases[] = {
        {"fragment stage missing", "block.frag", false, "Missing shader DIR/block.frag: the program block needs it"},
        {"vertex stage missing", "post.vert", false, "Missing shader DIR/post.vert: the program post needs it"},
        {"file listed but unreadable", "shadow.frag", true, "Could not read shader DIR/shadow.frag: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stash<std::map<std::string, unsigned int>> programs(::shaders);
        Stash<std::vector<unsigned int>> objects(subShaders);
        ScratchDir dir;
        for (const auto& e : std::filesystem::directory_iterator(shaders))
            std::filesystem::copy_file(e.path(), dir.file(e.path().filename().string()));
        std::filesystem::remove(dir.file(c.file));
        // The directory still lists the name, but opening it follows the link to a file that does
        // not exist, which gives the "No such file or directory" text.
        if (c.dangling) std::filesystem::create_symlink(dir.file("gone"), dir.file(c.file));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // A false return means the game would refuse to start with this folder.
        EXPECT_FALSE(setupShaders(dir.path()));
        std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        std::string message = c.message;
        // The expected text cannot know the scratch path ahead of time, so "DIR" is swapped for it
        // here.
        message.replace(message.find("DIR"), 3, dir.path());
        EXPECT_NE(err.find(message), std::string::npos) << err;
        // Shader objects are deleted here on each pass, before the Stash restores the game's
        // registries.
        cleanupShaders();
    }
    // The game's own folder builds every program.
    Stash<std::map<std::string, unsigned int>> programs(::shaders);
    Stash<std::vector<unsigned int>> objects(subShaders);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The game's real folder must build every program and return true.
    EXPECT_TRUE(setupShaders(shaders));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    cleanupShaders();
    // Clears any GL error left by the failed builds in the cases above, so it does not show up in
    // later tests.
    glGetError();
}
