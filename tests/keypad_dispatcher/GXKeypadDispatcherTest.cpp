#include <gtest/gtest.h>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/keypad_dispatcher/GXKeypadDelegate.h"
#include "engine/keypad_dispatcher/GXKeypadDispatcher.h"

namespace gx::test {
namespace {

class KeyProbe : public GXObject, public GXKeypadDelegate {};

class GXKeypadDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { GXAutoreleasePoolManager::sharedManager()->pushPool(); }
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }

    // Lets go of the autoreleased handlers, so that counts show what the dispatcher holds.
    static void drain()
    {
        GXAutoreleasePoolManager::sharedManager()->popPool();
        GXAutoreleasePoolManager::sharedManager()->pushPool();
    }

    static GXKeypadDelegate* delegateAt(GXKeypadDispatcher& dispatcher, unsigned int index)
    {
        return static_cast<GXKeypadHandler*>(dispatcher.getDelegates()->objectAtIndex(index))->getDelegate();
    }
};

TEST_F(GXKeypadDispatcherTest, SameDelegateTwiceGivesTwoHandlersAndOneRemovalTakesTheFirst)
{
    auto* a = new KeyProbe();
    auto* b = new KeyProbe();
    auto* dispatcher = new GXKeypadDispatcher();
    dispatcher->addDelegate(a);
    dispatcher->addDelegate(b);
    dispatcher->addDelegate(a);
    drain();
    EXPECT_EQ(a->retainCount(), 3u);

    dispatcher->removeDelegate(a);
    ASSERT_EQ(dispatcher->getDelegates()->count(), 2u);
    EXPECT_EQ(delegateAt(*dispatcher, 0), b);
    EXPECT_EQ(delegateAt(*dispatcher, 1), a);
    EXPECT_EQ(a->retainCount(), 2u);

    dispatcher->removeDelegate(b);
    dispatcher->removeDelegate(b);
    EXPECT_EQ(dispatcher->getDelegates()->count(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);

    // The dispatcher's end lets go of the handlers it still had.
    dispatcher->release();
    EXPECT_EQ(a->retainCount(), 1u);
    a->release();
    b->release();
}

TEST_F(GXKeypadDispatcherTest, NullDelegateIsIgnored)
{
    GXKeypadDispatcher dispatcher;
    dispatcher.addDelegate(nullptr);
    dispatcher.removeDelegate(nullptr);
    EXPECT_EQ(dispatcher.getDelegates()->count(), 0u);
}

TEST_F(GXKeypadDispatcherTest, HandlerWithoutDelegateStopsTheProgram)
{
    EXPECT_DEATH(GXKeypadHandler::create(nullptr), "It's a wrong delegate!");
}

}  // namespace
}  // namespace gx::test
