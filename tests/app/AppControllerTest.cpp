/*
 * Drives AppController through the host life cycle and checks the game's reactions. Events are
 * sent through m_pLifeCycle, the shared GXLifeCycle whose delegate the fixture set to
 * m_controller. Covered cases are pausing, saving and reminding on leaving, resuming on return,
 * leaving a network match, and dropping cached textures on a memory warning. startMatch puts a
 * match with a steadily moving ball on the running scene, and ballMoves advances two frames to
 * tell whether the scene still runs. Two more tests check that launching skips the recording speed
 * test and that the video encoder loads FFmpeg at run time.
 */
#include <fstream>
#include <string>
#include <vector>

#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/textures/GXTextureCache.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/MachineSpeed.h"
#include "game/online/VideoEncoder.h"
#include "game/screens/KZMainLayer.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "tests/app/AppFixture.h"
#include "tests/harness/KZTestTransport.h"

namespace {

using gx::GXPoint;

class AppLifeCycleTest : public AppTest {
protected:
    // A match on the running scene with a ball that moves every frame.
    KZPlayLayer* startMatch()
    {
        KZPlayLayer* match = KZPlayLayer::create();
        m_pBall = gx::GXNode::create();
        // The node moves 60 points per second forever, so every frame the scene runs changes its
        // x.
        m_pBall->runAction(gx::GXRepeatForever::create(gx::GXMoveBy::create(1.0f, GXPoint(60, 0))));
        match->addChild(m_pBall);
        m_pDirector->getRunningScene()->addChild(match);
        // One frame lets the match enter the scene and its action start before the first check.
        tick();
        return match;
    }
    bool ballMoves()
    {
        const float before = m_pBall->getPosition().x;
        tick();
        tick();
        return m_pBall->getPosition().x != before;
    }
    gx::GXDisplayLinkDirector* displayLink() { return static_cast<gx::GXDisplayLinkDirector*>(m_pDirector); }

    // Set by startMatch and null until then.
    gx::GXNode* m_pBall = nullptr;
};

TEST_F(AppLifeCycleTest, LeavingAndComingBackPausesTheMatchSavesAndRemindsOnce)
{
    KZPlayLayer* match = startMatch();
    HC::PlayMusic("test-sounds/tune.mp3", true);
    ASSERT_TRUE(ballMoves());
    ASSERT_GT(loudness(), 0.05);

    // Becoming inactive pauses the director and the match's connection but schedules nothing;
    // reminders come only on entering the background.
    m_pLifeCycle->resignActive();
    EXPECT_TRUE(m_pDirector->isPaused());
    EXPECT_TRUE(match->isConnectionPaused());
    EXPECT_FALSE(ballMoves());
    EXPECT_TRUE(m_controller.getScheduledReminders().empty());

    // The clock moves 5 s ahead so the save time and the reminder show they are taken when the app
    // leaves. The save's "Time" reads kNow + 5 = 1800000005, and the reminder fires 86410 s later,
    // at 1800086415.
    KZClock::setNow(kNow + 5);
    m_pLifeCycle->enterBackground();
    EXPECT_TRUE(displayLink()->isAnimationStopped());
    EXPECT_LT(loudness(), 1e-4) << "the music pauses in the background";
    gx::GXDictionary* save =
        gx::GXDictionary::newWithContentsOfFile(KZUserInfo::sharedInstance()->getSavePath().c_str());
    ASSERT_NE(save, nullptr);
    EXPECT_STREQ(save->stringForKey("Time")->getCString(), std::to_string(kNow + 5).c_str());
    save->release();
    ASSERT_EQ(m_controller.getScheduledReminders().size(), 1u);
    const AppReminder& reminder = m_controller.getScheduledReminders()[0];
    EXPECT_EQ(reminder.fireDate, kNow + 5 + 86410);
    EXPECT_EQ(reminder.badgeNumber, 1);
    EXPECT_EQ(reminder.alertBody, "Your fighters miss you! Come back for a match.");
    EXPECT_EQ(reminder.alertAction, "Play");

    // Back in the foreground, the display link and the music restart, but the game stays paused
    // until it is active again.
    m_pLifeCycle->enterForeground();
    EXPECT_FALSE(displayLink()->isAnimationStopped());
    EXPECT_GT(loudness(), 0.05) << "the music goes on in the foreground";
    EXPECT_TRUE(m_pDirector->isPaused()) << "still inactive";

    // Becoming active resumes the director and the connection and clears every scheduled reminder
    // and the badge.
    m_pLifeCycle->becomeActive();
    EXPECT_FALSE(m_pDirector->isPaused());
    EXPECT_FALSE(match->isConnectionPaused());
    EXPECT_EQ(match->getConnectionPauseCount(), 0);
    EXPECT_TRUE(m_controller.getScheduledReminders().empty());
    EXPECT_EQ(m_controller.getBadgeNumber(), 0);
    EXPECT_TRUE(ballMoves());
    HC::StopMusic();
}

TEST_F(AppLifeCycleTest, EachStayInTheBackgroundSchedulesOneReminderUntilTheGameIsActiveAgain)
{
    // Two stays in the background without becoming active in between leave two reminders.
    for (int stay = 0; stay < 2; ++stay) {
        m_pLifeCycle->enterBackground();
        m_pLifeCycle->enterForeground();
    }
    EXPECT_EQ(m_controller.getScheduledReminders().size(), 2u);
    m_pLifeCycle->becomeActive();
    EXPECT_TRUE(m_controller.getScheduledReminders().empty());
}

TEST_F(AppLifeCycleTest, LeavingANetworkGameClosesTheMatchAndReturnsToTheMainMenu)
{
    startMatch();
    // The peer's link stands here: a send that fails would end the game before it is left.
    gx::test::KZTestTransport link;
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    // Marks the session as a network game; entering the background is expected to reset it to 0
    // and leave the match.
    gameInfo->m_nNetworkGame = 1;
    m_pLifeCycle->enterBackground();
    EXPECT_EQ(gameInfo->m_nNetworkGame, 0);
    EXPECT_EQ(g_currentPlayLayer, nullptr) << "the match is left";
    m_pLifeCycle->becomeActive();
    EXPECT_FALSE(ballMoves()) << "the left match stays frozen while the menu fades in";
    EXPECT_NE(dynamic_cast<gx::GXTransitionFade*>(m_pDirector->getRunningScene()), nullptr);
    // The fade takes a fifth of a second; then the menu alone runs.
    for (int frame = 0; frame < 15; ++frame) {
        tick();
    }
    gx::GXScene* menu = m_pDirector->getRunningScene();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(dynamic_cast<gx::GXTransitionFade*>(menu), nullptr);
    // Once the fade ends, the running scene holds only the main menu layer.
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<KZMainLayer*>(static_cast<gx::GXNode*>(menu->getChildren()->objectAtIndex(0))), nullptr);
}

