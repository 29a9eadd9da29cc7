#include "game/match/KZStandstillWatch.h"
#include "tests/game/netplay/NetMatchFixture.h"
#include "tests/harness/GXLogCapture.h"

// A network match in which nothing moves (no clock, no serve, no point, no
// ball going from one fighter to the other) while the link stays up ends as if the peer had left,
// within a bound; a match that moves is never cut.

namespace {

class StandstillTest : public NetMatchTest {
protected:
    void TearDown() override
    {
        m_pDirector->setSkipDraw(false);
        NetMatchTest::TearDown();
    }

    // Level at 1 : 1 in the sudden death, this side on the position given,
    // the ball dropped onto the court at x (design pixels).
    KZPlayLayer* suddenDeathBall(int position, float x)
    {
        KZPlayLayer* match = playingNetworkMatch(position, 0, 1);
        if (!match) {
            return nullptr;
        }
        m_pGameInfo->m_nScore[0] = m_pGameInfo->m_nScore[1] = 1;
        m_pGameInfo->m_fRemainTime = 0;
        match->suddenDeath = true;
        putBallInPlay(match, gx::GXPoint(x, 150), b2Vec2(0, 0));
        return match;
    }
};

// The stuck pair of a busy run: in a sudden death each side saw the ball come
// down on the other's half, so each waits for the point the other must give,
// and no clock runs any more to end the match. The right-hand side has no
// rally restart of its own; it waited for ever.
TEST_F(StandstillTest, ASuddenDeathWaitingForAPointNobodyGivesEndsAsIfThePeerHadLeft)
{
    const int boundFrames = static_cast<int>(KZStandstillWatch::Limit() * 60.0f);
    m_pDirector->setSkipDraw(true);
    KZPlayLayer* match = suddenDeathBall(2, 420.0f);
    ASSERT_NE(match, nullptr);
    match->retain();
    gx::test::GXLogCapture log;
    tick(boundFrames - 120);
    EXPECT_FALSE(match->IsHeldByConnection()) << "not before the bound";
    tick(240);
    EXPECT_TRUE(log.contains("Nothing has happened in the match"));
    EXPECT_TRUE(match->IsHeldByConnection()) << "the match ends as if the peer had left";
    EXPECT_FALSE(match->isFinishStarted()) << "no result nobody played";
    match->release();
}

// The stuck pair of an idle run: in a sudden death the ball came down right
// onto the middle of a fighter's head and the computer player stood still
// under it, so the ball bounced there for minutes, never to either court;
// each bounce met a fighter, and that kept the match looking alive.
TEST_F(StandstillTest, ABallBouncingOnOneStillFightersHeadEndsAsIfThePeerHadLeft)
{
    const int boundFrames = static_cast<int>(KZStandstillWatch::Limit() * 60.0f);
    m_pDirector->setSkipDraw(true);
    KZPlayLayer* match = suddenDeathBall(1, 420.0f);
    ASSERT_NE(match, nullptr);
    match->retain();
    KZMonster* fighter = match->monsters[0];
    putBallInPlay(match, gx::GXPoint(fighter->getPositionX(), 450), b2Vec2(0, 0));
    gx::test::GXLogCapture log;
    const unsigned int before = match->getMoves();
    tick(boundFrames - 120);
    EXPECT_FALSE(match->IsHeldByConnection()) << "not before the bound";
    EXPECT_EQ(match->getMoves(), before + 1) << "the ball met the fighter, and nothing else moved";
    tick(240);
    EXPECT_TRUE(log.contains("Nothing has happened in the match"));
    EXPECT_TRUE(match->IsHeldByConnection()) << "the match ends as if the peer had left";
    match->release();
}

// A rally whose ball hangs in the air is long, but its clock runs: the
// clock ends it, not the standstill's bound.
TEST_F(StandstillTest, AMatchWhoseClockRunsIsNotCut)
{
    const int boundFrames = static_cast<int>(KZStandstillWatch::Limit() * 60.0f);
    m_pDirector->setSkipDraw(true);
    KZPlayLayer* match = playingNetworkMatch(1, 0, 1);
    ASSERT_NE(match, nullptr);
    match->retain();
    gx::test::GXLogCapture log;
    match->ballBody->SetGravityScale(0);
    m_pGameInfo->m_fRemainTime = 85.0f;
    tick(boundFrames + 120);
    EXPECT_FALSE(log.contains("Nothing has happened in the match"));
    EXPECT_FALSE(match->IsHeldByConnection());
    match->release();
}

}  // namespace
