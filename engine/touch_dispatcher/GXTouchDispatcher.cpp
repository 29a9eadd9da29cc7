/*
 * Routes each touch phase from the GL view to registered delegates: targeted handlers first, then
 * standard handlers with whatever touches were not swallowed. Each kind lives in its own GXArray,
 * sorted by priority value, lowest first. While a phase is being dispatched the dispatcher is
 * locked, so registrations, removals and a remove-all made from callbacks are queued and applied
 * once the phase ends. init must run before any other call, since every other method uses the
 * containers it creates.
 */
#include "engine/touch_dispatcher/GXTouchDispatcher.h"

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXSet.h"
#include "engine/script_support/GXScriptSupport.h"
#include "engine/support/data_support/gxCArray.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchHandler.h"

namespace gx {

namespace {

// Phase indices passed to touches must be below this.
constexpr unsigned int kGXTouchPhaseCount = 4;

GXArray* newArrayWithCapacity(unsigned int uCapacity)
{
    GXArray* pArray = new GXArray();
    pArray->initWithCapacity(uCapacity);
    return pArray;
}

}  // namespace

GXTouchDispatcher::GXTouchDispatcher()
    : m_pTargetedHandlers(nullptr),
      m_pStandardHandlers(nullptr),
      m_bLocked(false),
      m_bToAdd(false),
      m_bToRemove(false),
      m_pHandlersToAdd(nullptr),
      m_pHandlersToRemove(nullptr),
      m_bToQuit(false),
      m_bDispatchEvents(false)
{
}

// The removal queue is a C array of delegate pointers, not a GXObject, so it is freed rather than
// released.
GXTouchDispatcher::~GXTouchDispatcher()
{
    GX_SAFE_RELEASE(m_pTargetedHandlers);
    GX_SAFE_RELEASE(m_pStandardHandlers);
    GX_SAFE_RELEASE(m_pHandlersToAdd);
    if (m_pHandlersToRemove) {
        gxCArrayFree(m_pHandlersToRemove);
    }
}

bool GXTouchDispatcher::init()
{
    m_bDispatchEvents = true;
    m_pTargetedHandlers = newArrayWithCapacity(8);
    m_pStandardHandlers = newArrayWithCapacity(4);
    m_pHandlersToAdd = newArrayWithCapacity(8);
    m_pHandlersToRemove = gxCArrayNew(8);
    m_bToRemove = false;
    m_bToAdd = false;
    m_bToQuit = false;
    m_bLocked = false;
    return true;
}

// When false, the four phase entry points drop events entirely; registration still works.
void GXTouchDispatcher::setDispatchEvents(bool bDispatchEvents)
{
    m_bDispatchEvents = bDispatchEvents;
}

// Inserts after every handler with a lower priority value and before those with an equal or higher
// one, keeping the list sorted. With priorities [1, 2, 2, 3], a new handler of priority 2 counts
// one lower entry and goes in at index 1. The assert runs over the whole list, so a delegate
// appears at most once per list.
void GXTouchDispatcher::forceAddHandler(GXTouchHandler* pHandler, GXArray* pArray)
{
    unsigned int uIndex = 0;
    GXObject* pObject = nullptr;
    GXARRAY_FOREACH(pArray, pObject)
    {
        auto* pExisting = static_cast<GXTouchHandler*>(pObject);
        if (pExisting->getPriority() < pHandler->getPriority()) {
            ++uIndex;
        }
        GXAssert(pExisting->getDelegate() != pHandler->getDelegate(), "The delegate is already registered");
    }
    pArray->insertObject(pHandler, uIndex);
}

void GXTouchDispatcher::addHandler(GXTouchHandler* pHandler, GXArray* pArray)
{
    // Outside a dispatch the handler goes in at once; during one it is queued, because the handler
    // arrays are being iterated.
    if (!m_bLocked) {
        forceAddHandler(pHandler, pArray);
        return;
    }
    // Registering again during the dispatch that asked for the delegate's
    // removal cancels the removal: the delegate keeps its old handler.
    GXTouchDelegate* pDelegate = pHandler->getDelegate();
    if (gxCArrayContainsValue(m_pHandlersToRemove, pDelegate)) {
        gxCArrayRemoveValue(m_pHandlersToRemove, pDelegate);
        return;
    }
    // The pArray argument is not kept here; applyQueuedChanges picks the list from the handler's
    // kind.
    m_pHandlersToAdd->addObject(pHandler);
    m_bToAdd = true;
}

void GXTouchDispatcher::addStandardDelegate(GXTouchDelegate* pDelegate, int nPriority)
{
    addHandler(GXStandardTouchHandler::create(pDelegate, nPriority), m_pStandardHandlers);
}

// A swallowing handler keeps a touch it takes part in from later targeted handlers and from the
// standard ones.
void GXTouchDispatcher::addTargetedDelegate(GXTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches)
{
    addHandler(GXTargetedTouchHandler::create(pDelegate, nPriority, bSwallowsTouches), m_pTargetedHandlers);
}

// Both lists are searched because one delegate may be registered as both standard and targeted.
void GXTouchDispatcher::forceRemoveDelegate(GXTouchDelegate* pDelegate)
{
    for (GXArray* pArray : {m_pStandardHandlers, m_pTargetedHandlers}) {
        if (GXTouchHandler* pHandler = findHandler(pArray, pDelegate)) {
            pArray->removeObject(pHandler);
        }
    }
}

void GXTouchDispatcher::removeDelegate(GXTouchDelegate* pDelegate)
{
    if (pDelegate == nullptr) {
        return;
    }
    if (!m_bLocked) {
        forceRemoveDelegate(pDelegate);
        return;
    }
    // Unregistering a delegate whose registration is still queued simply
    // drops that registration.
    if (GXTouchHandler* pHandler = findHandler(m_pHandlersToAdd, pDelegate)) {
        m_pHandlersToAdd->removeObject(pHandler);
        return;
    }
    // Removal is queued by delegate, so it later clears both lists. Queuing the same delegate
    // twice is harmless: the second search finds nothing.
    gxCArrayAppendValue(m_pHandlersToRemove, pDelegate);
    m_bToRemove = true;
}

void GXTouchDispatcher::forceRemoveAllDelegates()
{
    m_pStandardHandlers->removeAllObjects();
    m_pTargetedHandlers->removeAllObjects();
}

void GXTouchDispatcher::removeAllDelegates()
{
    // Only a flag is set during a dispatch; it is applied after queued removals and additions, so
    // handlers queued in the same dispatch are wiped too.
    if (m_bLocked) {
        m_bToQuit = true;
    } else {
        forceRemoveAllDelegates();
    }
}

// Linear search; returns null when the delegate has no handler in this list.
GXTouchHandler* GXTouchDispatcher::findHandler(GXArray* pArray, GXTouchDelegate* pDelegate)
{
    GXAssert(pArray != nullptr && pDelegate != nullptr, "A handler list and a delegate are needed");
    GXObject* pObject = nullptr;
    GXARRAY_FOREACH(pArray, pObject)
    {
        auto* pHandler = static_cast<GXTouchHandler*>(pObject);
        if (pHandler->getDelegate() == pDelegate) {
            return pHandler;
        }
    }
    return nullptr;
}

// For each touch, walks the targeted handlers in priority order. On began, a handler that answers
// true claims the touch. On later phases, only handlers that hold the claim are called, and ended
// or cancelled drop the claim.
void GXTouchDispatcher::dispatchTargeted(GXSet* pTouches, GXSet* pStandardTouches, GXEvent* pEvent, unsigned int uIndex)
{
    for (GXObject* pObject : *pTouches) {
        auto* pTouch = static_cast<GXTouch*>(pObject);
        GXObject* pHandlerObject = nullptr;
        GXARRAY_FOREACH(m_pTargetedHandlers, pHandlerObject)
        {
            auto* pHandler = static_cast<GXTargetedTouchHandler*>(pHandlerObject);
            GXTouchDelegate* pDelegate = pHandler->getDelegate();
            GXSet* pClaimed = pHandler->getClaimedTouches();
            if (uIndex == kGXTouchBegan) {
                if (!pDelegate->gxTouchBegan(pTouch, pEvent)) {
                    continue;
                }
                pClaimed->addObject(pTouch);
            } else {
                if (!pClaimed->containsObject(pTouch)) {
                    continue;
                }
                switch (uIndex) {
                case kGXTouchMoved:
                    pDelegate->gxTouchMoved(pTouch, pEvent);
                    break;
                case kGXTouchEnded:
                    pDelegate->gxTouchEnded(pTouch, pEvent);
                    pClaimed->removeObject(pTouch);
                    break;
                default:
                    pDelegate->gxTouchCancelled(pTouch, pEvent);
                    pClaimed->removeObject(pTouch);
                    break;
                }
            }
            // Reached only by a handler that claimed or holds the touch; a swallowing one ends the
            // search for this touch.
            if (pHandler->isSwallowsTouches()) {
                // The two sets are the same object only when no standard handlers exist. Then
                // there is nothing to withhold, and pTouches, which is being iterated, stays
                // untouched.
                if (pStandardTouches != pTouches) {
                    pStandardTouches->removeObject(pTouch);
                }
                break;
            }
        }
    }
}

// Every standard handler gets the whole remaining set; there is no claiming or swallowing here.
void GXTouchDispatcher::dispatchStandard(GXSet* pTouches, GXEvent* pEvent, unsigned int uIndex)
{
    GXObject* pObject = nullptr;
    GXARRAY_FOREACH(m_pStandardHandlers, pObject)
    {
        GXTouchDelegate* pDelegate = static_cast<GXStandardTouchHandler*>(pObject)->getDelegate();
        switch (uIndex) {
        case kGXTouchBegan:
            pDelegate->gxTouchesBegan(pTouches, pEvent);
            break;
        case kGXTouchMoved:
            pDelegate->gxTouchesMoved(pTouches, pEvent);
            break;
        case kGXTouchEnded:
            pDelegate->gxTouchesEnded(pTouches, pEvent);
            break;
        // Any index other than began, moved or ended is treated as cancelled.
        default:
            pDelegate->gxTouchesCancelled(pTouches, pEvent);
            break;
        }
    }
}

void GXTouchDispatcher::touches(GXSet* pTouches, GXEvent* pEvent, unsigned int uIndex)
{
    GXAssert(uIndex < kGXTouchPhaseCount, "Not a touch phase");
    // Locking makes registration calls from inside delegate callbacks queue instead of changing
    // the arrays being walked.
    m_bLocked = true;

    const unsigned int uTargeted = m_pTargetedHandlers->count();
    const unsigned int uStandard = m_pStandardHandlers->count();
    // Swallowed touches leave the standard handlers' set, so they get their
    // own copy when both kinds are registered.
    const bool bNeedsCopy = uTargeted > 0 && uStandard > 0;
    // With one swallowing targeted handler claiming touch A of {A, B}, the copy ends as {B}, so
    // standard handlers see only B while pTouches stays {A, B}.
    GXSet* pStandardTouches = bNeedsCopy ? pTouches->mutableCopy() : pTouches;

    if (uTargeted > 0) {
        dispatchTargeted(pTouches, pStandardTouches, pEvent, uIndex);
    }
    // Skipped when every touch was swallowed.
    if (uStandard > 0 && pStandardTouches->count() > 0) {
        dispatchStandard(pStandardTouches, pEvent, uIndex);
    }

    if (bNeedsCopy) {
        pStandardTouches->release();
    }
    // Unlocked before applying, so the force methods change the lists directly.
    m_bLocked = false;
    applyQueuedChanges();
}

// Removals run first, then additions, then remove-all, so a remove-all requested during the
// dispatch also discards handlers queued in it.
void GXTouchDispatcher::applyQueuedChanges()
{
    if (m_bToRemove) {
        m_bToRemove = false;
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i) {
            forceRemoveDelegate(static_cast<GXTouchDelegate*>(m_pHandlersToRemove->items[i]));
        }
        gxCArrayRemoveAllValues(m_pHandlersToRemove);
    }

