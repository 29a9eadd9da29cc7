#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/platform/GXGL.h"

namespace gx {
class GXGLProgram;
}

// Draws a world's debug data (shapes, joints, boxes, pairs, centres of mass)
// with the engine's uniform-colour shader, in the space of the node that is
// drawing: outlines opaque, fills at half colour and half alpha. A tool for
// development; nothing in the game asks a world to draw.
class b2DebugDraw : public b2Draw {
public:
    explicit b2DebugDraw(float ratio);

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    void drawVertices(GLenum mode, const GLfloat* vertices, int count, float r, float g, float b, float a);
    std::vector<GLfloat> scaled(const b2Vec2* vertices, int count) const;
    void circlePoints(const b2Vec2& center, float radius, GLfloat* points) const;

    gx::GXGLProgram* m_pShaderProgram;
    int m_nColorLocation;
    int m_nPointSizeLocation;
    float m_fRatio;
};
