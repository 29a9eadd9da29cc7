#pragma once

#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/foundation/GXInteger.h"

// Short forms for the callback actions the skill routines chain: a member
// function of the controller (or of any node) called with nothing, or with
// one object such as a boxed step number.
template <class T>
gx::GXCallFunc* SkillCall(T* target, void (T::*selector)())
{
    return gx::GXCallFunc::create(target, static_cast<gx::GXCallFuncSelector>(selector));
}

template <class T>
gx::GXCallFuncO* SkillCallO(T* target, void (T::*selector)(gx::GXObject*), gx::GXObject* object)
{
    return gx::GXCallFuncO::create(target, static_cast<gx::GXCallFuncOSelector>(selector), object);
}

template <class T>
gx::GXCallFuncO* SkillCallInt(T* target, void (T::*selector)(gx::GXObject*), int value)
{
    return SkillCallO(target, selector, gx::GXInteger::create(value));
}

inline gx::GXDelayTime* SkillDelay(float seconds)
{
    return gx::GXDelayTime::create(seconds);
}
