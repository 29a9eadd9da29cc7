#pragma once

#include "engine/foundation/GXObject.h"

namespace gx {

class GXSet;
class GXTouchDelegate;

// A registration with the touch dispatcher: the delegate, kept alive through
// its GXObject part, and its priority (smaller values are served first).
class GXTouchHandler : public GXObject {
public:
    GXTouchHandler();
    ~GXTouchHandler() override;

    virtual bool initWithDelegate(GXTouchDelegate* pDelegate, int nPriority);

    GXTouchDelegate* getDelegate() const { return m_pDelegate; }
    int getPriority() const { return m_nPriority; }

protected:
    GXTouchDelegate* m_pDelegate;
    int m_nPriority;
};

// A delegate that receives the remaining touch set in every phase.
class GXStandardTouchHandler : public GXTouchHandler {
public:
    static GXStandardTouchHandler* create(GXTouchDelegate* pDelegate, int nPriority);

    bool initWithDelegate(GXTouchDelegate* pDelegate, int nPriority) override;
};

// A delegate that claims single touches at their began phase and then sees
// only those; swallowing hides its touches from every handler after it.
class GXTargetedTouchHandler : public GXTouchHandler {
public:
    GXTargetedTouchHandler();
    ~GXTargetedTouchHandler() override;

    static GXTargetedTouchHandler* create(GXTouchDelegate* pDelegate, int nPriority, bool bSwallow);

    using GXTouchHandler::initWithDelegate;
    bool initWithDelegate(GXTouchDelegate* pDelegate, int nPriority, bool bSwallow);

    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    GXSet* getClaimedTouches() const { return m_pClaimedTouches; }

private:
    bool m_bSwallowsTouches;
    GXSet* m_pClaimedTouches;
};

}  // namespace gx
