#include "graphics/ShaderHelp.h"

#include "app/GameOptions.h"
#include "graphics/Sound.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <fstream>
#include <iostream>

unsigned int shaderStage(const std::string& fileName) {
    static const std::pair<const char*, unsigned int> words[] = {
        {"vert", GL_VERTEX_SHADER},       {"frag", GL_FRAGMENT_SHADER},        {"geom", GL_GEOMETRY_SHADER},
        {"tess", GL_TESS_CONTROL_SHADER}, {"eval", GL_TESS_EVALUATION_SHADER},
    };
    for (const auto& w : words)
        if (fileName.find(w.first) != std::string::npos) return w.second;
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

void setupShaders(const std::string& folder) {
    std::vector<std::string> entries;
    scanDirectory(entries, folder);
    for (const ShaderGroup& g : groupShaderFiles(entries)) {
        GLuint program = glCreateProgram();
        shaders[g.name] = program;
        for (const auto& f : g.files) {
            GLuint shader = loadShader(folder + "/" + f.first, f.second);
            glAttachShader(program, shader);
            subShaders.push_back(shader);
        }
        glBindAttribLocation(program, 0, "in_Position");
        glBindAttribLocation(program, 2, "in_Tex");
        glBindAttribLocation(program, 3, "in_Norm");
        glLinkProgram(program);
        printLog(program);
    }
    for (const auto& s : shaders) std::cout << "loaded program " << s.first << " : " << s.second << std::endl;
}

unsigned int loadShader(const std::string& path, unsigned int type) {
    std::ifstream in(path);
    std::string source, line;
    while (std::getline(in, line)) source += line + "\n";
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

void setupUniforms() {
    float xres = static_cast<float>(gameOptions.getInt("XRES", 800));
    float yres = static_cast<float>(gameOptions.getInt("YRES", 600));
    projectionMat = glm::perspective(glm::radians(gameOptions.getFloat("FOV", 57.0f)), xres / yres, 0.5f, 1000.0f);
    orthoMat = glm::ortho(0.0f, 100.0f, 0.0f, 100.0f, 1.0f, 500.0f);

    GLuint block = shaders["block"];
    GLuint shadow = shaders["shadow"];
    GLuint post = shaders["post"];
    glUseProgram(block);
    setUniform(block, "projectionMatrix", projectionMat);
    glUseProgram(shadow);
    setUniform(shadow, "projectionMatrix", projectionMat);

    glUseProgram(block);
    setUniform(block, "modelMatrix", glm::mat4(1.0f));
    setUniform(block, "viewMatrix", glm::mat4(1.0f));
    setUniform(block, "Sampler", 0);
    setUniform(block, "shadowMap", 1);
    setUniform(block, "dort", glm::vec4(0.95f, -1.0f, 0.0f, -1.5f));
    setUniform(block, "resolution", glm::ivec2(gameOptions.getInt("XRES", 800), gameOptions.getInt("YRES", 600)));

    glUseProgram(post);
    setUniform(post, "projectionMatrix", orthoMat);
    setUniform(post, "modelMatrix", glm::mat4(1.0f));
    setUniform(post, "Sampler", 0);
    setUniform(post, "Scene", 2);
    glUseProgram(0);
}

void cleanupShaders() {
    for (const auto& s : shaders) glDeleteProgram(s.second);
    for (unsigned int s : subShaders) glDeleteShader(s);
    shaders.clear();
    subShaders.clear();
}

void setUniform(unsigned int program, const char* name, int v) { glUniform1i(glGetUniformLocation(program, name), v); }
void setUniform(unsigned int program, const char* name, float v) {
    glUniform1f(glGetUniformLocation(program, name), v);
}
void setUniform(unsigned int program, const char* name, const glm::vec2& v) {
    glUniform2f(glGetUniformLocation(program, name), v.x, v.y);
}
void setUniform(unsigned int program, const char* name, const glm::vec3& v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
void setUniform(unsigned int program, const char* name, const glm::vec4& v) {
    glUniform4f(glGetUniformLocation(program, name), v.x, v.y, v.z, v.w);
}
void setUniform(unsigned int program, const char* name, const glm::ivec2& v) {
    glUniform2i(glGetUniformLocation(program, name), v.x, v.y);
}
void setUniform(unsigned int program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}
