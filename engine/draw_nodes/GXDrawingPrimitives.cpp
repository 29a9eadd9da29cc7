/*
 * Draws immediate solid shapes with one shared program whose uniform locations are looked up once
 * and kept in file-level state. Every draw calls gxDrawInit first, so the state fills lazily and
 * fills again after gxDrawFree.
 */
#include "engine/draw_nodes/GXDrawingPrimitives.h"

#include "engine/GXDirector.h"
#include "engine/platform/GXGL.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"

namespace gx {

namespace {

bool s_bInitialized = false;
GXGLProgram* s_pShader = nullptr;
GLint s_nColorLocation = -1;
GLint s_nPointSizeLocation = -1;

}  // namespace

void gxDrawInit()
{
    if (s_bInitialized) {
        return;
    }
    s_pShader = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_Position_uColor);
    // This retain is paired with the release in gxDrawFree.
    s_pShader->retain();
    s_nColorLocation = glGetUniformLocation(s_pShader->getProgram(), "u_color");
    s_nPointSizeLocation = glGetUniformLocation(s_pShader->getProgram(), "u_pointSize");
    s_bInitialized = true;
}

void gxDrawFree()
{
    GX_SAFE_RELEASE_NULL(s_pShader);
    s_bInitialized = false;
}

void gxDrawSolidPoly(const GXPoint* poli, unsigned int numberOfPoints, _gxColor4F color)
{
    gxDrawInit();
    s_pShader->use();
    s_pShader->setUniformsForBuiltins();
    // One vec4 is read from color.r onward, so r, g, b and a must lie next to each other.
    s_pShader->setUniformFloat4Array(s_nColorLocation, &color.r, 1);

    gxGLEnableVertexAttribs(kGXVertexAttribFlag_Position);
    static_assert(sizeof(GXPoint) == 2 * sizeof(GLfloat), "points are tightly packed float pairs");
    glVertexAttribPointer(kGXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, poli);
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(numberOfPoints));
    ++g_uDrawCalls;
}

void gxDrawSolidRect(GXPoint origin, GXPoint destination, _gxColor4F color)
{
    // The corners go in order around the rectangle, so the fan from origin covers it in two
    // triangles. Corners (0, 0) and (2, 1) give (0, 0), (2, 0), (2, 1), (0, 1).
    const GXPoint vertices[] = {
        origin,
        GXPoint(destination.x, origin.y),
        destination,
        GXPoint(origin.x, destination.y),
    };
    gxDrawSolidPoly(vertices, 4, color);
}

}  // namespace gx
