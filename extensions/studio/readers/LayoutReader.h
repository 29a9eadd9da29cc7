#pragma once

#include "extensions/studio/readers/WidgetReader.h"

namespace gx::ui {
class Layout;
}  // namespace gx::ui

namespace gx::extension {

// Reads the panel keys of a layout and of every container derived from it:
// size, clipping, background colour (solid or gradient), background image
// with its cap insets, and the placement kind.
class LayoutReader : public WidgetReader {
public:
    static LayoutReader* getInstance();
    static GXObject* createInstance();

    void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) override;

protected:
    template <class Reader>
    friend Reader* readerInstance();

    LayoutReader() = default;
};

}  // namespace gx::extension