    if (m_bToAdd) {
        m_bToAdd = false;
        GXObject* pObject = nullptr;
        GXARRAY_FOREACH(m_pHandlersToAdd, pObject)
        {
            auto* pHandler = static_cast<GXTouchHandler*>(pObject);
            // The kind decides the list, because addHandler queued the handler without its target
            // array.
            if (dynamic_cast<GXTargetedTouchHandler*>(pHandler)) {
                forceAddHandler(pHandler, m_pTargetedHandlers);
            } else {
                forceAddHandler(pHandler, m_pStandardHandlers);
            }
        }
        // Cleared so the next dispatch does not insert these handlers again.
        m_pHandlersToAdd->removeAllObjects();
    }

    if (m_bToQuit) {
        m_bToQuit = false;
        forceRemoveAllDelegates();
    }
}

// Each entry point drops the event when dispatching is off, and otherwise passes its phase index
// to touches.
void GXTouchDispatcher::touchesBegan(GXSet* pTouches, GXEvent* pEvent)
{
    if (m_bDispatchEvents) {
        touches(pTouches, pEvent, kGXTouchBegan);
    }
}

void GXTouchDispatcher::touchesMoved(GXSet* pTouches, GXEvent* pEvent)
{
    if (m_bDispatchEvents) {
        touches(pTouches, pEvent, kGXTouchMoved);
    }
}

void GXTouchDispatcher::touchesEnded(GXSet* pTouches, GXEvent* pEvent)
{
    if (m_bDispatchEvents) {
        touches(pTouches, pEvent, kGXTouchEnded);
    }
}

void GXTouchDispatcher::touchesCancelled(GXSet* pTouches, GXEvent* pEvent)
{
    if (m_bDispatchEvents) {
        touches(pTouches, pEvent, kGXTouchCancelled);
    }
}

}  // namespace gx
