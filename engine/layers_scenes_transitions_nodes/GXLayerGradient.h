#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"

namespace gx {

// A rectangle whose corner colours run from the start colour (the layer's own
// colour) to the end colour along a direction. The start colour lies at the
// corner the vector points away from: with (0, -1) the top edge has it.
class GXLayerGradient : public GXLayerColor {
public:
    GXLayerGradient();

    static GXLayerGradient* create();

    // Opaque black to opaque black.
    bool init() override;
    using GXLayerColor::initWithColor;
    // Downwards, along (0, -1).
    virtual bool initWithColor(const _gxColor4B& start, const _gxColor4B& end);
    virtual bool initWithColor(const _gxColor4B& start, const _gxColor4B& end, const GXPoint& v);

    virtual const _gxColor3B& getStartColor();
    virtual void setStartColor(const _gxColor3B& color);
    virtual const _gxColor3B& getEndColor();
    virtual void setEndColor(const _gxColor3B& color);
    virtual std::uint8_t getStartOpacity();
    virtual void setStartOpacity(std::uint8_t opacity);
    virtual std::uint8_t getEndOpacity();
    virtual void setEndOpacity(std::uint8_t opacity);
    virtual const GXPoint& getVector();
    virtual void setVector(const GXPoint& var);
    // On, a diagonal vector is stretched so that the corners reach the pure
    // start and end colours.
    virtual void setCompressedInterpolation(bool bCompressedInterpolation);
    virtual bool isCompressedInterpolation();

    void updateColor() override;

protected:
    _gxColor3B m_endColor;
    std::uint8_t m_cStartOpacity;
    std::uint8_t m_cEndOpacity;
    GXPoint m_AlongVector;
    bool m_bCompressedInterpolation;
};

}  // namespace gx
