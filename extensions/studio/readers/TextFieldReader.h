#pragma once

#include "extensions/studio/readers/WidgetReader.h"

namespace gx::extension {

// Reads a text field: place holder, text, font, touch size and limits.
class TextFieldReader : public WidgetReader {
public:
    static TextFieldReader* getInstance();
    static GXObject* createInstance();

    void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) override;

protected:
    template <class Reader>
    friend Reader* readerInstance();

    TextFieldReader() = default;
};

}  // namespace gx::extension
