#pragma once

#include "engine/foundation/GXObject.h"

struct gxCArray;

namespace gx {

class GXArray;
class GXKeypadDelegate;

// Keeps the objects that want the back and menu keys, in registration order.
// A desktop's Escape is the back key: it goes to the delegate registered
// last, which is the layer in front (a pop-up registers after the screen
// under it), so that one press backs out of one thing only. Registration
// changes made during a dispatch wait in the two lists.
class GXKeypadDispatcher : public GXObject {
public:
    GXKeypadDispatcher();
    ~GXKeypadDispatcher() override;

    void addDelegate(GXKeypadDelegate* pDelegate);
    void removeDelegate(GXKeypadDelegate* pDelegate);

    // Appends a handler, even when the delegate already has one.
    void forceAddDelegate(GXKeypadDelegate* pDelegate);
    // Removes the delegate's first handler, if any.
    void forceRemoveDelegate(GXKeypadDelegate* pDelegate);

    GXArray* getDelegates() const { return m_pDelegates; }

    // The back (or menu) key to the delegate in front; false when no one
    // wants the keys.
    bool dispatchBack() { return dispatch(true); }
    bool dispatchMenu() { return dispatch(false); }

protected:
    bool dispatch(bool back);

    GXArray* m_pDelegates;
    bool m_bLocked;
    bool m_bToAdd;
    bool m_bToRemove;
    gxCArray* m_pHandlersToAdd;
    gxCArray* m_pHandlersToRemove;
};

}  // namespace gx
