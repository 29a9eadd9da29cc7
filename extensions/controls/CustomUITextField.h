#pragma once

#include <functional>
#include <string>

#include "engine/foundation/GXGeometry.h"
#include "engine/platform/GXSurfaceViewProtocol.h"

namespace gx {
class GXLabelTTF;
}

namespace gx::extension {

class CustomUITextField;

// A range of a text in UTF-16 units.
struct GXTextRange {
    unsigned int location = 0;
    unsigned int length = 0;
};

// Asked by the text field before each step of an edit.
class CustomUITextFieldDelegate {
public:
    virtual bool textFieldShouldBeginEditing(CustomUITextField* sender) = 0;
    virtual bool textFieldShouldEndEditing(CustomUITextField* sender) = 0;
    virtual bool textFieldShouldChangeCharacters(CustomUITextField* sender, const GXTextRange& range,
                                                 const std::string& replacement) = 0;
    virtual bool textFieldShouldReturn(CustomUITextField* sender) = 0;

protected:
    ~CustomUITextFieldDelegate() = default;
};

// The edit box's own one-line text field, standing in for a native one: it
// lives over the shared surface view while the edit box edits, takes the
// keyboard's text as the first responder, and draws its text in white over
// each frame. Its frame is in the view's points, from the top left.
class CustomUITextField : public GXSurfaceSubview {
public:
    explicit CustomUITextField(const GXRect& frame);
    ~CustomUITextField() override;
    CustomUITextField(const CustomUITextField&) = delete;
    CustomUITextField& operator=(const CustomUITextField&) = delete;

    // The text keeps clear of the frame's edges by 5 points on a design
    // scale of 1, more as the GL view enlarges the design.
    GXRect textRectForBounds(const GXRect& bounds) const;
    GXRect editingRectForBounds(const GXRect& bounds) const { return textRectForBounds(bounds); }

    // Lengths and ranges count UTF-16 units, as a native field's do.
    static unsigned int utf16Length(const std::string& text);

    const GXRect& getFrame() const { return m_tFrame; }
    void setFrame(const GXRect& frame) { m_tFrame = frame; }
    const std::string& getText() const { return m_strText; }
    void setText(const std::string& text) { m_strText = text; }
    float getFontSize() const { return m_fFontSize; }
    void setFontSize(float size) { m_fFontSize = size; }
    bool isHidden() const { return m_bHidden; }
    void setHidden(bool hidden) { m_bHidden = hidden; }
    void setDelegate(CustomUITextFieldDelegate* pDelegate) { m_pDelegate = pDelegate; }
    // Called after every change of the text while editing.
    void setEditingChangedAction(std::function<void()> action) { m_editingChanged = std::move(action); }

    // Over the shared surface view, or off it; without one it stays off.
    void addToSuperview();
    void removeFromSuperview();
    GXSurfaceViewProtocol* getSuperview() const { return m_pSuperview; }

    // Taking the keyboard needs the delegate's consent and a place on the view.
    bool becomeFirstResponder();
    bool isFirstResponder() const override { return m_bFirstResponder; }
    bool resignFirstResponder() override;

    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void drawOverFrame() override;
    bool isCustomUITextField() const override { return true; }
    bool containsPoint(const GXPoint& point) const override { return m_tFrame.containsPoint(point); }

private:
    void replace(const GXTextRange& range, size_t byteStart, size_t byteLength, const std::string& replacement);

    GXRect m_tFrame;
    std::string m_strText;
    float m_fFontSize = 0.0f;
    bool m_bHidden = false;
    bool m_bFirstResponder = false;
    CustomUITextFieldDelegate* m_pDelegate = nullptr;
    std::function<void()> m_editingChanged;
    GXSurfaceViewProtocol* m_pSuperview = nullptr;
    GXLabelTTF* m_pLabel = nullptr;
};

}  // namespace gx::extension
