#pragma once

#include "engine/foundation/GXArray.h"
#include "engine/platform/GXPlatformMacros.h"

namespace gx {

// Stops the program unless every slot of the array, nulls included, holds a
// T; callers check the whole array before they build anything from it.
template <class T>
void gxArrayVerifyType(GXArray* pArray)
{
    for (unsigned int i = 0; i < pArray->count(); ++i) {
        GXAssert(dynamic_cast<T*>(pArray->data->items[i]) != nullptr, "element type is wrong!");
    }
}

}  // namespace gx
