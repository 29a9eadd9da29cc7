#pragma once

#include <cstring>

#include "engine/GXTypes.h"
#include "engine/gxmath/gxmath.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"

namespace gx::test {

// A quad covering (x, y)-(x + w, y + h) in pixels, one colour, sampling the
// middle of the texture.
inline _gxV3F_C4B_T2F_Quad atlasQuad(float x, float y, float w, float h, _gxColor4B color)
{
    _gxV3F_C4B_T2F_Quad q;
    std::memset(&q, 0, sizeof q);
    q.bl = {{x, y, 0}, color, {0.5f, 0.5f}};
    q.br = {{x + w, y, 0}, color, {0.5f, 0.5f}};
    q.tl = {{x, y + h, 0}, color, {0.5f, 0.5f}};
    q.tr = {{x + w, y + h, 0}, color, {0.5f, 0.5f}};
    return q;
}

// Pixel coordinates over a framebuffer of that size, the texture-colour
// program in use, no blending.
inline void prepareAtlasDrawing(int width, int height)
{
    mtGLMatrixMode(GL_PROJECTION);
    mtGLLoadIdentity();
    mtMat4 ortho;
    mtMat4OrthographicProjection(&ortho, 0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    mtGLMultMatrix(&ortho);
    mtGLMatrixMode(GL_MODELVIEW);
    mtGLLoadIdentity();
    GXGLProgram* program = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTextureColor);
    program->use();
    program->setUniformsForBuiltins();
    gxGLBlendFunc(GL_ONE, GL_ZERO);
}

}  // namespace gx::test
