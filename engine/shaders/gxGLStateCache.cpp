/*
 * The out-of-line part of the GL state cache: the single global record, the reset, deletes that
 * keep the record from naming dead objects, and the enabling of each attribute array.
 */
#include "engine/shaders/gxGLStateCache.h"

#include "engine/gxmath/gxmath.h"

namespace gx {

GXGLStateCache g_sGLStateCache;

namespace {

void setVertexAttrib(unsigned int flags, unsigned int flag, GLuint index)
{
    const bool wanted = (flags & flag) != 0;
    const unsigned int cached = g_sGLStateCache.vertexAttribFlags;
    // GL is skipped only when the cached flags are known and this bit already matches, so after a
    // reset every array is set explicitly.
    if (cached != GXGLStateCache::kInvalid && wanted == ((cached & flag) != 0)) {
        return;
    }
    if (wanted) {
        glEnableVertexAttribArray(index);
    } else {
        glDisableVertexAttribArray(index);
    }
}

}  // namespace

void gxGLInvalidateStateCache()
{
    // The stacks are rebuilt, each with an identity on top, at their next use.
    mtGLFreeAll();
    // Every field goes back to kInvalid, so the next call of each cached setter reaches GL.
    g_sGLStateCache = GXGLStateCache();
}

void gxGLDeleteProgram(GLuint program)
{
    // GL may give the deleted name to a new program, and gxGLUseProgram would then skip binding
    // it.
    if (program == g_sGLStateCache.currentProgram) {
        g_sGLStateCache.currentProgram = GXGLStateCache::kInvalid;
    }
    glDeleteProgram(program);
}

void gxGLSetBlending(GLenum sfactor, GLenum dfactor)
{
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

void gxGLDeleteTexture(GLuint textureId)
{
    // Only the name cached for unit 0 is forgotten.
    if (g_sGLStateCache.currentBoundTexture[0] == textureId) {
        g_sGLStateCache.currentBoundTexture[0] = GXGLStateCache::kInvalid;
    }
    glDeleteTextures(1, &textureId);
}

void gxGLSetVertexAttribs(unsigned int flags)
{
    setVertexAttrib(flags, kGXVertexAttribFlag_Position, kGXVertexAttrib_Position);
    setVertexAttrib(flags, kGXVertexAttribFlag_Color, kGXVertexAttrib_Color);
    setVertexAttrib(flags, kGXVertexAttribFlag_TexCoords, kGXVertexAttrib_TexCoords);
    // Only the three known bits are kept, matching the compare in gxGLEnableVertexAttribs.
    g_sGLStateCache.vertexAttribFlags = flags & kGXVertexAttribFlag_PosColorTex;
}

}  // namespace gx
