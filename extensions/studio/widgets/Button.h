#pragma once

#include <string>

#include "extensions/studio/widgets/Widget.h"

namespace gx {
class GXLabelTTF;
}

namespace gx::ui {

// The push button: a normal, a pressed and a disabled image, each from a
// file or a sprite frame, all plain or all nine-slice, and a title over
// them. A press shows the pressed image; a button without one zooms its
// normal image (plain) or greys it (nine-slice) until release. With the
// pressed action on, the zoom plays over a twentieth of a second.
class Button : public Widget {
public:
    Button();
    ~Button() override;

    static Button* create();

    bool init() override;
    void setAnchorPoint(const GXPoint& point) override;
    using Widget::setAnchorPoint;
    // The normal image's size, which an ignored size follows.
    const GXSize& getContentSize() override;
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
    void updateRendererFlipX() override;
    void updateRendererFlipY() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;

    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }

    void loadTextures(const char* normal, const char* pressed, const char* disabled, int textureType = 0);
    // Each loader: a null or empty name does nothing.
    void loadNormalTexture(const char* name, int textureType = 0);
    void loadPressedTexture(const char* name, int textureType = 0);
    void loadDisabledTexture(const char* name, int textureType = 0);
    // Kept in plain mode, for when nine-slice mode is switched on.
    void setCapInsets(const GXRect& capInsets);
    void setNormalCapInsets(const GXRect& capInsets);
    void setPressedCapInsets(const GXRect& capInsets);
    void setDisabledCapInsets(const GXRect& capInsets);
    // Takes effect at the next change of state.
    void setPressedActionEnabled(bool enabled);

    void setTitleText(const std::string& text);
    const char* getTitleText();
    void setTitleColor(const _gxColor3B& color);
    const _gxColor3B& getTitleColor();
    void setTitleFontSize(float size);
    float getTitleFontSize();
    void setTitleFontName(const char* fontName);
    const char* getTitleFontName();

    GXNode* getNormalRenderer() const { return m_pButtonNormalRenderer; }
    GXNode* getPressedRenderer() const { return m_pButtonClickedRenderer; }
    GXNode* getDisabledRenderer() const { return m_pButtonDisableRenderer; }
    GXLabelTTF* getTitleRenderer() const { return m_pTitleRenderer; }

protected:
    // One of the three images and where its name, type, size and fitted
    // scale are kept; the disabled image keeps no fitted scale.
    struct State {
        GXNode* renderer;
        std::string* fileName;
        int* textureType;
        GXSize* textureSize;
        const GXRect* capInsets;
        bool* loaded;
        float* scaleX;
        float* scaleY;
    };
    State normalState();
    State pressedState();
    State disabledState();
    void loadState(const State& state, const char* name, int textureType);
    void fitState(const State& state);
    void setRendererScales(GXNode* renderer, float scaleX, float scaleY);

    GXNode* m_pButtonNormalRenderer;
    GXNode* m_pButtonClickedRenderer;
    GXNode* m_pButtonDisableRenderer;
    GXLabelTTF* m_pTitleRenderer;
    std::string m_strNormalFileName;
    std::string m_strClickedFileName;
    std::string m_strDisabledFileName;
    bool m_bPrevIgnoreSize;
    bool m_bScale9Enabled;
    GXRect m_obCapInsetsNormal;
    GXRect m_obCapInsetsPressed;
    GXRect m_obCapInsetsDisabled;
    int m_eNormalTexType;
    int m_ePressedTexType;
    int m_eDisabledTexType;
    GXSize m_obNormalTextureSize;
    GXSize m_obPressedTextureSize;
    GXSize m_obDisabledTextureSize;
    bool m_bPressedActionEnabled;
    _gxColor3B m_oTitleColor;
    float m_fNormalTextureScaleXInSize;
    float m_fNormalTextureScaleYInSize;
    float m_fPressedTextureScaleXInSize;
    float m_fPressedTextureScaleYInSize;
    bool m_bNormalTextureLoaded;
    bool m_bPressedTextureLoaded;
    bool m_bDisabledTextureLoaded;
};

}  // namespace gx::ui
