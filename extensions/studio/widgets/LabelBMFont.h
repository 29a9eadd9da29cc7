#pragma once

#include <string>

#include "extensions/studio/widgets/Widget.h"

namespace gx {
class GXLabelBMFont;
}

namespace gx::ui {

// Text drawn with a bitmap font. Text set before the font waits for it and
// shows once the font is set; each font set makes a new renderer. A font
// that cannot be loaded leaves an empty renderer that draws nothing.
class LabelBMFont : public Widget {
public:
    LabelBMFont();
    ~LabelBMFont() override;

    static LabelBMFont* create();

    void setAnchorPoint(const GXPoint& point) override;
    using Widget::setAnchorPoint;
    // The drawn text's size, which an ignored size follows.
    const GXSize& getContentSize() override;
    GXNode* getRendererNode() override;
    std::string getDescription() const override;
    void onSizeChanged() override;
    void initRenderer() override;
    void updateRendererColor() override;
    void updateRendererOpacity() override;
    void updateRendererColorAndOpacity() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;

    // A null or empty name does nothing.
    void setFntFile(const char* fileName);
    // A null text does nothing.
    void setText(const char* text);
    const char* getText() const { return m_strStringValue.c_str(); }

protected:
    void labelBMFontScaleChangedWithSize();

    GXLabelBMFont* m_pLabelBMFontRenderer;
    bool m_bFntFileHasInit;
    std::string m_strFntFileName;
    std::string m_strStringValue;
};

}  // namespace gx::ui
