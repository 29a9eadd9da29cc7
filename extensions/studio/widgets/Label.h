#pragma once

#include <string>

#include "extensions/studio/widgets/Widget.h"

namespace gx {
class GXLabelTTF;
}

namespace gx::ui {

// A text drawn with a TrueType font. It takes the size of its text, or,
// with its size set, stretches the text to it; every setter takes effect at
// once. With touch scale on, a pressed label grows by half in each axis.
class Label : public Widget {
public:
    Label();
    ~Label() override;

    static Label* create();

    void setAnchorPoint(const GXPoint& point) override;
    using Widget::setAnchorPoint;
    // The drawn text's size, which an ignored size follows.
    const GXSize& getContentSize() override;
    GXNode* getRendererNode() override;
    std::string getDescription() const override;
    void onSizeChanged() override;
    void initRenderer() override;
    void showNormalState() override;
    void showPressedState() override;
    void showDisabledState() override;
    void updateRendererColor() override;
    void updateRendererOpacity() override;
    void updateRendererColorAndOpacity() override;
    void updateRendererFlipX() override;
    void updateRendererFlipY() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;

    void setText(const std::string& text);
    const char* getText();
    void setFontSize(int size);
    void setFontName(const std::string& name);
    // The text box always follows the size (none while the size is ignored),
    // so an area set here lasts only until the next fit, which is at once.
    void setTextAreaSize(const GXSize& size);
    const GXSize& getTextAreaSize();
    void setTextHorizontalAlignment(int alignment);
    void setTextVerticalAlignment(int alignment);
    void setTouchScaleEnabled(bool enabled);
    bool isTouchScaleEnabled() const { return m_bTouchScaleChangeEnabled; }

protected:
    void labelScaleChangedWithSize();

    bool m_bTouchScaleChangeEnabled;
    float m_fNormalScaleValueX;
    float m_fNormalScaleValueY;
    std::string m_strFontName;
    int m_nFontSize;
    float m_fOnSelectedScaleOffset;
    GXLabelTTF* m_pLabelRenderer;
};

}  // namespace gx::ui
