#pragma once

#include "extensions/studio/readers/LayoutReader.h"

namespace gx::extension {

// The panel keys, then the inner container's size, the scroll direction and
// bouncing.
class ScrollViewReader : public LayoutReader {
public:
    static ScrollViewReader* getInstance();
    static GXObject* createInstance();

    void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) override;

protected:
    template <class Reader>
    friend Reader* readerInstance();

    ScrollViewReader() = default;
};

}  // namespace gx::extension
