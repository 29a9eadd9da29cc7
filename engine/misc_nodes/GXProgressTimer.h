#pragma once

#include <vector>

#include "engine/GXTypes.h"
#include "engine/base_nodes/GXNodeRGBA.h"

namespace gx {

class GXSprite;

enum {
    kGXProgressTimerTypeRadial = 0,
    kGXProgressTimerTypeBar = 1,
};

// Shows the part of a sprite's image that a percentage uncovers: a sector
// swept clockwise from twelve o'clock around the midpoint (radial), or a
// rectangle growing from the midpoint along the axes the bar change rate
// picks (bar). The sprite only lends its texture, quad, colour and blend
// function; the timer draws its own vertices and never the sprite.
class GXProgressTimer : public GXNodeRGBA {
public:
    GXProgressTimer();
    ~GXProgressTimer() override;

    // Null, with a log line, for a null sprite.
    static GXProgressTimer* create(GXSprite* sp);
    bool initWithSprite(GXSprite* sp);

    int getType() const { return m_eType; }
    void setType(int type);
    float getPercentage() const { return m_fPercentage; }
    // Stored clamped to 0..100; the shape is rebuilt only when the value changes.
    void setPercentage(float fPercentage);
    GXSprite* getSprite() const { return m_pSprite; }
    void setSprite(GXSprite* pSprite);
    bool isReverseDirection() const { return m_bReverseDirection; }
    int getVertexCount() const { return static_cast<int>(m_vertexData.size()); }
    // Null until the first rebuild after a change of sprite or type.
    const _gxV2F_C4B_T2F* getVertexData() const { return m_vertexData.empty() ? nullptr : m_vertexData.data(); }

    void draw() override;
    void setColor(const _gxColor3B& color) override;
    void setOpacity(std::uint8_t opacity) override;
    // The sprite's colour and opacity, which is where setColor and setOpacity put them.
    const _gxColor3B& getColor() override;
    std::uint8_t getOpacity() override;

    virtual GXPoint getMidpoint();
    // Clamped to the unit square. Shows from the next percentage change on.
    virtual void setMidpoint(const GXPoint& point);
    virtual GXPoint getBarChangeRate();
    virtual void setBarChangeRate(const GXPoint& rate);

protected:
    _gxTex2F textureCoordFromAlphaPoint(GXPoint alpha);
    _gxVertex2F vertexFromAlphaPoint(GXPoint alpha);
    void updateProgress();
    void updateBar();
    void updateRadial();
    void updateColor();
    GXPoint boundaryTexCoord(char index);

private:
    void freeVertexData();
    // Makes room for count vertices, keeping the block when the count is unchanged.
    void resizeVertexData(int count);
    void setVertex(int index, const GXPoint& alpha);

    int m_eType;
    float m_fPercentage;
    GXSprite* m_pSprite;
    std::vector<_gxV2F_C4B_T2F> m_vertexData;
    GXPoint m_tMidpoint;
    GXPoint m_tBarChangeRate;
    bool m_bReverseDirection;
};

}  // namespace gx
