/*
 * Keeps a list of input delegates it does not own and a pointer to the one that is attached, and
 * routes keyboard events through them. addDelegate puts new delegates at the front of the list, so
 * notices reach the newest first. attachDelegate and detachDelegate ask the delegates' consent and
 * change m_pAttached before sending the did-notices. Text and deletes go only to the attached
 * delegate, while show and hide notices go to every listed delegate through sendToAll.
 */
#include "engine/text_input_node/GXTextInputDispatcher.h"

#include <algorithm>
#include <vector>

namespace gx {

GXTextInputDispatcher* GXTextInputDispatcher::sharedDispatcher()
{
    // A function-local static, built on first use and kept until exit.
    static GXTextInputDispatcher dispatcher;
    return &dispatcher;
}

bool GXTextInputDispatcher::isListed(const GXIMEDelegate* pDelegate) const
{
    return std::find(m_delegates.begin(), m_delegates.end(), pDelegate) != m_delegates.end();
}

void GXTextInputDispatcher::addDelegate(GXIMEDelegate* pDelegate)
{
    // Null and duplicates are ignored, so a delegate listed twice still needs only one removal.
    if (pDelegate && !isListed(pDelegate)) {
        m_delegates.push_front(pDelegate);
    }
}

void GXTextInputDispatcher::removeDelegate(GXIMEDelegate* pDelegate)
{
    if (!pDelegate || !isListed(pDelegate)) {
        return;
    }
    // Clearing the pointer keeps text from reaching a delegate that has gone.
    if (m_pAttached == pDelegate) {
        m_pAttached = nullptr;
    }
    m_delegates.remove(pDelegate);
}

bool GXTextInputDispatcher::attachDelegate(GXIMEDelegate* pDelegate)
{
    if (!pDelegate || !isListed(pDelegate)) {
        return false;
    }
    if (m_pAttached) {
        // Either refusal leaves the current delegate attached and notifies no one.
        if (!m_pAttached->canDetachFromInput() || !pDelegate->canAttachToInput()) {
            return false;
        }
        GXIMEDelegate* previous = m_pAttached;
        // The pointer is cleared before didDetachFromInput, so the old delegate is no longer
        // attached when it hears the notice. Reattaching the already attached delegate takes this
        // path too: it must consent to both detach and attach, and it hears didDetach and then
        // didAttach.
        m_pAttached = nullptr;
        previous->didDetachFromInput();
    } else if (!pDelegate->canAttachToInput()) {
        return false;
    }
    m_pAttached = pDelegate;
    pDelegate->didAttachToInput();
    return true;
}

bool GXTextInputDispatcher::detachDelegate(GXIMEDelegate* pDelegate)
{
    // Only the attached delegate can detach, and only with its own consent.
    if (!pDelegate || pDelegate != m_pAttached || !pDelegate->canDetachFromInput()) {
        return false;
    }
    m_pAttached = nullptr;
    pDelegate->didDetachFromInput();
    return true;
}

void GXTextInputDispatcher::sendInsertText(const char* pText, int nLen)
{
    // Null or empty text is dropped, and so is any text sent while nothing is attached.
    if (pText && nLen > 0 && m_pAttached) {
        m_pAttached->insertText(pText, nLen);
    }
}

void GXTextInputDispatcher::sendDeleteBackward()
{
    if (m_pAttached) {
        m_pAttached->deleteBackward();
    }
}

// A delegate may leave the list while it hears a notice, so the notice goes
// to the delegates listed when it was sent that are still listed.
void GXTextInputDispatcher::sendToAll(void (GXIMEDelegate::*notice)(GXKeyboardInfo&), GXKeyboardInfo& info)
{
    // Because the pass works on a copy, delegates added during it are not in the copy and miss
    // this notice.
    const std::vector<GXIMEDelegate*> listeners(m_delegates.begin(), m_delegates.end());
    for (GXIMEDelegate* delegate : listeners) {
        if (isListed(delegate)) {
            (delegate->*notice)(info);
        }
    }
}

void GXTextInputDispatcher::sendKeyboardWillShow(GXKeyboardInfo& info)
{
    sendToAll(&GXIMEDelegate::keyboardWillShow, info);
}

void GXTextInputDispatcher::sendKeyboardDidShow(GXKeyboardInfo& info)
{
    sendToAll(&GXIMEDelegate::keyboardDidShow, info);
}

void GXTextInputDispatcher::sendKeyboardWillHide(GXKeyboardInfo& info)
{
    sendToAll(&GXIMEDelegate::keyboardWillHide, info);
}

void GXTextInputDispatcher::sendKeyboardDidHide(GXKeyboardInfo& info)
{
    sendToAll(&GXIMEDelegate::keyboardDidHide, info);
}

}  // namespace gx
