#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/actions/GXDelayTime.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "tests/director/DirectorFixture.h"
#include "tests/layers_scenes_transitions_nodes/TouchLayer.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace gx::test {
namespace {

constexpr GXTestPixel kWhite{255, 255, 255, 255};
constexpr GXTestPixel kGreen{0, 255, 0, 255};
constexpr GXTestPixel kBlack{0, 0, 0, 255};

class TransitionFadeTest : public DirectorTest {
protected:
    // A window-filling scene of one colour with a touch layer that claims.
    GXRecordingScene* screen(const std::string& name, const _gxColor3B& color)
    {
        GXRecordingScene* scene = GXRecordingScene::create(name, &m_log);
        scene->addChild(GXSolidNode::create(color, m_pDirector->getWinSize()));
        scene->addChild(TouchLayer::create(name + "layer", &m_log, kGXTouchesOneByOne, true));
        return scene;
    }

    // One finger at the centre of the window, through the GL view as the host
    // delivers it; the director made its touch dispatcher the view's delegate.
    void send(void (GXEGLViewProtocol::*phase)(int, int[], float[], float[]), int finger)
    {
        float x = 480;
        float y = 320;
        (m_view.*phase)(1, &finger, &x, &y);
    }

    // The running-state calls of the log, without draws, swaps and updates.
    GXEventLog lifecycle() const
    {
        GXEventLog calls;
        for (const std::string& entry : m_log) {
            for (const char* kind : {".start", ".in", ".out", ".stop", ".cleanup"}) {
                if (entry.size() > std::strlen(kind) &&
                    entry.compare(entry.size() - std::strlen(kind), std::string::npos, kind) == 0) {
                    calls.push_back(entry);
                }
            }
        }
        return calls;
    }
};

TEST_F(TransitionFadeTest, OneSecondFadeFromAToBTickedByHand)
{
    GXTestFramebuffer framebuffer(960, 640);
    m_pDirector->setProjection(kGXDirectorProjection2D);
    GXRecordingScene* a = screen("a", {255, 255, 255});
    m_pDirector->runWithScene(a);
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(480, 320, kWhite, 0));
    send(&GXEGLViewProtocol::handleTouchesBegin, 0);
    EXPECT_THAT(m_log, Contains("alayer.began"));
    m_log.clear();

