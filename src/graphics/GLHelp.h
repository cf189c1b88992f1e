// The fixed GL state of the game, its start-up and shut-down, and the two-buffer vertex array helper.
#pragma once

#include <string>

// Clear colour, viewport, legacy projection, depth, blending and texturing, then every program of the shader folder.
// False when the programs the game cannot draw without could not be built (the reason is on stderr).
bool setupGL(const std::string& shaderFolder = "Shaders");
// Deletes the programs (textures go separately, after this).
void shutdownGL();
// Builds a vertex array with positions (3 floats, location 0) in buffer 0 and texture coordinates (2 floats,
// location 2) in buffer 1, static draw; counts are in floats. The array is left bound.
void setupVAO(const float* texCoords, int texCount, const float* coords, int coordCount, unsigned int& vao,
              unsigned int buffers[2]);
