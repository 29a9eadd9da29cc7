/*
 * Gives every trigger a removal hook that does nothing unless a subclass overrides it.
 */
#include "extensions/studio/components/TriggerObj.h"

namespace gx::extension {

void TriggerObj::removeAll() {}

}  // namespace gx::extension
