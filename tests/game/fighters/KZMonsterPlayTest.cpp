#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/GXDirector.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXESRenderer.h"
#include "engine/shaders/gxGLStateCache.h"
#include "game/fighters/KZMonster.h"
#include "tests/game/fighters/FighterMovesFixture.h"

namespace {

// Two computer fighters play by themselves over a scripted ball; the frames
// of a jump, a slide and a knock-down are written for people to look at.
class ComputerPlayTest : public FighterMovesTest {
protected:
    void SetUp() override
    {
        FighterMovesTest::SetUp();
        // Pictures drawn off screen by other tests leave their own target,
        // projection, clear colour and GL state behind: the court is drawn as the game draws it.
        glBindFramebuffer(GL_FRAMEBUFFER, gx::EAGLView::sharedEGLView()->renderer()->defaultFrameBuffer());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gx::gxGLInvalidateStateCache();
        gx::GXDirector* director = gx::GXDirector::sharedDirector();
        director->setProjection(director->getProjection());
        // The arena's own fighter plays by itself too.
        m_pGameInfo->m_nGameMode = 5;
        m_pGameInfo->m_bPlaying = true;
        addPair(3, 5);
        for (KZMonster* fighter : {m_pLeft, m_pRight}) {
            fighter->movementEventsEnabled = true;
            fighter->ballFollowType = 0;
            fighter->hold = false;
        }
        tick(2);
        m_leftStandingTop = drawnTop(m_pLeft);
        m_rightStandingTop = drawnTop(m_pRight);
    }

    // One frame of play: the ball's flight moves on, both fighters decide.
    void play(const std::function<bool()>& done, int limit = 240)
    {
        for (int frame = 0; frame < limit; ++frame) {
            m_forecast.apexCountdown = std::max(0.0f, m_forecast.apexCountdown - 1.0f / 60.0f);
            m_forecast.landingCountdown = std::max(0.0f, m_forecast.landingCountdown - 1.0f / 60.0f);
            m_pLeft->ProcessAI(&m_forecast);
            m_pRight->ProcessAI(&m_forecast);
            tick();
            if (done()) {
                return;
            }
        }
        ADD_FAILURE() << "the play never got there";
    }

    // The highest row, in design points, where something is drawn over the
    // fighter's place on the ground.
    float drawnTop(KZMonster* fighter)
    {
        const gx::GXSize view = gx::GXDirector::sharedDirector()->getWinSizeInPixels();
        const float toViewX = view.width / 960.0f;
        const float toViewY = view.height / 640.0f;
        const int left = static_cast<int>((fighter->getPositionX() - 40.0f) * toViewX);
        const int right = static_cast<int>((fighter->getPositionX() + 40.0f) * toViewX);
        for (int y = static_cast<int>(view.height) - 1; y >= 0; --y) {
            for (int x = left; x <= right; x += 2) {
                uint8_t p[4] = {};
                glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
                if (p[0] + p[1] + p[2] > 60) {
                    return y / toViewY;
                }
            }
        }
        return -1.0f;
    }

    float m_leftStandingTop = 0.0f;
    float m_rightStandingTop = 0.0f;
};

TEST_F(ComputerPlayTest, JumpSlideAndKnockDown)
{
    ASSERT_GT(m_rightStandingTop, kGround);

    // A high ball drops onto the right fighter: it jumps to meet it.
    m_forecast.ballMotion[2] = m_pRight->getPositionX();
    m_forecast.ballMotion[3] = 500.0f;
    m_forecast.predictedApex = gx::GXPoint(m_pRight->getPositionX(), 500.0f);
    m_forecast.apexCountdown = 0.15f;
    m_forecast.predictedLanding = gx::GXPoint(m_pRight->getPositionX(), kGround);
    m_forecast.landingCountdown = 1.0f;
    play([&] { return m_pRight->jumpPhase == 2; });
    writeFrame("fighter-jump.png");
    EXPECT_GT(drawnTop(m_pRight), m_rightStandingTop + 80.0f) << "the right fighter is drawn high in the air";
    play([&] { return m_pRight->jumpPhase == 0; });

    // The ball flies far over the left half, landing soon: the left fighter slides.
    const float leftStart = m_pLeft->getPositionX();
    m_forecast.ballMotion[2] = 60.0f;
    m_forecast.ballMotion[3] = 180.0f;
    m_forecast.predictedApex = gx::GXPoint(60.0f, 180.0f);
    m_forecast.apexCountdown = 0.0f;
    m_forecast.predictedLanding = gx::GXPoint(60.0f, kGround);
    m_forecast.landingCountdown = 0.4f;
    play([&] { return m_pLeft->bodyState == 3 && m_pLeft->getPositionX() < leftStart - 100.0f; });
    writeFrame("fighter-slide.png");
    EXPECT_LT(m_pLeft->getPositionX(), leftStart - 100.0f);

    // A hard hit with little health left knocks the right fighter down.
    m_forecast.landingCountdown = 0.0f;
    m_pRight->health = 2.0f;
    m_pRight->HealthSet(60.0f);
    play([&] { return m_pRight->bodyState == 10; });
    tick(40);
    writeFrame("fighter-knockdown.png");
    EXPECT_LT(drawnTop(m_pRight), m_rightStandingTop - 20.0f) << "the right fighter lies on the ground";
}

}  // namespace
