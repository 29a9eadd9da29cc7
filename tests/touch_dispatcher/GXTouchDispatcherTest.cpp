/*
 * Tests the touch dispatcher through TouchProbe delegates that write each call they get into a
 * shared journal. Targeted calls are written as "name:phase:id", and standard set calls as
 * "name:phases:count". The fixture pushes an autorelease pool and initialises a dispatcher. It
 * hands out probes, touches and sets that it owns, then releases them and pops the pool in
 * TearDown. The tests cover priority order, claiming and swallowing, forgetting ended touches,
 * delegate changes made from inside a dispatch, the dispatch switch, and the assertions on caller
 * errors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXSet.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "engine/touch_dispatcher/GXTouchHandler.h"
#include "tests/touch_dispatcher/TouchProbe.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace gx::test {
namespace {

class GXTouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pool is pushed before anything is made and popped only after every owned object is
        // released.
        GXAutoreleasePoolManager::sharedManager()->pushPool();
        m_pDispatcher = new GXTouchDispatcher();
        ASSERT_TRUE(m_pDispatcher->init());
    }

    void TearDown() override
    {
        m_pDispatcher->release();
        for (GXObject* object : m_owned) {
            object->release();
        }
        GXAutoreleasePoolManager::sharedManager()->popPool();
    }

    // claims is what the probe's gxTouchBegan returns, which decides whether the dispatcher keeps
    // the touch for that probe.
    TouchProbe* probe(const std::string& name, bool claims = true)
    {
        auto* p = new TouchProbe(name, &journal, claims);
        m_owned.push_back(p);
        return p;
    }

    GXTouch* touch(int id)
    {
        auto* t = new GXTouch();
        // The location scales with the id: touch 3 sits at (30, 60) in the view.
        t->setTouchInfo(id, 10.0f * id, 20.0f * id);
        m_owned.push_back(t);
        return t;
    }

    // A set the test owns, as the GL view would hand it over.
    GXSet* setOf(std::initializer_list<GXTouch*> touches)
    {
        auto* s = new GXSet();
        for (GXTouch* t : touches) {
            s->addObject(t);
        }
        m_owned.push_back(s);
        return s;
    }

    // One whole gesture of the given touches: began, moved, ended.
    void gesture(GXSet* touches)
    {
        m_pDispatcher->touchesBegan(touches, nullptr);
        m_pDispatcher->touchesMoved(touches, nullptr);
        m_pDispatcher->touchesEnded(touches, nullptr);
    }

    GXTouchDispatcher* m_pDispatcher = nullptr;
    std::vector<std::string> journal;

private:
    // Every probe, touch and set made with new by the helpers, released once in TearDown.
    std::vector<GXObject*> m_owned;
};

// The start location survives a change of id: after three calls, start is the first point,
// previous the second, and current the third.
TEST(GXTouchTest, SetTouchInfoKeepsStartPreviousAndCurrent)
{
    GXTouch touch;
    EXPECT_TRUE(touch.getLocationInView().equals(GXPointZero));
    touch.setTouchInfo(3, 1.0f, 1.0f);
    touch.setTouchInfo(3, 2.0f, 2.0f);
    touch.setTouchInfo(4, 3.0f, 3.0f);
    EXPECT_EQ(touch.getID(), 4);
    EXPECT_TRUE(touch.getStartLocationInView().equals(GXPoint(1.0f, 1.0f)));
    EXPECT_TRUE(touch.getPreviousLocationInView().equals(GXPoint(2.0f, 2.0f)));
    EXPECT_TRUE(touch.getLocationInView().equals(GXPoint(3.0f, 3.0f)));
}

TEST_F(GXTouchDispatcherTest, NewestOfEqualPriorityIsServedFirstAndSmallerPriorityBeforeLarger)
{
    m_pDispatcher->addTargetedDelegate(probe("A", false), 0, false);
    m_pDispatcher->addTargetedDelegate(probe("B", false), 0, false);
    m_pDispatcher->addTargetedDelegate(probe("late", false), 5, false);
    m_pDispatcher->addTargetedDelegate(probe("early", false), -128, false);
    m_pDispatcher->touchesBegan(setOf({touch(1)}), nullptr);
    // Smaller priority comes first, -128 before 0 before 5. At equal priority B, added after A, is
    // served first. No probe claims, so every probe sees the touch.
    EXPECT_THAT(journal, ElementsAre("early:began:1", "B:began:1", "A:began:1", "late:began:1"));
}

TEST_F(GXTouchDispatcherTest, SwallowedTouchReachesNoLaterHandlerInAnyPhase)
{
    GXTouch* mine = touch(1);
    GXTouch* other = touch(2);
    m_pDispatcher->addTargetedDelegate(probe("after"), 0, false);
    m_pDispatcher->addStandardDelegate(probe("std"), 0);
    m_pDispatcher->addTargetedDelegate(probe("popup"), -128, true);

    // The pop-up claims both touches; as it swallows, nobody else sees them.
    gesture(setOf({mine, other}));
    // The pop-up at priority -128 claims and swallows both touches, so neither the later targeted
    // probe nor the standard one gets any phase.
    EXPECT_THAT(journal, ElementsAre("popup:began:1", "popup:began:2", "popup:moved:1", "popup:moved:2",
                                     "popup:ended:1", "popup:ended:2"));
}

TEST_F(GXTouchDispatcherTest, StandardHandlersGetTheSetWithoutSwallowedTouches)
{
    class Picky : public TouchProbe {
    public:
        using TouchProbe::TouchProbe;
        bool gxTouchBegan(GXTouch* touch, GXEvent* event) override
        {
            TouchProbe::gxTouchBegan(touch, event);
            // Claims only touch 1, so only that touch is swallowed out of the standard set.
            return touch->getID() == 1;
        }
    };
    auto* picky = new Picky("picky", &journal);
    m_pDispatcher->addTargetedDelegate(picky, -128, true);
    auto* standard = probe("std");
    m_pDispatcher->addStandardDelegate(standard, 0);

    GXSet* both = setOf({touch(1), touch(2)});
    m_pDispatcher->touchesBegan(both, nullptr);
    // The standard delegate gets a set of one touch, not the set passed in. That set still holds
    // both touches, so the dispatcher filters a set of its own.
    EXPECT_THAT(journal, ElementsAre("picky:began:1", "picky:began:2", "std:begans:1"));
    EXPECT_NE(standard->lastSet(), both);
    EXPECT_EQ(both->count(), 2);
    // Picky is made outside probe(), so this test releases it itself.
    picky->release();
}

TEST_F(GXTouchDispatcherTest, StandardHandlersAreNotCalledWhenEveryTouchWasSwallowed)
{
    m_pDispatcher->addStandardDelegate(probe("std"), 0);
    m_pDispatcher->addTargetedDelegate(probe("popup"), -128, true);
    gesture(setOf({touch(1)}));
    EXPECT_THAT(journal, ElementsAre("popup:began:1", "popup:moved:1", "popup:ended:1"));
}

TEST_F(GXTouchDispatcherTest, ClaimWithoutSwallowingStillReachesTheNextHandlers)
{
    m_pDispatcher->addStandardDelegate(probe("std"), 0);
    m_pDispatcher->addTargetedDelegate(probe("second"), 0, false);
    m_pDispatcher->addTargetedDelegate(probe("first"), 0, false);
    gesture(setOf({touch(7)}));
    // Equal priority, newest first: first before second. Claiming without swallowing leaves touch
    // 7 in the one-touch set that the standard delegate gets in every phase.
    EXPECT_THAT(journal, ElementsAre("first:began:7", "second:began:7", "std:begans:1",  //
                                     "first:moved:7", "second:moved:7", "std:moveds:1",  //
                                     "first:ended:7", "second:ended:7", "std:endeds:1"));
}

TEST_F(GXTouchDispatcherTest, HandlerThatRefusedBeganGetsNoLaterPhase)
{
    auto* refuser = probe("refuser", false);
    m_pDispatcher->addTargetedDelegate(refuser, 0, true);
    GXTouch* t = touch(1);
    gesture(setOf({t}));
    m_pDispatcher->touchesCancelled(setOf({t}), nullptr);
    // Swallowing is asked for, but the probe returns false at began, so moved, ended and cancelled
    // are never sent to it.
    EXPECT_THAT(journal, ElementsAre("refuser:began:1"));
}

TEST_F(GXTouchDispatcherTest, ClaimedTouchIsForgottenAfterEndOrCancel)
{
    m_pDispatcher->addTargetedDelegate(probe("claimer"), 0, true);
    // Runs once ending the touch and once cancelling it, with the same claimer and a fresh set
    // each time.
    for (bool cancel : {false, true}) {
        journal.clear();
        GXSet* one = setOf({touch(1)});
        m_pDispatcher->touchesBegan(one, nullptr);
        if (cancel) {
            m_pDispatcher->touchesCancelled(one, nullptr);
        } else {
            m_pDispatcher->touchesEnded(one, nullptr);
        }
        // A stray phase after the end finds the touch no longer claimed.
        m_pDispatcher->touchesMoved(one, nullptr);
        m_pDispatcher->touchesEnded(one, nullptr);
        EXPECT_THAT(journal, ElementsAre("claimer:began:1", cancel ? "claimer:cancelled:1" : "claimer:ended:1"));
    }
}

TEST_F(GXTouchDispatcherTest, UnregisteringInsideEndedTakesEffectAfterTheDispatch)
{
    auto* leaver = probe("leaver");
    auto* other = probe("other");
    m_pDispatcher->addTargetedDelegate(other, 0, false);
    m_pDispatcher->addTargetedDelegate(leaver, 0, false);
    // The hook fires once, during the leaver's ended call for touch 1, the first touch of the
    // ended dispatch.
    leaver->onNext("ended", [&] { m_pDispatcher->removeDelegate(leaver); });

    // Two touches in one set: the removal waits, so the second touch still reaches the leaver.
    gesture(setOf({touch(1), touch(2)}));
    EXPECT_THAT(journal, ElementsAre("leaver:began:1", "other:began:1", "leaver:began:2", "other:began:2",
                                     "leaver:moved:1", "other:moved:1", "leaver:moved:2", "other:moved:2",
                                     "leaver:ended:1", "other:ended:1", "leaver:ended:2", "other:ended:2"));
    journal.clear();
    gesture(setOf({touch(3)}));
    // Once the dispatch is over, the deferred removal has taken effect.
    EXPECT_THAT(journal, ElementsAre("other:began:3", "other:moved:3", "other:ended:3"));
}

TEST_F(GXTouchDispatcherTest, RegisteringAgainInTheSameDispatchCancelsTheRemovalAndKeepsTheOldHandler)
{
    auto* fickle = probe("fickle");
    auto* standard = probe("std");
    m_pDispatcher->addStandardDelegate(standard, 0);
    m_pDispatcher->addTargetedDelegate(probe("front"), 10, false);
    m_pDispatcher->addTargetedDelegate(fickle, 0, false);
    fickle->onNext("ended", [&] {
        m_pDispatcher->removeDelegate(fickle);
        // The new registration is dropped: still targeted, still at priority 0.
        m_pDispatcher->addStandardDelegate(fickle, 50);
    });
    gesture(setOf({touch(1)}));
    journal.clear();
    gesture(setOf({touch(2)}));
    // Fickle is still served before front, at priority 10, so it kept priority 0. No
    // "fickle:begans" entry shows it never became a standard delegate.
    EXPECT_THAT(journal,
                ElementsAre("fickle:began:2", "front:began:2", "std:begans:1", "fickle:moved:2", "front:moved:2",
                            "std:moveds:1", "fickle:ended:2", "front:ended:2", "std:endeds:1"));
}

TEST_F(GXTouchDispatcherTest, DelegateRegisteredDuringADispatchIsServedFromTheNextOne)
{
    auto* host = probe("host");
    auto* newcomer = probe("newcomer");
    auto* newStandard = probe("newstd");
    m_pDispatcher->addTargetedDelegate(host, 0, false);
    host->onNext("began", [&] {
        m_pDispatcher->addTargetedDelegate(newcomer, -1, false);
        m_pDispatcher->addStandardDelegate(newStandard, 0);
    });
    m_pDispatcher->touchesBegan(setOf({touch(1), touch(2)}), nullptr);
    // Additions made during the began dispatch reach neither touch 2 of the same set nor that
    // dispatch's standard phase.
    EXPECT_THAT(journal, ElementsAre("host:began:1", "host:began:2"));

    journal.clear();
    m_pDispatcher->touchesBegan(setOf({touch(3)}), nullptr);
    // Once added, newcomer at -1 comes before host at 0, and the new standard delegate follows the
    // targeted ones.
    EXPECT_THAT(journal, ElementsAre("newcomer:began:3", "host:began:3", "newstd:begans:1"));
}

TEST_F(GXTouchDispatcherTest, UnregisteringAQueuedDelegateDropsItsRegistration)
{
    auto* host = probe("host");
    auto* passer = probe("passer");
    m_pDispatcher->addTargetedDelegate(host, 0, false);
    host->onNext("began", [&] {
        m_pDispatcher->addTargetedDelegate(passer, 0, false);
        // Adding and then removing within the same dispatch cancels out, so passer never
        // registers.
        m_pDispatcher->removeDelegate(passer);
    });
    m_pDispatcher->touchesBegan(setOf({touch(1)}), nullptr);
    journal.clear();
    m_pDispatcher->touchesBegan(setOf({touch(2)}), nullptr);
    EXPECT_THAT(journal, ElementsAre("host:began:2"));
}

TEST_F(GXTouchDispatcherTest, RemoveAllDuringADispatchAlsoRemovesWhatWasAddedInIt)
{
    auto* host = probe("host");
    m_pDispatcher->addTargetedDelegate(host, 0, false);
    m_pDispatcher->addStandardDelegate(probe("std"), 0);
    host->onNext("began", [&] {
        m_pDispatcher->addTargetedDelegate(probe("newcomer"), 0, false);
        m_pDispatcher->removeAllDelegates();
    });
    m_pDispatcher->touchesBegan(setOf({touch(1)}), nullptr);
    // The standard delegate still gets this dispatch's began, because the removal waits until the
    // dispatch ends.
    EXPECT_THAT(journal, ElementsAre("host:began:1", "std:begans:1"));
    journal.clear();
    gesture(setOf({touch(2)}));
    // After that, every delegate is gone, the newcomer added during the dispatch included.
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(GXTouchDispatcherTest, RemoveDelegateOutsideADispatchIsImmediateAndIgnoresNull)
{
    auto* both = probe("both");
    m_pDispatcher->addTargetedDelegate(probe("stays"), 0, false);
    m_pDispatcher->addStandardDelegate(both, 0);
    m_pDispatcher->addTargetedDelegate(both, 0, false);
    m_pDispatcher->removeDelegate(nullptr);
    // Removing a delegate registered both ways takes it off both lists at once; null is ignored.
    m_pDispatcher->removeDelegate(both);
    m_pDispatcher->touchesBegan(setOf({touch(1)}), nullptr);
    EXPECT_THAT(journal, ElementsAre("stays:began:1"));
}

TEST_F(GXTouchDispatcherTest, WithoutTargetedHandlersStandardOnesGetTheVerySetPassedIn)
{
    auto* standard = probe("std");
    m_pDispatcher->addStandardDelegate(standard, 0);
    GXSet* touches = setOf({touch(1), touch(2)});
    m_pDispatcher->touchesMoved(touches, nullptr);
    // With no targeted delegates nothing is filtered, so the standard delegate gets the very
    // pointer passed in.
    EXPECT_EQ(standard->lastSet(), touches);
    EXPECT_THAT(journal, ElementsAre("std:moveds:2"));
}

TEST_F(GXTouchDispatcherTest, SwitchedOffDispatchDropsEveryPhase)
{
    m_pDispatcher->addTargetedDelegate(probe("claimer"), 0, false);
    m_pDispatcher->addStandardDelegate(probe("std"), 0);
    GXSet* early = setOf({touch(1)});
    // Touch 1 is claimed but not swallowed, so the standard delegate also sees it.
    m_pDispatcher->touchesBegan(early, nullptr);
    journal.clear();

    m_pDispatcher->setDispatchEvents(false);
    EXPECT_FALSE(m_pDispatcher->isDispatchEvents());
    GXSet* late = setOf({touch(2)});
    gesture(late);
    m_pDispatcher->touchesCancelled(late, nullptr);
    // The end of touch 1, claimed before the switch-off, is dropped like every other phase.
    m_pDispatcher->touchesEnded(early, nullptr);
    EXPECT_THAT(journal, IsEmpty());

    // The touch that ended while dispatch was off stays claimed.
    m_pDispatcher->setDispatchEvents(true);
    m_pDispatcher->touchesCancelled(early, nullptr);
    // The cancel reaches both the claimer and the standard delegate, with a set of one touch.
    EXPECT_THAT(journal, ElementsAre("claimer:cancelled:1", "std:cancelleds:1"));
}

using GXTouchDispatcherDeathTest = GXTouchDispatcherTest;

TEST_F(GXTouchDispatcherDeathTest, CallerErrorsStopTheProgram)
{
    auto* twice = probe("twice");
    m_pDispatcher->addTargetedDelegate(twice, 0, false);
    // Registering the same delegate a second time stops on an assertion, whatever priority or
    // swallow flag is given.
    EXPECT_DEATH(m_pDispatcher->addTargetedDelegate(twice, 3, true), "assertion");
    EXPECT_DEATH(m_pDispatcher->addStandardDelegate(nullptr, 0), "touch delegate should not be null");
    // Calling touches with 4 as its last argument also stops on an assertion.
    EXPECT_DEATH(m_pDispatcher->touches(setOf({touch(1)}), nullptr, 4), "assertion");
}

}  // namespace
}  // namespace gx::test
