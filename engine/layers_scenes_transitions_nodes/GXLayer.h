#pragma once

#include "engine/base_nodes/GXNode.h"
#include "engine/keypad_dispatcher/GXKeypadDelegate.h"
#include "engine/platform/GXAccelerometerDelegate.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"

namespace gx {

class GXTouchScriptHandlerEntry;

// How a touch-enabled layer registers with the touch dispatcher.
enum {
    kGXTouchesAllAtOnce = 0,  // a standard delegate at priority 0
    kGXTouchesOneByOne = 1,   // a swallowing targeted delegate at the layer's touch priority
};

// The node every screen derives from: it fills the window and, while it is
// running, receives the touches, accelerometer readings and keypad keys it
// has asked for. A layer registers for touches before its children start running,
// so a child layer at the same priority is served before its parent.
class GXLayer : public GXNode, public GXTouchDelegate, public GXAccelerometerDelegate, public GXKeypadDelegate {
public:
    GXLayer();
    ~GXLayer() override;

    // False without a director; otherwise the layer takes the window size.
    bool init() override;

    // A layer that registers one by one must override this: the default stops
    // the program. The other touch, accelerometer and key defaults do
    // nothing, as no script engine is installed to forward them to.
    bool gxTouchBegan(GXTouch* pTouch, GXEvent* pEvent) override;
    void didAccelerate(GXAcceleration* pAccelerationValue) override;

    virtual void registerWithTouchDispatcher();
    // Takes effect at the next registration.
    virtual void registerScriptTouchHandler(int nHandler, bool bIsMultiTouches = false, int nPriority = 0,
                                            bool bSwallowsTouches = false);
    virtual void unregisterScriptTouchHandler();

    virtual bool isTouchEnabled();
    virtual void setTouchEnabled(bool bValue);
    virtual void setTouchMode(int mode);
    virtual int getTouchMode();
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority();

    virtual bool isAccelerometerEnabled();
    virtual void setAccelerometerEnabled(bool bValue);
    virtual void setAccelerometerInterval(double interval);

    virtual bool isKeypadEnabled();
    virtual void setKeypadEnabled(bool bValue);

    void onStartRunning() override;
    void onTransitionInFinished() override;
    void onStopRunning() override;

    GXTouchScriptHandlerEntry* getScriptTouchHandlerEntry() { return m_pScriptTouchHandlerEntry; }

protected:
    bool m_bTouchEnabled;
    bool m_bAccelerometerEnabled;
    bool m_bKeypadEnabled;

private:
    void registerAgain();

    GXTouchScriptHandlerEntry* m_pScriptTouchHandlerEntry;
    int m_nTouchPriority;
    int m_eTouchMode;
};

}  // namespace gx
