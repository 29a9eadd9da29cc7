#pragma once

#include "engine/foundation/GXGeometry.h"

namespace gx {

// The keyboard's frame before and after a change, in design coordinates
// with the origin at the bottom left, and how long the change takes.
struct GXKeyboardInfo {
    GXRect begin;
    GXRect end;
    float duration = 0.0f;
};

// Anything that can take keyboard text. It is listed with the text input
// dispatcher for its whole life; at most one listed delegate is attached to
// the keyboard at a time, and only it receives text. Every listed delegate
// hears the keyboard show and hide.
class GXIMEDelegate {
public:
    virtual ~GXIMEDelegate();

    virtual bool attachToInput();
    virtual bool detachFromInput();

    virtual bool canAttachToInput() { return false; }
    virtual void didAttachToInput() {}
    virtual bool canDetachFromInput() { return false; }
    virtual void didDetachFromInput() {}
    virtual void insertText(const char* /*text*/, int /*len*/) {}
    virtual void deleteBackward() {}
    virtual const char* getInputText() { return nullptr; }
    // Whether a press at a location (design points, origin bottom left)
    // lands on the delegate; one with no place on the screen is never pressed.
    virtual bool containsLocation(const GXPoint& /*location*/) { return false; }

    virtual void keyboardWillShow(GXKeyboardInfo& /*info*/) {}
    virtual void keyboardDidShow(GXKeyboardInfo& /*info*/) {}
    virtual void keyboardWillHide(GXKeyboardInfo& /*info*/) {}
    virtual void keyboardDidHide(GXKeyboardInfo& /*info*/) {}

protected:
    GXIMEDelegate();
};

}  // namespace gx
