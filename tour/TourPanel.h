#pragma once

#include "engine/GXTypes.h"
#include "engine/base_nodes/GXNode.h"

namespace tour {

// A flat, opaque rectangle covering its content size: the tour's simplest
// visible node, so a scene shows where its nodes are.
class TourPanel : public gx::GXNode {
public:
    static TourPanel* create(const gx::gxColor3B& color, const gx::GXSize& size);

    void draw() override;

private:
    explicit TourPanel(const gx::gxColor3B& color) : m_color(color) {}

    gx::gxColor3B m_color;
};

}  // namespace tour
