/*
 * Builds the tour's flat panels from a colour layer, forcing full alpha and a lower-left anchor.
 */
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

GXLayerColor* tourPanel(const gxColor3B& color, const GXSize& size)
{
    GXLayerColor* panel = GXLayerColor::create(_gxColor4B{color.r, color.g, color.b, 255});
    panel->ignoreAnchorPointForPosition(false);
    panel->setAnchorPoint(GXPoint(0, 0));
    panel->setContentSize(size);
    return panel;
}

}  // namespace tour
