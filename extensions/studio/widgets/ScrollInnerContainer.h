#pragma once

#include "extensions/studio/widgets/Layout.h"

namespace gx::ui {

// The moving content of a scroll view. Its children size and place
// themselves in percent of the visible window, not of the scrollable area.
class ScrollInnerContainer : public Layout {
public:
    static ScrollInnerContainer* create();

    const GXSize& getSizeForLayout() override;
};

}  // namespace gx::ui
