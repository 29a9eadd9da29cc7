#pragma once

#include "engine/platform/GXGL.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/gxGLExtensions.h"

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

constexpr GLuint kGXMaxActiveTextures = 16;

// The GL state every draw touches, remembered so that a call repeating the
// last value never reaches GL. Engine drawing changes program, blending, bound
// textures, attribute arrays and vertex array object only through these; code
// that changes the same state behind their back must invalidate the cache.
// Main thread only.
//
// The compares are inline: every draw makes several of these calls, and most
// find the value already set.

// The remembered values. Reached only through the functions below.
struct GXGLStateCache {
    // ~0 is never a real GL name or enum, so the first call after a reset
    // always reaches GL.
    static constexpr GLuint kInvalid = ~0u;

    GLuint currentProgram = kInvalid;
    GLuint currentBoundTexture[kGXMaxActiveTextures] = {kInvalid, kInvalid, kInvalid, kInvalid, kInvalid, kInvalid,
                                                        kInvalid, kInvalid, kInvalid, kInvalid, kInvalid, kInvalid,
                                                        kInvalid, kInvalid, kInvalid, kInvalid};
    GLenum blendingSource = kInvalid;
    GLenum blendingDest = kInvalid;
    // The attribute arrays enabled in the default vertex array, as the flag
    // bits of gxGLEnableVertexAttribs; kInvalid while they are not known.
    unsigned int vertexAttribFlags = kInvalid;
    // Not known either: a reset in a live context (a director purged and
    // made again) finds whatever array the last draw left bound, and a
    // client-memory draw into that array would overwrite its pointers.
    GLuint currentVAO = kInvalid;
};

extern GXGLStateCache g_sGLStateCache;

// Also frees the matrix stacks, so that a new GL context starts clean.
void gxGLInvalidateStateCache();

inline void gxGLUseProgram(GLuint program)
{
    if (program != g_sGLStateCache.currentProgram) {
        g_sGLStateCache.currentProgram = program;
        glUseProgram(program);
    }
}

void gxGLDeleteProgram(GLuint program);

// Not cached: (GL_ONE, GL_ZERO) switches blending off, any other pair on.
void gxGLSetBlending(GLenum sfactor, GLenum dfactor);

inline void gxGLBlendFunc(GLenum sfactor, GLenum dfactor)
{
    if (sfactor != g_sGLStateCache.blendingSource || dfactor != g_sGLStateCache.blendingDest) {
        g_sGLStateCache.blendingSource = sfactor;
        g_sGLStateCache.blendingDest = dfactor;
        gxGLSetBlending(sfactor, dfactor);
    }
}

// The active texture unit is not cached and not restored.
inline void gxGLBindTexture2DN(GLuint textureUnit, GLuint textureId)
{
    GXAssert(textureUnit < kGXMaxActiveTextures, "textureUnit is too big");
    if (g_sGLStateCache.currentBoundTexture[textureUnit] != textureId) {
        g_sGLStateCache.currentBoundTexture[textureUnit] = textureId;
        glActiveTexture(GL_TEXTURE0 + textureUnit);
        glBindTexture(GL_TEXTURE_2D, textureId);
    }
}

inline void gxGLBindTexture2D(GLuint textureId)
{
    gxGLBindTexture2DN(0, textureId);
}

void gxGLDeleteTexture(GLuint textureId);

inline void gxGLBindVAO(GLuint vaoId)
{
    if (g_sGLStateCache.currentVAO != vaoId) {
        g_sGLStateCache.currentVAO = vaoId;
        gxGLBindVertexArray(vaoId);
    }
}

// Switches on and off the arrays whose flags differ from the cached ones
// (every array while they are not known).
void gxGLSetVertexAttribs(unsigned int flags);

inline void gxGLEnableVertexAttribs(unsigned int flags)
{
    // Enable flags belong to the bound vertex array object: the cached ones
    // describe the default (0), so go back to it first.
    gxGLBindVAO(0);
    if ((flags & kGXVertexAttribFlag_PosColorTex) != g_sGLStateCache.vertexAttribFlags) {
        gxGLSetVertexAttribs(flags);
    }
}

// Server-state flags of a node are accepted and ignored: depth test, scissor
// and capabilities are not cached.
inline void gxGLEnableServerState(int) {}

}  // namespace gx
