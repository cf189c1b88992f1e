/*
 * Implements lazy name generation and repeatable deletion for each GL object kind behind GLObject.
 * It also holds the helper that fills a vertex buffer and wires it to an attribute.
 */
#include "render/GLObject.h"

#include <GL/glew.h>

template <>
unsigned int GLObject<GLKind::VertexArray>::create() {
    // A name is generated only while id is 0, so callers may call create() each time they need the
    // name without making a new one.
    if (!id) glGenVertexArrays(1, &id);
    return id;
}
template <>
void GLObject<GLKind::VertexArray>::reset() {
    if (id) glDeleteVertexArrays(1, &id);
    id = 0;
}

template <>
unsigned int GLObject<GLKind::Buffer>::create() {
    if (!id) glGenBuffers(1, &id);
    return id;
}
template <>
void GLObject<GLKind::Buffer>::reset() {
    if (id) glDeleteBuffers(1, &id);
    id = 0;
}

template <>
unsigned int GLObject<GLKind::Texture>::create() {
    if (!id) glGenTextures(1, &id);
    return id;
}
template <>
void GLObject<GLKind::Texture>::reset() {
    if (id) glDeleteTextures(1, &id);
    id = 0;
}

template <>
unsigned int GLObject<GLKind::Framebuffer>::create() {
    if (!id) glGenFramebuffers(1, &id);
    return id;
}
template <>
void GLObject<GLKind::Framebuffer>::reset() {
    if (id) glDeleteFramebuffers(1, &id);
    id = 0;
}

void uploadAttribute(GLBuffer& buffer, unsigned int location, int size, const float* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.create());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    // With a buffer bound, the null pointer means offset 0 into it; the attribute setup is stored
    // in whichever vertex array is bound.
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(location);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
