/*
 * Implements the handler that ties a keypad delegate to the dispatcher. Initialization retains the
 * delegate through its GXObject side, and the destructor releases it, so the delegate lives at
 * least as long as its handler.
 */
#include "engine/keypad_dispatcher/GXKeypadDelegate.h"
#include "engine/foundation/gxCreate.h"

namespace gx {

GXKeypadHandler::GXKeypadHandler() : m_pDelegate(nullptr) {}

GXKeypadHandler::~GXKeypadHandler()
{
    if (m_pDelegate) {
        // Same cross-cast as in initialization, where the assert ran before m_pDelegate was set.
        dynamic_cast<GXObject*>(m_pDelegate)->release();
    }
}

GXKeypadHandler* GXKeypadHandler::create(GXKeypadDelegate* pDelegate)
{
    return gxCreate<GXKeypadHandler>([&](GXKeypadHandler* p) { return p->initWithDelegate(pDelegate); });
}

bool GXKeypadHandler::initWithDelegate(GXKeypadDelegate* pDelegate)
{
    GXObject* pObject = dynamic_cast<GXObject*>(pDelegate);
    GXAssert(pObject != nullptr, "It's a wrong delegate!");
    m_pDelegate = pDelegate;
    pObject->retain();
    return true;
}

}  // namespace gx
