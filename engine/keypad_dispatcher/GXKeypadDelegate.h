#pragma once

#include "engine/foundation/GXObject.h"

namespace gx {

// Receives the hardware back and menu keys. A delegate must also be a
// GXObject: its handler keeps it alive.
class GXKeypadDelegate {
public:
    virtual void onKeyBack() {}
    virtual void onKeyMenu() {}
    virtual ~GXKeypadDelegate() = default;
};

// A registration with the keypad dispatcher, holding one reference on the
// delegate's object part.
class GXKeypadHandler : public GXObject {
public:
    GXKeypadHandler();
    ~GXKeypadHandler() override;

    static GXKeypadHandler* create(GXKeypadDelegate* pDelegate);

    virtual bool initWithDelegate(GXKeypadDelegate* pDelegate);

    GXKeypadDelegate* getDelegate() const { return m_pDelegate; }

private:
    GXKeypadDelegate* m_pDelegate;
};

}  // namespace gx
