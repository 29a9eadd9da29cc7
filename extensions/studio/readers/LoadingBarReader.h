#pragma once

#include "extensions/studio/readers/WidgetReader.h"

namespace gx::extension {

// Reads a loading bar: its picture, nine-slice cap insets, direction and percent.
class LoadingBarReader : public WidgetReader {
public:
    static LoadingBarReader* getInstance();
    static GXObject* createInstance();

    void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) override;

protected:
    template <class Reader>
    friend Reader* readerInstance();

    LoadingBarReader() = default;
};

}  // namespace gx::extension
