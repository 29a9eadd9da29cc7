#pragma once

#include "extensions/studio/readers/WidgetReader.h"

namespace gx::extension {

// Reads a slider: track, thumb and filled-part pictures, track length and percent.
class SliderReader : public WidgetReader {
public:
    static SliderReader* getInstance();
    static GXObject* createInstance();

    void setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode) override;

protected:
    template <class Reader>
    friend Reader* readerInstance();

    SliderReader() = default;
};

}  // namespace gx::extension
