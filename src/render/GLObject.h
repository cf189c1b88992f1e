// An owning handle of one GL object name (vertex array, buffer, texture or framebuffer).
#pragma once

#include <cstddef>

// No GL header here: simulation headers include this, and a GL name is an unsigned int.
enum class GLKind { VertexArray, Buffer, Texture, Framebuffer };

// Empty until create() runs under a context, so a world built without a window never
// touches GL; the object is deleted once, by whoever holds it last.
template <GLKind K>
class GLObject {
public:
    unsigned int id = 0;

    GLObject() = default;
    ~GLObject() { reset(); }
    GLObject(const GLObject&) = delete;
    GLObject& operator=(const GLObject&) = delete;
    GLObject(GLObject&& o) noexcept : id(o.id) { o.id = 0; }
    GLObject& operator=(GLObject&& o) noexcept {
        if (this != &o) {
            reset();
            id = o.id;
            o.id = 0;
        }
        return *this;
    }

    // Generates a name if there is none yet; returns it.
    unsigned int create();
    // Deletes the name if there is one; safe to call twice.
    void reset();
    // Callers hand the name straight to GL and to other modules, which know it as a GL id.
    operator unsigned int() const { return id; }  // NOLINT(google-explicit-constructor)
};

// Defined in GLObject.cpp, the one file that sees GL.
template <>
unsigned int GLObject<GLKind::VertexArray>::create();
template <>
void GLObject<GLKind::VertexArray>::reset();
template <>
unsigned int GLObject<GLKind::Buffer>::create();
template <>
void GLObject<GLKind::Buffer>::reset();
template <>
unsigned int GLObject<GLKind::Texture>::create();
template <>
void GLObject<GLKind::Texture>::reset();
template <>
unsigned int GLObject<GLKind::Framebuffer>::create();
template <>
void GLObject<GLKind::Framebuffer>::reset();

using GLVertexArray = GLObject<GLKind::VertexArray>;
using GLBuffer = GLObject<GLKind::Buffer>;
using GLTexture = GLObject<GLKind::Texture>;
using GLFramebuffer = GLObject<GLKind::Framebuffer>;

// Fills a fresh buffer with static float data and feeds it to attribute `location`, `size` floats a vertex,
// in the vertex array that is bound; leaves the array buffer binding at 0.
void uploadAttribute(GLBuffer& buffer, unsigned int location, int size, const float* data, size_t bytes);
