/*
 * Implements the two growable arrays. gxArray slots hold retained GXObject pointers, released on
 * removal and on free, while gxCArray slots hold raw values the code never touches. Both start
 * with at least one slot, so doubling always grows them, and both share the doubling and
 * closing-up helpers. gxArray grows on demand before a write; gxCArray instead keeps a spare slot
 * after each append or insert, so its next write always has room.
 */
#include "engine/support/data_support/gxCArray.h"

#include <cstdlib>
#include <cstring>

#include "engine/foundation/GXObject.h"

using gx::GXObject;

namespace {

template <typename Record>
void doubleSlots(Record* arr, const char* failure)
{
    // Example: max 4 becomes 8, and realloc keeps the first four slots.
    uint32_t newMax = arr->max * 2;
    void* grown = std::realloc(arr->items, sizeof(arr->items[0]) * newMax);
    GXAssert(grown, failure);
    arr->items = static_cast<decltype(arr->items)>(grown);
    arr->max = newMax;
}

template <typename Record>
void shiftDown(Record* arr, uint32_t index)
{
    // The caller has already lowered num: slots index+1..num move to index..num-1.
    uint32_t remaining = arr->num - index;
    // Example: num 5 lowered to 4 with index 1 gives remaining 3, so slots 2..4 move to 1..3.
    // Removing the last slot moves nothing.
    if (remaining > 0) {
        std::memmove(&arr->items[index], &arr->items[index + 1], remaining * sizeof(arr->items[0]));
    }
}

}  // namespace

gxArray* gxArrayNew(uint32_t capacity)
{
    if (capacity == 0) {
        capacity = 1;
    }
    auto* arr = static_cast<gxArray*>(std::malloc(sizeof(gxArray)));
    arr->num = 0;
    arr->max = capacity;
    // calloc leaves every unused slot null.
    arr->items = static_cast<GXObject**>(std::calloc(capacity, sizeof(GXObject*)));
    return arr;
}

void gxArrayFree(gxArray*& arr)
{
    if (!arr) {
        return;
    }
    // Each object gives up the array's reference before the slot storage is freed.
    gxArrayRemoveAllObjects(arr);
    std::free(arr->items);
    std::free(arr);
    // The caller's pointer is set to null through the reference.
    arr = nullptr;
}

void gxArrayDoubleCapacity(gxArray* arr)
{
    doubleSlots(arr, "gxArrayDoubleCapacity failed. Not enough memory");
}

void gxArrayEnsureExtraCapacity(gxArray* arr, uint32_t extra)
{
    // Doubles until the extra slots fit: max 4, num 3 and extra 3 need 6 slots, so one doubling to
    // 8.
    while (arr->max < arr->num + extra) {
        gxArrayDoubleCapacity(arr);
    }
}

uint32_t gxArrayGetIndexOfObject(gxArray* arr, GXObject* object)
{
    for (uint32_t i = 0; i < arr->num; ++i) {
        if (arr->items[i] == object) {
            return i;
        }
    }
    return GX_INVALID_INDEX;
}

bool gxArrayContainsObject(gxArray* arr, GXObject* object)
{
    return gxArrayGetIndexOfObject(arr, object) != GX_INVALID_INDEX;
}

void gxArrayAppendObject(gxArray* arr, GXObject* object)
{
    GXAssert(object != nullptr, "Invalid parameter!");
    // Assumes a free slot; gxArrayAppendObjectWithResize makes one first. The array takes its own
    // reference.
    object->retain();
    arr->items[arr->num] = object;
    arr->num++;
}

void gxArrayAppendObjectWithResize(gxArray* arr, GXObject* object)
{
    gxArrayEnsureExtraCapacity(arr, 1);
    gxArrayAppendObject(arr, object);
}

