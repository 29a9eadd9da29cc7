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

    GXObject* copyWithZone(GXZone* pZone) override;
    void acceptVisitor(GXDataVisitor& visitor) override;

    gxArray* data;
};

// Walks an array from the first slot to the last, stopping at a null slot.
#define GXARRAY_FOREACH(__array__, __object__)                                                  \
    if ((__array__) && (__array__)->data->num > 0)                                              \
        for (gx::GXObject** __arr__ = (__array__)->data->items,                                 \
                            ** __end__ = (__array__)->data->items + (__array__)->data->num - 1; \
             __arr__ <= __end__ && (((__object__) = *__arr__) != nullptr); __arr__++)

#define GXARRAY_FOREACH_REVERSE(__array__, __object__)                                       \
    if ((__array__) && (__array__)->data->num > 0)                                           \
        for (gx::GXObject** __arr__ = (__array__)->data->items + (__array__)->data->num - 1, \
                            ** __end__ = (__array__)->data->items;                           \
             __arr__ >= __end__ && (((__object__) = *__arr__) != nullptr); __arr__--)

}  // namespace gx
