/*
 * Keeps one flag per input source and turns each change of a flag into a registration or removal
 * with the director's touch, keypad or accelerometer. Every setter returns early when the value
 * does not change, so repeated calls never register twice or remove an absent delegate. Touch mode
 * and priority are used only when touch is switched on; a change to either while touch is on goes
 * through registerTouchAgain, which removes the delegate and adds it again.
 */
#include "extensions/studio/components/GXInputDelegate.h"

#include "engine/GXDirector.h"
#include "engine/keypad_dispatcher/GXKeypadDispatcher.h"
#include "engine/platform/GXAccelerometer.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"

namespace gx::extension {

// Everything starts switched off, with touch mode 0, which registers a standard delegate when
// touch is switched on.
GXInputDelegate::GXInputDelegate()
    : m_bTouchEnabled(false),
      m_bAccelerometerEnabled(false),
      m_bKeypadEnabled(false),
      m_nTouchPriority(0),
      m_nTouchMode(0)
{
}

GXInputDelegate::~GXInputDelegate() = default;

bool GXInputDelegate::gxTouchBegan(GXTouch*, GXEvent*)
{
    return true;
}

void GXInputDelegate::didAccelerate(GXAcceleration*) {}

bool GXInputDelegate::isTouchEnabled() const
{
    return m_bTouchEnabled;
}

void GXInputDelegate::setTouchEnabled(bool bValue)
{
    if (m_bTouchEnabled == bValue) {
        return;
    }
    // The flag is set before the dispatcher is called, which lets registerTouchAgain rely on each
    // call changing the flag.
    m_bTouchEnabled = bValue;
    GXTouchDispatcher* pDispatcher = GXDirector::sharedDirector()->getTouchDispatcher();
    if (!bValue) {
        pDispatcher->removeDelegate(this);
    } else if (m_nTouchMode == 0) {
        pDispatcher->addStandardDelegate(this, 0);
    } else {
        pDispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    }
}

bool GXInputDelegate::isAccelerometerEnabled() const
{
    return m_bAccelerometerEnabled;
}

void GXInputDelegate::setAccelerometerEnabled(bool bValue)
{
    if (m_bAccelerometerEnabled == bValue) {
        return;
    }
    m_bAccelerometerEnabled = bValue;
    // Switching off passes null, so the accelerometer keeps no pointer to this object.
    GXDirector::sharedDirector()->getAccelerometer()->setDelegate(bValue ? this : nullptr);
}

bool GXInputDelegate::isKeypadEnabled() const
{
    return m_bKeypadEnabled;
}

void GXInputDelegate::setKeypadEnabled(bool bValue)
{
    if (m_bKeypadEnabled == bValue) {
        return;
    }
    m_bKeypadEnabled = bValue;
    GXKeypadDispatcher* pDispatcher = GXDirector::sharedDirector()->getKeypadDispatcher();
    if (bValue) {
        pDispatcher->addDelegate(this);
    } else {
        pDispatcher->removeDelegate(this);
    }
}

void GXInputDelegate::setTouchMode(int nMode)
{
    if (m_nTouchMode == nMode) {
        return;
    }
    m_nTouchMode = nMode;
    // The new mode is stored first, so the registration made again uses it.
    registerTouchAgain();
}

int GXInputDelegate::getTouchMode() const
{
    return m_nTouchMode;
}

void GXInputDelegate::setTouchPriority(int nPriority)
{
    if (m_nTouchPriority == nPriority) {
        return;
    }
    m_nTouchPriority = nPriority;
    registerTouchAgain();
}

int GXInputDelegate::getTouchPriority() const
{
    return m_nTouchPriority;
}

void GXInputDelegate::registerTouchAgain()
{
    // With touch off there is nothing to redo; the stored mode and priority are used at the next
    // switch on.
    if (m_bTouchEnabled) {
        // Both calls change the flag, so neither stops at the early return, and the old
        // registration is removed before the new one is added.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

}  // namespace gx::extension
