#pragma once

#include "engine/foundation/GXObject.h"
#include "extensions/controls/CustomUITextField.h"
#include "extensions/controls/GXEditBoxImpl.h"

namespace gx::extension {

// The edit box's platform side: it owns the text field that stands over
// the GL view while editing, opens and closes the keyboard, keeps the text
// within the box's length, and tells the engine side how the editing goes.
class EditBoxImplIOS : public GXObject, public CustomUITextFieldDelegate {
public:
    EditBoxImplIOS() = default;
    ~EditBoxImplIOS() override;

    // The field gets the frame (view points), white text two thirds of the
    // frame's height, and stays hidden until the engine side shows it.
    bool initWithFrame(const GXRect& frameRect, GXEditBoxImpl* editBox);

    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    void setPosition(const GXPoint& pos);
    void setContentSize(const GXSize& size);
    void visit() {}
    void openKeyboard();
    void closeKeyboard();
    void animationSelector(float dt);

    bool textFieldShouldBeginEditing(CustomUITextField* sender) override;
    bool textFieldShouldEndEditing(CustomUITextField* sender) override;
    bool textFieldShouldChangeCharacters(CustomUITextField* sender, const GXTextRange& range,
                                         const std::string& replacement) override;
    bool textFieldShouldReturn(CustomUITextField* sender) override;
    void textChanged();

    CustomUITextField* getTextField() const { return m_pTextField; }
    GXEditBoxImpl* getEditBox() const { return m_pEditBox; }
    void setEditBox(GXEditBoxImpl* editBox) { m_pEditBox = editBox; }
    bool isEditState() const { return m_bEditState; }

private:
    void sendScriptEvent(const char* eventName);

    CustomUITextField* m_pTextField = nullptr;
    GXEditBoxImpl* m_pEditBox = nullptr;
    bool m_bEditState = false;
};

}  // namespace gx::extension
