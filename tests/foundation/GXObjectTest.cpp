/*
 * Covers GXObject reference counting and the autorelease pools kept by the shared
 * GXAutoreleasePoolManager. A Tracked object appends its name to a recorder when it is destroyed,
 * so each test can assert whether objects die and in what order. Before each test the fixture
 * points the recorder at its own vector. After each test it pops a pool, so objects autoreleased
 * during the test die while that vector is still recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXObject.h"

using namespace gx;

namespace {

// Records the order in which tracked objects are destroyed.
std::vector<std::string>* g_destroyed = nullptr;

// Names are recorded only while g_destroyed is set, so objects destroyed outside a test record
// nothing.
class Tracked : public GXObject {
public:
    explicit Tracked(std::string name) : m_name(std::move(name)) {}
    ~Tracked() override
    {
        if (g_destroyed) {
            g_destroyed->push_back(m_name);
        }
    }

private:
    std::string m_name;
};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_destroyed = &destroyed; }
    void TearDown() override
    {
        // Popping here drains what the test autoreleased while g_destroyed still points at this
        // test's vector.
        GXAutoreleasePoolManager::sharedManager()->popPool();
        g_destroyed = nullptr;
    }
    void drain() { GXAutoreleasePoolManager::sharedManager()->popPool(); }
    std::vector<std::string> destroyed;
};

TEST_F(ObjectTest, FreshObjectHasOneReferenceAndTheNextId)
{
    GXObject first;
    GXObject second;
    EXPECT_EQ(first.retainCount(), 1u);
    // Object ids are handed out in creation order, one apart.
    EXPECT_EQ(second.m_uObjectId, first.m_uObjectId + 1);
}

TEST_F(ObjectTest, DrainReleasesInReverseOrderOfAutorelease)
{
    GXAutoreleasePoolManager::sharedManager()->getCurReleasePool();
    (new Tracked("A"))->autorelease();
    (new Tracked("B"))->autorelease();
    (new Tracked("C"))->autorelease();
    drain();
    // A drain releases the most recently autoreleased object first.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(ObjectTest, RetainBeforeDrainKeepsObjectWithOneReference)
{
    auto* object = new Tracked("kept");
    object->autorelease();
    object->retain();
    // The retain raised the count to 2, and the drain's release brings it back to 1, so the object
    // lives until the explicit release.
    drain();
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(object->retainCount(), 1u);
    object->release();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"kept"}));
}

TEST_F(ObjectTest, ObjectAutoreleasedTwiceNeedsTwoReferences)
{
    auto* object = new Tracked("twice");
    object->retain();
    object->autorelease();
    object->autorelease();
    // Each autorelease adds a pool entry without changing the count, and the drain's two releases
    // take the count from 2 to 0.
    EXPECT_EQ(object->retainCount(), 2u);
    drain();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"twice"}));
}

TEST_F(ObjectTest, DeletingAnAutoreleasedObjectMakesThePoolForgetIt)
{
    auto* object = new Tracked("deleted");
    object->autorelease();
    // Deleting the object directly is expected to remove its pool entry, so the drain does not
    // release it again and it is destroyed once.
    delete object;
    drain();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"deleted"}));
}

TEST_F(ObjectTest, NestedPoolIsDrainedAndDestroyedByItsPop)
{
    auto* manager = GXAutoreleasePoolManager::sharedManager();
    GXAutoreleasePool* lower = manager->getCurReleasePool();
    (new Tracked("outer"))->autorelease();
    manager->pushPool();
    EXPECT_NE(manager->getCurReleasePool(), lower);
    (new Tracked("inner"))->autorelease();
    manager->popPool();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"inner"}));
    // Popping a pushed pool drains only that pool's objects and makes the lower pool current
    // again.
    EXPECT_EQ(manager->getCurReleasePool(), lower);
    manager->popPool();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"inner", "outer"}));
    // Popping the lowest pool drains it but keeps it as the current pool.
    EXPECT_EQ(manager->getCurReleasePool(), lower);
}

// The director's teardown: every pool is drained, the lowest first, and the
// next use starts a fresh manager.
TEST_F(ObjectTest, PurgingTheManagerDrainsEveryPoolBottomFirst)
{
    auto* manager = GXAutoreleasePoolManager::sharedManager();
    manager->getCurReleasePool();
    (new Tracked("lower"))->autorelease();
    manager->pushPool();
    (new Tracked("upper"))->autorelease();
    // Purging drains the lower pool before the upper one and discards the manager; the next
    // sharedManager call starts a new manager.
    GXAutoreleasePoolManager::purgeSharedManager();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"lower", "upper"}));

    (new Tracked("after"))->autorelease();
    drain();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"lower", "upper", "after"}));
}

TEST_F(ObjectTest, PoolRemoveOfAnObjectItDoesNotHoldChangesNothing)
{
    // The stranger has an autorelease entry, but in the lower pool: asking the
    // upper pool to forget it must not take any of the upper pool's entries.
    auto* manager = GXAutoreleasePoolManager::sharedManager();
    auto* stranger = new Tracked("stranger");
    // The extra reference keeps stranger alive through its own pool's drain and leaves exactly one
    // for the final release.
    stranger->retain();
    stranger->autorelease();
    manager->pushPool();
    (new Tracked("kept"))->autorelease();
    manager->getCurReleasePool()->removeObject(stranger);
    manager->popPool();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"kept"}));
    manager->popPool();
    stranger->release();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"kept", "stranger"}));
}

TEST(ObjectDeathTest, CopyOfPlainObjectStops)
{
    // GXObject has no copy of its own, so copy is expected to stop on this assertion.
    EXPECT_DEATH(
        {
            GXObject object;
            object.copy();
        },
        "Assert failed: not implement");
}

}  // namespace
