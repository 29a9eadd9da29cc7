/*
 * Builds the moving layer of a scroll view. When it has a parent widget, it lays out its children
 * against that parent's size; otherwise it uses its own size.
 */
#include "extensions/studio/widgets/ScrollInnerContainer.h"

#include "engine/foundation/gxCreate.h"

namespace gx::ui {

ScrollInnerContainer* ScrollInnerContainer::create()
{
    return gxCreate<ScrollInnerContainer>([](ScrollInnerContainer* container) { return container->init(); });
}

const GXSize& ScrollInnerContainer::getSizeForLayout()
{
    if (Widget* parent = getWidgetParent()) {
        return parent->getSize();
    }
    return m_obSize;
}

}  // namespace gx::ui
