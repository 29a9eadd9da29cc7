/*
 * Declares the C-style records behind the engine's pointer arrays and the free functions that work
 * on them, each taking the record first. Records come from the matching New function and are
 * released through the matching Free function.
 */
#pragma once

#include <cstdint>

namespace gx {
class GXObject;
}

// Growable records of pointer-sized slots. gxArray retains the objects it holds;
// gxCArray holds untyped values and never retains anything. Capacity only grows,
// by doubling.
struct gxArray {
    // Slots in use: items[0] to items[num - 1].
    uint32_t num;
    // Slots allocated, never below 1.
    uint32_t max;
    gx::GXObject** items;
};

struct gxCArray {
    uint32_t num;
    uint32_t max;
    void** items;
};

// The result of gxArrayGetIndexOfObject for a pointer the array does not hold. No real index
// reaches this value because num is 32-bit.
constexpr uint32_t GX_INVALID_INDEX = 0xffffffffu;

gxArray* gxArrayNew(uint32_t capacity);
void gxArrayFree(gxArray*& arr);
void gxArrayDoubleCapacity(gxArray* arr);
void gxArrayEnsureExtraCapacity(gxArray* arr, uint32_t extra);
uint32_t gxArrayGetIndexOfObject(gxArray* arr, gx::GXObject* object);
bool gxArrayContainsObject(gxArray* arr, gx::GXObject* object);
void gxArrayAppendObject(gxArray* arr, gx::GXObject* object);
void gxArrayAppendObjectWithResize(gxArray* arr, gx::GXObject* object);
void gxArrayInsertObjectAtIndex(gxArray* arr, gx::GXObject* object, uint32_t index);
void gxArrayRemoveAllObjects(gxArray* arr);
// With bReleaseObj false, the removed object's reference stays with the caller.
void gxArrayRemoveObjectAtIndex(gxArray* arr, uint32_t index, bool bReleaseObj = true);
void gxArrayRemoveObject(gxArray* arr, gx::GXObject* object, bool bReleaseObj = true);

gxCArray* gxCArrayNew(uint32_t capacity);
void gxCArrayFree(gxCArray* arr);
void gxCArrayDoubleCapacity(gxCArray* arr);
void gxCArrayRemoveAllValues(gxCArray* arr);
bool gxCArrayContainsValue(gxCArray* arr, void* value);
void gxCArrayInsertValueAtIndex(gxCArray* arr, void* value, uint32_t index);
void gxCArrayAppendValue(gxCArray* arr, void* value);
void gxCArrayRemoveValueAtIndex(gxCArray* arr, uint32_t index);
void gxCArrayRemoveValue(gxCArray* arr, void* value);
