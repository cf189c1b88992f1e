#include "graphics/ShaderHelp.h"

#include "graphics/WindowSize.h"

#include "app/GameOptions.h"
#include "graphics/Sound.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

unsigned int shaderStage(const std::string& fileName) {
    static const std::pair<const char*, unsigned int> words[] = {
        {"vert", GL_VERTEX_SHADER},       {"frag", GL_FRAGMENT_SHADER},        {"geom", GL_GEOMETRY_SHADER},
        {"tess", GL_TESS_CONTROL_SHADER}, {"eval", GL_TESS_EVALUATION_SHADER},
    };
    // The stage is the whole of what follows the program's name: block.frag.bak or block.frag~ left beside the
    // real file is somebody's copy, not a second fragment stage.
    const std::string::size_type dot = fileName.find('.');
    if (dot == std::string::npos || dot == 0) return 0;
    const std::string stage = fileName.substr(dot + 1);
    for (const auto& w : words)
        if (stage == w.first) return w.second;
    return 0;
}

std::vector<ShaderGroup> groupShaderFiles(const std::vector<std::string>& entries) {
    std::multimap<std::string, std::string> byKey;
    for (const std::string& e : entries) byKey.emplace(e.substr(0, e.find('.')), e);
    std::vector<ShaderGroup> groups;
    for (const auto& kv : byKey) {
        if (!kv.second.empty() && kv.second[0] == '.') continue;
        if (groups.empty() || groups.back().name != kv.first) groups.push_back(ShaderGroup{kv.first, {}});
        if (unsigned int stage = shaderStage(kv.second)) groups.back().files.emplace_back(kv.second, stage);
    }
    return groups;
}

namespace {
// Programs whose fragment work branches on the "mode" uniform get one extra program per busy mode with
// the mode fixed at compile time. A software rasteriser runs every branch of a uniform ladder for every
// fragment; a fixed mode folds the ladder away.
const std::map<std::string, std::vector<int>> kFixedModes = {{"block", {0, 1, 5, 6, 10}}, {"post", {0, 1, 3, 6}}};

// A program with its fixed-mode twins; uniforms set on it reach all of them.
struct ProgramFamily {
    std::map<int, unsigned int> byMode;
    unsigned int solid = 0;             // mode 0 for surfaces with no see-through texel: no discard
    unsigned int solidLandscape = 0;    // mode 5 with no discard, for a landscape texture without see-through texels
    unsigned int solidArray = 0;        // mode 0 with no discard for a batch of many types: the block texture array
    unsigned int solidArrayUnshadowed = 0;
    // The same, built without the shadow lookup, for frames drawn with shadows off.
    std::map<int, unsigned int> byModeUnshadowed;
    unsigned int solidUnshadowed = 0;
    std::vector<unsigned int> members;  // the program itself first
};
std::map<unsigned int, ProgramFamily> families;
bool shadowsLooked = true;

// Modes whose shading looks at the shadow map: without shadows they get a twin that never does.
const std::map<std::string, std::vector<int>> kShadowedModes = {{"block", {0}}};

// The programs every frame draws with: without one of them the game would draw garbage, so each must have its
// vertex and fragment stage and link.
const char* const kRequiredPrograms[] = {"block", "post", "shadow"};

unsigned int linkProgram(const std::string& folder, const ShaderGroup& g, const std::string& defines, bool& readAll) {
    GLuint program = glCreateProgram();
    for (const auto& f : g.files) {
        GLuint shader = loadShader(folder + "/" + f.first, f.second, defines);
        if (!shader) {
            readAll = false;
            continue;
        }
        glAttachShader(program, shader);
        subShaders.push_back(shader);
    }
    glBindAttribLocation(program, 0, "in_Position");
    glBindAttribLocation(program, 2, "in_Tex");
    glBindAttribLocation(program, 3, "in_Norm");
    glBindAttribLocation(program, 4, "in_Layer");
    glLinkProgram(program);
    printLog(program);
    return program;
}

// Runs set(program, location) for the program and each of its twins.
template <class Set>
void forFamily(unsigned int program, const char* name, Set set) {
    auto it = families.find(program);
    if (it == families.end()) {
        set(0u, glGetUniformLocation(program, name));
        return;
    }
    for (unsigned int m : it->second.members) set(m, glGetUniformLocation(m, name));
}
}  // namespace

