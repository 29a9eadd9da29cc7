// The view's keyboard side: first responder, typed text over SDL2, the
// keyboard's notices in design coordinates, and the edit box's subviews.
#include <SDL.h>

#include <algorithm>

#include "engine/GXDirector.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/text_input_node/GXTextInputDispatcher.h"

namespace gx {

namespace {

// The phone's small system font size, which the caret keeps clear of the keyboard.
constexpr float kSmallSystemFontSize = 12.0f;

// Scales origin and size by separate x and y factors: (10, 20, 30, 40) scaled by 2 and 0.5 gives
// (20, 10, 60, 20).
GXRect scaled(const GXRect& rect, float sx, float sy)
{
    return GXRect(rect.origin.x * sx, rect.origin.y * sy, rect.size.width * sx, rect.size.height * sy);
}

}  // namespace

// Drops any unfinished composition and clears isUseUITextField_, so typed text can reach the
// dispatcher; updateKeyboard then shows the keyboard if takesText now holds. Always reports
// success.
bool EAGLView::becomeFirstResponder()
{
    markedText_.reset();
    isUseUITextField_ = false;
    updateKeyboard();
    return true;
}

// Setting isUseUITextField_ stops text without a subview responder from reaching the dispatcher;
// updateKeyboard hides the keyboard once takesText no longer holds.
bool EAGLView::resignFirstResponder()
{
    isUseUITextField_ = true;
    updateKeyboard();
    return true;
}

void EAGLView::updateKeyboard()
{
    const bool wanted = takesText();
    // Only a change in whether text is wanted does anything, so repeated calls neither restart SDL
    // text input nor send the notices twice.
    if (wanted == keyboardUp_) {
        return;
    }
    keyboardUp_ = wanted;
    // SDL text input is switched only for a window surface; other kinds of surface still get the
    // notices.
    if (kind_ == GXSurfaceKind::kWindow) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    // A desktop has no on-screen keyboard, so the notices carry a zero-height rect lying on the
    // view's bottom edge as both begin and end.
    const GXRect bottom(0, bounds_.size.height, bounds_.size.width, 0);
    GXKeyboardNotification notification;
    notification.begin = notification.end = bottom;
    // Will is sent before Did, the order listeners get on a phone.
    notification.name = wanted ? GXKeyboardNotificationName::kWillShow : GXKeyboardNotificationName::kWillHide;
    onUIKeyboardNotification(notification);
    notification.name = wanted ? GXKeyboardNotificationName::kDidShow : GXKeyboardNotificationName::kDidHide;
    onUIKeyboardNotification(notification);
}

void EAGLView::insertText(const std::string& text)
{
    // Typing ends any composition. Text goes to a subview that took first responder, else to the
    // dispatcher only while isUseUITextField_ is false; otherwise it is dropped.
    markedText_.reset();
    if (textResponder_) {
        textResponder_->insertText(text);
    } else if (!isUseUITextField_) {
        GXTextInputDispatcher::sharedDispatcher()->sendInsertText(text.c_str(), static_cast<int>(text.size()));
    }
}

void EAGLView::deleteBackward()
{
    // Routed exactly as insertText routes text.
    markedText_.reset();
    if (textResponder_) {
        textResponder_->deleteBackward();
    } else if (!isUseUITextField_) {
        GXTextInputDispatcher::sharedDispatcher()->sendDeleteBackward();
    }
}

void EAGLView::setMarkedText(const std::string& text)
{
    // Only stored: nothing is typed until unmarkText commits it.
    markedText_ = text;
}

void EAGLView::unmarkText()
{
    if (markedText_) {
        // Copied first because insertText resets markedText_, which a reference would point into.
        // With no marked text nothing is typed.
        const std::string text = *markedText_;
        insertText(text);
    }
}

// An input method first reports what is being composed, then the text it
// settles on; only the settled text is typed. Return and Backspace come as keys.
bool EAGLView::handleKeyboardEvent(const SDL_Event& event)
{
    // While no text is wanted every event is left to the caller.
    if (!takesText()) {
        return false;
    }
    switch (event.type) {
    case SDL_TEXTINPUT:
        insertText(event.text.text);
        return true;
    case SDL_TEXTEDITING:
        // An empty editing string means the composition was cancelled.
        if (event.edit.text[0] == '\0') {
            markedText_.reset();
        } else {
            setMarkedText(event.edit.text);
        }
        return true;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
            deleteBackward();
            return true;
        }
        if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
            insertText("\n");
            return true;
        }
        // Other keys stay unhandled so the caller can act on them.
        return false;
    default:
        return false;
    }
}

