/*
 * Checks GXArray, an array of GXObject pointers that retains what it stores and releases on
 * removal, replacement, clearing and destruction; capacity doubles and never shrinks, and caller
 * errors stop with assertion messages. Named objects log their destruction into the fixture's
 * list, optionally noting whether a watched array still held them at that moment, which shows when
 * the release happens against the closing of the slot. Tests that put stack objects in an
 * autoreleased array remove them before returning, so the pool does not release them after they go
 * out of scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXString.h"

using namespace gx;

namespace {

// Set only while a test runs; destructors that run while it is null record nothing.
std::vector<std::string>* g_released = nullptr;

// Reports its own destruction, and what the array looked like at that moment.
class Named : public GXObject {
public:
    explicit Named(std::string name, GXArray* watched = nullptr) : m_name(std::move(name)), m_watched(watched) {}
    ~Named() override
    {
        if (!g_released) {
            return;
        }
        std::string entry = m_name;
        // The watched array may be the very one releasing this object, so this shows whether its
        // slot is still filled.
        if (m_watched) {
            entry += m_watched->containsObject(this) ? " in array" : " out of array";
        }
        g_released->push_back(entry);
    }

private:
    std::string m_name;
    GXArray* m_watched;
};

class ArrayTest : public ::testing::Test {
protected:
    void SetUp() override { g_released = &released; }
    void TearDown() override
    {
        // The pool is popped before the list pointer is cleared, so Named objects freed with their
        // arrays can still report.
        GXAutoreleasePoolManager::sharedManager()->popPool();
        g_released = nullptr;
    }

    // A new object whose only reference is the array's.
    static Named* addOwned(GXArray* array, const std::string& name, GXArray* watched = nullptr)
    {
        // The array's retain plus the release below leaves the array as sole owner, so taking the
        // object out destroys it.
        auto* object = new Named(name, watched);
        array->addObject(object);
        object->release();
        return object;
    }

    static std::vector<GXObject*> contents(GXArray* array)
    {
        std::vector<GXObject*> objects;
        GXObject* object = nullptr;
        GXARRAY_FOREACH(array, object)
        {
            objects.push_back(object);
        }
        return objects;
    }

    std::vector<std::string> released;
};

TEST_F(ArrayTest, CapacityDoublesAndNeverShrinks)
{
    GXArray* array = GXArray::create();
    EXPECT_EQ(array->count(), 0u);
    // An empty array still has capacity 1; three adds grow it 1, 2, 4, and the fifth to 8.
    EXPECT_EQ(array->capacity(), 1u);
    for (int i = 0; i < 3; ++i) {
        addOwned(array, "x");
    }
    EXPECT_EQ(array->capacity(), 4u);
    addOwned(array, "x");
    addOwned(array, "x");
    EXPECT_EQ(array->capacity(), 8u);
    array->removeAllObjects();
    EXPECT_EQ(array->count(), 0u);
    EXPECT_EQ(array->capacity(), 8u);
    // A requested capacity of 0 is raised to 1.
    EXPECT_EQ(GXArray::createWithCapacity(0)->capacity(), 1u);
}

TEST_F(ArrayTest, CreateWithAListEndedByNull)
{
    GXObject a;
    GXObject b;
    GXArray* array = GXArray::create(&a, &b, nullptr);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(contents(array), (std::vector<GXObject*>{&a, &b}));
    // 2 is the stack object's own count plus the array's retain.
    EXPECT_EQ(a.retainCount(), 2u);
    // A list that starts with the terminator makes no array.
    EXPECT_EQ(GXArray::create(nullptr), nullptr);
    // Drops the array's references to the stack objects before the pool releases the array.
    array->removeAllObjects();
}

TEST_F(ArrayTest, LookupsOfAbsentObjects)
{
    GXObject a;
    GXObject stranger;
    GXArray* array = GXArray::create();
    EXPECT_EQ(array->lastObject(), nullptr);
    array->addObject(&a);
    array->addObject(&a);
    // The same object may sit twice; the index is the first slot.
    EXPECT_EQ(array->indexOfObject(&a), 0u);
    EXPECT_EQ(array->indexOfObject(&stranger), 0xFFFFFFFFu);
    EXPECT_FALSE(array->containsObject(&stranger));
    EXPECT_EQ(array->lastObject(), &a);

    // Containment is identity, not equality.
    GXString text("same");
    // A distinct string with equal text, so containment compares pointers only.
    array->addObject(GXString::create("same"));
    EXPECT_FALSE(array->containsObject(&text));
    array->removeAllObjects();
}

TEST_F(ArrayTest, InsertAtTheCountAppendsAndInsertInTheMiddleShifts)
{
    GXObject a;
    GXObject b;
    GXObject c;
    GXArray* array = GXArray::create();
    // Trace: [c], then [a,c], then [a,b,c]; inserting at the count then appends d.
    array->insertObject(&c, 0);
    array->insertObject(&a, 0);
    array->insertObject(&b, 1);
    GXObject d;
    array->insertObject(&d, array->count());
    EXPECT_EQ(contents(array), (std::vector<GXObject*>{&a, &b, &c, &d}));
    array->removeAllObjects();
}

TEST_F(ArrayTest, RemovalsAndTheReleaseFlag)
{
    GXObject kept;
    GXObject stranger;
    GXArray* array = GXArray::create();
    array->addObject(&kept);
    addOwned(array, "b");

    // An object that is not in the array is neither removed nor released.
    array->removeObject(&stranger);
    EXPECT_EQ(array->count(), 2u);
    EXPECT_EQ(stranger.retainCount(), 1u);

    // Without the release the caller takes over the array's reference.
    array->removeObject(&kept, false);
    // 2 is the stack object's own count plus the reference the array handed back.
    EXPECT_EQ(kept.retainCount(), 2u);
    EXPECT_EQ(array->count(), 1u);
    kept.release();

    // "b" is now at index 0 and the array held its last reference, so it is destroyed here.
    array->removeObjectAtIndex(0);
    EXPECT_EQ(released, (std::vector<std::string>{"b"}));
    EXPECT_EQ(array->count(), 0u);
}

// An object whose last reference is the array's dies while still in its slot.
TEST_F(ArrayTest, RemovalReleasesBeforeClosingTheGap)
{
    GXArray* array = GXArray::create();
    // Each object watches the array it is in.
    addOwned(array, "first", array);
    addOwned(array, "second", array);
    array->removeObjectAtIndex(0);
    // "in array" shows the release ran while the object still filled slot 0.
    EXPECT_EQ(released, (std::vector<std::string>{"first in array"}));
    // The gap closed after the release, leaving "second".
    ASSERT_EQ(array->count(), 1u);
}

TEST_F(ArrayTest, RemoveAllReleasesLastFirstWithEachAlreadyOut)
{
    GXArray* array = GXArray::create();
    addOwned(array, "a", array);
    addOwned(array, "b", array);
    addOwned(array, "c", array);
    array->removeAllObjects();
    // Released from last to first, and each object was already out of the array when it died.
    EXPECT_EQ(released, (std::vector<std::string>{"c out of array", "b out of array", "a out of array"}));
}

TEST_F(ArrayTest, DestroyingTheArrayReleasesLastFirst)
{
    // Made with new, so the release below destroys it at once rather than through the pool.
    auto* array = new GXArray();
    addOwned(array, "a");
    addOwned(array, "b");
    array->release();
    EXPECT_EQ(released, (std::vector<std::string>{"b", "a"}));
}

TEST_F(ArrayTest, ReplaceKeepsTheCountRetainsTheNewAndReleasesTheOld)
{
    GXObject a;
    GXObject c;
    // Contents: a, then "old" at index 1, then c.
    GXArray* array = GXArray::create(&a, nullptr);
    addOwned(array, "old");
    array->addObject(&c);
    GXObject replacement;
    array->replaceObjectAtIndex(1, &replacement);
    EXPECT_EQ(released, (std::vector<std::string>{"old"}));
    EXPECT_EQ(contents(array), (std::vector<GXObject*>{&a, &replacement, &c}));
    // The stack object's own count plus the array's retain.
    EXPECT_EQ(replacement.retainCount(), 2u);
    array->removeAllObjects();
}

TEST_F(ArrayTest, CopyHoldsNewEqualStrings)
{
    GXArray* array = GXArray::create(GXString::create("one"), GXString::create("two"), nullptr);
    GXArray* copied = GXArray::createWithArray(array);
    ASSERT_EQ(copied->count(), 2u);
    // The copy is sized to its count.
    EXPECT_EQ(copied->capacity(), 2u);
    for (unsigned int i = 0; i < 2; ++i) {
        // Distinct objects that still compare equal.
        EXPECT_NE(copied->objectAtIndex(i), array->objectAtIndex(i));
        EXPECT_TRUE(copied->objectAtIndex(i)->isEqual(array->objectAtIndex(i)));
        // Each copy is held only by the copied array.
        EXPECT_EQ(copied->objectAtIndex(i)->retainCount(), 1u);
    }
    // Copying an empty array still gives capacity 1.
    EXPECT_EQ(GXArray::createWithArray(GXArray::create())->capacity(), 1u);
}

TEST_F(ArrayTest, ReverseWalkGoesFromTheLastSlot)
{
    GXObject a;
    GXObject b;
    GXArray* array = GXArray::create(&a, &b, nullptr);
    std::vector<GXObject*> walked;
    GXObject* object = nullptr;
    GXARRAY_FOREACH_REVERSE(array, object)
    {
        walked.push_back(object);
    }
    EXPECT_EQ(walked, (std::vector<GXObject*>{&b, &a}));
    GXArray* none = nullptr;
    // A null array is walked zero times.
    GXARRAY_FOREACH(none, object)
    {
        ADD_FAILURE() << "walked a null array";
    }
    array->removeAllObjects();
}

TEST(ArrayDeathTest, CallerErrorsStop)
{
    struct Case {
        const char* name;
        std::function<void(GXArray*)> misuse;
        const char* message;
    };
    // Messages are regular expressions, hence the escaped dots and parentheses.
    const Case cases[] = {
        {"insert past the count", [](GXArray* a) { a->insertObject(a, a->count() + 1); },
         "Invalid index\\. Out of bounds"},
        {"insert null", [](GXArray* a) { a->insertObject(nullptr, 0); }, "Invalid parameter!"},
        {"append null", [](GXArray* a) { a->addObject(nullptr); }, "Invalid parameter!"},
        {"read past the count", [](GXArray* a) { a->objectAtIndex(a->count()); },
         "index out of range in objectAtIndex\\(\\)"},
        {"remove past the count", [](GXArray* a) { a->removeObjectAtIndex(a->count()); },
         "Invalid index\\. Out of bounds"},
        {"copy with a zone",
         [](GXArray* a) {
             GXZone zone(a);
             a->copyWithZone(&zone);
         },
         "GXArray should not be inherited\\."},
        {"copy of a plain object", [](GXArray* a) { a->copy(); }, "not implement"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh array on the stack holding one plain object, inside the death
        // statement.
        EXPECT_DEATH(
            {
                GXArray array;
                GXObject plain;
                array.addObject(&plain);
                c.misuse(&array);
            },
            std::string("Assert failed: ") + c.message);
    }
}

}  // namespace
