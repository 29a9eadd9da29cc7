#pragma once

#include "extensions/studio/readers/WidgetReader.h"

namespace gx::extension {

// Reads a check box: the five pictures of its box and cross.
class CheckBoxReader : public WidgetReader {
public:
    static CheckBoxReader* getInstance();
    static GXObject* createInstance();

    void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) override;

protected:
    template <class Reader>
    friend Reader* readerInstance();

    CheckBoxReader() = default;
};

}  // namespace gx::extension
