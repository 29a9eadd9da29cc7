/*
 * Connects a CustomUITextField to the engine side of an edit box. It listens as the field's
 * delegate, and the field's editing-changed action calls back into textChanged. Each step of an
 * edit reaches the engine-side delegate first and then the box's script handler. openKeyboard and
 * closeKeyboard put the field on the shared view and take it off again. The begin and end steps
 * run from the field's focus changes rather than from those calls directly.
 */
#include "extensions/controls/EditBoxImplIOS.h"

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/script_support/GXScriptSupport.h"

namespace gx::extension {

EditBoxImplIOS::~EditBoxImplIOS()
{
    // animationSelector may still be scheduled with this object as its target.
    GXDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(this);
    if (m_pTextField) {
        // The delegate is cleared first so that resigning here runs no end-editing callbacks into
        // an object being destroyed.
        m_pTextField->setDelegate(nullptr);
        m_pTextField->resignFirstResponder();
        m_pTextField->removeFromSuperview();
        delete m_pTextField;
    }
}

bool EditBoxImplIOS::initWithFrame(const GXRect& frameRect, GXEditBoxImpl* editBox)
{
    m_bEditState = false;
    m_pTextField = new CustomUITextField(frameRect);
    // For example, a frame 30 points high gives a 20-point font.
    m_pTextField->setFontSize(frameRect.size.height * 2 / 3);
    m_pTextField->setHidden(true);
    m_pTextField->setDelegate(this);
    // The lambda captures this. It is safe only because the field is owned and deleted here, so it
    // cannot outlive this object.
    m_pTextField->setEditingChangedAction([this] { textChanged(); });
    m_pEditBox = editBox;
    return true;
}

void EditBoxImplIOS::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance)
{
    if (GXSurfaceViewProtocol* view = GXSurfaceViewProtocol::sharedSurfaceView()) {
        view->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
    }
}

void EditBoxImplIOS::setPosition(const GXPoint& pos)
{
    GXRect frame = m_pTextField->getFrame();
    frame.origin = pos;
    m_pTextField->setFrame(frame);
}

void EditBoxImplIOS::setContentSize(const GXSize& size)
{
    GXRect frame = m_pTextField->getFrame();
    frame.size = size;
    m_pTextField->setFrame(frame);
}

void EditBoxImplIOS::openKeyboard()
{
    // The field must be on the view first, because becomeFirstResponder fails without a superview.
    m_pTextField->addToSuperview();
    m_pTextField->becomeFirstResponder();
}

void EditBoxImplIOS::closeKeyboard()
{
    // The field resigns before it is removed, because removeFromSuperview drops focus without
    // asking the delegate, and the end events would then never be sent.
    m_pTextField->resignFirstResponder();
    m_pTextField->removeFromSuperview();
}

bool EditBoxImplIOS::textFieldShouldReturn(CustomUITextField* sender)
{
    if (sender == m_pTextField) {
        sender->resignFirstResponder();
    }
    // Resigning has already run the end-editing steps. The field's insertText does not look at
    // this result.
    return false;
}

void EditBoxImplIOS::animationSelector(float /*dt*/)
{
    if (GXSurfaceViewProtocol* view = GXSurfaceViewProtocol::sharedSurfaceView()) {
        view->doAnimationWhenAnotherEditBeClicked();
    }
}

void EditBoxImplIOS::sendScriptEvent(const char* eventName)
{
    GXEditBox* box = m_pEditBox ? m_pEditBox->getGXEditBox() : nullptr;
    // A handler of 0 means no script listens, and no engine is asked.
    if (!box || box->getScriptEditBoxHandler() == 0) {
        return;
    }
    if (GXScriptEngine* engine = GXScriptEngineManager::sharedManager()->getScriptEngine()) {
        engine->executeEvent(box->getScriptEditBoxHandler(), eventName, box, "GXEditBox");
    }
}

bool EditBoxImplIOS::textFieldShouldBeginEditing(CustomUITextField* /*sender*/)
{
    m_bEditState = true;
    // The view lays out for this field once the event that focused it is over.
    GXSurfaceViewProtocol* view = GXSurfaceViewProtocol::sharedSurfaceView();
    if (view && view->isKeyboardShown()) {
        GXDirector::sharedDirector()->getScheduler()->scheduleSelector(
            static_cast<GXScheduleSelector>(&EditBoxImplIOS::animationSelector), this, 0, 0, 0, false);
    }
    if (m_pEditBox && m_pEditBox->getDelegate()) {
        m_pEditBox->getDelegate()->editBoxEditingDidBegin(m_pEditBox->getGXEditBox());
    }
    sendScriptEvent("began");
    return true;
}

bool EditBoxImplIOS::textFieldShouldEndEditing(CustomUITextField* /*sender*/)
{
    // Runs whenever the field gives up focus, including through textFieldShouldReturn. The engine
    // delegate hears end and then return, the script gets ended and then return, and onEndEditing
    // comes last.
    m_bEditState = false;
    if (m_pEditBox) {
        const std::string text = m_pEditBox->getText();
        m_pEditBox->setText(text.c_str());
        if (GXEditBoxDelegate* delegate = m_pEditBox->getDelegate()) {
            delegate->editBoxEditingDidEnd(m_pEditBox->getGXEditBox());
            delegate->editBoxReturn(m_pEditBox->getGXEditBox());
        }
    }
    sendScriptEvent("ended");
    sendScriptEvent("return");
    if (m_pEditBox) {
        m_pEditBox->onEndEditing();
    }
    return true;
}

bool EditBoxImplIOS::textFieldShouldChangeCharacters(CustomUITextField* sender, const GXTextRange& range,
                                                     const std::string& replacement)
{
    // A negative limit, or no engine side, allows any change.
    if (!m_pEditBox || m_pEditBox->getMaxLength() < 0) {
        return true;
    }
    // For example, with a limit of 10, a current length of 8 units, a replaced range of 2 units
    // and a 3-unit replacement, 8 - 2 + 3 = 9 fits. The range always lies within the text, so the
    // subtraction stays at zero or above.
    const unsigned int length = CustomUITextField::utf16Length(sender->getText());
    return length - range.length + CustomUITextField::utf16Length(replacement) <=
           static_cast<unsigned int>(m_pEditBox->getMaxLength());
}

void EditBoxImplIOS::textChanged()
{
    if (m_pEditBox && m_pEditBox->getDelegate()) {
        // Runs after the text has already changed, so the delegate sees the new text.
        m_pEditBox->getDelegate()->editBoxTextChanged(m_pEditBox->getGXEditBox(), m_pTextField->getText());
    }
    sendScriptEvent("changed");
}

}  // namespace gx::extension
