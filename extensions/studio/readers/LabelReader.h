#pragma once

#include "extensions/studio/readers/WidgetReader.h"

namespace gx::extension {

// Reads a text label: text, font, area and alignment.
class LabelReader : public WidgetReader {
public:
    static LabelReader* getInstance();
    static GXObject* createInstance();

    void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) override;

protected:
    template <class Reader>
    friend Reader* readerInstance();

    LabelReader() = default;
};

}  // namespace gx::extension
