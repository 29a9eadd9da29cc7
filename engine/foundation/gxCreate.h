#pragma once

namespace gx {

// The body that create() functions share: a new T made ready by init(T*) and
// handed back autoreleased, or null when init fails. A failed object is
// released rather than deleted, so that whatever init already retained it
// (a scheduler, a parent) lets go of it the usual way.
template <typename T, typename Init>
T* gxCreate(Init init)
{
    T* object = new T();
    if (!init(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace gx