void gxArrayInsertObjectAtIndex(gxArray* arr, GXObject* object, uint32_t index)
{
    GXAssert(index <= arr->num, "Invalid index. Out of bounds");
    GXAssert(object != nullptr, "Invalid parameter!");
    gxArrayEnsureExtraCapacity(arr, 1);
    uint32_t tail = arr->num - index;
    if (tail > 0) {
        // Opens slot index by moving slots index..num-1 up one; an index equal to num appends.
        std::memmove(&arr->items[index + 1], &arr->items[index], tail * sizeof(GXObject*));
    }
    object->retain();
    arr->items[index] = object;
    arr->num++;
}

void gxArrayRemoveAllObjects(gxArray* arr)
{
    while (arr->num > 0) {
        arr->num--;
        // Objects are released from the last slot back to the first, and capacity stays the same.
        arr->items[arr->num]->release();
    }
}

void gxArrayRemoveObjectAtIndex(gxArray* arr, uint32_t index, bool bReleaseObj)
{
    GXAssert(arr && arr->num > 0 && index < arr->num, "Invalid index. Out of bounds");
    if (bReleaseObj) {
        // With bReleaseObj false, the caller inherits the array's reference.
        arr->items[index]->release();
    }
    arr->num--;
    shiftDown(arr, index);
}

void gxArrayRemoveObject(gxArray* arr, GXObject* object, bool bReleaseObj)
{
    // Only the first slot holding the pointer is removed.
    uint32_t index = gxArrayGetIndexOfObject(arr, object);
    if (index != GX_INVALID_INDEX) {
        gxArrayRemoveObjectAtIndex(arr, index, bReleaseObj);
    }
}

gxCArray* gxCArrayNew(uint32_t capacity)
{
    if (capacity == 0) {
        capacity = 1;
    }
    auto* arr = static_cast<gxCArray*>(std::malloc(sizeof(gxCArray)));
    arr->num = 0;
    arr->max = capacity;
    // Unlike in gxArrayNew, these slots are not zeroed.
    arr->items = static_cast<void**>(std::malloc(capacity * sizeof(void*)));
    return arr;
}

void gxCArrayFree(gxCArray* arr)
{
    if (!arr) {
        return;
    }
    arr->num = 0;
    std::free(arr->items);
    // The caller's pointer is left as it was.
    std::free(arr);
}

void gxCArrayDoubleCapacity(gxCArray* arr)
{
    doubleSlots(arr, "gxCArrayDoubleCapacity failed. Not enough memory");
}

void gxCArrayRemoveAllValues(gxCArray* arr)
{
    arr->num = 0;
}

bool gxCArrayContainsValue(gxCArray* arr, void* value)
{
    for (uint32_t i = 0; i < arr->num; ++i) {
        if (arr->items[i] == value) {
            return true;
        }
    }
    return false;
}

void gxCArrayInsertValueAtIndex(gxCArray* arr, void* value, uint32_t index)
{
    // An index past the values in use would move a negative-length tail.
    GXAssert(index <= arr->num, "gxCArrayInsertValueAtIndex: invalid index");
    // Doubles when only one free slot is left, which keeps a spare slot after the insert. Example:
    // max 4 and num 3 grow to 8 before num becomes 4.
    if (arr->num + 1 == arr->max) {
        gxCArrayDoubleCapacity(arr);
    }
    uint32_t tail = arr->num - index;
    if (tail > 0) {
        std::memmove(&arr->items[index + 1], &arr->items[index], tail * sizeof(void*));
    }
    arr->num++;
    arr->items[index] = value;
}

void gxCArrayAppendValue(gxCArray* arr, void* value)
{
    arr->items[arr->num] = value;
    arr->num++;
    // Grows after the write, so the next append always finds a slot.
    if (arr->num >= arr->max) {
        gxCArrayDoubleCapacity(arr);
    }
}

void gxCArrayRemoveValueAtIndex(gxCArray* arr, uint32_t index)
{
    // index must be below num.
    arr->num--;
    shiftDown(arr, index);
}

void gxCArrayRemoveValue(gxCArray* arr, void* value)
{
    for (uint32_t i = 0; i < arr->num; ++i) {
        if (arr->items[i] == value) {
            gxCArrayRemoveValueAtIndex(arr, i);
            return;
        }
    }
}
