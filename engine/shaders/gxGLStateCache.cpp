#include "engine/shaders/gxGLStateCache.h"

#include "engine/gxmath/gxmath.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/gxGLExtensions.h"

namespace gx {

namespace {

constexpr GLuint kMaxActiveTextures = 16;
// Never a real GL name or enum, so the first call after a reset always reaches GL.
constexpr GLuint kInvalid = ~0u;

struct GXGLStateCache {
    GLuint currentProgram = kInvalid;
    GLuint currentBoundTexture[kMaxActiveTextures] = {kInvalid, kInvalid, kInvalid, kInvalid, kInvalid, kInvalid,
                                                      kInvalid, kInvalid, kInvalid, kInvalid, kInvalid, kInvalid,
                                                      kInvalid, kInvalid, kInvalid, kInvalid};
    GLenum blendingSource = kInvalid;
    GLenum blendingDest = kInvalid;
    bool vertexAttribPosition = false;
    bool vertexAttribColor = false;
    bool vertexAttribTexCoords = false;
    GLuint currentVAO = 0;
};

GXGLStateCache s_cache;

void setVertexAttrib(bool& cached, bool wanted, GLuint index)
{
    if (cached == wanted) {
        return;
    }
    if (wanted) {
        glEnableVertexAttribArray(index);
    } else {
        glDisableVertexAttribArray(index);
    }
    cached = wanted;
}

}  // namespace

void gxGLInvalidateStateCache()
{
    // The stacks are rebuilt, each with an identity on top, at their next use.
    mtGLFreeAll();
    s_cache = GXGLStateCache();
}

void gxGLUseProgram(GLuint program)
{
    if (program != s_cache.currentProgram) {
        s_cache.currentProgram = program;
        glUseProgram(program);
    }
}

void gxGLDeleteProgram(GLuint program)
{
    if (program == s_cache.currentProgram) {
        s_cache.currentProgram = kInvalid;
    }
    glDeleteProgram(program);
}

void gxGLBlendFunc(GLenum sfactor, GLenum dfactor)
{
    if (sfactor != s_cache.blendingSource || dfactor != s_cache.blendingDest) {
        s_cache.blendingSource = sfactor;
        s_cache.blendingDest = dfactor;
        gxGLSetBlending(sfactor, dfactor);
    }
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

void gxGLBindTexture2D(GLuint textureId)
{
    gxGLBindTexture2DN(0, textureId);
}

void gxGLBindTexture2DN(GLuint textureUnit, GLuint textureId)
{
    GXAssert(textureUnit < kMaxActiveTextures, "textureUnit is too big");
    if (s_cache.currentBoundTexture[textureUnit] != textureId) {
        s_cache.currentBoundTexture[textureUnit] = textureId;
        glActiveTexture(GL_TEXTURE0 + textureUnit);
        glBindTexture(GL_TEXTURE_2D, textureId);
    }
}

void gxGLDeleteTexture(GLuint textureId)
{
    if (s_cache.currentBoundTexture[0] == textureId) {
        s_cache.currentBoundTexture[0] = kInvalid;
    }
    glDeleteTextures(1, &textureId);
}

void gxGLBindVAO(GLuint vaoId)
{
    if (s_cache.currentVAO != vaoId) {
        s_cache.currentVAO = vaoId;
        gxGLBindVertexArray(vaoId);
    }
}

void gxGLEnableVertexAttribs(unsigned int flags)
{
    // Enable flags belong to the bound vertex array object: the cached ones
    // describe the default (0), so go back to it first.
    gxGLBindVAO(0);
    setVertexAttrib(s_cache.vertexAttribPosition, flags & kGXVertexAttribFlag_Position, kGXVertexAttrib_Position);
    setVertexAttrib(s_cache.vertexAttribColor, flags & kGXVertexAttribFlag_Color, kGXVertexAttrib_Color);
    setVertexAttrib(s_cache.vertexAttribTexCoords, flags & kGXVertexAttribFlag_TexCoords, kGXVertexAttrib_TexCoords);
}

void gxGLEnableServerState(int) {}

}  // namespace gx
