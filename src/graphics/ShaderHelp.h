// The registry of GLSL programs and the shared projection matrices.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

// One program of the Shaders folder: its name and its files with the stage each one compiles as.
struct ShaderGroup {
    std::string name;
    std::vector<std::pair<std::string, unsigned int>> files;  // file name, GL shader stage
};

// The GL stage a shader file compiles as: <program>.vert, .frag, .geom, .tess or .eval exactly; 0 for any other
// name (block.frag.bak, vertfrag.glsl).
unsigned int shaderStage(const std::string& fileName);
// Groups a folder listing into programs by the part of each name before its first '.', in byte-wise key order;
// names starting with '.' are skipped, names with no stage still open their program.
std::vector<ShaderGroup> groupShaderFiles(const std::vector<std::string>& entries);

// Builds every program of the folder into `shaders` and prints one "loaded program" line per program. False, with
// a line on stderr for each, when a file could not be read or when one of the programs every frame needs
// ("block", "post", "shadow") lacks its vertex or fragment stage or did not link.
bool setupShaders(const std::string& folder = "Shaders");
// Reads, compiles and logs one shader, with `defines` placed after its #version line; returns its id, or 0 (with
// a line on stderr naming the file) when the file cannot be read.
unsigned int loadShader(const std::string& path, unsigned int type, const std::string& defines = "");
// The program to draw with for a mode: the twin built with that mode fixed, or the program itself.
unsigned int programForMode(unsigned int program, int mode);
// Whether the twins chosen from now on look the shadow map up; off, the modes that would get twins built
// without the lookup (every surface then fully sunlit, as with a map that shadows nothing).
void lookUpShadows(bool on);
// The twin of a program for a mode (0 blocks, 5 the landscape) on surfaces whose texture has no see-through texel:
// it never discards, so depth is tested before shading; 0 when the program has none.
unsigned int solidProgram(unsigned int program, int mode = 0);
// The mode 0 twin for opaque batches of many block types: it samples the block texture array (unit
// kBlockArrayUnit) at each vertex's layer and takes "shiny" from the vertex too (location 4); 0 when none.
unsigned int arrayProgram(unsigned int program);
constexpr int kBlockArrayUnit = 3;
// Writes a shader's or program's info log to stderr when it has one.
void printLog(unsigned int object);
// The perspective and flat projections, and the block program's resolution, for the window's size now.
void setProjections();
// The shared matrices and every constant uniform; no program is current afterwards.
void setupUniforms();
// Deletes every program of the registry with its twins, then every shader object.
void cleanupShaders();

// Setters for a uniform of the program that is current; a name the program lacks is a no-op. A program
// with fixed-mode twins gets the value in all of them, and setting its "mode" while one of them is in
// use switches to the twin for that mode.
void setUniform(unsigned int program, const char* name, int v);
void setUniform(unsigned int program, const char* name, float v);
void setUniform(unsigned int program, const char* name, const glm::vec2& v);
void setUniform(unsigned int program, const char* name, const glm::vec3& v);
void setUniform(unsigned int program, const char* name, const glm::vec4& v);
void setUniform(unsigned int program, const char* name, const glm::ivec2& v);
void setUniform(unsigned int program, const char* name, const glm::mat4& m);

extern std::vector<unsigned int> subShaders;
extern std::map<std::string, unsigned int> shaders;
extern glm::mat4 projectionMat;
extern glm::mat4 orthoMat;
extern glm::mat4 sceneMat;