bool setupShaders(const std::string& folder) {
    std::vector<std::string> entries;
    scanDirectory(entries, folder);
    // Setting a uniform on a program that is not current needs direct program uniforms; without them the
    // twins are not built and every draw uses the program with its ladder.
    bool twins = glProgramUniform1i != nullptr;
    bool ok = true;
    const std::vector<ShaderGroup> groups = groupShaderFiles(entries);
    for (const ShaderGroup& g : groups) {
        bool readAll = true;
        GLuint program = linkProgram(folder, g, "", readAll);
        ok = ok && readAll;
        shaders[g.name] = program;
        auto fixed = kFixedModes.find(g.name);
        if (!readAll || !twins || fixed == kFixedModes.end()) continue;
        ProgramFamily& family = families[program];
        family.members.push_back(program);
        auto twin = [&](const std::string& defines) -> unsigned int {
            GLuint t = linkProgram(folder, g, defines, readAll);
            GLint linked = GL_FALSE;
            glGetProgramiv(t, GL_LINK_STATUS, &linked);
            if (linked != GL_TRUE) {
                glDeleteProgram(t);
                return 0;
            }
            family.members.push_back(t);
            return t;
        };
        for (int mode : fixed->second)
            if (unsigned int t = twin("#define FIXED_MODE " + std::to_string(mode) + "\n")) family.byMode[mode] = t;
        // A fragment program that never discards lets the rasteriser test and write depth before shading.
        if (g.name == "block") family.solid = twin("#define FIXED_MODE 0\n#define SOLID_SURFACE\n");
        if (family.solid) family.solidLandscape = twin("#define FIXED_MODE 5\n#define SOLID_SURFACE\n");
        if (family.solid)
            family.solidArray = twin("#define FIXED_MODE 0\n#define SOLID_SURFACE\n#define TEXTURE_ARRAY\n");
        // A software rasteriser runs a branch it could skip: the shadow lookup costs a frame without shadows
        // nearly as much as one with them, unless the program has none.
        auto shadowed = kShadowedModes.find(g.name);
        if (shadowed == kShadowedModes.end()) continue;
        for (int mode : shadowed->second)
            if (unsigned int t = twin("#define FIXED_MODE " + std::to_string(mode) + "\n#define NO_SHADOWS\n"))
                family.byModeUnshadowed[mode] = t;
        if (family.solid) family.solidUnshadowed = twin("#define FIXED_MODE 0\n#define SOLID_SURFACE\n#define NO_SHADOWS\n");
        if (family.solidArray)
            family.solidArrayUnshadowed =
                twin("#define FIXED_MODE 0\n#define SOLID_SURFACE\n#define TEXTURE_ARRAY\n#define NO_SHADOWS\n");
    }
    for (const auto& s : shaders) std::cout << "loaded program " << s.first << " : " << s.second << std::endl;
    for (const char* name : kRequiredPrograms) {
        auto g = std::find_if(groups.begin(), groups.end(), [name](const ShaderGroup& x) { return x.name == name; });
        for (unsigned int stage : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
            const bool has = g != groups.end() && std::any_of(g->files.begin(), g->files.end(), [stage](const auto& f) {
                                 return f.second == stage;
                             });
            if (has) continue;
            std::cerr << "Missing shader " << folder << "/" << name << (stage == GL_VERTEX_SHADER ? ".vert" : ".frag")
                      << ": the program " << name << " needs it" << std::endl;
            ok = false;
        }
        GLint linked = GL_FALSE;
        auto p = shaders.find(name);
        if (p != shaders.end()) glGetProgramiv(p->second, GL_LINK_STATUS, &linked);
        if (p != shaders.end() && linked != GL_TRUE) {
            std::cerr << "The shader program " << name << " in " << folder << " did not link" << std::endl;
            ok = false;
        }
    }
    return ok;
}

void lookUpShadows(bool on) { shadowsLooked = on; }

unsigned int programForMode(unsigned int program, int mode) {
    auto it = families.find(program);
    if (it == families.end()) return program;
    if (!shadowsLooked) {
        auto unshadowed = it->second.byModeUnshadowed.find(mode);
        if (unshadowed != it->second.byModeUnshadowed.end()) return unshadowed->second;
    }
    auto twin = it->second.byMode.find(mode);
    return twin == it->second.byMode.end() ? program : twin->second;
}

unsigned int solidProgram(unsigned int program, int mode) {
    auto it = families.find(program);
    if (it == families.end()) return 0;
    const ProgramFamily& f = it->second;
    if (mode == 5) return f.solidLandscape;
    if (mode != 0) return 0;
    return !shadowsLooked && f.solidUnshadowed ? f.solidUnshadowed : f.solid;
}

unsigned int arrayProgram(unsigned int program) {
    auto it = families.find(program);
    if (it == families.end()) return 0;
    const ProgramFamily& f = it->second;
    return !shadowsLooked && f.solidArrayUnshadowed ? f.solidArrayUnshadowed : f.solidArray;
}

unsigned int loadShader(const std::string& path, unsigned int type, const std::string& defines) {
    std::ifstream in(path);
    // A folder, a file that vanished after the listing or one the player may not read: the program is not
    // optional, so this is an error, not an empty stage.
    if (!in || in.peek() == std::ifstream::traits_type::eof()) {
        const int err = errno;
        std::cerr << "Could not read shader " << path << ": "
                  << (in.is_open() ? (err == EISDIR ? std::strerror(err) : "the file is empty") : std::strerror(err))
                  << std::endl;
        return 0;
    }
    std::string source, line;
    // Definitions go right after the #version line, which must stay first.
    bool first = true;
    while (std::getline(in, line)) {
        source += line + "\n";
        if (first) source += defines;
        first = false;
    }
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    printLog(shader);
    return shader;
}

