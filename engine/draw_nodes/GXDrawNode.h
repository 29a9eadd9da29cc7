#pragma once

#include "engine/GXTypes.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXGeometry.h"
#include "engine/platform/GXGL.h"

namespace gx {

// Filled polygons with optional borders, kept as coloured triangles in one
// growing vertex buffer and drawn all together with one draw call. Every band
// along an edge carries texture coordinates whose length passes 1 at the
// band's outer side, where the program fades the colour out: that gives the
// shapes soft, anti-aliased edges without multisampling.
class GXDrawNode : public GXNode {
public:
    GXDrawNode();
    ~GXDrawNode() override;

    static GXDrawNode* create();

    bool init() override;
    void draw() override;

    // Appends a convex polygon, in either winding; the border is drawn when
    // both its width and its colour's alpha are above zero. Without a border a
    // half-unit soft band runs along the edges instead. A polygon of fewer
    // than 2 points is refused with a log line.
    void drawPolygon(const GXPoint* verts, unsigned int count, const _gxColor4F& fillColor, float borderWidth,
                     const _gxColor4F& borderColor);
    // Forgets every shape; the buffer keeps its size.
    void clear();

    _gxBlendFunc getBlendFunc() const { return m_sBlendFunc; }
    void setBlendFunc(const _gxBlendFunc& blendFunc) { m_sBlendFunc = blendFunc; }

    unsigned int getBufferCapacity() const { return m_uBufferCapacity; }
    unsigned int getBufferCount() const { return m_uBufferCount; }
    const _gxV2F_C4B_T2F* getBuffer() const { return m_pBuffer; }

protected:
    // Makes room for count more vertices; false, with a log line, when memory runs out.
    bool ensureCapacity(unsigned int count);
    void render();

    GLuint m_uVao;
    GLuint m_uVbo;
    unsigned int m_uBufferCapacity;
    unsigned int m_uBufferCount;
    _gxV2F_C4B_T2F* m_pBuffer;
    _gxBlendFunc m_sBlendFunc;
    bool m_bDirty;

private:
    void bindVertexLayout();
};

}  // namespace gx