    GXRecordingScene* b = screen("b", {0, 255, 0});
    GXTransitionFade* fade = GXTransitionFade::create(1.0f, b, {0, 0, 0});
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getOutScene(), a);
    m_pDirector->replaceScene(fade);
    m_clock.setFrameInterval(0.25);

    // The transition starts: A is told it is leaving, B starts running (its
    // layer registers now, with dispatch already off), and the curtain is up
    // but still transparent.
    tick();
    EXPECT_EQ(m_pDirector->getRunningScene(), fade);
    EXPECT_THAT(lifecycle(), ElementsAre("a.out", "b.start"));
    ASSERT_NE(fade->getChildByTag(kSceneFade), nullptr);
    EXPECT_EQ(kSceneFade, -86050082);
    EXPECT_TRUE(framebuffer.pixelNear(480, 320, kWhite, 0));

    // Nobody hears touches now: not a new one, nor the end of A's old one.
    send(&GXEGLViewProtocol::handleTouchesBegin, 1);
    send(&GXEGLViewProtocol::handleTouchesEnd, 0);
    send(&GXEGLViewProtocol::handleTouchesEnd, 1);
    EXPECT_THAT(m_log, Not(Contains("alayer.ended")));
    EXPECT_THAT(m_log, Not(Contains("alayer.began")));
    EXPECT_THAT(m_log, Not(Contains("blayer.began")));

    // The fade's own clock starts at its first step; each later frame adds
    // 0.25 s. (A half-transparent curtain also leaves the framebuffer's own
    // alpha at 191, which nobody sees.)
    struct Frame {
        const char* what;
        GXTestPixel centre;
    } frames[] = {
        {"0 s: the curtain is transparent over A", kWhite},
        {"0.25 s: A under a half-risen curtain", {128, 128, 128, 191}},
        {"0.5 s: the curtain is opaque, B behind it", kBlack},
        {"0.75 s: B under a half-fallen curtain", {0, 128, 0, 191}},
        {"1 s: the curtain is gone", kGreen},
    };
    for (const Frame& frame : frames) {
        tick();
        EXPECT_TRUE(framebuffer.pixelNear(480, 320, frame.centre, 1)) << frame.what;
        EXPECT_EQ(m_pDirector->getRunningScene(), fade) << frame.what;
        EXPECT_THAT(lifecycle(), ElementsAre("a.out", "b.start")) << frame.what;
    }

    // The hand-over happens at a later scheduler tick.
    for (int i = 0; i < 3 && m_pDirector->getRunningScene() != b; ++i) {
        tick();
    }
    ASSERT_EQ(m_pDirector->getRunningScene(), b);
    EXPECT_THAT(lifecycle(), ElementsAre("a.out", "b.start", "a.stop", "b.in", "a.cleanup"));
    EXPECT_THAT(m_log, Contains("a.destroyed"));
    EXPECT_TRUE(framebuffer.pixelNear(480, 320, kGreen, 0));
    EXPECT_TRUE(b->isVisible());

    m_log.clear();
    send(&GXEGLViewProtocol::handleTouchesBegin, 2);
    send(&GXEGLViewProtocol::handleTouchesEnd, 2);
    EXPECT_THAT(m_log, ElementsAre("blayer.began", "blayer.ended"));
}

// A scene replaced while a fade into another one is still playing: the new
// scene runs and hears touches, and both scenes of the fade stop and go,
// however busy they were.
TEST_F(TransitionFadeTest, AFadeReplacedBeforeItsEndTakesBothItsScenesAlong)
{
    m_pDirector->runWithScene(screen("a", {255, 255, 255}));
    tick();
    GXRecordingScene* b = screen("b", {0, 255, 0});
    b->scheduleUpdate();
    b->runAction(GXDelayTime::create(10.0f));
    m_pDirector->replaceScene(GXTransitionFade::create(1.0f, b, {0, 0, 0}));
    m_clock.setFrameInterval(0.25);
    tick();
    tick();
    m_log.clear();

    m_pDirector->replaceScene(screen("c", {0, 0, 255}));
    tick();
    tick();
    EXPECT_THAT(lifecycle(), Contains("c.start"));
    EXPECT_THAT(lifecycle(), Contains("b.stop"));
    EXPECT_THAT(m_log, Contains("a.destroyed"));
    EXPECT_THAT(m_log, Contains("b.destroyed"));
    m_log.clear();
    tick();
    EXPECT_THAT(m_log, Not(Contains("b.update")));
    send(&GXEGLViewProtocol::handleTouchesBegin, 3);
    EXPECT_THAT(m_log, Contains("clayer.began"));
}

