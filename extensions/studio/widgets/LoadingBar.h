#pragma once

#include <string>

#include "extensions/studio/widgets/Widget.h"

namespace gx::ui {

// Which end a loading bar fills from.
enum LoadingBarType {
    kLoadingBarTypeLeft = 0,
    kLoadingBarTypeRight = 1,
};

// A gauge: one image shown from one end up to a percentage of its length,
// plain or nine-slice. A right-to-left bar shows its image mirrored.
class LoadingBar : public Widget {
public:
    LoadingBar();
    ~LoadingBar() override;

    static LoadingBar* create();

    // The image's size, which an ignored size follows.
    const GXSize& getContentSize() override;
    // Refused while nine-slice mode is on.
    void setIgnoreSize(bool ignore) override;
    GXNode* getRendererNode() override;
    std::string getDescription() const override;
    void onSizeChanged() override;
    void initRenderer() override;
    void updateRendererColor() override;
    void updateRendererOpacity() override;
    void updateRendererColorAndOpacity() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;

    // Values other than 0 and 1 are kept and change nothing else.
    void setDirection(int direction);
    int getDirection() const { return m_nBarType; }
    // A null or empty name does nothing.
    void loadTexture(const char* name, int textureType = 0);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }
    // Kept in plain mode, for when nine-slice mode is switched on.
    void setCapInsets(const GXRect& capInsets);
    // Ignored outside 0..100 and while the bar has no length.
    void setPercent(int percent);
    int getPercent() const { return m_nPercent; }

protected:
    void barRendererScaleChangedWithSize();
    // Anchors the image at the end the bar fills from, mirrored when that is the right.
    void applyDirection();

    int m_nBarType;
    int m_nPercent;
    float m_fTotalLength;
    GXNode* m_pBarRenderer;
    int m_eRenderBarTexType;
    GXSize m_obBarRendererTextureSize;
    bool m_bScale9Enabled;
    bool m_bPrevIgnoreSize;
    GXRect m_obCapInsets;
    std::string m_strTextureFile;
};

}  // namespace gx::ui
