#include <cmath>

#include "tests/game/netplay/NetMatchFixture.h"

namespace {

// The computer playing this side of a network match (an autoplayed network
// run) needs to know where the ball will land, as it does against the
// computer at home: without the forecast the left-hand side's computer ran
// for a landing that was never made and lost nearly every point. A player's
// network match makes no forecast.
class NetAutoplayForecastTest : public NetMatchTest {
protected:
    void TearDown() override
    {
        m_pGameInfo->m_bAutoplay = false;
        NetMatchTest::TearDown();
    }
};

TEST_F(NetAutoplayForecastTest, TheComputerPlayingThisSideKnowsWhereThePeersBallLands)
{
    struct Case {
        const char* what;
        int position;
        bool autoplay;
    };
    const Case cases[] = {
        {"the computer on the left", 1, true},
        {"the computer on the right", 2, true},
        {"a player on the left", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pGameInfo->m_bAutoplay = c.autoplay;
        KZPlayLayer* match = playingNetworkMatch(c.position);
        ASSERT_NE(match, nullptr);
        const gx::GXPoint untouched(-1, -1);
        match->ballForecast.predictedLanding = untouched;
        // The peer sends the ball over the net into this side's half.
        const float toward = c.position == 1 ? -1.0f : 1.0f;
        auto ball = record<PT_BallInfo>(8);
        ball.position = b2Vec2(480.0f / 32.0f, 450.0f / 32.0f);
        ball.velocity = b2Vec2(toward * 6.0f, 6.0f);
        ball.gravityScale = 1;
        deliver(ball);
        const gx::GXPoint landing = match->ballForecast.predictedLanding;
        if (!c.autoplay) {
            EXPECT_EQ(landing.x, untouched.x) << "no forecast for a player";
            m_pDirector->replaceScene(gx::GXScene::create());
            tick(2);
            continue;
        }
        EXPECT_GT(landing.x * toward, 480.0f * toward) << "in this side's half";
        EXPECT_GT(landing.x, 0.0f);
        EXPECT_LT(landing.x, 960.0f);
        EXPECT_LT(landing.y, 250.0f) << "at the fighters' height";
        EXPECT_GT(match->ballForecast.landingCountdown, 0.2f);

        // The computer walks toward it.
        KZMonster* own = match->GetMonster(0);
        const float before = std::fabs(own->getPositionX() - landing.x);
        tick(20);
        EXPECT_LT(std::fabs(own->getPositionX() - landing.x), before);
        m_pDirector->replaceScene(gx::GXScene::create());
        tick(2);
    }
}

}  // namespace
