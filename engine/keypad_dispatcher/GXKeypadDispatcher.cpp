/*
 * Keeps keypad handlers in a GXArray and sends each back or menu press to the last one. While a
 * delegate answers, m_bLocked is set. During that time, add and remove requests are queued as
 * delegate pointers in two C arrays and flagged. After the call, queued removals run first and
 * queued additions second.
 */
#include "engine/keypad_dispatcher/GXKeypadDispatcher.h"

#include "engine/foundation/GXArray.h"
#include "engine/keypad_dispatcher/GXKeypadDelegate.h"
#include "engine/support/data_support/gxCArray.h"

namespace gx {

GXKeypadDispatcher::GXKeypadDispatcher()
    : m_pDelegates(new GXArray()),
      m_bLocked(false),
      m_bToAdd(false),
      m_bToRemove(false),
      m_pHandlersToAdd(gxCArrayNew(8)),
      m_pHandlersToRemove(gxCArrayNew(8))
{
}

GXKeypadDispatcher::~GXKeypadDispatcher()
{
    m_pDelegates->release();
    gxCArrayFree(m_pHandlersToAdd);
    gxCArrayFree(m_pHandlersToRemove);
}

void GXKeypadDispatcher::addDelegate(GXKeypadDelegate* pDelegate)
{
    if (pDelegate == nullptr) {
        return;
    }
    if (m_bLocked) {
        // Queued rather than applied, so the handler array does not change while dispatch is using
        // its last element.
        gxCArrayAppendValue(m_pHandlersToAdd, pDelegate);
        m_bToAdd = true;
    } else {
        forceAddDelegate(pDelegate);
    }
}

void GXKeypadDispatcher::removeDelegate(GXKeypadDelegate* pDelegate)
{
    if (pDelegate == nullptr) {
        return;
    }
    if (m_bLocked) {
        gxCArrayAppendValue(m_pHandlersToRemove, pDelegate);
        m_bToRemove = true;
    } else {
        forceRemoveDelegate(pDelegate);
    }
}

void GXKeypadDispatcher::forceAddDelegate(GXKeypadDelegate* pDelegate)
{
    if (GXKeypadHandler* pHandler = GXKeypadHandler::create(pDelegate)) {
        // create returns null when initialization fails, and nothing is appended then.
        m_pDelegates->addObject(pHandler);
    }
}

void GXKeypadDispatcher::forceRemoveDelegate(GXKeypadDelegate* pDelegate)
{
    GXObject* pObject = nullptr;
    // Returning right after the removal stops the loop from walking an array that changed under
    // it. It also limits removal to the first matching handler.
    GXARRAY_FOREACH(m_pDelegates, pObject)
    {
        if (static_cast<GXKeypadHandler*>(pObject)->getDelegate() == pDelegate) {
            m_pDelegates->removeObject(pObject);
            return;
        }
    }
}

bool GXKeypadDispatcher::dispatch(bool back)
{
    // With no handler, nothing is sent and the queued lists are left as they are.
    if (m_pDelegates->count() == 0) {
        return false;
    }
    // The handler keeps its delegate alive through the call, even when the
    // delegate leaves the dispatcher while it answers.
    GXKeypadHandler* pHandler = static_cast<GXKeypadHandler*>(m_pDelegates->lastObject());
    pHandler->retain();
    m_bLocked = true;
    if (back) {
        pHandler->getDelegate()->onKeyBack();
    } else {
        pHandler->getDelegate()->onKeyMenu();
    }
    m_bLocked = false;
    pHandler->release();
    // Removals run before additions. A delegate added and then removed during one call therefore
    // ends up registered, because its removal finds no handler yet.
    if (m_bToRemove) {
        m_bToRemove = false;
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i) {
            forceRemoveDelegate(static_cast<GXKeypadDelegate*>(m_pHandlersToRemove->items[i]));
        }
        // Emptied after the loop, so the next dispatch starts without stale entries.
        gxCArrayRemoveAllValues(m_pHandlersToRemove);
    }
    if (m_bToAdd) {
        m_bToAdd = false;
        for (unsigned int i = 0; i < m_pHandlersToAdd->num; ++i) {
            forceAddDelegate(static_cast<GXKeypadDelegate*>(m_pHandlersToAdd->items[i]));
        }
        gxCArrayRemoveAllValues(m_pHandlersToAdd);
    }
    return true;
}

}  // namespace gx
