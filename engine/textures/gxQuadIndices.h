#pragma once

#include <cstddef>

#include "engine/platform/GXGL.h"

namespace gx {

// Index buffers of quads drawn as the triangles (tl, bl, tr) and (br, tr, bl)
// with the corners stored tl, bl, tr, br.

// The most quads 16-bit indices can address.
constexpr unsigned int kGXMaxQuadsWithShortIndices = 16384;

// GL_UNSIGNED_SHORT up to 16384 quads, GL_UNSIGNED_INT beyond where the GL
// offers it (GL_OES_element_index_uint), else 0: 16-bit indices would wrap
// and draw other quads' vertices.
GLenum gxQuadIndexType(unsigned int quads);
std::size_t gxQuadIndexBytes(GLenum indexType);
// Writes the six indices of each quad into a block of quads × 6 indices.
void gxFillQuadIndices(void* indices, GLenum indexType, unsigned int quads);

}  // namespace gx
