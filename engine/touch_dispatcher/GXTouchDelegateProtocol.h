#pragma once

namespace gx {

class GXEvent;
class GXSet;
class GXTouch;

// What an object registered with the touch dispatcher answers to. It must
// also be a GXObject: the dispatcher's handler keeps it alive. The event is
// opaque and passed through unchanged; the GL view always passes null.
class GXTouchDelegate {
public:
    GXTouchDelegate() = default;
    virtual ~GXTouchDelegate() = default;

    // One touch at a time, for targeted delegates. Answering true claims the
    // touch: its later phases then come here.
    virtual bool gxTouchBegan(GXTouch* pTouch, GXEvent* pEvent);
    virtual void gxTouchMoved(GXTouch* pTouch, GXEvent* pEvent);
    virtual void gxTouchEnded(GXTouch* pTouch, GXEvent* pEvent);
    virtual void gxTouchCancelled(GXTouch* pTouch, GXEvent* pEvent);

    // The whole remaining set, for standard delegates.
    virtual void gxTouchesBegan(GXSet* pTouches, GXEvent* pEvent);
    virtual void gxTouchesMoved(GXSet* pTouches, GXEvent* pEvent);
    virtual void gxTouchesEnded(GXSet* pTouches, GXEvent* pEvent);
    virtual void gxTouchesCancelled(GXSet* pTouches, GXEvent* pEvent);
};

// The receiver of the GL view's touch sets, one call per phase.
class EGLTouchDelegate {
public:
    virtual void touchesBegan(GXSet* pTouches, GXEvent* pEvent) = 0;
    virtual void touchesMoved(GXSet* pTouches, GXEvent* pEvent) = 0;
    virtual void touchesEnded(GXSet* pTouches, GXEvent* pEvent) = 0;
    virtual void touchesCancelled(GXSet* pTouches, GXEvent* pEvent) = 0;
    virtual ~EGLTouchDelegate() = default;
};

}  // namespace gx
