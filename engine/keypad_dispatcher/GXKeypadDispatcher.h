#pragma once

#include "engine/foundation/GXObject.h"

struct gxCArray;

namespace gx {

class GXArray;
class GXKeypadDelegate;

// Keeps the objects that want the back and menu keys, in registration order.
// This platform has no such keys, so nothing is ever delivered; registration
// changes made while locked wait in the two lists.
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

protected:
    GXArray* m_pDelegates;
    bool m_bLocked;
    bool m_bToAdd;
    bool m_bToRemove;
    gxCArray* m_pHandlersToAdd;
    gxCArray* m_pHandlersToRemove;
};

}  // namespace gx
