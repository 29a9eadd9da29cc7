#include "engine/platform/linux/GXLifeCycle.h"
#include "game/screens/KZPauseLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/MessageBox.h"
#include "game/screens/Option.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

// Escape on a desktop is "back": it pauses a match, closes a pop-up, and on
// the title asks before the game ends.
class EscapeTest : public TutorialTest {
protected:
    void TearDown() override
    {
        gx::GXLifeCycle::sharedLifeCycle()->reset();
        TutorialTest::TearDown();
    }
    void escape()
    {
        key(SDLK_ESCAPE, true);
        key(SDLK_ESCAPE, false);
        tickFor(0.5f);
    }
    KZPlayLayer* startPlainMatch()
    {
        startMatch(1);
        m_pUser->SetTutorialState(-1);
        m_pDirector->replaceScene(KZPlayLayer::scene());
        tickFor(5.0f);
        return g_currentPlayLayer;
    }
};

TEST_F(EscapeTest, OnTheMenuItAsksBeforeTheGameEnds)
{
    KZMainLayer* layer = runMenu();
    ASSERT_NE(layer, nullptr);
    escape();
    MessageBox* box = childOf<MessageBox>(layer);
    ASSERT_NE(box, nullptr) << "a question, not an end";
    EXPECT_STREQ(box->getTitle(), "Leave Brimvale?");
    EXPECT_FALSE(gx::GXLifeCycle::sharedLifeCycle()->isEndRequested());

    escape();
    EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "a second Escape answers no";
    EXPECT_FALSE(gx::GXLifeCycle::sharedLifeCycle()->isEndRequested());

    escape();
    box = childOf<MessageBox>(layer);
    ASSERT_NE(box, nullptr);
    box->MenuCallback(box->getAcceptItem());
    tickFor(0.5f);
    EXPECT_TRUE(gx::GXLifeCycle::sharedLifeCycle()->isEndRequested()) << "yes ends the game";
}

TEST_F(EscapeTest, APopUpClosesAndTheScreenUnderItStays)
{
    KZMainLayer* layer = runMenu();
    ASSERT_NE(layer, nullptr);
    Option* option = Option::create();
    ASSERT_NE(option, nullptr);
    layer->addChild(option, 20);
    tickFor(0.5f);
    escape();
    EXPECT_EQ(childOf<Option>(layer), nullptr) << "the options closed";
    EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "and the menu did not ask to quit";
    EXPECT_EQ(menu(), layer);
}

TEST_F(EscapeTest, InAMatchItOpensThePausePanelAndThenResumes)
{
    KZPlayLayer* match = startPlainMatch();
    ASSERT_NE(match, nullptr);
    ASSERT_EQ(match->tutorial, nullptr);
    EXPECT_FALSE(match->pauseShown);
    escape();
    EXPECT_TRUE(match->pauseShown);
    EXPECT_NE(childOf<KZPauseLayer>(match), nullptr);
    EXPECT_FALSE(gx::GXLifeCycle::sharedLifeCycle()->isEndRequested());
    escape();
    tickFor(1.0f);
    EXPECT_FALSE(match->pauseShown) << "Escape on the pause panel goes back to the match";
    EXPECT_EQ(childOf<KZPauseLayer>(match), nullptr);
}

// A screen goes back a screen: the arcade's selection goes back to the menu,
// which is not asked to quit.
TEST_F(EscapeTest, OnAScreenItGoesBackAScreen)
{
    runMenu();
    m_pGameInfo->m_nGameMode = 0;
    m_pGameInfo->m_nNetworkGame = 0;
    m_pDirector->replaceScene(KZSelectLayer::scene());
    tickFor(1.0f);
    ASSERT_NE(runningLayer<KZSelectLayer>(), nullptr);
    escape();
    tickFor(1.0f);
    ASSERT_NE(menu(), nullptr) << "back on the menu";
    EXPECT_EQ(childOf<MessageBox>(menu()), nullptr);
}

}  // namespace
