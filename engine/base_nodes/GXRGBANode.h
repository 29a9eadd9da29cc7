/*
 * Adds real and displayed colour and opacity to any node base class. A setter stores the real
 * value. When this node cascades, the setter also recomputes the displayed value from the parent's
 * displayed one and pushes the result down to each child that implements the colour interface.
 * Those children pass it further only if they cascade too. A child without that interface is
 * skipped together with its whole subtree. The parent comes from the base's getParent and the
 * children from getChildren, so Base must provide both.
 */
#pragma once

#include <cstdint>

#include "engine/base_nodes/GXProtocols.h"
#include "engine/foundation/GXArray.h"

namespace gx {

// A channel or opacity seen through a parent's: trunc(value x parent / 255).
std::uint8_t gxCombineColorChannel(std::uint8_t value, std::uint8_t parent);

// The colour and opacity of a node kind (a plain node, a layer), with the
// cascading rules they all share. "Real" values are the node's own;
// "displayed" ones also carry what a cascading parent pushed down.
template <class Base>
class GXRGBANode : public Base, public GXRGBAProtocol {
public:
    std::uint8_t getOpacity() override { return m_cRealOpacity; }
    std::uint8_t getDisplayedOpacity() override { return m_cDisplayedOpacity; }

    void setOpacity(std::uint8_t opacity) override
    {
        // Displayed starts equal to real, so with cascading off the node shows its own value and
        // nothing reaches the children.
        m_cDisplayedOpacity = m_cRealOpacity = opacity;
        if (m_bCascadeOpacityEnabled) {
            auto* parent = dynamic_cast<GXRGBAProtocol*>(this->getParent());
            // A parent that does not cascade contributes 255, which leaves the value as it is: x *
            // 255 / 255 = x.
            updateDisplayedOpacity(parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255);
        }
    }

    void updateDisplayedOpacity(std::uint8_t parentOpacity) override
    {
        // The combination happens whatever this node's flag says; the flag only decides whether
        // the result goes on to the children.
        m_cDisplayedOpacity = gxCombineColorChannel(m_cRealOpacity, parentOpacity);
        if (m_bCascadeOpacityEnabled) {
            GXObject* child = nullptr;
            GXARRAY_FOREACH(this->getChildren(), child)
            {
                if (auto* rgba = dynamic_cast<GXRGBAProtocol*>(child)) {
                    rgba->updateDisplayedOpacity(m_cDisplayedOpacity);
                }
            }
        }
    }

    bool isCascadeOpacityEnabled() override { return m_bCascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override
    {
        m_bCascadeOpacityEnabled = cascadeOpacityEnabled;
    }

    const _gxColor3B& getColor() override { return m_tRealColor; }
    const _gxColor3B& getDisplayedColor() override { return m_tDisplayedColor; }

    void setColor(const _gxColor3B& color) override
    {
        m_tDisplayedColor = m_tRealColor = color;
        if (m_bCascadeColorEnabled) {
            auto* parent = dynamic_cast<GXRGBAProtocol*>(this->getParent());
            updateDisplayedColor(parent && parent->isCascadeColorEnabled() ? parent->getDisplayedColor() : kWhite);
        }
    }

    // Each channel combines on its own: real (255, 128, 0) under a parent's (128, 255, 255) shows
    // (128, 128, 0).
    void updateDisplayedColor(const _gxColor3B& parentColor) override
    {
        m_tDisplayedColor.r = gxCombineColorChannel(m_tRealColor.r, parentColor.r);
        m_tDisplayedColor.g = gxCombineColorChannel(m_tRealColor.g, parentColor.g);
        m_tDisplayedColor.b = gxCombineColorChannel(m_tRealColor.b, parentColor.b);
        if (m_bCascadeColorEnabled) {
            GXObject* child = nullptr;
            GXARRAY_FOREACH(this->getChildren(), child)
            {
                if (auto* rgba = dynamic_cast<GXRGBAProtocol*>(child)) {
                    rgba->updateDisplayedColor(m_tDisplayedColor);
                }
            }
        }
    }

    bool isCascadeColorEnabled() override { return m_bCascadeColorEnabled; }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override { m_bCascadeColorEnabled = cascadeColorEnabled; }

    // Colours are never premultiplied here.
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }

protected:
    static constexpr _gxColor3B kWhite = {255, 255, 255};

    // Opaque white, nothing cascaded.
    void resetColorAndOpacity()
    {
        m_cDisplayedOpacity = m_cRealOpacity = 255;
        m_tDisplayedColor = m_tRealColor = kWhite;
        m_bCascadeOpacityEnabled = m_bCascadeColorEnabled = false;
    }

    std::uint8_t m_cDisplayedOpacity = 255;
    std::uint8_t m_cRealOpacity = 255;
    _gxColor3B m_tDisplayedColor = kWhite;
    _gxColor3B m_tRealColor = kWhite;
    bool m_bCascadeColorEnabled = false;
    bool m_bCascadeOpacityEnabled = false;
};

}  // namespace gx
