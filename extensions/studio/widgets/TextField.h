#pragma once

#include <string>

#include "extensions/studio/widgets/Widget.h"

namespace gx::ui {

class UIGXTextField;

// What a text field tells its listener, a frame after it happened.
enum TextFieldEventType {
    kTextFieldEventAttachWithIME = 0,
    kTextFieldEventDetachWithIME = 1,
    kTextFieldEventInsertText = 2,
    kTextFieldEventDeleteBackward = 3,
};

using TextFieldEventSelector = void (GXObject::*)(GXObject*, TextFieldEventType);

// Text input: a touch that begins on the field opens the keyboard; typed
// text, backspace and return reach the listener in the next frame, at most
// one event of each kind a frame. A maximum length in characters and a
// password mask are optional.
class TextField : public Widget {
public:
    TextField();
    ~TextField() override;

    static TextField* create();

    // The event pump, every frame while the field runs.
    void update(float dt) override;
    bool init() override;
    void setAnchorPoint(const GXPoint& point) override;
    using Widget::setAnchorPoint;
    // The drawn text's size, which an ignored size follows.
    const GXSize& getContentSize() override;
    void onStartRunning() override;
    // Within the touch area instead of the size, when one is in use.
    bool hitTest(const GXPoint& pt) override;
    bool onTouchBegan(GXTouch* touch, GXEvent* event) override;
    GXNode* getRendererNode() override;
    std::string getDescription() const override;
    void onSizeChanged() override;
    void initRenderer() override;
    void updateRendererColor() override;
    void updateRendererOpacity() override;
    void updateRendererColorAndOpacity() override;
    Widget* createEmptyCopy() override;
    void copyOwnProperties(Widget* model) override;

    // Closes the keyboard when this field holds it.
    virtual void detachWithIME();

    // Cut to the maximum length when it is on, masked in password mode.
    void setText(const std::string& text);
    // What was typed, never the mask.
    const char* getText();
    void setPlaceHolder(const std::string& placeHolder);
    void setFontSize(int size);
    void setFontName(const std::string& name);
    void setTouchSize(const GXSize& size);
    GXSize getTouchSize() const { return GXSize(m_fTouchWidth, m_fTouchHeight); }
    void setTouchAreaEnabled(bool enabled) { m_bUseTouchArea = enabled; }
    // Applies to later text; the current text is not cut.
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled();
    void setMaxLength(int length);
    int getMaxLength();
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled();
    void setPasswordStyleText(const char* styleText);
    // Passed to the renderer as they are; the next fit sets the text box again.
    void setTextAreaSize(const GXSize& size);
    void setTextHorizontalAlignment(int alignment);
    void setTextVerticalAlignment(int alignment);

    void setAttachWithIME(bool attach);
    bool getAttachWithIME();
    void setDetachWithIME(bool detach);
    bool getDetachWithIME();
    void setInsertText(bool insert);
    bool getInsertText();
    void setDeleteBackward(bool deleteBackward);
    bool getDeleteBackward();

    // Null target switches the listener off. The target is not retained.
    void addEventListenerTextField(GXObject* target, TextFieldEventSelector selector);
    void sendAttachWithIMEEvent();
    void sendDetachWithIMEEvent();
    void sendInsertTextEvent();
    void sendDeleteBackwardEvent();

    UIGXTextField* getTextFieldRenderer() const { return m_pTextFieldRenderer; }

protected:
    void textfieldRendererScaleChangedWithSize();
    void callListener(TextFieldEventType event);

    UIGXTextField* m_pTextFieldRenderer;
    float m_fTouchWidth;
    float m_fTouchHeight;
    bool m_bUseTouchArea;
    GXObject* m_pTextFieldEventListener;
    TextFieldEventSelector m_pfnTextFieldEventSelector;
    std::string m_strPasswordStyleText;
};

}  // namespace gx::ui
