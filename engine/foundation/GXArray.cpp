/*
 * Wraps a growable C array of object pointers in an object that follows the engine's reference
 * rules. The create functions return autoreleased arrays, while copyWithZone returns a new array
 * owned by the caller. Elements are added and removed through the wrapped array's helpers, which
 * retain on insertion and release on removal when asked to. A copy holds copies of every element,
 * not the same objects.
 */
#include "engine/foundation/GXArray.h"

#include <cstdarg>

#include "engine/foundation/GXDataVisitor.h"

namespace gx {

// Starts at capacity 1, so data is never null and count and capacity can always read it.
GXArray::GXArray() : data(gxArrayNew(1)) {}

GXArray::~GXArray()
{
    gxArrayFree(data);
}

GXArray* GXArray::create()
{
    auto* array = new GXArray();
    // init frees and reallocates the storage, so calling it drops anything the array held.
    array->init();
    array->autorelease();
    return array;
}

GXArray* GXArray::create(GXObject* pObject, ...)
{
    if (!pObject) {
        return nullptr;
    }
    GXArray* array = create();
    va_list args;
    va_start(args, pObject);
    // The list must end with a null pointer. Without one, va_arg reads past the arguments.
    for (GXObject* object = pObject; object; object = va_arg(args, GXObject*)) {
        array->addObject(object);
    }
    va_end(args);
    return array;
}

GXArray* GXArray::createWithCapacity(unsigned int capacity)
{
    auto* array = new GXArray();
    array->initWithCapacity(capacity);
    array->autorelease();
    return array;
}

GXArray* GXArray::createWithArray(GXArray* otherArray)
{
    // A deep copy: each element is copied rather than shared with otherArray.
    auto* array = static_cast<GXArray*>(otherArray->copy());
    array->autorelease();
    return array;
}

bool GXArray::init()
{
    return initWithCapacity(1);
}

bool GXArray::initWithCapacity(unsigned int capacity)
{
    gxArrayFree(data);
    data = gxArrayNew(capacity);
    return true;
}

GXObject* GXArray::objectAtIndex(unsigned int index)
{
    // The index is only checked by the assertion. Past the count it reads outside the stored
    // items.
    GXAssert(index < data->num, "index out of range in objectAtIndex()");
    return data->items[index];
}

GXObject* GXArray::lastObject()
{
    return data->num > 0 ? data->items[data->num - 1] : nullptr;
}

unsigned int GXArray::indexOfObject(GXObject* object) const
{
    return gxArrayGetIndexOfObject(data, object);
}

bool GXArray::containsObject(GXObject* object) const
{
    return gxArrayContainsObject(data, object);
}

void GXArray::addObject(GXObject* object)
{
    gxArrayAppendObjectWithResize(data, object);
}

void GXArray::insertObject(GXObject* object, unsigned int index)
{
    gxArrayInsertObjectAtIndex(data, object, index);
}

void GXArray::removeObject(GXObject* object, bool bReleaseObj)
{
    gxArrayRemoveObject(data, object, bReleaseObj);
}

void GXArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj)
{
    gxArrayRemoveObjectAtIndex(data, index, bReleaseObj);
}

void GXArray::removeAllObjects()
{
    gxArrayRemoveAllObjects(data);
}

void GXArray::replaceObjectAtIndex(unsigned int index, GXObject* pObject, bool bReleaseObject)
{
    // The new object is inserted before the old one is removed from index+1. It therefore holds
    // its reference first, and replacing an object with itself never frees it.
    gxArrayInsertObjectAtIndex(data, pObject, index);
    gxArrayRemoveObjectAtIndex(data, index + 1, bReleaseObject);
}

GXObject* GXArray::copyWithZone(GXZone* pZone)
{
    GXAssert(pZone == nullptr, "GXArray should not be inherited.");
    auto* copied = new GXArray();
    // Sized for the source's count, with at least 1 slot, so the copy does not grow while it is
    // filled.
    copied->initWithCapacity(data->num > 0 ? data->num : 1);
    for (unsigned int i = 0; i < data->num; ++i) {
        GXObject* element = data->items[i]->copy();
        // addObject takes a reference, and the release below drops the one copy() returned, so the
        // new array ends up the element's only owner.
        copied->addObject(element);
        element->release();
    }
    return copied;
}

void GXArray::acceptVisitor(GXDataVisitor& visitor)
{
    visitor.visitArray(this);
}

}  // namespace gx
