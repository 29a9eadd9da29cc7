#pragma once

#include "engine/foundation/GXObject.h"

namespace gx::extension {

// New, initialised and autoreleased; null when init fails. Every component
// class is made this way, by its own create and by the class factory.
template <typename T>
T* createComponent()
{
    auto* pRet = new T();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

// The class factory's creator of a component class.
template <typename T>
GXObject* createComponentObject()
{
    return createComponent<T>();
}

}  // namespace gx::extension
