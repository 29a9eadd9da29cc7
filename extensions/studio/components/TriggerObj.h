#pragma once

#include "engine/foundation/GXObject.h"

namespace gx::extension {

// A trigger of scene data. The trigger manager calls removeAll when it lets
// the trigger go, so that it can drop what it registered.
class TriggerObj : public GXObject {
public:
    virtual void removeAll();
};

}  // namespace gx::extension
