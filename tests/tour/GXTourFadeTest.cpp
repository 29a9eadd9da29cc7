#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/support/GXRandom.h"
#include "tour/TourApplication.h"
#include "tour/TourNextLayer.h"
#include "tour/TourScenes.h"
#include "tour/scenes/TourCrowdScene.h"
#include "tour/scenes/TourNodeScene.h"
#include "tour/scenes/TourParticleScene.h"
#include "tour/scenes/TourProgressScene.h"
#include "tour/scenes/TourSpriteScene.h"
#include "tour/scenes/TourTextScene.h"
#include "tour/scenes/TourTileMapScene.h"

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
    // Replaces the running scene by the tour's scene of that name, seeded,
    // and lets it run for some refreshes.
    void showScene(const char* name, int frames)
    {
        const auto& scenes = tour::tourScenes();
        const auto found = std::find_if(scenes.begin(), scenes.end(), [name](const tour::TourSceneEntry& entry) {
            return entry.name == std::string(name);
        });
        ASSERT_NE(found, scenes.end()) << name;
        refresh(2);
        gxRandomSeed(1);
        m_pDirector->replaceScene(tour::tourScene(static_cast<std::size_t>(found - scenes.begin())));
        refresh(frames);
    }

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
constexpr GXRGB kTextBackground = {40, 30, 60};
constexpr GXRGB kParticleBackground = {20, 20, 35};
constexpr GXRGB kTileMapBackground = {25, 35, 45};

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
        {"text", [](GXTourFadeTest* test) { return test->running<tour::TourTextScene>(); }, kTextBackground},
        {"particles", [](GXTourFadeTest* test) { return test->running<tour::TourParticleScene>(); },
         kParticleBackground},
        {"tile maps", [](GXTourFadeTest* test) { return test->running<tour::TourTileMapScene>(); }, kTileMapBackground},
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

TEST_F(GXTourFadeTest, TheParticleSceneShowsItsFire)
{
    showScene("Particles", 60);
    ASSERT_TRUE(running<tour::TourParticleScene>());
    EXPECT_TRUE(pixelNear(30, 30, kParticleBackground));
    int flames = 0;
    for (int y = 160; y < 260; y += 4) {
        for (int x = 200; x < 280; x += 4) {
            flames += !pixelNear(x, y, kParticleBackground, 40);
        }
    }
    EXPECT_GT(flames, 40) << "flames above the fire's emitter, of 500 spots";
}

TEST_F(GXTourFadeTest, TheTileMapSceneShowsItsTiles)
{
    showScene("Tile maps", 2);
    ASSERT_TRUE(running<tour::TourTileMapScene>());
    EXPECT_TRUE(pixelNear(30, 30, kTileMapBackground));
    EXPECT_TRUE(pixelNear(84, 424, {220, 40, 40}, 8)) << "the orthogonal map's top-left tile";
    EXPECT_TRUE(pixelNear(124, 424, {40, 200, 60}, 8)) << "and the one beside it";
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

TEST_F(GXTourFadeTest, TheTextSceneShowsItsLabelsInTheirPlaces)
{
    const auto& scenes = tour::tourScenes();
    const auto text = std::find_if(scenes.begin(), scenes.end(),
                                   [](const tour::TourSceneEntry& entry) { return std::string(entry.name) == "Text"; });
    ASSERT_NE(text, scenes.end());
    refresh(1);
    m_pDirector->replaceScene(tour::tourScene(static_cast<size_t>(text - scenes.begin())));
    refresh(2);
    ASSERT_TRUE(running<tour::TourTextScene>());
    const char* output = std::getenv("GX_TEST_OUTPUT");
    gxWriteRGBAToPNG(std::string(output && *output ? output : "/tmp") + "/gx-tour-text.png", s_pSurface->lastFrame(),
                     s_pSurface->lastFrameWidth(), s_pSurface->lastFrameHeight());

    // The columns of a row band, in design coordinates, where the colour is
    // close to the one asked for.
    const auto columnsOf = [&](int bottom, int top, GXRGB colour) {
        std::pair<int, int> span{960, -1};
        for (int y = bottom; y < top; ++y) {
            for (int x = 0; x < 960; ++x) {
                if (pixelNear(x, y, colour, 40)) {
                    span = {std::min(span.first, x), std::max(span.second, x)};
                }
            }
        }
        return span;
    };
    EXPECT_TRUE(pixelNear(30, 30, kTextBackground));
    // The strip is 600 wide from x 180: lines sit at its left edge, its
    // middle and its right edge.
    const auto left = columnsOf(375, 405, {255, 255, 255});
    const auto centre = columnsOf(305, 335, {120, 230, 255});
    const auto right = columnsOf(235, 265, {255, 140, 160});
    EXPECT_NEAR(left.first, 180, 6);
    EXPECT_NEAR((centre.first + centre.second) / 2, 480, 6);
    EXPECT_NEAR(right.second, 780, 6);
    EXPECT_GT(columnsOf(500, 560, {255, 210, 60}).second, 0) << "the title in the game's font";
    EXPECT_GT(columnsOf(95, 145, {255, 255, 255}).second, 0) << "the shadowed label";
}

}  // namespace
}  // namespace gx
