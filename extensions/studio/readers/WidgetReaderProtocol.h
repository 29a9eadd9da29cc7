#pragma once

#include <rapidjson/document.h>

namespace gx::ui {
class Widget;
}  // namespace gx::ui

namespace gx::extension {

class BinLoader;
struct BinNode;

// What the layout file reader asks of the property reader of a widget class:
// copy the options of one widget node, JSON or binary, onto a new widget.
class WidgetReaderProtocol {
public:
    virtual void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) = 0;
    virtual void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) = 0;

protected:
    ~WidgetReaderProtocol() = default;
};

}  // namespace gx::extension
