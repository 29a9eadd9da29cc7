/*
 * Checks that a GXSet holds one reference per distinct member and ignores null and absent objects.
 * It also checks that members are walked in ascending address order and that mutableCopy makes a
 * separate set that retains the same members.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/foundation/GXSet.h"

using namespace gx;

namespace {

TEST(SetTest, AddingTwiceHoldsOneReference)
{
    GXObject object;
    {
        GXSet set;
        set.addObject(&object);
        set.addObject(&object);
        EXPECT_EQ(set.count(), 1);
        // Adding the same object again neither adds an entry nor retains it, so the count of 2 is
        // the stack's reference plus the one held by the set.
        EXPECT_EQ(object.retainCount(), 2u);
        EXPECT_TRUE(set.containsObject(&object));
    }
    // Destroying the set releases the reference it held.
    EXPECT_EQ(object.retainCount(), 1u);
}

TEST(SetTest, RemovingAbsentOrNullChangesNothing)
{
    GXObject member;
    GXObject stranger;
    GXSet set;
    set.addObject(&member);
    set.addObject(nullptr);
    set.removeObject(&stranger);
    set.removeObject(nullptr);
    EXPECT_EQ(set.count(), 1);
    EXPECT_EQ(stranger.retainCount(), 1u);
    EXPECT_EQ(member.retainCount(), 2u);

    set.removeObject(&member);
    EXPECT_EQ(set.count(), 0);
    EXPECT_EQ(member.retainCount(), 1u);
}

TEST(SetTest, WalksInAscendingAddressOrder)
{
    std::array<GXObject, 3> storage;  // contiguous, so a < b < c
    GXObject* a = &storage[0];
    GXObject* b = &storage[1];
    GXObject* c = &storage[2];
    GXSet set;
    // Adding in the order c, a, b shows that the walk ignores insertion order.
    set.addObject(c);
    set.addObject(a);
    set.addObject(b);
    std::vector<GXObject*> walked(set.begin(), set.end());
    EXPECT_EQ(walked, (std::vector<GXObject*>{a, b, c}));
}

TEST(SetTest, CopyIsANewObjectSharingTheMembers)
{
    GXObject a;
    GXObject b;
    auto* set = new GXSet();
    set->addObject(&a);
    set->addObject(&b);
    set->retain();

    GXSet* copied = set->mutableCopy();
    EXPECT_EQ(copied->retainCount(), 1u);
    EXPECT_NE(copied->m_uObjectId, set->m_uObjectId);
    // a is held by the test, the original set and the copy, for a count of 3.
    EXPECT_EQ(a.retainCount(), 3u);

    // Walk one, remove from the other, as the touch dispatcher does.
    for (GXObject* member : *set) {
        copied->removeObject(member);
    }
    EXPECT_EQ(copied->count(), 0);
    EXPECT_EQ(set->count(), 2);
    EXPECT_EQ(a.retainCount(), 2u);

    copied->release();
    set->release();
    // The two releases of set undo the new and the explicit retain.
    set->release();
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(b.retainCount(), 1u);
}

TEST(SetDeathTest, PlainObjectCopyIsNotSupported)
{
    // GXSet offers mutableCopy, but copy called through GXObject still ends on the asserting base
    // version.
    EXPECT_DEATH(
        {
            GXSet set;
            static_cast<GXObject&>(set).copy();
        },
        "Assert failed: not implement");
}

}  // namespace
