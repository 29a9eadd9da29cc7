#pragma once

#include "extensions/studio/readers/WidgetReader.h"

namespace gx::extension {

// Reads an image view: its picture, nine-slice switch, size and cap insets.
class ImageViewReader : public WidgetReader {
public:
    static ImageViewReader* getInstance();
    static GXObject* createInstance();

    void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) override;

protected:
    template <class Reader>
    friend Reader* readerInstance();

    ImageViewReader() = default;
};

}  // namespace gx::extension
