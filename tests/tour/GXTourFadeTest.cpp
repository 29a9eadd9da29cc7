#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "tour/TourApplication.h"
#include "tour/TourNextLayer.h"
#include "tour/scenes/TourCrowdScene.h"
#include "tour/scenes/TourNodeScene.h"
#include "tour/scenes/TourProgressScene.h"
#include "tour/scenes/TourSpriteScene.h"

namespace gx {
namespace {

struct GXRGB {
    int r, g, b;
};

// The tour in this process, as the host runs it headless: the application
// launched on a 960 by 640 surface, the virtual clock ticked once a refresh,
// and taps sent through the GL view as the window's mouse sends them.
class GXTourFadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!s_pSurface) {
            s_pSurface = EAGLView::viewWithFrame(GXRect(0, 0, 960, 640), GXSurfaceKind::kHeadless,
                                                 kEAGLColorFormatRGBA8, GL_DEPTH24_STENCIL8_OES);
            ASSERT_NE(s_pSurface, nullptr);
            s_pSurface->retain();
            s_pSurface->setKeepLastFrame(true);
        }
        s_pSurface->makeCurrent();
        static_cast<GXFileUtilsLinux*>(GXFileUtils::sharedFileUtils())->setResourceRootPath(GX_RESOURCES_DIR);
        m_pDirector = GXDirector::sharedDirector();
        m_pDirector->setClock(&m_clock);
        ASSERT_TRUE(m_application.applicationDidFinishLaunching());
    }
    void TearDown() override { m_pDirector->purgeDirector(); }

    void refresh(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            m_clock.tick();
            m_pDirector->mainLoop();
        }
    }
    // Enough refreshes for a fade to run its course and the director to
    // take the incoming scene as its own.
    void refreshThroughAFade() { refresh(static_cast<int>(tour::kTourFadeTime * 60) + 3); }

public:
    // Public for the table of stops below.
    template <typename Scene>
    bool running()
    {
        return dynamic_cast<Scene*>(m_pDirector->getRunningScene()) != nullptr;
    }

protected:
    void tap(float x, float y)
    {
        int ids[] = {0};
        float xs[] = {x};
        float ys[] = {y};
        GXEGLView* view = GXEGLView::sharedOpenGLView();
        view->handleTouchesBegin(1, ids, xs, ys);
        view->handleTouchesEnd(1, ids, xs, ys);
    }

    // A point in design coordinates, y upwards, on the last frame drawn.
    ::testing::AssertionResult pixelNear(int x, int y, GXRGB expected, int tolerance = 2)
    {
        const int row = s_pSurface->lastFrameHeight() - 1 - y;
        const uint8_t* pixel =
            s_pSurface->lastFrame().data() + (static_cast<size_t>(row) * s_pSurface->lastFrameWidth() + x) * 4;
        if (std::abs(pixel[0] - expected.r) <= tolerance && std::abs(pixel[1] - expected.g) <= tolerance &&
            std::abs(pixel[2] - expected.b) <= tolerance) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is (" << int(pixel[0]) << ", " << int(pixel[1]) << ", "
               << int(pixel[2]) << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
    }

    static EAGLView* s_pSurface;
    GXVirtualClock m_clock;
    GXDirector* m_pDirector = nullptr;
    tour::TourApplication m_application;
};

EAGLView* GXTourFadeTest::s_pSurface = nullptr;

// Corners each scene leaves to its background.
constexpr GXRGB kNodeBackground = {20, 30, 70};
constexpr GXRGB kSpriteBackground = {30, 30, 40};
constexpr GXRGB kCrowdBackground = {110, 170, 90};
constexpr GXRGB kProgressBackground = {30, 40, 30};

TEST_F(GXTourFadeTest, ATapFadesFromSceneToSceneAndTheLastLeadsBackToTheFirst)
{
    refresh(2);
    ASSERT_TRUE(running<tour::TourNodeScene>());
    EXPECT_TRUE(pixelNear(30, 30, kNodeBackground));

    const struct {
        const char* name;
        bool (*isRunning)(GXTourFadeTest*);
        GXRGB background;
    } stops[] = {
        {"sprites", [](GXTourFadeTest* test) { return test->running<tour::TourSpriteScene>(); }, kSpriteBackground},
        {"crowd", [](GXTourFadeTest* test) { return test->running<tour::TourCrowdScene>(); }, kCrowdBackground},
        {"progress", [](GXTourFadeTest* test) { return test->running<tour::TourProgressScene>(); },
         kProgressBackground},
        {"nodes again", [](GXTourFadeTest* test) { return test->running<tour::TourNodeScene>(); }, kNodeBackground},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.name);
        tap(700, 100);
        refresh(2);
        ASSERT_NE(dynamic_cast<GXTransitionFade*>(m_pDirector->getRunningScene()), nullptr) << "a tap starts a fade";
        // Halfway the curtain is drawn, black over the whole screen; a frame
        // either side of the middle lets through a twentieth of a scene.
        refresh(static_cast<int>(tour::kTourFadeTime * 30) - 1);
        EXPECT_TRUE(pixelNear(30, 30, {0, 0, 0}, 12));

        refreshThroughAFade();
        ASSERT_TRUE(stop.isRunning(this));
        EXPECT_TRUE(pixelNear(30, 30, stop.background));
    }
}

TEST_F(GXTourFadeTest, ATouchTheNodeSceneFollowsStillMovesItsMarker)
{
    refresh(1);
    int ids[] = {0};
    float xs[] = {100};
    float ys[] = {640 - 100};
    GXEGLView::sharedOpenGLView()->handleTouchesBegin(1, ids, xs, ys);
    refresh(1);
    EXPECT_TRUE(pixelNear(100, 100, {255, 255, 255})) << "the scene's own touch handling sees the touch too";
}

}  // namespace
}  // namespace gx
