/*
 * Checks the time mapping of each easing action by wrapping a one-second TimeProbe, starting the
 * ease with a null target, calling update once and reading the time the probe last received. A
 * table of sample points covers every curve. Further tests cover the sampled minimum of back-in,
 * the ease's own clock and duration, and what reverse and copy carry. The last ones cover the
 * elastic period fallback and an elastic ease driving a sequence back across its split.
 */
#include <cmath>
#include <functional>
#include <string>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXEaseBounce.h"
#include "engine/actions/GXEaseElastic.h"
#include "engine/actions/GXSequence.h"
#include "tests/actions/ActionTestSupport.h"

using namespace gx;
using gx::test::ProbeInterval;
using gx::test::ProbeLog;
using gx::test::TimeProbe;

namespace {

using EaseFactory = std::function<GXActionEase*(GXActionInterval*)>;

// One sample point: name labels a failure, make builds the ease around the probe, and expected is
// the time the probe should receive for t.
struct EaseCase {
    std::string name;
    EaseFactory make;
    float t;
    float expected;
};

class EaseTest : public gx::test::ActionTest {
protected:
    // Builds a fresh probe on every call, so no state carries between samples.
    float ease(const EaseFactory& make, float t)
    {
        auto* pProbe = TimeProbe::create(1);
        GXActionEase* pEase = make(pProbe);
        pEase->startWithTarget(nullptr);
        pEase->update(t);
        return pProbe->last;
    }
};

TEST_F(EaseTest, EachCurveMapsSampleTimesToItsProgress)
{
    // rate binds a rate argument for the rate-taking creators, and kind adapts creators that take
    // only the inner action, so every case has the same factory type; the elastic creators go
    // through lambdas so their period can be left out.
    auto rate = [](auto create, float r) { return [=](GXActionInterval* p) -> GXActionEase* { return create(p, r); }; };
    auto kind = [](auto create) { return [=](GXActionInterval* p) -> GXActionEase* { return create(p); }; };
    // The rate cases follow t^rate for in and t^(1/rate) for out: 0^0 is 1, and rate 0 makes the
    // out exponent infinite, sending 0.99 to 0 while 1 stays 1. Exponential in follows 2^(10(t −
    // 1)) − 0.001, with 0 at t = 0. Exponential in-out ends 2^−11 from each end. Bounce out at 0.6
    // is on its second arc, with (0.6 − 1.5/2.75)² ≈ 0.0029752. Back in-out applies 2.5949094 on
    // each half to 2t and to 2t − 2.
    const EaseCase cases[] = {
        {"plain", kind(GXActionEase::create), 0.3f, 0.3f},
        {"in rate 2", rate(GXEaseIn::create, 2), 0.5f, 0.25f},
        {"in rate 1", rate(GXEaseIn::create, 1), 0.37f, 0.37f},
        {"in rate 0", rate(GXEaseIn::create, 0), 0.0f, 1.0f},
        {"out rate 2", rate(GXEaseOut::create, 2), 0.25f, 0.5f},
        {"out rate 0 before the end", rate(GXEaseOut::create, 0), 0.99f, 0.0f},
        {"out rate 0 at the end", rate(GXEaseOut::create, 0), 1.0f, 1.0f},
        {"in-out rate 2 first half", rate(GXEaseInOut::create, 2), 0.25f, 0.125f},
        {"in-out rate 2 second half", rate(GXEaseInOut::create, 2), 0.75f, 0.875f},
        {"exponential in at 0", kind(GXEaseExponentialIn::create), 0.0f, 0.0f},
        {"exponential in at 1", kind(GXEaseExponentialIn::create), 1.0f, 0.999f},
        {"exponential in at 0.5", kind(GXEaseExponentialIn::create), 0.5f, 0.03125f - 0.001f},
        {"exponential out at 1", kind(GXEaseExponentialOut::create), 1.0f, 1.0f},
        {"exponential out at 0.5", kind(GXEaseExponentialOut::create), 0.5f, 1 - 0.03125f},
        {"exponential in-out at 0", kind(GXEaseExponentialInOut::create), 0.0f, 0.00048828125f},
        {"exponential in-out at 1", kind(GXEaseExponentialInOut::create), 1.0f, 0.99951171875f},
        {"sine in at 0.5", kind(GXEaseSineIn::create), 0.5f, 1 - std::sqrt(0.5f)},
        {"sine out at 0.5", kind(GXEaseSineOut::create), 0.5f, std::sqrt(0.5f)},
        {"sine in-out at 0.25", kind(GXEaseSineInOut::create), 0.25f, 0.5f * (1 - std::sqrt(0.5f))},
        {"elastic in at 0", kind([](GXActionInterval* p) { return GXEaseElasticIn::create(p); }), 0.0f, 0.0f},
        {"elastic in at 1", kind([](GXActionInterval* p) { return GXEaseElasticIn::create(p); }), 1.0f, 1.0f},
        // With u = -0.5 and s = 0.075: -2^-5 × sin(-0.575 × 2π / 0.3).
        {"elastic in at 0.5", kind([](GXActionInterval* p) { return GXEaseElasticIn::create(p); }), 0.5f,
         static_cast<float>(-std::pow(2.0, -5.0) * std::sin(-0.575 * 2 * M_PI / 0.3))},
        {"elastic out at 0.5", kind([](GXActionInterval* p) { return GXEaseElasticOut::create(p); }), 0.5f,
         static_cast<float>(std::pow(2.0, -5.0) * std::sin(0.425 * 2 * M_PI / 0.3) + 1)},
        {"elastic in-out at 0.75", kind([](GXActionInterval* p) { return GXEaseElasticInOut::create(p, 0.45f); }),
         0.75f, static_cast<float>(0.5 * std::pow(2.0, -5.0) * std::sin((0.5 - 0.1125) * 2 * M_PI / 0.45) + 1)},
        {"bounce plain", kind(GXEaseBounce::create), 0.3f, 0.3f},
        {"bounce out first arc", kind(GXEaseBounceOut::create), 0.2f, 7.5625f * 0.04f},
        {"bounce out touches 1", kind(GXEaseBounceOut::create), 1 / 2.75f, 1.0f},
        {"bounce out second arc", kind(GXEaseBounceOut::create), 0.6f, 7.5625f * 0.0029752f + 0.75f},
        {"bounce out last arc", kind(GXEaseBounceOut::create), 1.0f, 1.0f},
        {"bounce in", kind(GXEaseBounceIn::create), 0.8f, 1 - 7.5625f * 0.04f},
        {"bounce in-out first half", kind(GXEaseBounceInOut::create), 0.4f, 0.5f * (1 - 7.5625f * 0.04f)},
        {"bounce in-out second half", kind(GXEaseBounceInOut::create), 0.6f, 0.5f * 7.5625f * 0.04f + 0.5f},
        {"back in dips below 0", kind(GXEaseBackIn::create), 0.42f, 0.42f * 0.42f * (2.70158f * 0.42f - 1.70158f)},
        {"back in at 1", kind(GXEaseBackIn::create), 1.0f, 1.0f},
        {"back out overshoots", kind(GXEaseBackOut::create), 0.6f, 0.16f * (2.70158f * -0.4f + 1.70158f) + 1},
        {"back in-out first half", kind(GXEaseBackInOut::create), 0.25f,
         0.5f * 0.25f * (3.5949094f * 0.5f - 2.5949094f)},
        {"back in-out second half", kind(GXEaseBackInOut::create), 0.75f,
         0.5f * 0.25f * (3.5949094f * -0.5f + 2.5949094f) + 1},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(ease(c.make, c.t), c.expected, 2e-6f) << c.name;
    }
}

TEST_F(EaseTest, ExponentialInEndsShortOfTheWholeDelta)
{
    // Exact equality: exponential in at t = 1 gives 2^0 − 0.001, short of the whole change.
    EXPECT_EQ(ease([](GXActionInterval* p) { return GXEaseExponentialIn::create(p); }, 1.0f), 0.999f);
}

TEST_F(EaseTest, BackInHasItsMinimumNearPointFourTwo)
{
    float lowest = 0;
    float where = 0;
    // Samples t at 0, 0.01 … 1 and keeps the lowest value; lowest starts at 0, the value at t = 0,
    // so only a dip below zero moves it.
    for (int i = 0; i <= 100; ++i) {
        float t = i / 100.0f;
        float value = ease([](GXActionInterval* p) { return GXEaseBackIn::create(p); }, t);
        if (value < lowest) {
            lowest = value;
            where = t;
        }
    }
    // Setting the derivative of t²(2.70158 t − 1.70158) to zero gives t = 2 × 1.70158 / (3 ×
    // 2.70158) ≈ 0.42, where the curve is about −0.1.
    EXPECT_NEAR(lowest, -0.1f, 0.001f);
    EXPECT_NEAR(where, 0.42f, 0.011f);
}

TEST_F(EaseTest, RunsForTheInnerDurationOnItsOwnClock)
{
    auto* pProbe = TimeProbe::create(2);
    auto* pEase = GXEaseIn::create(pProbe, 2);
    // The ease took its duration from the probe when it was created; changing the probe's duration
    // afterwards leaves the ease at 2 s.
    pProbe->setDuration(5);
    EXPECT_EQ(pEase->getDuration(), 2.0f);
    run(pEase, {0.0f, 1.0f});
    // After 1 s of 2 the ease time is 0.5, and ease-in rate 2 hands the probe 0.25.
    EXPECT_EQ(pProbe->last, 0.25f);
    // The ease drives the probe through update only, so the probe's own elapsed time never moves.
    EXPECT_EQ(pProbe->getElapsed(), 0.0f);
    pEase->step(1.0f);
    EXPECT_TRUE(pEase->isDone());
    EXPECT_EQ(pEase->getInnerAction(), pProbe);
}

TEST_F(EaseTest, ReversesWrapTheInnerReverseWithTheirParameter)
{
    auto* pProbe = TimeProbe::create(1);
    auto* pReverse = static_cast<GXEaseIn*>(GXEaseIn::create(pProbe, 2)->reverse());
    // The reverse of ease-in rate 2 keeps the class with rate 1/2, around a new inner action
    // rather than the probe.
    EXPECT_EQ(pReverse->getRate(), 0.5f);
    EXPECT_NE(pReverse->getInnerAction(), pProbe);

    auto* pBackOut = GXEaseBackIn::create(TimeProbe::create(1))->reverse();
    // Back-in reverses to back-out, and elastic-out reverses to elastic-in with the same period.
    EXPECT_NE(dynamic_cast<GXEaseBackOut*>(pBackOut), nullptr);
    auto* pElasticIn = dynamic_cast<GXEaseElasticIn*>(GXEaseElasticOut::create(TimeProbe::create(1), 0.6f)->reverse());
    ASSERT_NE(pElasticIn, nullptr);
    EXPECT_EQ(pElasticIn->getPeriod(), 0.6f);
}

TEST_F(EaseTest, ElasticInOutWithPeriodZeroKeepsTheFallback)
{
    auto* pEase = GXEaseElasticInOut::create(TimeProbe::create(1), 0);
    pEase->startWithTarget(nullptr);
    pEase->update(0);
    // At t = 0 the period of 0 is kept; the update at 0.5 replaces it with the fallback, and both
    // copy and reverse carry that value.
    EXPECT_EQ(pEase->getPeriod(), 0.0f);
    pEase->update(0.5f);
    EXPECT_EQ(pEase->getPeriod(), 0.45000002f);
    EXPECT_EQ(static_cast<GXEaseElastic*>(pEase->copy()->autorelease())->getPeriod(), 0.45000002f);
    EXPECT_EQ(static_cast<GXEaseElastic*>(pEase->reverse())->getPeriod(), 0.45000002f);
}

TEST_F(EaseTest, NamedCopiesDropTheTagThePlainCopyKeepsIt)
{
    auto* pPlain = GXActionEase::create(TimeProbe::create(1));
    auto* pNamed = GXEaseSineIn::create(TimeProbe::create(1));
    auto* pRate = GXEaseOut::create(TimeProbe::create(3), 4);
    for (GXAction* pAction : std::initializer_list<GXAction*>{pPlain, pNamed, pRate}) {
        pAction->setTag(9);
    }
    // The plain ease's copy keeps tag 9, while the named curve and the rate ease give their copies
    // the default -1.
    EXPECT_EQ(static_cast<GXAction*>(pPlain->copy()->autorelease())->getTag(), 9);
    EXPECT_EQ(static_cast<GXAction*>(pNamed->copy()->autorelease())->getTag(), -1);
    auto* pRateCopy = static_cast<GXEaseOut*>(pRate->copy()->autorelease());
    EXPECT_EQ(pRateCopy->getTag(), -1);
    EXPECT_EQ(pRateCopy->getRate(), 4.0f);
    EXPECT_EQ(pRateCopy->getDuration(), 3.0f);
    // The rate copy keeps rate and duration but owns a copy of the inner action.
    EXPECT_NE(pRateCopy->getInnerAction(), pRate->getInnerAction());
}

TEST_F(EaseTest, ElasticAroundASequenceDrivesItBackIntoItsFirstAction)
{
    // Split 0.05. Elastic-in with period 0.3 passes about 0.088 at t = 0.75
    // and -0.125 at t = 0.8: its time swings back into the first action.
    auto* pSequence =
        GXSequence::create(ProbeInterval::create(0.1f, "a", &log), ProbeInterval::create(1.9f, "b", &log), nullptr);
    auto* pEase = GXEaseElasticIn::create(pSequence);
    pEase->startWithTarget(nullptr);
    pEase->update(0.75f);
    // At 0.75 the curve's value is past the 0.05 split, so b's start is the fourth of five
    // entries, followed by its update.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[3], "b start");
    log.clear();
    pEase->update(0.8f);
    ASSERT_EQ(log.size(), 4u);
    // At 0.8 the value falls below the split: b is given 0 and stopped, a restarts, and a's time,
    // −0.125 / 0.05 = −2.5, starts with a minus sign, which the prefix check finds.
    EXPECT_EQ((ProbeLog{log[0], log[1], log[2]}), (ProbeLog{"b 0", "b stop", "a start"}));
    EXPECT_EQ(log[3].rfind("a -", 0), 0u) << log[3];
}

}  // namespace
