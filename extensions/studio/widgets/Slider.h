#pragma once

#include <string>

#include "extensions/studio/widgets/Widget.h"

namespace gx {
class GXSprite;
}

namespace gx::ui {

// What a slider tells its listener.
enum SliderEventType {
    kSliderPercentChanged = 0,
};

using SliderEventSelector = void (GXObject::*)(GXObject*, SliderEventType);

// A horizontal slider: a track, the filled part of it growing from its left
// end, and a thumb with normal, pressed and disabled images. A touch or a
// drag moves the thumb and sets a whole percent from 0 to 100. Track and
// fill are plain or nine-slice; the track is centred on the widget's position.
class Slider : public Widget {
public:
    Slider();
    ~Slider() override;

    static Slider* create();

    bool init() override;
    // The track's size, which an ignored size follows.
    const GXSize& getContentSize() override;
    bool onTouchBegan(GXTouch* touch, GXEvent* event) override;
    // Follows the finger without the usual moved handling, so the slider
    // stays pressed until release.
    void onTouchMoved(GXTouch* touch, GXEvent* event) override;
    // Refused while nine-slice mode is on.
    void setIgnoreSize(bool ignore) override;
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
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;

    // Each loader: a null or empty name does nothing.
    void loadBarTexture(const char* name, int textureType = 0);
    void loadProgressBarTexture(const char* name, int textureType = 0);
    void loadBallTextures(const char* normal, const char* pressed, const char* disabled, int textureType = 0);
    void loadBallNormalTexture(const char* name, int textureType = 0);
    void loadBallPressedTexture(const char* name, int textureType = 0);
    void loadBallDisabledTexture(const char* name, int textureType = 0);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }
    // Kept in plain mode, for when nine-slice mode is switched on.
    void setBarCapInsets(const GXRect& capInsets);
    void setProgressBarCapInsets(const GXRect& capInsets);
    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return m_nPercent; }

    // Null target switches the listener off. The target is not retained.
    void addEventListenerSlider(GXObject* target, SliderEventSelector selector);

    GXNode* getBarRenderer() const { return m_pBarRenderer; }
    GXNode* getProgressBarRenderer() const { return m_pProgressBarRenderer; }
    GXNode* getSlidBallRenderer() const { return m_pSlidBallRenderer; }
    float getBarLength() const { return m_fBarLength; }

protected:
    void loadBallPart(GXSprite* renderer, std::string& fileName, int& storedType, const char* name, int textureType);
    void barRendererScaleChangedWithSize();
    void progressBarRendererScaleChangedWithSize();
    // The percent at a world point's x, unclamped; the current percent on a track of no length.
    int percentFromPoint(const GXPoint& worldPoint);
    void percentChangedEvent();

    GXNode* m_pBarRenderer;
    GXNode* m_pProgressBarRenderer;
    GXSize m_obProgressBarTextureSize;
    GXSprite* m_pSlidBallNormalRenderer;
    GXSprite* m_pSlidBallPressedRenderer;
    GXSprite* m_pSlidBallDisabledRenderer;
    GXNode* m_pSlidBallRenderer;
    float m_fBarLength;
    int m_nPercent;
    bool m_bScale9Enabled;
    bool m_bPrevIgnoreSize;
    std::string m_strTextureFile;
    std::string m_strProgressBarTextureFile;
    std::string m_strSlidBallNormalTextureFile;
    std::string m_strSlidBallPressedTextureFile;
    std::string m_strSlidBallDisabledTextureFile;
    GXRect m_obCapInsetsBarRenderer;
    GXRect m_obCapInsetsProgressBarRenderer;
    GXObject* m_pSliderEventListener;
    SliderEventSelector m_pfnSliderEventSelector;
    int m_eBarTexType;
    int m_eProgressBarTexType;
    int m_eBallNTexType;
    int m_eBallPTexType;
    int m_eBallDTexType;
};

}  // namespace gx::ui
