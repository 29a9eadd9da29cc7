#pragma once

#include "engine/base_nodes/GXNode.h"
#include "engine/base_nodes/GXProtocols.h"

namespace gx {

// A node with a colour and an opacity that a parent can fade or tint along
// with its whole subtree when it cascades.
class GXNodeRGBA : public GXNode, public GXRGBAProtocol {
public:
    GXNodeRGBA();

    static GXNodeRGBA* create();

    bool init() override;

    std::uint8_t getOpacity() override;
    std::uint8_t getDisplayedOpacity() override;
    void setOpacity(std::uint8_t opacity) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() override;
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override;

    const _gxColor3B& getColor() override;
    const _gxColor3B& getDisplayedColor() override;
    void setColor(const _gxColor3B& color) override;
    void updateDisplayedColor(const _gxColor3B& parentColor) override;
    bool isCascadeColorEnabled() override;
    void setCascadeColorEnabled(bool cascadeColorEnabled) override;

    void setOpacityModifyRGB(bool bValue) override;
    bool isOpacityModifyRGB() override;

protected:
    std::uint8_t m_cDisplayedOpacity;
    std::uint8_t m_cRealOpacity;
    _gxColor3B m_tDisplayedColor;
    _gxColor3B m_tRealColor;
    bool m_bCascadeColorEnabled;
    bool m_bCascadeOpacityEnabled;
};

// A channel or opacity seen through a parent's: trunc(value x parent / 255).
std::uint8_t gxCombineColorChannel(std::uint8_t value, std::uint8_t parent);

}  // namespace gx
