#pragma once

#include <string>
#include <vector>

#include "engine/foundation/GXObject.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::test {

// A touch listener that writes "name:event/bright state" for every call,
// the bright state as the widget shows it while its listener runs.
class TouchRecorder : public GXObject {
public:
    void onTouch(GXObject* sender, ui::TouchEventType type)
    {
        auto* widget = static_cast<ui::Widget*>(sender);
        calls.push_back(std::string(widget->getName()) + ":" + std::to_string(type) + "/" +
                        std::to_string(widget->getBrightState()));
    }
    void listenTo(ui::Widget* widget)
    {
        widget->setTouchEventListener(this, static_cast<ui::TouchEventSelector>(&TouchRecorder::onTouch));
    }

    std::vector<std::string> calls;
};

// A plain widget of that size, centred on (x, y), that takes touches.
inline ui::Widget* touchableWidget(const char* name, float x, float y, float width, float height)
{
    ui::Widget* widget = ui::Widget::create();
    widget->setName(name);
    widget->setIgnoreSize(false);
    widget->setSize(GXSize(width, height));
    widget->setPosition(GXPoint(x, y));
    widget->setTouchEnabled(true);
    return widget;
}

// A layout of that size with its lower-left corner at (x, y).
inline ui::Layout* layoutAt(float x, float y, float width, float height)
{
    ui::Layout* layout = ui::Layout::create();
    layout->setSize(GXSize(width, height));
    layout->setPosition(GXPoint(x, y));
    return layout;
}

}  // namespace gx::test
