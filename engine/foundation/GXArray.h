#pragma once

#include "engine/foundation/GXObject.h"
#include "engine/support/data_support/gxCArray.h"

namespace gx {

// A retaining, ordered array of objects; walked from index 0 upwards.
class GXArray : public GXObject {
public:
    GXArray();
    ~GXArray() override;

    static GXArray* create();
    // Objects in argument order; a null pointer ends the list. A null first
    // object gives null.
    static GXArray* create(GXObject* pObject, ...);
    static GXArray* createWithCapacity(unsigned int capacity);
    static GXArray* createWithArray(GXArray* otherArray);

    bool init();
    bool initWithCapacity(unsigned int capacity);

    unsigned int count() const { return data->num; }
    unsigned int capacity() const { return data->max; }
    GXObject* objectAtIndex(unsigned int index);
    GXObject* lastObject();
    unsigned int indexOfObject(GXObject* object) const;
    bool containsObject(GXObject* object) const;

    void addObject(GXObject* object);
    void insertObject(GXObject* object, unsigned int index);
    void removeObject(GXObject* object, bool bReleaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
    void removeAllObjects();
    void replaceObjectAtIndex(unsigned int index, GXObject* pObject, bool bReleaseObject = true);

    // The slots in order, for range-for and the standard algorithms. Valid
    // until the array next grows; writing through them moves no reference.
    GXObject** begin() { return data->items; }
    GXObject** end() { return data->items + data->num; }
    GXObject* const* begin() const { return data->items; }
    GXObject* const* end() const { return data->items + data->num; }

    GXObject* copyWithZone(GXZone* pZone) override;
    void acceptVisitor(GXDataVisitor& visitor) override;

    gxArray* data;
};

// Walks an array from the first slot to the last, stopping at a null slot.
#define GXARRAY_FOREACH(pArray, pObject)                                               \
    for (unsigned int gxEachIndex = 0, gxEachCount = (pArray) ? (pArray)->count() : 0; \
         gxEachIndex < gxEachCount && (((pObject) = (pArray)->data->items[gxEachIndex]) != nullptr); ++gxEachIndex)

// The same from the last slot to the first.
#define GXARRAY_FOREACH_REVERSE(pArray, pObject)                     \
    for (unsigned int gxEachLeft = (pArray) ? (pArray)->count() : 0; \
         gxEachLeft > 0 && (((pObject) = (pArray)->data->items[gxEachLeft - 1]) != nullptr); --gxEachLeft)

}  // namespace gx
