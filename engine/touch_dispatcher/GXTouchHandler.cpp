/*
 * Wraps a touch delegate for the dispatcher. Each handler retains the delegate through its
 * GXObject part for as long as the handler lives. The create functions build, initialise and
 * autorelease a handler, so a caller must retain it to keep it. A targeted handler also owns a
 * set, made when it is initialised and released with it, that holds the touches it claims.
 */
#include "engine/touch_dispatcher/GXTouchHandler.h"

#include "engine/foundation/GXSet.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"

namespace gx {

namespace {

// Delegates are GXObjects too; their object part carries the reference.
GXObject* objectOf(GXTouchDelegate* pDelegate)
{
    // Yields null for a delegate that is not also a GXObject, which the assertion in
    // initWithDelegate turns away.
    return dynamic_cast<GXObject*>(pDelegate);
}

}  // namespace

GXTouchHandler::GXTouchHandler() : m_pDelegate(nullptr), m_nPriority(0) {}

GXTouchHandler::~GXTouchHandler()
{
    // A handler that was never initialised has no delegate and so no reference to give back.
    if (m_pDelegate) {
        objectOf(m_pDelegate)->release();
    }
}

bool GXTouchHandler::initWithDelegate(GXTouchDelegate* pDelegate, int nPriority)
{
    GXAssert(pDelegate != nullptr && objectOf(pDelegate) != nullptr, "touch delegate should not be null");
    m_pDelegate = pDelegate;
    objectOf(pDelegate)->retain();
    m_nPriority = nPriority;
    return true;
}

GXStandardTouchHandler* GXStandardTouchHandler::create(GXTouchDelegate* pDelegate, int nPriority)
{
    GXStandardTouchHandler* pHandler = new GXStandardTouchHandler();
    pHandler->initWithDelegate(pDelegate, nPriority);
    pHandler->autorelease();
    return pHandler;
}

bool GXStandardTouchHandler::initWithDelegate(GXTouchDelegate* pDelegate, int nPriority)
{
    GXTouchHandler::initWithDelegate(pDelegate, nPriority);
    return true;
}

GXTargetedTouchHandler::GXTargetedTouchHandler() : m_bSwallowsTouches(false), m_pClaimedTouches(nullptr) {}

GXTargetedTouchHandler::~GXTargetedTouchHandler()
{
    GX_SAFE_RELEASE(m_pClaimedTouches);
}

GXTargetedTouchHandler* GXTargetedTouchHandler::create(GXTouchDelegate* pDelegate, int nPriority, bool bSwallow)
{
    GXTargetedTouchHandler* pHandler = new GXTargetedTouchHandler();
    pHandler->initWithDelegate(pDelegate, nPriority, bSwallow);
    pHandler->autorelease();
    return pHandler;
}

bool GXTargetedTouchHandler::initWithDelegate(GXTouchDelegate* pDelegate, int nPriority, bool bSwallow)
{
    GXTouchHandler::initWithDelegate(pDelegate, nPriority);
    // The reference from new is the handler's own and is dropped in the destructor.
    m_pClaimedTouches = new GXSet();
    m_bSwallowsTouches = bSwallow;
    return true;
}

}  // namespace gx
