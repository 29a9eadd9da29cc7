#pragma once

#include "engine/foundation/GXObject.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"

struct gxCArray;

namespace gx {

class GXArray;
class GXTouchHandler;

// Turns the GL view's touch sets into calls on the registered delegates:
// targeted handlers first, one touch at a time, then standard handlers with
// whatever touches were not swallowed. Within a kind, handlers are served in
// ascending priority, the newest first among equals. Registration changes made
// by a delegate during a dispatch wait until that dispatch ends.
class GXTouchDispatcher : public GXObject, public EGLTouchDelegate {
public:
    GXTouchDispatcher();
    ~GXTouchDispatcher() override;

    bool init();

    bool isDispatchEvents() const { return m_bDispatchEvents; }
    // Off, touch sets are dropped whole; claimers keep the touches they had.
    void setDispatchEvents(bool bDispatchEvents);

    void addStandardDelegate(GXTouchDelegate* pDelegate, int nPriority);
    void addTargetedDelegate(GXTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches);
    void removeDelegate(GXTouchDelegate* pDelegate);
    void removeAllDelegates();

    // The first handler of the delegate in the array, or null.
    GXTouchHandler* findHandler(GXArray* pArray, GXTouchDelegate* pDelegate);

    // Delivers one phase of a touch set: kGXTouchBegan, kGXTouchMoved,
    // kGXTouchEnded or kGXTouchCancelled.
    void touches(GXSet* pTouches, GXEvent* pEvent, unsigned int uIndex);

    void touchesBegan(GXSet* pTouches, GXEvent* pEvent) override;
    void touchesMoved(GXSet* pTouches, GXEvent* pEvent) override;
    void touchesEnded(GXSet* pTouches, GXEvent* pEvent) override;
    void touchesCancelled(GXSet* pTouches, GXEvent* pEvent) override;

protected:
    void forceAddHandler(GXTouchHandler* pHandler, GXArray* pArray);
    void forceRemoveDelegate(GXTouchDelegate* pDelegate);
    void forceRemoveAllDelegates();

    void addHandler(GXTouchHandler* pHandler, GXArray* pArray);
    void dispatchTargeted(GXSet* pTouches, GXSet* pStandardTouches, GXEvent* pEvent, unsigned int uIndex);
    void dispatchStandard(GXSet* pTouches, GXEvent* pEvent, unsigned int uIndex);
    void applyQueuedChanges();

    GXArray* m_pTargetedHandlers;
    GXArray* m_pStandardHandlers;
    bool m_bLocked;
    bool m_bToAdd;
    bool m_bToRemove;
    GXArray* m_pHandlersToAdd;
    gxCArray* m_pHandlersToRemove;
    bool m_bToQuit;
    bool m_bDispatchEvents;
};

}  // namespace gx
