#include "engine/base_nodes/GXNodeRGBA.h"

namespace gx {

namespace {

constexpr _gxColor3B kWhite = {255, 255, 255};

GXRGBAProtocol* cascadingColorParent(GXNode* parent) {
    GXRGBAProtocol* rgba = dynamic_cast<GXRGBAProtocol*>(parent);
    return rgba && rgba->isCascadeColorEnabled() ? rgba : nullptr;
}

GXRGBAProtocol* cascadingOpacityParent(GXNode* parent) {
    GXRGBAProtocol* rgba = dynamic_cast<GXRGBAProtocol*>(parent);
    return rgba && rgba->isCascadeOpacityEnabled() ? rgba : nullptr;
}

}  // namespace

std::uint8_t gxCombineColorChannel(std::uint8_t value, std::uint8_t parent) {
    return static_cast<std::uint8_t>(value * parent / 255.0);
}

GXNodeRGBA::GXNodeRGBA()
    : m_cDisplayedOpacity(255),
      m_cRealOpacity(255),
      m_tDisplayedColor(kWhite),
      m_tRealColor(kWhite),
      m_bCascadeColorEnabled(false),
      m_bCascadeOpacityEnabled(false) {}

GXNodeRGBA* GXNodeRGBA::create() {
    GXNodeRGBA* node = new GXNodeRGBA();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool GXNodeRGBA::init() {
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = kWhite;
    m_bCascadeOpacityEnabled = m_bCascadeColorEnabled = false;
    return true;
}

std::uint8_t GXNodeRGBA::getOpacity() {
    return m_cRealOpacity;
}

std::uint8_t GXNodeRGBA::getDisplayedOpacity() {
    return m_cDisplayedOpacity;
}

void GXNodeRGBA::setOpacity(std::uint8_t opacity) {
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    if (!m_bCascadeOpacityEnabled) {
        return;
    }
    GXRGBAProtocol* parent = cascadingOpacityParent(m_pParent);
    updateDisplayedOpacity(parent ? parent->getDisplayedOpacity() : 255);
}

void GXNodeRGBA::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    m_cDisplayedOpacity = gxCombineColorChannel(m_cRealOpacity, parentOpacity);
    if (!m_bCascadeOpacityEnabled) {
        return;
    }
    for (unsigned int i = 0; i < getChildrenCount(); ++i) {
        if (auto* child = dynamic_cast<GXRGBAProtocol*>(m_pChildren->objectAtIndex(i))) {
            child->updateDisplayedOpacity(m_cDisplayedOpacity);
        }
    }
}

bool GXNodeRGBA::isCascadeOpacityEnabled() {
    return m_bCascadeOpacityEnabled;
}

void GXNodeRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled) {
    m_bCascadeOpacityEnabled = cascadeOpacityEnabled;
}

const _gxColor3B& GXNodeRGBA::getColor() {
    return m_tRealColor;
}

const _gxColor3B& GXNodeRGBA::getDisplayedColor() {
    return m_tDisplayedColor;
}

void GXNodeRGBA::setColor(const _gxColor3B& color) {
    m_tDisplayedColor = m_tRealColor = color;
    if (!m_bCascadeColorEnabled) {
        return;
    }
    GXRGBAProtocol* parent = cascadingColorParent(m_pParent);
    updateDisplayedColor(parent ? parent->getDisplayedColor() : kWhite);
}

void GXNodeRGBA::updateDisplayedColor(const _gxColor3B& parentColor) {
    m_tDisplayedColor.r = gxCombineColorChannel(m_tRealColor.r, parentColor.r);
    m_tDisplayedColor.g = gxCombineColorChannel(m_tRealColor.g, parentColor.g);
    m_tDisplayedColor.b = gxCombineColorChannel(m_tRealColor.b, parentColor.b);
    if (!m_bCascadeColorEnabled) {
        return;
    }
    for (unsigned int i = 0; i < getChildrenCount(); ++i) {
        if (auto* child = dynamic_cast<GXRGBAProtocol*>(m_pChildren->objectAtIndex(i))) {
            child->updateDisplayedColor(m_tDisplayedColor);
        }
    }
}

bool GXNodeRGBA::isCascadeColorEnabled() {
    return m_bCascadeColorEnabled;
}

void GXNodeRGBA::setCascadeColorEnabled(bool cascadeColorEnabled) {
    m_bCascadeColorEnabled = cascadeColorEnabled;
}

void GXNodeRGBA::setOpacityModifyRGB(bool) {}

bool GXNodeRGBA::isOpacityModifyRGB() {
    return false;
}

}  // namespace gx
