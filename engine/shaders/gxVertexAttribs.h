#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/platform/GXGL.h"
#include "engine/shaders/gxGLStateCache.h"

namespace gx {

// Points the position, colour and texture-coordinate attributes at
// interleaved records of type Vertex (_gxV2F_C4B_T2F, _gxV3F_C4B_T2F) that
// start at pFirst: an address in client memory, or null for the start of the
// bound array buffer. The position takes as many floats as the record holds.
template <typename Vertex>
void gxGLVertexAttribPointersPosColorTex(const void* pFirst)
{
    const GLsizei stride = sizeof(Vertex);
    const auto at = [pFirst](size_t offset) {
        // Integer arithmetic: with a bound buffer the "pointer" is an offset from null.
        return reinterpret_cast<const GLvoid*>(reinterpret_cast<uintptr_t>(pFirst) + offset);
    };
    constexpr GLint positionFloats = sizeof(Vertex::vertices) / sizeof(GLfloat);
    glVertexAttribPointer(kGXVertexAttrib_Position, positionFloats, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Vertex, vertices)));
    glVertexAttribPointer(kGXVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, colors)));
    glVertexAttribPointer(kGXVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, texCoords)));
}

}  // namespace gx
