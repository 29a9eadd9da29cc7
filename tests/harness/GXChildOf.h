#pragma once

#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXArray.h"

namespace gx::test {

// The first direct child of that kind, or null.
template <typename T>
T* childOf(GXNode* parent)
{
    GXArray* children = parent ? parent->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        if (auto* found = dynamic_cast<T*>(static_cast<GXObject*>(children->objectAtIndex(i)))) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace gx::test