void EAGLView::onUIKeyboardNotification(const GXKeyboardNotification& notification)
{
    GXRect begin = notification.begin;
    GXRect end = notification.end;
    // The desktop's view is upright, as a phone's is from version 8 on:
    // only the y axis turns, from top-down to bottom-up.
    const float viewHeight = bounds_.size.height;
    // Turns top-down y into bottom-up: in a 600-high view the notice's bottom rect (y 600, height
    // 0) becomes y 600 − 600 − 0 = 0.
    begin.origin.y = viewHeight - begin.origin.y - begin.size.height;
    end.origin.y = viewHeight - end.origin.y - end.size.height;

    // From view points to pixels.
    begin = scaled(begin, contentScaleFactor_, contentScaleFactor_);
    end = scaled(end, contentScaleFactor_, contentScaleFactor_);

    GXEGLView* glView = GXEGLView::sharedOpenGLView();
    const float offsetY = glView->getViewPortRect().origin.y;
    gxLogDetail("offestY = %f", offsetY);
    // A negative viewport origin means the fitted picture overflows the surface; with an offset of
    // −20, begin is lowered by 20 and both heights grow by 20.
    if (offsetY < 0.0f) {
        begin.origin.y += offsetY;
        begin.size.height -= offsetY;
        end.size.height -= offsetY;
    }
    // From pixels to design units, dividing by the GL view's scales.
    begin = scaled(begin, 1.0f / glView->getScaleX(), 1.0f / glView->getScaleY());
    end = scaled(end, 1.0f / glView->getScaleX(), 1.0f / glView->getScaleY());

    GXKeyboardInfo info;
    info.begin = begin;
    info.end = end;
    info.duration = static_cast<float>(notification.duration);
    GXTextInputDispatcher* dispatcher = GXTextInputDispatcher::sharedDispatcher();
    switch (notification.name) {
    case GXKeyboardNotificationName::kWillShow:
        // Kept so doAnimationWhenAnotherEditBeClicked can replay the show.
        keyboardShowNotification_ = notification;
        dispatcher->sendKeyboardWillShow(info);
        break;
    case GXKeyboardNotificationName::kDidShow:
        dispatcher->sendKeyboardDidShow(info);
        // The caret rect is counted back top-down from the top of the keyboard's end rect, raised
        // by the small font size, with zero height.
        caretRect_ = GXRect(end.origin.x, viewHeight - (end.origin.y + end.size.height + kSmallSystemFontSize),
                            end.size.width, 0);
        isKeyboardShown_ = true;
        break;
    case GXKeyboardNotificationName::kWillHide:
        dispatcher->sendKeyboardWillHide(info);
        break;
    case GXKeyboardNotificationName::kDidHide:
        // Cleared on hide.
        caretRect_ = GXRect();
        dispatcher->sendKeyboardDidHide(info);
        isKeyboardShown_ = false;
        break;
    }
}