// A scene asked for at any frame of a fade, the frame of its hand-over
// included, is the one that runs: the fade ending after the request must not
// bring its own scene back over it. Asked for between frames, the request
// comes before the frame's scheduler, as a network event does.
TEST_F(TransitionFadeTest, ASceneAskedForAtAnyFrameOfAFadeIsTheOneThatRuns)
{
    // A 0.5 s fade at 0.25 s a frame ends in its fourth frame and hands
    // over in its fifth: c is asked for before each of its frames 2 to 5.
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        m_pDirector->runWithScene(screen("a", {255, 255, 255}));
        tick();
        m_pDirector->replaceScene(GXTransitionFade::create(0.5f, screen("b", {0, 255, 0}), {0, 0, 0}));
        m_clock.setFrameInterval(0.25);
        for (int i = 0; i < frame; ++i) {
            tick();
        }
        ASSERT_NE(dynamic_cast<GXTransitionFade*>(m_pDirector->getRunningScene()), nullptr)
            << "the fade still runs when c is asked for";
        m_log.clear();
        GXRecordingScene* c = screen("c", {0, 0, 255});
        m_pDirector->replaceScene(c);
        for (int i = 0; i < 4; ++i) {
            tick();
        }
        EXPECT_EQ(m_pDirector->getRunningScene(), c);
        EXPECT_THAT(lifecycle(), Not(Contains("b.in")));
        EXPECT_THAT(m_log, Contains("b.destroyed"));
        m_pDirector->purgeDirector();
        m_pDirector = GXDirector::sharedDirector();
        m_pDirector->setClock(&m_clock);
        m_pDirector->setOpenGLView(&m_view);
        m_clock.setFrameInterval(1.0 / 60);
    }
}

// The program may end half way through a fade: the director's purge takes
// the transition, both its scenes and the curtain with it.
TEST_F(TransitionFadeTest, APurgeHalfWayThroughAFadeLetsBothScenesGo)
{
    m_pDirector->runWithScene(screen("a", {255, 255, 255}));
    tick();
    m_pDirector->replaceScene(GXTransitionFade::create(1.0f, screen("b", {0, 255, 0}), {0, 0, 0}));
    m_clock.setFrameInterval(0.25);
    tick();
    tick();
    ASSERT_NE(dynamic_cast<GXTransitionFade*>(m_pDirector->getRunningScene()), nullptr);
    GXNode* curtain = m_pDirector->getRunningScene()->getChildByTag(kSceneFade);
    ASSERT_NE(curtain, nullptr);
    curtain->retain();

    m_pDirector->purgeDirector();
    EXPECT_EQ(curtain->numberOfRunningActions(), 0u) << "the curtain's fade went with the transition";
    EXPECT_THAT(m_log, Contains("a.destroyed"));
    EXPECT_THAT(m_log, Contains("b.destroyed"));
    curtain->release();

    // The next use builds a fresh director for the teardown to purge.
    m_pDirector = GXDirector::sharedDirector();
    m_pDirector->setClock(&m_clock);
    m_pDirector->setOpenGLView(&m_view);
}

TEST_F(TransitionFadeTest, FadeWithNothingRunningLeavesAFreshEmptyScene)
{
    GXScene* b = GXScene::create();
    GXTransitionFade* fade = GXTransitionFade::create(0.5f, b, {255, 0, 0});
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(fade->getOutScene(), nullptr);
    EXPECT_NE(fade->getOutScene(), b);
    EXPECT_EQ(fade->getOutScene()->getChildrenCount(), 0u);
    EXPECT_EQ(fade->getInScene(), b);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
}

TEST_F(TransitionFadeTest, CurtainTakesTheFadeColour)
{
    GXTestFramebuffer framebuffer(960, 640);
    m_pDirector->setProjection(kGXDirectorProjection2D);
    m_pDirector->runWithScene(screen("a", {255, 255, 255}));
    tick();
    m_pDirector->replaceScene(GXTransitionFade::create(1.0f, screen("b", {0, 255, 0}), {255, 0, 0}));
    m_clock.setFrameInterval(0.5);
    tick();
    tick();
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(480, 320, {255, 0, 0, 255}, 0)) << "opaque red half way through";
}

TEST_F(TransitionFadeTest, CallerErrorsStopTheProgram)
{
    GXScene* a = GXScene::create();
    m_pDirector->runWithScene(a);
    tick();
    EXPECT_DEATH(GXTransitionFade::create(1.0f, nullptr, {0, 0, 0}), "Argument scene must be non-nil");
    EXPECT_DEATH(GXTransitionFade::create(1.0f, a, {0, 0, 0}),
                 "Incoming scene must be different from the outgoing scene");
}

}  // namespace
}  // namespace gx::test
