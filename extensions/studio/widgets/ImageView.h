#pragma once

#include <string>

#include "extensions/studio/widgets/Widget.h"

namespace gx::ui {

// One image, from a file or a sprite frame, plain or cut in nine slices.
// A new image view takes the size of its image; with its size set, the
// image is stretched to it. Nine-slice mode forces the size to be set while
// it is on and gives back the earlier choice when switched off.
class ImageView : public Widget {
public:
    ImageView();
    ~ImageView() override;

    static ImageView* create();

    void setAnchorPoint(const GXPoint& point) override;
    using Widget::setAnchorPoint;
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
    void updateRendererFlipX() override;
    void updateRendererFlipY() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;

    // A null or empty name does nothing.
    void loadTexture(const char* name, int textureType = 0);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }
    // Kept in plain mode, for when nine-slice mode is switched on.
    void setCapInsets(const GXRect& capInsets);

protected:
    void fitRenderer();

    bool m_bScale9Enabled;
    bool m_bPrevIgnoreSize;
    GXRect m_obCapInsets;
    GXNode* m_pImageRenderer;
    std::string m_strTextureFile;
    int m_eImageTexType;
    GXSize m_obImageTextureSize;
};

}  // namespace gx::ui
