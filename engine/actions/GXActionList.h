#pragma once

#include <cstdarg>

#include "engine/actions/GXDelayTime.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/gxCreate.h"

namespace gx {

// The one construction of the two-action composites, sequence and spawn: the
// pair made ready by initWithTwoActions, or null when it cannot be.
template <class C>
C* gxCreateWithTwoActions(GXFiniteTimeAction* pOne, GXFiniteTimeAction* pTwo)
{
    return gxCreate<C>([pOne, pTwo](C* pComposite) { return pComposite->initWithTwoActions(pOne, pTwo); });
}

// The list creators of the two-action composites: a, b, c, d folds from the
// left into C(C(C(a, b), c), d); a lone action is paired with an ExtraAction.
template <class C>
C* gxFoldActionList(GXFiniteTimeAction* pFirst, va_list args)
{
    if (!pFirst) {
        return nullptr;
    }
    GXFiniteTimeAction* pResult = pFirst;
    bool bPaired = false;
    while (auto* pNext = va_arg(args, GXFiniteTimeAction*)) {
        pResult = C::createWithTwoActions(pResult, pNext);
        bPaired = true;
    }
    if (!bPaired) {
        return C::createWithTwoActions(pFirst, ExtraAction::create());
    }
    return static_cast<C*>(pResult);
}

template <class C>
C* gxFoldActionArray(GXArray* pArray)
{
    unsigned int count = pArray->count();
    if (count == 0) {
        return nullptr;
    }
    auto* pResult = static_cast<GXFiniteTimeAction*>(pArray->objectAtIndex(0));
    if (count == 1) {
        return C::createWithTwoActions(pResult, ExtraAction::create());
    }
    for (unsigned int i = 1; i < count; ++i) {
        pResult = C::createWithTwoActions(pResult, static_cast<GXFiniteTimeAction*>(pArray->objectAtIndex(i)));
    }
    return static_cast<C*>(pResult);
}

}  // namespace gx
