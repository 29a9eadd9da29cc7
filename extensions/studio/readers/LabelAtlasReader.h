#pragma once

#include "extensions/studio/readers/WidgetReader.h"

namespace gx::extension {

// Reads a char-map label: its string, char-map file and item size.
class LabelAtlasReader : public WidgetReader {
public:
    static LabelAtlasReader* getInstance();
    static GXObject* createInstance();

    void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) override;

protected:
    template <class Reader>
    friend Reader* readerInstance();

    LabelAtlasReader() = default;
};

}  // namespace gx::extension
