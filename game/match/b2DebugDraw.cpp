/*
 * Implements Box2D's drawing callbacks by scaling world points by the ratio and sending them
 * through one uniform-colour shader from the engine's cache. Each shape ends in drawVertices,
 * which binds the program, sets the colour and issues one draw call. Solid shapes draw a fill at
 * half colour and half alpha, then an opaque outline over it. Without a cached program nothing is
 * drawn.
 */
#include "game/match/b2DebugDraw.h"

#include <vector>

#include "engine/GXDirector.h"
#include "engine/platform/GXGL.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"

namespace {

// Circles are drawn as polygons of this many points; the stack arrays in DrawCircle and
// DrawSolidCircle are sized from it.
const int kCircleSegments = 16;
// Length in world units of each axis line DrawTransform draws, before the ratio scales it.
const float kAxisLength = 0.4f;

}  // namespace

// The ratio turns world units into drawing units: with a ratio of 32, the world point (1.5, 2) is
// drawn at (48, 64).
b2DebugDraw::b2DebugDraw(float ratio)
    : m_pShaderProgram(gx::GXShaderCache::sharedShaderCache()->programForKey(kGXShader_Position_uColor)),
      m_nColorLocation(-1),
      m_nPointSizeLocation(-1),
      m_fRatio(ratio)
{
    // With no program both uniform locations stay -1, and every draw returns early in
    // drawVertices.
    if (m_pShaderProgram) {
        m_nColorLocation = glGetUniformLocation(m_pShaderProgram->getProgram(), "u_color");
        m_nPointSizeLocation = glGetUniformLocation(m_pShaderProgram->getProgram(), "u_pointSize");
    }
}

void b2DebugDraw::drawVertices(GLenum mode, const GLfloat* vertices, int count, float r, float g, float b, float a)
{
    if (!m_pShaderProgram) {
        return;
    }
    // The program is bound first so that the colour uniform set next applies to it.
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    m_pShaderProgram->setUniformFloat4(m_nColorLocation, r, g, b, a);
    // Two tightly packed floats per vertex: vertices must hold 2 * count floats while glDrawArrays
    // reads them.
    glVertexAttribPointer(gx::kGXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(mode, 0, count);
    // Each call adds one to the engine's draw-call count, so a solid shape counts two.
    ++gx::g_uDrawCalls;
}

// Returns interleaved x,y pairs scaled by the ratio; callers reject counts of zero or less before
// calling.
std::vector<GLfloat> b2DebugDraw::scaled(const b2Vec2* vertices, int count) const
{
    std::vector<GLfloat> points(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        points[2 * i] = vertices[i].x * m_fRatio;
        points[2 * i + 1] = vertices[i].y * m_fRatio;
    }
    return points;
}

void b2DebugDraw::circlePoints(const b2Vec2& center, float radius, GLfloat* points) const
{
    // With 16 segments each step is 2π/16, about 0.39 radians, and the first point is (center.x +
    // radius, center.y).
    const float increment = 2.0f * b2_pi / kCircleSegments;
    float angle = 0.0f;
    for (int i = 0; i < kCircleSegments; ++i, angle += increment) {
        points[2 * i] = (center.x + radius * cosf(angle)) * m_fRatio;
        points[2 * i + 1] = (center.y + radius * sinf(angle)) * m_fRatio;
    }
}

void b2DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    // An empty or negative count draws nothing, which also keeps scaled from sizing a vector from
    // a negative count.
    if (vertexCount <= 0) {
        return;
    }
    const std::vector<GLfloat> points = scaled(vertices, vertexCount);
    drawVertices(GL_LINE_LOOP, points.data(), vertexCount, color.r, color.g, color.b, 1.0f);
}

void b2DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    if (vertexCount <= 0) {
        return;
    }
    const std::vector<GLfloat> points = scaled(vertices, vertexCount);
    // The fill goes first so that the opaque outline is drawn over its edge.
    drawVertices(GL_TRIANGLE_FAN, points.data(), vertexCount, color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 0.5f);
    drawVertices(GL_LINE_LOOP, points.data(), vertexCount, color.r, color.g, color.b, 1.0f);
}

void b2DebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color)
{
    // A fixed array on the stack, so a circle needs no allocation.
    GLfloat points[2 * kCircleSegments];
    circlePoints(center, radius, points);
    drawVertices(GL_LINE_LOOP, points, kCircleSegments, color.r, color.g, color.b, 1.0f);
}

void b2DebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color)
{
    GLfloat points[2 * kCircleSegments];
    circlePoints(center, radius, points);
    drawVertices(GL_TRIANGLE_FAN, points, kCircleSegments, color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 0.5f);
    drawVertices(GL_LINE_LOOP, points, kCircleSegments, color.r, color.g, color.b, 1.0f);
    // The radius line along the axis shows how the body is turned.
    DrawSegment(center, center + radius * axis, color);
}

void b2DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    const GLfloat points[4] = {p1.x * m_fRatio, p1.y * m_fRatio, p2.x * m_fRatio, p2.y * m_fRatio};
    drawVertices(GL_LINES, points, 2, color.r, color.g, color.b, 1.0f);
}

void b2DebugDraw::DrawTransform(const b2Transform& xf)
{
    // Red for the x axis, green for the y axis, both from the transform's position.
    DrawSegment(xf.p, xf.p + kAxisLength * xf.q.GetXAxis(), b2Color(1.0f, 0.0f, 0.0f));
    DrawSegment(xf.p, xf.p + kAxisLength * xf.q.GetYAxis(), b2Color(0.0f, 1.0f, 0.0f));
}

void b2DebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color)
{
    const GLfloat point[2] = {p.x * m_fRatio, p.y * m_fRatio};
    // The point size uniform is set on the bound program; drawVertices then binds it again and
    // sets the colour.
    if (m_pShaderProgram) {
        m_pShaderProgram->use();
        m_pShaderProgram->setUniformFloat(m_nPointSizeLocation, size);
    }
    drawVertices(GL_POINTS, point, 1, color.r, color.g, color.b, 1.0f);
}