void printLog(unsigned int object) {
    bool isShader = glIsShader(object);
    GLint length = 0;
    if (isShader)
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return;
    std::string log(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    if (isShader)
        glGetShaderInfoLog(object, length, &written, log.data());
    else
        glGetProgramInfoLog(object, length, &written, log.data());
    log.resize(static_cast<size_t>(written));
    std::cerr << log << std::endl;
}

void setProjections() {
    const WindowSize size = windowSize();
    const float aspect = static_cast<float>(size.w) / static_cast<float>(size.h);
    projectionMat = glm::perspective(glm::radians(gameOptions.getFloat("FOV")), aspect, 0.5f, 1000.0f);
    orthoMat = glm::ortho(0.0f, 100.0f, 0.0f, 100.0f, 1.0f, 500.0f);
    GLuint block = shaders["block"];
    GLuint shadow = shaders["shadow"];
    glUseProgram(block);
    setUniform(block, "projectionMatrix", projectionMat);
    setUniform(block, "resolution", glm::ivec2(size.w, size.h));
    glUseProgram(shadow);
    setUniform(shadow, "projectionMatrix", projectionMat);
    glUseProgram(0);
}

void setupUniforms() {
    setProjections();
    GLuint block = shaders["block"];
    GLuint post = shaders["post"];

    glUseProgram(block);
    setUniform(block, "modelMatrix", glm::mat4(1.0f));
    setUniform(block, "viewMatrix", glm::mat4(1.0f));
    setUniform(block, "Sampler", 0);
    setUniform(block, "shadowMap", 1);
    setUniform(block, "Blocks", kBlockArrayUnit);
    setUniform(block, "dort", glm::vec4(0.95f, -1.0f, 0.0f, -1.5f));

    glUseProgram(post);
    setUniform(post, "projectionMatrix", orthoMat);
    setUniform(post, "modelMatrix", glm::mat4(1.0f));
    setUniform(post, "Sampler", 0);
    setUniform(post, "Scene", 2);
    glUseProgram(0);
}

void cleanupShaders() {
    // Only the twins of the programs in the registry: a set put aside and put back (as tests do around a load
    // of their own) keeps its twins.
    for (const auto& s : shaders) {
        auto f = families.find(s.second);
        if (f == families.end()) continue;
        for (size_t i = 1; i < f->second.members.size(); ++i) glDeleteProgram(f->second.members[i]);
        families.erase(f);
    }
    for (const auto& s : shaders) glDeleteProgram(s.second);
    for (unsigned int s : subShaders) glDeleteShader(s);
    shaders.clear();
    subShaders.clear();
}

void setUniform(unsigned int program, const char* name, int v) {
    forFamily(program, name, [&](unsigned int m, GLint loc) { m ? glProgramUniform1i(m, loc, v) : glUniform1i(loc, v); });
    if (std::strcmp(name, "mode") != 0) return;
    // The draws that follow use the twin made for this mode, when the family is the one in use.
    auto it = families.find(program);
    if (it == families.end()) return;
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    const std::vector<unsigned int>& members = it->second.members;
    if (std::find(members.begin(), members.end(), static_cast<unsigned int>(current)) != members.end())
        glUseProgram(programForMode(program, v));
}
void setUniform(unsigned int program, const char* name, float v) {
    forFamily(program, name, [&](unsigned int m, GLint loc) { m ? glProgramUniform1f(m, loc, v) : glUniform1f(loc, v); });
}
void setUniform(unsigned int program, const char* name, const glm::vec2& v) {
    forFamily(program, name,
              [&](unsigned int m, GLint loc) { m ? glProgramUniform2f(m, loc, v.x, v.y) : glUniform2f(loc, v.x, v.y); });
}
void setUniform(unsigned int program, const char* name, const glm::vec3& v) {
    forFamily(program, name, [&](unsigned int m, GLint loc) {
        m ? glProgramUniform3f(m, loc, v.x, v.y, v.z) : glUniform3f(loc, v.x, v.y, v.z);
    });
}
void setUniform(unsigned int program, const char* name, const glm::vec4& v) {
    forFamily(program, name, [&](unsigned int m, GLint loc) {
        m ? glProgramUniform4f(m, loc, v.x, v.y, v.z, v.w) : glUniform4f(loc, v.x, v.y, v.z, v.w);
    });
}
void setUniform(unsigned int program, const char* name, const glm::ivec2& v) {
    forFamily(program, name,
              [&](unsigned int m, GLint loc) { m ? glProgramUniform2i(m, loc, v.x, v.y) : glUniform2i(loc, v.x, v.y); });
}
void setUniform(unsigned int program, const char* name, const glm::mat4& m4) {
    forFamily(program, name, [&](unsigned int m, GLint loc) {
        m ? glProgramUniformMatrix4fv(m, loc, 1, GL_FALSE, glm::value_ptr(m4))
          : glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m4));
    });
}
