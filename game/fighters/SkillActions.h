#pragma once

#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/foundation/GXInteger.h"

// Short forms for the callback actions the skill routines chain: a member
// function of the controller (or of any node, an inherited one too) called
// with nothing, or with one object such as a boxed step number.
template <class T, class U>
gx::GXCallFunc* SkillCall(T* target, void (U::*selector)())
{
    return gx::GXCallFunc::create(target, static_cast<gx::GXCallFuncSelector>(selector));
}

template <class T, class U>
gx::GXCallFuncO* SkillCallO(T* target, void (U::*selector)(gx::GXObject*), gx::GXObject* object)
{
    return gx::GXCallFuncO::create(target, static_cast<gx::GXCallFuncOSelector>(selector), object);
}

template <class T, class U>
gx::GXCallFuncO* SkillCallInt(T* target, void (U::*selector)(gx::GXObject*), int value)
{
    return SkillCallO(target, selector, gx::GXInteger::create(value));
}

inline gx::GXDelayTime* SkillDelay(float seconds)
{
    return gx::GXDelayTime::create(seconds);
}

// The number a callback carries in its boxed integer, or the fallback when
// the object is something else.
inline int SkillInteger(gx::GXObject* boxed, int fallback)
{
    auto* value = dynamic_cast<gx::GXInteger*>(boxed);
    return value ? value->getValue() : fallback;
}
