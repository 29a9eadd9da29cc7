/*
 * Keeps three input subscriptions (touches, accelerometer and keypad) as flags that can be set at
 * any time but reach the director's dispatchers only while the layer is running. Each setter
 * records its flag and, when running, registers or unregisters at once. onStartRunning registers
 * whatever is on and onStopRunning removes it again, so a layer configured before it is shown is
 * connected when it starts. Touch registration follows the script handler entry when one is set,
 * otherwise the touch mode and priority.
 */
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

#include "engine/GXDirector.h"
#include "engine/keypad_dispatcher/GXKeypadDispatcher.h"
#include "engine/platform/GXAccelerometer.h"
#include "engine/script_support/GXScriptSupport.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"

namespace gx {

GXLayer::GXLayer()
    : m_bTouchEnabled(false),
      m_bAccelerometerEnabled(false),
      m_bKeypadEnabled(false),
      m_pScriptTouchHandlerEntry(nullptr),
      m_nTouchPriority(0),
      m_eTouchMode(kGXTouchesAllAtOnce)
{
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(GXPoint(0.5f, 0.5f));
}

GXLayer::~GXLayer()
{
    // Only the script entry is released here; dispatcher registrations are dropped by
    // onStopRunning.
    unregisterScriptTouchHandler();
}

bool GXLayer::init()
{
    GXDirector* pDirector = GXDirector::sharedDirector();
    if (pDirector == nullptr) {
        return false;
    }
    // The window size is read once, so a later window change does not resize the layer.
    setContentSize(pDirector->getWinSize());
    // The touch and accelerometer flags are reset, so callers must enable them after init, as the
    // menu does. The keypad flag is left as it was.
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

void GXLayer::registerWithTouchDispatcher()
{
    GXTouchDispatcher* pDispatcher = GXDirector::sharedDirector()->getTouchDispatcher();
    // A script entry overrides the mode and priority. Multi-touch entries get a standard delegate
    // at priority 0; the others get a targeted delegate with the entry's own priority and
    // swallowing setting.
    if (m_pScriptTouchHandlerEntry) {
        if (m_pScriptTouchHandlerEntry->isMultiTouches()) {
            pDispatcher->addStandardDelegate(this, 0);
        } else {
            pDispatcher->addTargetedDelegate(this, m_pScriptTouchHandlerEntry->getPriority(),
                                             m_pScriptTouchHandlerEntry->getSwallowsTouches());
        }
    } else if (m_eTouchMode == kGXTouchesAllAtOnce) {
        pDispatcher->addStandardDelegate(this, 0);
    } else {
        // One-by-one touches always swallow: a touch this layer claims is not offered to
        // lower-priority delegates.
        pDispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    }
}

void GXLayer::registerScriptTouchHandler(int nHandler, bool bIsMultiTouches, int nPriority, bool bSwallowsTouches)
{
    // Any earlier entry is released first, so at most one is held. The new one stays retained
    // until it is unregistered or the layer is destroyed.
    unregisterScriptTouchHandler();
    m_pScriptTouchHandlerEntry =
        GXTouchScriptHandlerEntry::create(nHandler, bIsMultiTouches, nPriority, bSwallowsTouches);
    m_pScriptTouchHandlerEntry->retain();
}

void GXLayer::unregisterScriptTouchHandler()
{
    GX_SAFE_RELEASE_NULL(m_pScriptTouchHandlerEntry);
}

bool GXLayer::isTouchEnabled()
{
    return m_bTouchEnabled;
}

void GXLayer::setTouchEnabled(bool bValue)
{
    if (m_bTouchEnabled == bValue) {
        return;
    }
    m_bTouchEnabled = bValue;
    // When not running, only the flag changes; onStartRunning registers later.
    if (!m_bRunning) {
        return;
    }
    if (bValue) {
        registerWithTouchDispatcher();
    } else {
        GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    }
}

void GXLayer::setTouchMode(int mode)
{
    if (m_eTouchMode != mode) {
        m_eTouchMode = mode;
        registerAgain();
    }
}

void GXLayer::registerAgain()
{
    // Through setTouchEnabled, which reaches the dispatcher only while running.
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int GXLayer::getTouchMode()
{
    return m_eTouchMode;
}

void GXLayer::setTouchPriority(int priority)
{
    if (m_nTouchPriority != priority) {
        m_nTouchPriority = priority;
        registerAgain();
    }
}

int GXLayer::getTouchPriority()
{
    return m_nTouchPriority;
}

bool GXLayer::isAccelerometerEnabled()
{
    return m_bAccelerometerEnabled;
}

void GXLayer::setAccelerometerEnabled(bool bValue)
{
    if (m_bAccelerometerEnabled == bValue) {
        return;
    }
    m_bAccelerometerEnabled = bValue;
    // Disabling while running sets the accelerometer's delegate to null.
    if (m_bRunning) {
        GXDirector::sharedDirector()->getAccelerometer()->setDelegate(bValue ? this : nullptr);
    }
}

void GXLayer::setAccelerometerInterval(double interval)
{
    // Ignored unless the accelerometer is enabled and the layer is running. The interval is not
    // stored, so it must be set again after each start.
    if (m_bAccelerometerEnabled && m_bRunning) {
        GXDirector::sharedDirector()->getAccelerometer()->setAccelerometerInterval(static_cast<float>(interval));
    }
}

bool GXLayer::isKeypadEnabled()
{
    return m_bKeypadEnabled;
}

void GXLayer::setKeypadEnabled(bool bValue)
{
    if (m_bKeypadEnabled == bValue) {
        return;
    }
    m_bKeypadEnabled = bValue;
    if (!m_bRunning) {
        return;
    }
    GXKeypadDispatcher* pDispatcher = GXDirector::sharedDirector()->getKeypadDispatcher();
    if (bValue) {
        pDispatcher->addDelegate(this);
    } else {
        pDispatcher->removeDelegate(this);
    }
}

void GXLayer::onStartRunning()
{
    GXDirector* pDirector = GXDirector::sharedDirector();
    // Before the children start, so that child layers are served first.
    if (m_bTouchEnabled) {
        registerWithTouchDispatcher();
    }
    GXNode::onStartRunning();
    if (m_bAccelerometerEnabled) {
        pDirector->getAccelerometer()->setDelegate(this);
    }
    if (m_bKeypadEnabled) {
        pDirector->getKeypadDispatcher()->addDelegate(this);
    }
}

void GXLayer::onTransitionInFinished()
{
    // Sets the accelerometer delegate again once a transition into this layer's scene has
    // finished.
    if (m_bAccelerometerEnabled) {
        GXDirector::sharedDirector()->getAccelerometer()->setDelegate(this);
    }
    GXNode::onTransitionInFinished();
}

void GXLayer::onStopRunning()
{
    GXDirector* pDirector = GXDirector::sharedDirector();
    if (m_bTouchEnabled) {
        pDirector->getTouchDispatcher()->removeDelegate(this);
    }
    if (m_bAccelerometerEnabled) {
        pDirector->getAccelerometer()->setDelegate(nullptr);
    }
    if (m_bKeypadEnabled) {
        pDirector->getKeypadDispatcher()->removeDelegate(this);
    }
    // The base stop runs last, after this layer has left every dispatcher.
    GXNode::onStopRunning();
}

bool GXLayer::gxTouchBegan(GXTouch*, GXEvent*)
{
    GXAssert(false, "Layer#gxTouchBegan override me");
    return true;
}

void GXLayer::didAccelerate(GXAcceleration*) {}

}  // namespace gx
