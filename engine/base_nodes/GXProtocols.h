#pragma once

#include <cstdint>

#include "engine/GXTypes.h"

namespace gx {

// The colour and opacity interface of nodes. "Real" values are the node's own;
// "displayed" values also carry what a cascading parent pushed down.
class GXRGBAProtocol {
public:
    virtual void setColor(const _gxColor3B& color) = 0;
    virtual const _gxColor3B& getColor() = 0;
    virtual const _gxColor3B& getDisplayedColor() = 0;
    virtual std::uint8_t getDisplayedOpacity() = 0;
    virtual std::uint8_t getOpacity() = 0;
    virtual void setOpacity(std::uint8_t opacity) = 0;
    virtual void setOpacityModifyRGB(bool bValue) = 0;
    virtual bool isOpacityModifyRGB() = 0;
    virtual bool isCascadeColorEnabled() = 0;
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled) = 0;
    virtual void updateDisplayedColor(const _gxColor3B& color) = 0;
    virtual bool isCascadeOpacityEnabled() = 0;
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) = 0;
    virtual void updateDisplayedOpacity(std::uint8_t opacity) = 0;

protected:
    ~GXRGBAProtocol() = default;
};

// Nodes that draw with a blend function pair.
class GXBlendProtocol {
public:
    virtual void setBlendFunc(const _gxBlendFunc& blendFunc) = 0;
    virtual _gxBlendFunc getBlendFunc() = 0;

protected:
    ~GXBlendProtocol() = default;
};

class GXTexture2D;

// Nodes drawn from one texture with a blend function: sprites, batch nodes,
// atlas nodes, particle systems.
class GXTextureProtocol : public GXBlendProtocol {
public:
    virtual GXTexture2D* getTexture() = 0;
    virtual void setTexture(GXTexture2D* texture) = 0;

protected:
    ~GXTextureProtocol() = default;
};

}  // namespace gx
