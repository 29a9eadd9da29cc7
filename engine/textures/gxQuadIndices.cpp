/*
 * Builds index data that draws each quad as two triangles, with 16- or 32-bit indices chosen by
 * quad count. Callers pick the type, size the buffer by its byte width, then fill it.
 */
#include "engine/textures/gxQuadIndices.h"

#include "engine/shaders/gxGLExtensions.h"

namespace gx {

namespace {

template <typename Index>
void fillIndices(Index* indices, unsigned int quads)
{
    for (unsigned int k = 0; k < quads; ++k) {
        // Quad k's corners are vertices 4k to 4k+3, so quad 2 gives 8, 9, 10, 11, 10, 9.
        const Index first = static_cast<Index>(k * 4);
        Index* six = indices + static_cast<std::size_t>(k) * 6;
        six[0] = first;
        six[1] = first + 1;
        six[2] = first + 2;
        six[3] = first + 3;
        six[4] = first + 2;
        six[5] = first + 1;
    }
}

}  // namespace

GLenum gxQuadIndexType(unsigned int quads)
{
    if (quads <= kGXMaxQuadsWithShortIndices) {
        return GL_UNSIGNED_SHORT;
    }
    // 0 tells the caller that no available index type can address this many quads.
    return gxGLHasElementIndexUint() ? GL_UNSIGNED_INT : 0;
}

std::size_t gxQuadIndexBytes(GLenum indexType)
{
    return indexType == GL_UNSIGNED_INT ? sizeof(GLuint) : sizeof(GLushort);
}

void gxFillQuadIndices(void* indices, GLenum indexType, unsigned int quads)
{
    if (indexType == GL_UNSIGNED_INT) {
        fillIndices(static_cast<GLuint*>(indices), quads);
    } else {
        fillIndices(static_cast<GLushort*>(indices), quads);
    }
}

}  // namespace gx
