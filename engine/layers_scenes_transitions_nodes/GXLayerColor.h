#pragma once

#include "engine/GXTypes.h"
#include "engine/base_nodes/GXProtocols.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerRGBA.h"

namespace gx {

// A solid-coloured rectangle over the layer's content size: the fade
// transition's curtain, dimmed backgrounds. Cascaded colour or opacity reaches
// the vertices only at the layer's own next setColor, setOpacity or updateColor.
class GXLayerColor : public GXLayerRGBA, public GXBlendProtocol {
public:
    GXLayerColor();

    static GXLayerColor* create();
    // Window-sized.
    static GXLayerColor* create(const _gxColor4B& color);

    bool init() override;
    virtual bool initWithColor(const _gxColor4B& color, float width, float height);
    // Window-sized.
    virtual bool initWithColor(const _gxColor4B& color);

    _gxBlendFunc getBlendFunc() override;
    void setBlendFunc(const _gxBlendFunc& blendFunc) override;

    // Copies the displayed colour and opacity into the four vertex colours.
    virtual void updateColor();

    void setContentSize(const GXSize& size) override;
    void draw() override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const _gxColor3B& color) override;

    // Corners in node space: (0, 0), (width, 0), (0, height), (width, height).
    const _gxVertex2F* getSquareVertices() const { return m_pSquareVertices; }
    const _gxColor4F* getSquareColors() const { return m_pSquareColors; }

protected:
    _gxVertex2F m_pSquareVertices[4];
    _gxColor4F m_pSquareColors[4];
    _gxBlendFunc m_tBlendFunc;
};

}  // namespace gx
