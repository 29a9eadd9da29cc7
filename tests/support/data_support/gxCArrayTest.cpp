/*
 * Checks the growth and ordering rules of the plain pointer array gxCArray and the object array
 * gxArray. The plain array only stores pointers; the object array retains what it stores and
 * releases it when freed, which the test follows through a stack object's retain count.
 */
#include <gtest/gtest.h>

#include "engine/foundation/GXObject.h"
#include "engine/support/data_support/gxCArray.h"

using namespace gx;

namespace {

// An append that fills the last slot doubles max, so after the second value num is 2 and max 4; a
// requested capacity of 0 still gives one slot.
TEST(CArrayTest, AppendAlwaysLeavesAFreeSlot)
{
    gxCArray* arr = gxCArrayNew(2);
    int values[3] = {};
    gxCArrayAppendValue(arr, &values[0]);
    EXPECT_EQ(arr->max, 2u);
    gxCArrayAppendValue(arr, &values[1]);
    EXPECT_EQ(arr->num, 2u);
    EXPECT_EQ(arr->max, 4u);
    gxCArrayFree(arr);

    gxCArray* unit = gxCArrayNew(0);
    EXPECT_EQ(unit->max, 1u);
    gxCArrayAppendValue(unit, &values[0]);
    EXPECT_EQ(unit->max, 2u);
    gxCArrayFree(unit);
}

TEST(CArrayTest, InsertRemoveAndContainsKeepTheOrder)
{
    gxCArray* arr = gxCArrayNew(1);
    int v[4] = {};
    gxCArrayAppendValue(arr, &v[0]);
    gxCArrayAppendValue(arr, &v[2]);
    // Inserting at 1 shifts v[2] up; inserting at num appends.
    gxCArrayInsertValueAtIndex(arr, &v[1], 1);
    gxCArrayInsertValueAtIndex(arr, &v[3], arr->num);
    ASSERT_EQ(arr->num, 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(arr->items[i], &v[i]);
    }
    EXPECT_LT(arr->num, arr->max);

    gxCArrayRemoveValue(arr, &v[1]);
    // Removing a value that is no longer there leaves the array as it is.
    gxCArrayRemoveValue(arr, &v[1]);
    EXPECT_EQ(arr->num, 3u);
    EXPECT_FALSE(gxCArrayContainsValue(arr, &v[1]));
    EXPECT_TRUE(gxCArrayContainsValue(arr, &v[3]));
    // Removing index 0 shifts every later value down by one.
    gxCArrayRemoveValueAtIndex(arr, 0);
    EXPECT_EQ(arr->items[0], &v[2]);

    gxCArrayRemoveAllValues(arr);
    EXPECT_FALSE(gxCArrayContainsValue(arr, &v[2]));
    gxCArrayFree(arr);
    // Freeing null does nothing.
    gxCArrayFree(nullptr);
}

TEST(CArrayDeathTest, InsertPastTheValuesInUseStops)
{
    EXPECT_DEATH(
        {
            gxCArray* arr = gxCArrayNew(8);
            int v = 0;
            gxCArrayAppendValue(arr, &v);
            gxCArrayInsertValueAtIndex(arr, &v, 3);
        },
        "Assert failed: gxCArrayInsertValueAtIndex: invalid index");
}

TEST(RawArrayTest, FreeReleasesAndClearsThePointer)
{
    // A stack object starts with a retain count of 1; the array's two appends raise it to 3.
    GXObject a;
    gxArray* arr = gxArrayNew(0);
    EXPECT_EQ(arr->max, 1u);
    EXPECT_EQ(arr->items[0], nullptr);
    gxArrayAppendObjectWithResize(arr, &a);
    gxArrayAppendObjectWithResize(arr, &a);
    EXPECT_EQ(a.retainCount(), 3u);
    // With 2 items, room for 5 more needs 7 slots, and max ends at 8.
    gxArrayEnsureExtraCapacity(arr, 5);
    EXPECT_EQ(arr->max, 8u);
    // Freeing releases each stored object once and sets the caller's pointer to null, so the
    // second free below does nothing.
    gxArrayFree(arr);
    EXPECT_EQ(arr, nullptr);
    EXPECT_EQ(a.retainCount(), 1u);
    gxArrayFree(arr);
}

}  // namespace
