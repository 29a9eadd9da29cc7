#pragma once

#include "engine/platform/GXGL.h"

namespace gx {

// Vertex attribute indices, fixed for the whole engine; programs bind their
// attribute names to them.
enum {
    kGXVertexAttrib_Position = 0,
    kGXVertexAttrib_Color = 1,
    kGXVertexAttrib_TexCoords = 2,
};

// Flag bits for gxGLEnableVertexAttribs.
enum {
    kGXVertexAttribFlag_None = 0,
    kGXVertexAttribFlag_Position = 1 << 0,
    kGXVertexAttribFlag_Color = 1 << 1,
    kGXVertexAttribFlag_TexCoords = 1 << 2,
    kGXVertexAttribFlag_PosColorTex =
        kGXVertexAttribFlag_Position | kGXVertexAttribFlag_Color | kGXVertexAttribFlag_TexCoords,
};

// The GL state every draw touches, remembered so that a call repeating the
// last value never reaches GL. Engine drawing changes program, blending, bound
// textures, attribute arrays and vertex array object only through these; code
// that changes the same state behind their back must invalidate the cache.
// Main thread only.
// Also frees the matrix stacks, so that a new GL context starts clean.
void gxGLInvalidateStateCache();
void gxGLUseProgram(GLuint program);
void gxGLDeleteProgram(GLuint program);
void gxGLBlendFunc(GLenum sfactor, GLenum dfactor);
// Not cached: (GL_ONE, GL_ZERO) switches blending off, any other pair on.
void gxGLSetBlending(GLenum sfactor, GLenum dfactor);
void gxGLBindTexture2D(GLuint textureId);
void gxGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
void gxGLDeleteTexture(GLuint textureId);
void gxGLBindVAO(GLuint vaoId);
void gxGLEnableVertexAttribs(unsigned int flags);
// Server-state flags of a node are accepted and ignored: depth test, scissor
// and capabilities are not cached.
void gxGLEnableServerState(int flags);

}  // namespace gx