void EAGLView::doAnimationWhenKeyboardMoveWithDuration(float /*duration*/, float distance)
{
    // Negative distances count as zero; the distance is scaled by the GL view's y scale and
    // divided by the content scale factor unless that is zero: 50 × 2 / 2 gives 50.
    float moved = std::max(distance, 0.0f) * GXEGLView::sharedOpenGLView()->getScaleY();
    if (contentScaleFactor_ != 0.0f) {
        moved /= contentScaleFactor_;
    }
    // Starts from originalRect_ each time, so repeated moves do not add up.
    frame_ = originalRect_;
    frame_.origin.y -= moved;
}

void EAGLView::doAnimationWhenAnotherEditBeClicked()
{
    // Replays the last show so the dispatcher hears of the keyboard again for the newly clicked
    // field; before any show it does nothing.
    if (keyboardShowNotification_) {
        const GXKeyboardNotification notification = *keyboardShowNotification_;
        onUIKeyboardNotification(notification);
    }
}

GXPoint EAGLView::designLocation(const GXPlatformTouch& touch) const
{
    const GXEGLView* glView = GXEGLView::sharedOpenGLView();
    const GXRect& viewPort = glView->getViewPortRect();
    // Touch points become pixels, lose the viewport origin and are divided by the scale: x 100 at
    // factor 2, viewport x 40 and scale 1.6 gives (200 − 40) / 1.6 = 100, before convertToGL.
    return GXDirector::sharedDirector()->convertToGL(
        GXPoint((touch.x * contentScaleFactor_ - viewPort.origin.x) / glView->getScaleX(),
                (touch.y * contentScaleFactor_ - viewPort.origin.y) / glView->getScaleY()));
}

void EAGLView::handleTouchesAfterKeyboardShow(const std::vector<GXPlatformTouch>& touches)
{
    // The first custom text field holding first responder decides alone: a touch set that misses
    // it makes it resign, and either way the engine's fields are not consulted.
    for (GXSurfaceSubview* subview : subviews_) {
        if (subview->isCustomUITextField() && subview->isFirstResponder()) {
            const bool onField = std::any_of(touches.begin(), touches.end(), [subview](const GXPlatformTouch& touch) {
                return subview->containsPoint(GXPoint(touch.x, touch.y));
            });
            if (!onField) {
                subview->resignFirstResponder();
            }
            return;
        }
    }
    if (isUseUITextField_) {
        return;
    }
    GXIMEDelegate* field = GXTextInputDispatcher::sharedDispatcher()->attachedDelegate();
    // With no engine field attached, any touch dismisses the keyboard.
    if (!field) {
        resignFirstResponder();
        return;
    }
    const bool onField = std::any_of(touches.begin(), touches.end(), [this, field](const GXPlatformTouch& touch) {
        return field->containsLocation(designLocation(touch));
    });
    // A text field closes the keyboard as it lets go; anything else that
    // took it leaves that to the view.
    if (!onField && field->detachFromInput()) {
        resignFirstResponder();
    }
}

void EAGLView::addSubview(GXSurfaceSubview* subview)
{
    // Null and duplicate subviews are ignored; the list holds pointers it does not delete.
    if (subview && std::find(subviews_.begin(), subviews_.end(), subview) == subviews_.end()) {
        subviews_.push_back(subview);
    }
}

void EAGLView::removeSubview(GXSurfaceSubview* subview)
{
    // The responder is released first, so the keyboard updates while the subview is still listed.
    if (textResponder_ == subview) {
        subviewDidResignFirstResponder(subview);
    }
    subviews_.erase(std::remove(subviews_.begin(), subviews_.end(), subview), subviews_.end());
}

void EAGLView::subviewDidBecomeFirstResponder(GXSurfaceSubview* subview)
{
    // Replaces any previous responder without telling it.
    textResponder_ = subview;
    updateKeyboard();
}

void EAGLView::subviewDidResignFirstResponder(GXSurfaceSubview* subview)
{
    // Only the current responder's resignation counts.
    if (textResponder_ == subview) {
        textResponder_ = nullptr;
        updateKeyboard();
    }
}

}  // namespace gx
