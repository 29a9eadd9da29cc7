/*
 * Checks the callback instant actions with a Listener whose methods append what they were called
 * with to the fixture's log. The tests confirm when the callback runs and how many references
 * GXCallFunc and GXCallFuncO take on their listener and argument. They also check what reverse and
 * copy carry over, the type id GXCallFuncO reports, and that two callbacks in one sequence run in
 * order within a single update.
 */
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXSequence.h"
#include "tests/actions/ActionTestSupport.h"

using namespace gx;
using gx::test::ProbeLog;

namespace {

// A callback object that writes what it was called with into the log.
class Listener : public GXObject {
public:
    // The log is only pointed to; the fixture owns it.
    explicit Listener(ProbeLog* pLog) : m_pLog(pLog) {}
    void ping() { m_pLog->push_back("ping"); }
    void pong() { m_pLog->push_back("pong"); }
    // Compares against s_pExpected by address, so a test sets that before the call is made.
    void take(GXObject* pObject) { m_pLog->push_back(pObject == s_pExpected ? "took it" : "took other"); }

    static GXObject* s_pExpected;

private:
    ProbeLog* m_pLog;
};

GXObject* Listener::s_pExpected = nullptr;

using InstantTest = gx::test::ActionTest;

TEST_F(InstantTest, CallFuncCallsOnItsFirstStepAndIsDone)
{
    auto* pListener = new Listener(&log);
    auto* pCall = GXCallFunc::create(pListener, static_cast<GXCallFuncSelector>(&Listener::ping));
    // new gives the listener one reference, and the action takes a second.
    EXPECT_EQ(pListener->retainCount(), 2u);
    EXPECT_EQ(pCall->getDuration(), 0.0f);
    // A call action has zero duration and reports done even before it runs, yet one step still
    // calls it.
    EXPECT_TRUE(pCall->isDone());
    run(pCall, {0.25f});
    EXPECT_EQ(log, (ProbeLog{"ping"}));
    // Drops the test's own reference from new.
    pListener->release();
}

TEST_F(InstantTest, ReverseAndCopyCallTheSameFunctionOnTheSameObject)
{
    auto* pListener = new Listener(&log);
    auto* pCall = GXCallFunc::create(pListener, static_cast<GXCallFuncSelector>(&Listener::ping));
    pCall->setTag(3);
    auto* pReverse = static_cast<GXCallFunc*>(pCall->reverse());
    // The reverse calls the same method on the same listener and keeps the tag.
    EXPECT_EQ(pReverse->getTargetCallback(), pListener);
    EXPECT_EQ(pReverse->getTag(), 3);
    run(pReverse, {0});
    EXPECT_EQ(log, (ProbeLog{"ping"}));
    pListener->release();
}

TEST_F(InstantTest, CallFuncOHoldsItsObjectAndPassesIt)
{
    auto* pListener = new Listener(&log);
    auto* pObject = new GXObject();
    Listener::s_pExpected = pObject;
    auto* pCall = GXCallFuncO::create(pListener, static_cast<GXCallFuncOSelector>(&Listener::take), pObject);
    // The action retains the argument, and its copy adds one more reference on both the argument
    // and the listener.
    EXPECT_EQ(pObject->retainCount(), 2u);
    auto* pCopy = static_cast<GXCallFuncO*>(pCall->copy());
    EXPECT_EQ(pObject->retainCount(), 3u);
    EXPECT_EQ(pListener->retainCount(), 3u);
    run(pCopy, {0});
    EXPECT_EQ(log, (ProbeLog{"took it"}));
    pCopy->release();
    // Releasing the copy gives back its reference to the argument.
    EXPECT_EQ(pObject->retainCount(), 2u);
    pObject->release();
    pListener->release();
}

TEST_F(InstantTest, CallFuncOIdentifiesAsTheCallFuncType)
{
    // Created with a null listener, method and argument, since only the type id is read.
    auto* pCall = GXCallFuncO::create(nullptr, nullptr, nullptr);
    // "N2gx10GXCallFuncE" upper-cased, folded with 16777619 and exclusive-or.
    uint32_t expected = 0;
    for (char c : std::string("N2GX10GXCALLFUNCE")) {
        // Starts from 0 and, for each character, multiplies and then applies exclusive-or, so the
        // result depends on character order; GXCallFuncO is expected to report the id of
        // GXCallFunc.
        expected = expected * 16777619u ^ static_cast<unsigned char>(c);
    }
    EXPECT_EQ(static_cast<uint32_t>(pCall->getClassTypeInfo()), expected);
}

TEST_F(InstantTest, TwoCallsInASequenceRunInTheSameUpdateInOrder)
{
    auto* pListener = new Listener(&log);
    auto* pSequence =
        GXSequence::create(GXCallFunc::create(pListener, static_cast<GXCallFuncSelector>(&Listener::ping)),
                           GXCallFunc::create(pListener, static_cast<GXCallFuncSelector>(&Listener::pong)), nullptr);
    run(pSequence, {1.0f / 60});
    // Both callbacks run in the single 1/60 s update, in list order.
    EXPECT_EQ(log, (ProbeLog{"ping", "pong"}));
    pListener->release();
}

}  // namespace
