// What the game needs of the OpenGL it is given, checked once after the context exists.
#pragma once

#include <iosfwd>
#include <string>

// What a driver offers, as far as the game cares.
struct GLFeatures {
    int major = 0, minor = 0;  // the OpenGL version
    int glsl = 0;              // the shading language version times 100 (1.30 is 130)
    bool framebuffers = false;
    bool vertexArrays = false;
    std::string version;  // the driver's own version text, for messages
};

// The highest "#version N" among the GLSL files of the folder: the language version the programs need.
// 130 when no file says.
int neededGlslVersion(const std::string& folder);
// Empty when the driver offers everything; otherwise one sentence naming what is missing and what was found.
std::string missingGLFeatures(const GLFeatures& have, int needGlsl);
// Parses "4.5 (Compatibility Profile) Mesa 22.3.6" into 4 and 5; "1.30" as a GLSL version gives 130.
bool parseGLVersion(const std::string& text, int& major, int& minor);
int parseGlslVersion(const std::string& text);

// With a current context: prints the vendor, renderer and version on `out`, then checks the features against
// the programs of the shader folder. False (with the missing line on `err`) when the game cannot draw.
bool checkGLFeatures(const std::string& shaderFolder, std::ostream& out, std::ostream& err);
