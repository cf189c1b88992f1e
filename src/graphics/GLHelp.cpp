/*
 * Sets the fixed GL state once a context exists and loads the shader programs, returning whether
 * they loaded; setupVAO uploads a mesh of positions and texture coordinates into a new vertex
 * array.
 */
#include "graphics/GLHelp.h"

#include "app/GameOptions.h"
#include "graphics/ShaderHelp.h"

#include <GL/glew.h>
#include <GL/glu.h>

bool setupGL(const std::string& shaderFolder) {
    glClearColor(0.5f, 0.5f, 1.0f, 1.0f);
    glClearDepth(1.0);
    int xres = gameOptions.getInt("XRES", 800);
    int yres = gameOptions.getInt("YRES", 600);
    // The viewport comes from the options, 800 by 600 when they set nothing.
    glViewport(0, 0, xres, yres);
    // Only the legacy path reads this; the programs have projectionMat.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A 57-degree field of view with near 2 and far 2550, using the aspect of the viewport's
    // resolution.
    gluPerspective(57.0, static_cast<double>(xres) / static_cast<double>(yres), 2.0, 2550.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    const bool programs = setupShaders(shaderFolder);
    // The mode is modelview again here, so this resets that matrix after the shaders load.
    glLoadIdentity();
    return programs;
}

void shutdownGL() { cleanupShaders(); }

void setupVAO(const float* texCoords, int texCount, const float* coords, int coordCount, unsigned int& vao,
              unsigned int buffers[2]) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // Counts are in floats, not vertices: 4 vertices take coordCount 12 and texCount 8.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coordCount * sizeof(float)), coords, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(texCount * sizeof(float)), texCoords, GL_STATIC_DRAW);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(2);
    // Only the array buffer is unbound; vao is still bound on return.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
