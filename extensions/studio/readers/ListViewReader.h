#pragma once

#include "extensions/studio/readers/ScrollViewReader.h"

namespace gx::extension {

// The scroll keys, then the direction, gravity and spacing of the items.
class ListViewReader : public ScrollViewReader {
public:
    static ListViewReader* getInstance();
    static GXObject* createInstance();

    void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) override;

protected:
    template <class Reader>
    friend Reader* readerInstance();

    ListViewReader() = default;
};

}  // namespace gx::extension