// Pictures kept between matches while unused go as well: they are kept only
// while memory allows.
TEST_F(AppLifeCycleTest, AMemoryWarningDropsTexturesOnlyTheCacheHolds)
{
    gx::GXTextureCache* cache = gx::GXTextureCache::sharedTextureCache();
    ASSERT_NE(cache->addImage(bundleFile("share_default.png").c_str()), nullptr);
    ASSERT_NE(cache->addImage(bundleFile("ing_home_bn.png").c_str()), nullptr);
    // Marks this texture to be kept while unused; the warning must still drop it.
    cache->keepWhileUnused(bundleFile("ing_home_bn.png").c_str());
    // Stdout is captured so the exact warning line can be compared.
    testing::internal::CaptureStdout();
    m_pLifeCycle->memoryWarning();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MEMORY WARNING\n");
    EXPECT_EQ(cache->textureForKey(bundleFile("share_default.png").c_str()), nullptr);
    EXPECT_EQ(cache->textureForKey(bundleFile("ing_home_bn.png").c_str()), nullptr);
    EXPECT_NE(cache->textureForKey(bundleFile("ma_bg_title.png").c_str()), nullptr) << "the title on screen stays";
}

}  // namespace

TEST_F(AppLifeCycleTest, AStartDoesNotRunTheRecordingSpeedTest)
{
    // A machine no answer is kept for yet, in this process or in the folder.
    setenv("BRIMVALE_MACHINE", "start-test-machine", 1);
    // With no verdict file for this machine name, the launch below would have to measure if it ran
    // the speed test at all.
    std::filesystem::remove(MachineSpeed::verdictPath());
    const int before = MachineSpeed::measurements();
    m_controller.applicationDidFinishLaunching();
    tick();
    // Neither a measurement nor a verdict file may come from launching and drawing one frame.
    EXPECT_EQ(MachineSpeed::measurements(), before);
    EXPECT_FALSE(std::filesystem::exists(MachineSpeed::verdictPath()));
    // Removes the machine name so later tests do not see it.
    unsetenv("BRIMVALE_MACHINE");
}

// This program, like the game, is not linked with FFmpeg: the encoder opens
// its libraries at its first use and encodes.
TEST(RecorderLibrariesTest, TheEncoderOpensFFmpegWhenFirstUsed)
{
    // Scans the process's memory map on Linux for a mapped libavcodec.
    const auto mapped = [] {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line)) {
            if (line.find("libavcodec") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    // hasEncoder must leave libavcodec mapped into the process.
    ASSERT_TRUE(VideoEncoder::hasEncoder());
    EXPECT_TRUE(mapped());
    VideoEncoder encoder;
    ASSERT_TRUE(encoder.open("", 64, 48, {}));
    // One 64 by 48 RGBA frame, four bytes per pixel, all set to 200.
    std::vector<uint8_t> frame(64 * 48 * 4, 200);
    EXPECT_TRUE(encoder.encode(frame.data(), 64, 48));
    EXPECT_TRUE(encoder.finish());
    EXPECT_EQ(encoder.encodedFrames(), 1);
}
