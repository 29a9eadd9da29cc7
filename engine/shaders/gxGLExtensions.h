#pragma once

#include "engine/platform/GXGL.h"

namespace gx {

// The OES entry points the engine uses beyond core GL ES 2: vertex array
// objects and buffer mapping. They are looked up on first use;
// where the driver lacks one, its wrapper does nothing and answers
// 0 / null / false, and the caller's plain GL ES 2 path serves.
bool gxGLHasVertexArrayObjects();
void gxGLGenVertexArrays(GLsizei n, GLuint* pArrays);
void gxGLBindVertexArray(GLuint array);
void gxGLDeleteVertexArrays(GLsizei n, const GLuint* pArrays);

bool gxGLHasMapBuffer();
// 32-bit element indices (GL_OES_element_index_uint), for index buffers that
// address more than 65536 vertices.
bool gxGLHasElementIndexUint();
void* gxGLMapBuffer(GLenum target, GLenum access);
GLboolean gxGLUnmapBuffer(GLenum target);

}  // namespace gx
