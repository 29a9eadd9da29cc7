#pragma once

#include "engine/keypad_dispatcher/GXKeypadDelegate.h"
#include "engine/platform/GXAccelerometerDelegate.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"

namespace gx::extension {

// Touch, accelerometer and keypad input with a switch for each, so that an
// object that is not a layer can take input the way a layer does. The
// registrations stay until they are switched off: the touch and keypad
// dispatchers keep the object alive meanwhile, the accelerometer does not.
class GXInputDelegate : public GXTouchDelegate, public GXAccelerometerDelegate, public GXKeypadDelegate {
public:
    GXInputDelegate();
    ~GXInputDelegate() override;

    // Claims every targeted touch it is offered; the other touch handlers are
    // the delegate's own, which do nothing.
    bool gxTouchBegan(GXTouch* pTouch, GXEvent* pEvent) override;
    void didAccelerate(GXAcceleration* pAccelerationValue) override;

    virtual bool isTouchEnabled() const;
    // Mode 0 registers a standard delegate at priority 0, any other mode a
    // targeted, swallowing one at the touch priority.
    virtual void setTouchEnabled(bool bValue);
    virtual bool isAccelerometerEnabled() const;
    virtual void setAccelerometerEnabled(bool bValue);
    virtual bool isKeypadEnabled() const;
    virtual void setKeypadEnabled(bool bValue);
    // A change while touch is on registers again with the new value.
    virtual void setTouchMode(int nMode);
    virtual int getTouchMode() const;
    virtual void setTouchPriority(int nPriority);
    virtual int getTouchPriority() const;

protected:
    bool m_bTouchEnabled;
    bool m_bAccelerometerEnabled;
    bool m_bKeypadEnabled;
    int m_nTouchPriority;
    int m_nTouchMode;

private:
    void registerTouchAgain();
};

}  // namespace gx::extension
