#pragma once

#include <list>

#include "engine/text_input_node/GXIMEDelegate.h"

namespace gx {

// Hands keyboard text to the one attached input delegate, and keyboard show
// and hide notices to every listed delegate, newest first. The delegates are
// not owned: each lists itself for its life. Main thread only.
class GXTextInputDispatcher {
public:
    static GXTextInputDispatcher* sharedDispatcher();

    void addDelegate(GXIMEDelegate* pDelegate);
    // An attached delegate that leaves is let go without detach calls.
    void removeDelegate(GXIMEDelegate* pDelegate);
    // Moving the keyboard to another delegate needs the attached one's
    // consent to detach and the new one's to attach; the old one hears of
    // its detachment before the new one of its attachment.
    bool attachDelegate(GXIMEDelegate* pDelegate);
    bool detachDelegate(GXIMEDelegate* pDelegate);
    bool isAttached(const GXIMEDelegate* pDelegate) const { return pDelegate && pDelegate == m_pAttached; }
    // The delegate typed text goes to; null when none.
    GXIMEDelegate* attachedDelegate() const { return m_pAttached; }

    void sendInsertText(const char* pText, int nLen);
    void sendDeleteBackward();

    void sendKeyboardWillShow(GXKeyboardInfo& info);
    void sendKeyboardDidShow(GXKeyboardInfo& info);
    void sendKeyboardWillHide(GXKeyboardInfo& info);
    void sendKeyboardDidHide(GXKeyboardInfo& info);

private:
    GXTextInputDispatcher() = default;
    bool isListed(const GXIMEDelegate* pDelegate) const;
    void sendToAll(void (GXIMEDelegate::*notice)(GXKeyboardInfo&), GXKeyboardInfo& info);

    std::list<GXIMEDelegate*> m_delegates;
    GXIMEDelegate* m_pAttached = nullptr;
};

}  // namespace gx
