/*
 * Checks GXKeypadDispatcher's handler list. Each added delegate is wrapped in a GXKeypadHandler
 * that retains it, and a removal takes only the first match. The back and menu keys go only to the
 * delegate added last, and a null delegate is ignored. Each test runs inside its own autorelease
 * pool, and drain() swaps that pool for a new one so that retain counts show only what the
 * dispatcher holds.
 */
#include <gtest/gtest.h>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/keypad_dispatcher/GXKeypadDelegate.h"
#include "engine/keypad_dispatcher/GXKeypadDispatcher.h"

namespace gx::test {
namespace {

// Has no behaviour of its own; it is used for its identity and its retain count.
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

    // The cast assumes every entry in the dispatcher's array is a GXKeypadHandler.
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
    // a's count of 3 is its own reference plus one from each of its two handlers.
    EXPECT_EQ(a->retainCount(), 3u);

    // Only the first handler for a goes, which leaves b, then a.
    dispatcher->removeDelegate(a);
    ASSERT_EQ(dispatcher->getDelegates()->count(), 2u);
    EXPECT_EQ(delegateAt(*dispatcher, 0), b);
    EXPECT_EQ(delegateAt(*dispatcher, 1), a);
    EXPECT_EQ(a->retainCount(), 2u);

    dispatcher->removeDelegate(b);
    // The second removal finds no handler for b and changes nothing.
    dispatcher->removeDelegate(b);
    EXPECT_EQ(dispatcher->getDelegates()->count(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);

    // The dispatcher's end lets go of the handlers it still had.
    dispatcher->release();
    EXPECT_EQ(a->retainCount(), 1u);
    a->release();
    b->release();
}

// Counts its back presses; may leave the dispatcher, and bring another in, as it answers.
class BackProbe : public GXObject, public GXKeypadDelegate {
public:
    // Adding bringIn goes through leaveOn, so setting bringIn needs leaveOn set too.
    void onKeyBack() override
    {
        ++backs;
        if (leaveOn) {
            leaveOn->removeDelegate(this);
        }
        if (bringIn) {
            leaveOn->addDelegate(bringIn);
        }
    }
    void onKeyMenu() override { ++menus; }
    int backs = 0;
    int menus = 0;
    GXKeypadDispatcher* leaveOn = nullptr;
    GXKeypadDelegate* bringIn = nullptr;
};

// The back key goes to the delegate in front only; a delegate that leaves
// (and brings in another) while it answers does so once the answer is over.
TEST_F(GXKeypadDispatcherTest, BackGoesToTheLastDelegateOnly)
{
    auto* dispatcher = new GXKeypadDispatcher();
    EXPECT_FALSE(dispatcher->dispatchBack()) << "no one wants the key";
    auto* screen = new BackProbe();
    auto* popup = new BackProbe();
    auto* question = new BackProbe();
    dispatcher->addDelegate(screen);
    dispatcher->addDelegate(popup);
    EXPECT_TRUE(dispatcher->dispatchBack());
    EXPECT_TRUE(dispatcher->dispatchMenu());
    EXPECT_EQ(popup->backs, 1);
    EXPECT_EQ(popup->menus, 1);
    EXPECT_EQ(screen->backs, 0);

    popup->leaveOn = dispatcher;
    popup->bringIn = question;
    drain();
    // The pop-up removes itself and adds the question while it answers. Afterwards the question is
    // last, with the screen still ahead of it.
    EXPECT_TRUE(dispatcher->dispatchBack());
    EXPECT_EQ(popup->backs, 2);
    ASSERT_EQ(dispatcher->getDelegates()->count(), 2u);
    EXPECT_EQ(delegateAt(*dispatcher, 1), question);
    EXPECT_EQ(popup->retainCount(), 1u) << "the handler let go of the pop-up";
    // The next back key goes to the question, not to the screen.
    dispatcher->dispatchBack();
    EXPECT_EQ(question->backs, 1);
    EXPECT_EQ(screen->backs, 0);

    dispatcher->release();
    for (BackProbe* probe : {screen, popup, question}) {
        probe->release();
    }
}

TEST_F(GXKeypadDispatcherTest, NullDelegateIsIgnored)
{
    // Adding and removing null both leave the list empty.
    GXKeypadDispatcher dispatcher;
    dispatcher.addDelegate(nullptr);
    dispatcher.removeDelegate(nullptr);
    EXPECT_EQ(dispatcher.getDelegates()->count(), 0u);
}

TEST_F(GXKeypadDispatcherTest, HandlerWithoutDelegateStopsTheProgram)
{
    // Making a handler for null ends the process, and the death message must match this text.
    EXPECT_DEATH(GXKeypadHandler::create(nullptr), "It's a wrong delegate!");
}

}  // namespace
}  // namespace gx::test
