/*
 * Checks the options pop-up over the main menu: its music, effects and vibration switches, the
 * control and slide choices, that it blocks touches to the menu, its statistics button, and how a
 * malformed option string is read. The user's options are digits read by index: 0 to 2 are the
 * switches, 3 is the control type and 4 is the slide type. SetUp opens the options at z 16 on a
 * fresh menu, waits 0.6 s for them to come in, and clears the sounds. at() gives the centre of a
 * pair's first node as the point to touch.
 */
#include "audio/AudioEngine.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/Option.h"
#include "game/screens/UserStat.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

class OptionTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        m_pLayer = runMenu();
        ASSERT_NE(m_pLayer, nullptr);
        m_pOption = Option::create();
        m_pOption->MakeInitialPos();
        m_pLayer->addChild(m_pOption, 16);
        // 0.6 s lets the options slide in before any touch, so touches land where at() says.
        tickFor(0.6f);
        m_sounds.clear();
    }
    gx::GXPoint at(Option::Pair pair) const { return centreOf(m_pOption->getPair(pair).first); }

    KZMainLayer* m_pLayer = nullptr;
    Option* m_pOption = nullptr;
};

TEST_F(OptionTest, ASwitchFlipsItsDigitWhenTheTouchEnds)
{
    const struct {
        Option::Pair pair;
        int digit;
        bool* flag;
    } cases[] = {
        {Option::kMusic, 0, &g_musicOn}, {Option::kEffects, 1, &g_effectOn}, {Option::kVibration, 2, &g_vibrationOn}};
    // For each switch: touching down changes nothing, and lifting flips the digit from 1 to 0,
    // clears its global flag, and swaps which node of the pair is visible.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digit);
        const gx::GXPoint point = at(c.pair);
        touchBegin(point.x, point.y);
        EXPECT_EQ(m_pUser->getUserOption(c.digit), 1) << "nothing changes before the touch ends";
        touchEnd(point.x, point.y);
        EXPECT_EQ(m_pUser->getUserOption(c.digit), 0);
        EXPECT_FALSE(*c.flag);
        EXPECT_EQ(m_pOption->getPair(c.pair).first->getOpacity(), 0);
        EXPECT_EQ(m_pOption->getPair(c.pair).second->getOpacity(), 255);
    }
    EXPECT_EQ(gxaudio::AudioEngine::sharedEngine()->getBackgroundMusicVolume(), 0.0f);
    // A new user is read back from the save, so digit 0 being 0 there shows the change was written
    // at once.
    KZUserInfo* saved = KZUserInfo::create();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getUserOption(0), 0) << "saved at once";
    saved->release();
    const gx::GXPoint music = at(Option::kMusic);
    // A second tap turns music back on and restores the volume from 0 to 1.
    tap(music.x, music.y);
    EXPECT_TRUE(g_musicOn);
    EXPECT_EQ(gxaudio::AudioEngine::sharedEngine()->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(OptionTest, EndingOutsideOnlyClicks)
{
    const gx::GXPoint music = at(Option::kMusic);
    touchBegin(music.x, music.y);
    // Lifting at (900, 60), away from the switch, plays the minor click but leaves the digit and
    // the flag as they were.
    touchEnd(900, 60);
    EXPECT_EQ(m_pUser->getUserOption(0), 1);
    EXPECT_TRUE(g_musicOn);
    EXPECT_TRUE(heard("ButtonMinor.mp3"));
}

TEST_F(OptionTest, OnlyTheOtherControlTypeChangesAnything)
{
    m_pGameInfo->m_nControlType = 0;
    const gx::GXPoint current = at(Option::kControl0);
    // Tapping the control type already chosen (0) leaves digit 3 at 0. Only the other type writes
    // the digit and the game info.
    tap(current.x, current.y);
    EXPECT_EQ(m_pUser->getUserOption(3), 0);
    const gx::GXPoint other = at(Option::kControl1);
    tap(other.x, other.y);
    EXPECT_EQ(m_pUser->getUserOption(3), 1);
    EXPECT_EQ(m_pGameInfo->m_nControlType, 1);
    const gx::GXPoint slide = at(Option::kSlide2);
    tap(slide.x, slide.y);
    EXPECT_EQ(m_pUser->getUserOption(4), 2);
    EXPECT_EQ(m_pGameInfo->m_nSlideType, 2);
}

TEST_F(OptionTest, TheOptionsAreModal)
{
    // (760, 243) lies over the mode scroll under the options, which must hear no click while the
    // options are open.
    tap(760, 243);
    tickFor(0.5f);
    EXPECT_FALSE(heard("ButtonClick.mp3")) << "the mode scroll under the options hears nothing";
    keepFrame("options");
}

TEST_F(OptionTest, TheStatisticsButtonOpensTheStatistics)
{
    tap(at(Option::kUserStat).x, at(Option::kUserStat).y);
    EXPECT_NE(childOf<UserStat>(m_pOption), nullptr);
}

// A save whose option string is short or holds other characters: each bad
// digit reads as the template's, with a log line, and the options open.
TEST_F(OptionTest, AWrongControlTypeReadsAsTheTemplate)
{
    const struct {
        const char* saved;
        int control;
        int slide;
    } cases[] = {{"1", 1, 0}, {"11x19", 1, 0}, {"11112", 1, 2}, {"", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        m_pUser->getSaveDictionary()->setObject(gx::GXString::create(c.saved), "ControlType");
        ASSERT_TRUE(m_pUser->WriteUserData());
        // Capture starts after the write, so only lines from loading the save are checked.
        gx::test::GXLogCapture log;
        KZUserInfo* loaded = KZUserInfo::create();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->getUserOption(3), c.control);
        EXPECT_EQ(loaded->getUserOption(4), c.slide);
        EXPECT_EQ(log.contains("Option digit"), std::string(c.saved) != "11112");
        loaded->release();
    }
    // Puts the slide digit back to 0 in the running user after the cases are done.
    m_pUser->UpdateUserOption(4, 0);
}

}  // namespace
