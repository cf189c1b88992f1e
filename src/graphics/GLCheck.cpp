/*
 * Checks the driver's OpenGL against what the game needs. checkGLFeatures reads the driver's
 * version strings and GLEW's entry points into a GLFeatures, and neededGlslVersion finds the
 * highest #version among the shader files. missingGLFeatures turns any shortfall into a single
 * message, which goes to err.
 */
#include "graphics/GLCheck.h"

#include "graphics/Sound.h"

#include <GL/glew.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <vector>

int neededGlslVersion(const std::string& folder) {
    std::vector<std::string> files;
    scanDirectory(files, folder);
    int need = 130;
    for (const std::string& f : files) {
        // Names starting with a dot, "." and ".." among them, are skipped.
        if (f.empty() || f[0] == '.') continue;
        std::ifstream in(folder + "/" + f);
        std::string line;
        // The #version line is the first one that is not blank or a comment.
        while (std::getline(in, line)) {
            int v = 0;
            // Every line before the first that parses as "#version N" is passed over, whatever it
            // holds; a file with no such line, or one that cannot be opened, adds nothing.
            if (std::sscanf(line.c_str(), " #version %d", &v) == 1) {
                if (v > need) need = v;
                break;
            }
        }
    }
    return need;
}

bool parseGLVersion(const std::string& text, int& major, int& minor) {
    // OpenGL ES drivers put their name first ("OpenGL ES 3.2 Mesa ...").
    const std::string::size_type digit = text.find_first_of("0123456789");
    if (digit == std::string::npos) return false;
    // Both numbers must parse: "4.5 (Compatibility Profile)" gives 4 and 5, while a bare "4"
    // fails.
    return std::sscanf(text.c_str() + digit, "%d.%d", &major, &minor) == 2;
}

int parseGlslVersion(const std::string& text) {
    int major = 0, minor = 0;
    // "4.50" gives 400 + 50 = 450, "1.3" gives 100 + 30 = 130, and unparsable text gives 0.
    if (!parseGLVersion(text, major, minor)) return 0;
    // "1.30" and "4.50" carry two digits after the point, "1.3" one.
    return major * 100 + (minor < 10 ? minor * 10 : minor);
}

std::string missingGLFeatures(const GLFeatures& have, int needGlsl) {
    std::string missing;
    auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
    if (have.glsl < needGlsl) {
        char v[32];
        // The version prints with two digits after the point, so 450 becomes "GLSL 4.50".
        std::snprintf(v, sizeof v, "GLSL %d.%02d", needGlsl / 100, needGlsl % 100);
        add(v);
    }
    if (!have.framebuffers) add("framebuffer objects");
    if (!have.vertexArrays) add("vertex array objects");
    // The parts are joined with ", ", as in "GLSL 4.50, framebuffer objects".
    if (missing.empty()) return "";
    char found[64];
    std::snprintf(found, sizeof found, "GLSL %d.%02d", have.glsl / 100, have.glsl % 100);
    return "This OpenGL is too old for the game: it needs " + missing + "; found OpenGL " + have.version + " with " +
           found;
}

namespace {
std::string glText(GLenum name) {
    const GLubyte* s = glGetString(name);
    // A null from glGetString reads as empty text, so the parsers fail and the numbers stay 0.
    return s ? reinterpret_cast<const char*>(s) : "";
}
}  // namespace

bool checkGLFeatures(const std::string& shaderFolder, std::ostream& out, std::ostream& err) {
    GLFeatures f;
    f.version = glText(GL_VERSION);
    out << "OpenGL: " << glText(GL_VENDOR) << ", " << glText(GL_RENDERER) << ", " << f.version << std::endl;
    // If the version does not parse, major stays 0, and only the extension flags can count the
    // features as present.
    parseGLVersion(f.version, f.major, f.minor);
    f.glsl = parseGlslVersion(glText(GL_SHADING_LANGUAGE_VERSION));
    const bool gl3 = f.major >= 3;
    // Either the core version or the extension, and in both cases the entry points GLEW found.
    f.framebuffers = (gl3 || GLEW_ARB_framebuffer_object) && glGenFramebuffers && glBindFramebuffer &&
                     glFramebufferTexture2D && glCheckFramebufferStatus;
    f.vertexArrays = (gl3 || GLEW_ARB_vertex_array_object) && glGenVertexArrays && glBindVertexArray;
    const std::string missing = missingGLFeatures(f, neededGlslVersion(shaderFolder));
    if (missing.empty()) return true;
    err << missing << std::endl;
    return false;
}
