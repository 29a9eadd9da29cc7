#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/foundation/GXArray.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/support/GXRandom.h"
#include "tour/TourApplication.h"
#include "tour/TourCaption.h"
#include "tour/TourNextLayer.h"
#include "tour/TourScenes.h"
#include "tour/scenes/TourArmatureScene.h"
#include "tour/scenes/TourBitmapFontScene.h"
#include "tour/scenes/TourCrowdScene.h"
#include "tour/scenes/TourEffectsScene.h"
#include "tour/scenes/TourGameArtScene.h"
#include "tour/scenes/TourLayoutFileScene.h"
#include "tour/scenes/TourMenuScene.h"
#include "tour/scenes/TourNodeScene.h"
#include "tour/scenes/TourParticleScene.h"
#include "tour/scenes/TourProgressScene.h"
#include "tour/scenes/TourSoundScene.h"
#include "tour/scenes/TourSpriteScene.h"
#include "tour/scenes/TourTextEntryScene.h"
#include "tour/scenes/TourTextScene.h"
#include "tour/scenes/TourTileMapScene.h"
#include "tour/scenes/TourWidgetScene.h"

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
    const uint8_t* pixelAt(int x, int y) const
    {
        const int row = s_pSurface->lastFrameHeight() - 1 - y;
        return s_pSurface->lastFrame().data() + (static_cast<size_t>(row) * s_pSurface->lastFrameWidth() + x) * 4;
    }
    // Without a message, for the scans of whole areas below, which look at
    // hundreds of thousands of pixels.
    bool isNear(int x, int y, GXRGB expected, int tolerance) const
    {
        const uint8_t* pixel = pixelAt(x, y);
        return std::abs(pixel[0] - expected.r) <= tolerance && std::abs(pixel[1] - expected.g) <= tolerance &&
               std::abs(pixel[2] - expected.b) <= tolerance;
    }
    ::testing::AssertionResult pixelNear(int x, int y, GXRGB expected, int tolerance = 2)
    {
        const uint8_t* pixel = pixelAt(x, y);
        if (isNear(x, y, expected, tolerance)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is (" << int(pixel[0]) << ", " << int(pixel[1]) << ", "
               << int(pixel[2]) << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
    }

    // Jumps to the tour's scene of that name, draws it, and writes the frame
    // into the test output folder for a person to look at.
    void showScene(const char* name, const char* file)
    {
        const auto& scenes = tour::tourScenes();
        const auto found = std::find_if(scenes.begin(), scenes.end(), [&](const tour::TourSceneEntry& entry) {
            return std::string(entry.name) == name;
        });
        ASSERT_NE(found, scenes.end()) << name;
        refresh(1);
        m_pDirector->replaceScene(tour::tourScene(static_cast<size_t>(found - scenes.begin())));
        refresh(2);
        writeFrame(file);
    }
    void writeFrame(const char* file)
    {
        const char* output = std::getenv("GX_TEST_OUTPUT");
        gxWriteRGBAToPNG(std::string(output && *output ? output : "/tmp") + "/" + file, s_pSurface->lastFrame(),
                         s_pSurface->lastFrameWidth(), s_pSurface->lastFrameHeight());
    }
    // The first and last columns, in design coordinates, where a band of rows
    // shows a colour close to the one asked for; (960, -1) when none does.
    std::pair<int, int> columnsOf(int bottom, int top, GXRGB colour)
    {
        std::pair<int, int> span{960, -1};
        for (int y = bottom; y < top; ++y) {
            for (int x = 0; x < 960; ++x) {
                if (isNear(x, y, colour, 40)) {
                    span = {std::min(span.first, x), std::max(span.second, x)};
                }
            }
        }
        return span;
    }

    // Pixels of the last frame inside [x0, x1) x [y0, y1), design coordinates.
    int countPixels(int x0, int y0, int x1, int y1, GXRGB colour, bool equal)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                count += isNear(x, y, colour, 2) == equal ? 1 : 0;
            }
        }
        return count;
    }
    int pixelsOf(int x0, int y0, int x1, int y1, GXRGB colour) { return countPixels(x0, y0, x1, y1, colour, true); }
    int pixelsOtherThan(int x0, int y0, int x1, int y1, GXRGB colour)
    {
        return countPixels(x0, y0, x1, y1, colour, false);
    }

    // The tour's index of the scene of that name.
    static std::size_t tourStop(const std::string& name)
    {
        const auto& scenes = tour::tourScenes();
        const auto found = std::find_if(scenes.begin(), scenes.end(),
                                        [&name](const tour::TourSceneEntry& entry) { return entry.name == name; });
        return static_cast<std::size_t>(found - scenes.begin());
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
constexpr GXRGB kTextEntryBackground = {30, 50, 60};
constexpr GXRGB kBitmapFontBackground = {30, 50, 70};
constexpr GXRGB kParticleBackground = {20, 20, 35};
constexpr GXRGB kArmatureBackground = {40, 30, 50};
constexpr GXRGB kTileMapBackground = {25, 35, 45};
constexpr GXRGB kSoundBackground = {20, 30, 50};
constexpr GXRGB kGameArtStrip = {45, 35, 70};
constexpr GXRGB kEffectsBackground = {40, 40, 70};
constexpr GXRGB kMenuBackground = {35, 45, 55};
constexpr GXRGB kLayoutFileBackground = {30, 40, 60};
constexpr GXRGB kWidgetBackground = {35, 45, 40};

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
        {"text entry", [](GXTourFadeTest* test) { return test->running<tour::TourTextEntryScene>(); },
         kTextEntryBackground},
        {"bitmap font", [](GXTourFadeTest* test) { return test->running<tour::TourBitmapFontScene>(); },
         kBitmapFontBackground},
        {"particles", [](GXTourFadeTest* test) { return test->running<tour::TourParticleScene>(); },
         kParticleBackground},
        {"armature", [](GXTourFadeTest* test) { return test->running<tour::TourArmatureScene>(); },
         kArmatureBackground},
        {"tile maps", [](GXTourFadeTest* test) { return test->running<tour::TourTileMapScene>(); }, kTileMapBackground},
        {"sound", [](GXTourFadeTest* test) { return test->running<tour::TourSoundScene>(); }, kSoundBackground},
        {"game art", [](GXTourFadeTest* test) { return test->running<tour::TourGameArtScene>(); }, kGameArtStrip},
        {"effects", [](GXTourFadeTest* test) { return test->running<tour::TourEffectsScene>(); }, kEffectsBackground},
        {"menus", [](GXTourFadeTest* test) { return test->running<tour::TourMenuScene>(); }, kMenuBackground},
        {"ui", [](GXTourFadeTest* test) { return test->running<tour::TourWidgetScene>(); }, kWidgetBackground},
        {"layout file", [](GXTourFadeTest* test) { return test->running<tour::TourLayoutFileScene>(); },
         kLayoutFileBackground},
        {"nodes again", [](GXTourFadeTest* test) { return test->running<tour::TourNodeScene>(); }, kNodeBackground},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.name);
        tap(700, 100);
        refresh(2);
        ASSERT_NE(dynamic_cast<GXTransitionFade*>(m_pDirector->getRunningScene()), nullptr) << "a tap starts a fade";
        // Halfway the curtain is drawn, black over the whole screen; a frame
        // either side of the middle lets through a twentieth of a scene (of a
        // bright sky, 13 and the 16-bit surface's rounding).
        refresh(static_cast<int>(tour::kTourFadeTime * 30) - 1);
        EXPECT_TRUE(pixelNear(945, 500, {0, 0, 0}, 16));

        refreshThroughAFade();
        ASSERT_TRUE(stop.isRunning(this));
        EXPECT_TRUE(pixelNear(945, 500, stop.background));
    }
}

// Every scene, those added later too, says what it is: its title, one line
// on what it shows and how to go on, readable over whatever it draws and
// within the screen.
TEST_F(GXTourFadeTest, EverySceneIsCaptionedWithItsTitleAnExplanationAndTheHint)
{
    const auto& scenes = tour::tourScenes();
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        SCOPED_TRACE(scenes[index].name);
        refresh(1);
        m_pDirector->replaceScene(tour::tourScene(index));
        refresh(2);
        GXNode* caption = m_pDirector->getRunningScene()->getChildByTag(tour::kTourCaptionTag);
        ASSERT_NE(caption, nullptr);
        auto* title = dynamic_cast<GXLabelTTF*>(caption->getChildByTag(tour::kTourCaptionTitleTag));
        auto* explanation = dynamic_cast<GXLabelTTF*>(caption->getChildByTag(tour::kTourCaptionExplanationTag));
        auto* hint = dynamic_cast<GXLabelTTF*>(caption->getChildByTag(tour::kTourCaptionHintTag));
        ASSERT_TRUE(title && explanation && hint);
        EXPECT_STREQ(title->getString(), scenes[index].name);
        EXPECT_STREQ(explanation->getString(), scenes[index].explanation);
        EXPECT_STREQ(hint->getString(), "Click or tap to go on");

        // One line each, the title clear of the hint beside it.
        const GXSize titleSize = title->getContentSize();
        const GXSize explanationSize = explanation->getContentSize();
        EXPECT_LE(titleSize.width + hint->getContentSize().width + 24, tour::kTourCaptionWidth);
        EXPECT_LE(explanationSize.width, tour::kTourCaptionWidth) << "the explanation runs off the screen";
        EXPECT_LT(explanationSize.height, 2 * explanation->getFontSize()) << "the explanation takes more than a line";

        // Drawn over the scene, left-aligned at the margin: the title's
        // white and the explanation's yellow run across their boxes.
        const int top = 640 - 14;
        const int explanationTop = top - static_cast<int>(titleSize.height);
        const auto titleColumns = columnsOf(explanationTop, top, {255, 255, 255});
        const auto explanationColumns =
            columnsOf(explanationTop - static_cast<int>(explanationSize.height), explanationTop, {255, 236, 150});
        EXPECT_NEAR(titleColumns.first, 26, 6);
        EXPECT_GT(titleColumns.second, 24 + 0.8 * titleSize.width);
        EXPECT_NEAR(explanationColumns.first, 26, 6);
        EXPECT_GT(explanationColumns.second, 24 + 0.9 * explanationSize.width);
    }
}

// Walkers side by side keep their distance through a whole walk there and
// back: nobody walks through a neighbour.
TEST_F(GXTourFadeTest, TheCrowdsWalkersNeverWalkThroughEachOther)
{
    showScene("Crowd", 1);
    ASSERT_TRUE(running<tour::TourCrowdScene>());
    GXSpriteBatchNode* crowd = nullptr;
    GXArray* children = m_pDirector->getRunningScene()->getChildren();
    for (unsigned int i = 0; i < children->count() && !crowd; ++i) {
        crowd = dynamic_cast<GXSpriteBatchNode*>(children->objectAtIndex(i));
    }
    ASSERT_NE(crowd, nullptr);
    GXArray* figures = crowd->getChildren();
    ASSERT_GT(figures->count(), 20u);
    // Four seconds cover a walk there and back, looked at every tenth of a
    // second; only the actions run, nothing needs drawing.
    for (int step = 0; step < 40; ++step) {
        m_pDirector->getScheduler()->update(0.1f);
        std::map<int, std::vector<GXSprite*>> rows;
        for (unsigned int i = 0; i < figures->count(); ++i) {
            auto* figure = static_cast<GXSprite*>(figures->objectAtIndex(i));
            rows[static_cast<int>(std::lround(figure->getPositionY()))].push_back(figure);
        }
        for (auto& [y, row] : rows) {
            std::sort(row.begin(), row.end(),
                      [](GXSprite* a, GXSprite* b) { return a->getPositionX() < b->getPositionX(); });
            for (std::size_t i = 1; i < row.size(); ++i) {
                const float width = row[i]->getBoundingBox().size.width;
                ASSERT_GE(row[i]->getPositionX() - row[i - 1]->getPositionX(), width * 0.8f)
                    << "row at " << y << ", walkers " << i - 1 << " and " << i << ", step " << step;
            }
        }
    }
}

TEST_F(GXTourFadeTest, TheBitmapFontSceneShowsItsTextAndTheStatistics)
{
    refresh(1);
    m_pDirector->replaceScene(tour::tourScene(tourStop("Bitmap font")));
    refresh(40);
    ASSERT_TRUE(running<tour::TourBitmapFontScene>());
    EXPECT_TRUE(pixelNear(945, 500, kBitmapFontBackground));
    // The paragraph: coloured glyph boxes, on lines centred on the middle.
    EXPECT_GT(pixelsOtherThan(180, 300, 780, 460, kBitmapFontBackground), 5000);
    EXPECT_EQ(pixelsOtherThan(0, 300, 120, 460, kBitmapFontBackground), 0);
    EXPECT_EQ(pixelsOtherThan(840, 300, 960, 460, kBitmapFontBackground), 0);
    // The statistics at the bottom left, in white; none once the scene has gone.
    EXPECT_GT(pixelsOf(0, 0, 100, 100, {255, 255, 255}), 100);
    m_pDirector->replaceScene(tour::tourScene(0));
    refresh(2);
    EXPECT_EQ(pixelsOf(0, 0, 100, 100, {255, 255, 255}), 0);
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

TEST_F(GXTourFadeTest, TheGameArtSceneShowsTheKnightOnTheStageWithTheKit)
{
    showScene("Game art", "gx-tour-game-art.png");
    ASSERT_TRUE(running<tour::TourGameArtScene>());
    EXPECT_TRUE(pixelNear(945, 500, kGameArtStrip));
    EXPECT_TRUE(pixelNear(700, 100, {251, 213, 140}, 4)) << "the court";
    EXPECT_TRUE(pixelNear(400, 450, {134, 216, 255}, 6)) << "the sky";
    EXPECT_TRUE(pixelNear(250, 215, {154, 168, 188}, 20)) << "the knight's armour, left of the net";
    EXPECT_TRUE(pixelNear(480, 300, {254, 201, 216}, 30)) << "the net in the middle";
    EXPECT_TRUE(pixelNear(670, 300, {71, 93, 70}, 8)) << "the meadow dimmed by the dim sheet";

    // The OK button shows its pressed face while held (its shadow gone under
    // it), and a tap on it plays its sound without leaving the scene.
    constexpr GXRGB kOutline = {45, 35, 70};
    const int raised = pixelsOf(700, 240, 760, 280, kOutline);
    s_pSurface->touchesBegan({{EAGLView::kMouseTouchIdentifier, 729, 640 - 261}});
    refresh(1);
    EXPECT_LT(pixelsOf(700, 240, 760, 280, kOutline), raised);
    s_pSurface->touchesEnded({{EAGLView::kMouseTouchIdentifier, 729, 640 - 261}});
    refresh(1);
    EXPECT_EQ(pixelsOf(700, 240, 760, 280, kOutline), raised);
    refreshThroughAFade();
    EXPECT_TRUE(running<tour::TourGameArtScene>());
}

TEST_F(GXTourFadeTest, TheTileMapSceneShowsItsTiles)
{
    showScene("Tile maps", 2);
    ASSERT_TRUE(running<tour::TourTileMapScene>());
    EXPECT_TRUE(pixelNear(30, 30, kTileMapBackground));
    EXPECT_TRUE(pixelNear(84, 424, {220, 40, 40}, 8)) << "the orthogonal map's top-left tile";
    EXPECT_TRUE(pixelNear(124, 424, {40, 200, 60}, 8)) << "and the one beside it";
}

TEST_F(GXTourFadeTest, ATapOnAChipOfTheUISceneWorksTheChipAndStaysInTheScene)
{
    showScene("UI", "gx-tour-ui.png");
    ASSERT_TRUE(running<tour::TourWidgetScene>());
    EXPECT_TRUE(pixelNear(930, 610, kWidgetBackground));
    // The first chip of the top-left panel spans (50, 450) to (110, 490).
    EXPECT_TRUE(pixelNear(80, 470, {250, 200, 60}));
    EXPECT_TRUE(pixelNear(15, 220, {70, 110, 170})) << "the list's first item, at its top";
    EXPECT_TRUE(pixelNear(15, 45, kWidgetBackground)) << "the items below the list are cut off";
    EXPECT_TRUE(pixelNear(900, 150, {230, 90, 70})) << "the first page";
    EXPECT_TRUE(pixelNear(958, 150, kWidgetBackground)) << "and not the second, right of it";
    tap(80, 640 - 470);
    refresh(2);
    EXPECT_TRUE(running<tour::TourWidgetScene>()) << "no fade began";
    EXPECT_TRUE(pixelNear(80, 470, {90, 200, 250})) << "the chip took the next colour";
}

TEST_F(GXTourFadeTest, TheArmatureSceneShowsTheXmlAndBinaryWalkersBesideTheJsonOne)
{
    showScene("Armature", "gx-tour-armature.png");
    ASSERT_TRUE(running<tour::TourArmatureScene>());
    EXPECT_TRUE(pixelNear(480, 320, {255, 0, 0})) << "the JSON walker's body, four times its size";
    EXPECT_TRUE(pixelNear(180, 280, {255, 0, 0})) << "the XML walker's body, three times its size";
    EXPECT_TRUE(pixelNear(180, 364, {0, 128, 0}, 4)) << "the XML walker's head, tinted half green";
    EXPECT_TRUE(pixelNear(780, 280, {255, 0, 0})) << "the binary walker's body";
    EXPECT_TRUE(pixelNear(780, 364, {0, 128, 0}, 4)) << "the binary walker's head";
}

TEST_F(GXTourFadeTest, TheLayoutFileSceneShowsTheFilesWidgetsAndPlaysItsAnimation)
{
    showScene("Layout file", "gx-tour-layout-file.png");
    ASSERT_TRUE(running<tour::TourLayoutFileScene>());
    constexpr GXRGB kRootPanel = {20, 60, 30};
    constexpr GXRGB kFramedPicture = {30, 80, 220};
    // The file's root panel, half as large again; its framed picture at the
    // animation's first frame.
    EXPECT_TRUE(pixelNear(800, 80, kRootPanel, 6));
    EXPECT_TRUE(pixelNear(519, 124, kFramedPicture, 6));
    EXPECT_TRUE(pixelNear(630, 124, kRootPanel, 6));
    // A second later the timeline has slid it 80 file points to the right.
    refresh(70);
    writeFrame("gx-tour-layout-file-later.png");
    EXPECT_TRUE(pixelNear(519, 124, kRootPanel, 6)) << "the picture left its first place";
    EXPECT_TRUE(pixelNear(630, 124, kFramedPicture, 6)) << "and stands at the animation's end";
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
    showScene("Text", "gx-tour-text.png");
    ASSERT_TRUE(running<tour::TourTextScene>());
    EXPECT_TRUE(pixelNear(30, 30, kTextBackground));
    // The strip is 600 wide from x 180: lines sit at its left edge, its
    // middle and its right edge.
    const auto left = columnsOf(375, 405, {255, 255, 255});
    const auto centre = columnsOf(305, 335, {120, 230, 255});
    const auto right = columnsOf(235, 265, {255, 140, 160});
    EXPECT_NEAR(left.first, 180, 6);
    EXPECT_NEAR((centre.first + centre.second) / 2, 480, 6);
    EXPECT_NEAR(right.second, 780, 6);
    EXPECT_GT(columnsOf(460, 500, {255, 210, 60}).second, 0) << "the title in the game's font";
    EXPECT_GT(columnsOf(95, 145, {255, 255, 255}).second, 0) << "the shadowed label";
}

TEST_F(GXTourFadeTest, TheTextEntrySceneTakesANameTypedIntoItsBox)
{
    showScene("Text entry", "gx-tour-text-entry-before.png");
    ASSERT_TRUE(running<tour::TourTextEntryScene>());
    EXPECT_EQ(columnsOf(350, 410, {255, 255, 255}).second, -1) << "only the grey placeholder in the box";
    EXPECT_GT(columnsOf(350, 410, {127, 127, 127}).second, 0);

    // A press on the box, as the window's mouse sends it, opens the keyboard.
    s_pSurface->touchesBegan({{EAGLView::kMouseTouchIdentifier, 480, 640 - 380}});
    s_pSurface->touchesEnded({{EAGLView::kMouseTouchIdentifier, 480, 640 - 380}});
    ASSERT_TRUE(s_pSurface->isKeyboardShown());
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "Brimmy");
    EXPECT_TRUE(s_pSurface->handleEvent(typed));
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(s_pSurface->handleEvent(enter));
    EXPECT_FALSE(s_pSurface->isKeyboardShown()) << "Return closes the keyboard";
    refresh(1);
    writeFrame("gx-tour-text-entry.png");

    const auto name = columnsOf(350, 410, {255, 255, 255});
    EXPECT_GT(name.second - name.first, 100) << "the name in white across the box";
}

// The menu scene's column of buttons stands at x 240 to 440: the first,
// centred at y 400, paints the lamp at (640, 260) to (760, 380) in its next
// colour; the third, at y 240, is disabled.
TEST_F(GXTourFadeTest, AClickOnAMenuButtonPressesItWithoutTurningThePage)
{
    showScene("Menus", "gx-tour-menus.png");
    ASSERT_TRUE(running<tour::TourMenuScene>());
    constexpr GXRGB kNormalFace = {60, 120, 220};
    constexpr GXRGB kPressedFace = {250, 170, 40};
    EXPECT_TRUE(pixelNear(260, 400, kNormalFace, 4));
    EXPECT_TRUE(pixelNear(260, 240, {130, 130, 130}, 4)) << "the disabled button";
    EXPECT_TRUE(pixelNear(700, 320, {240, 240, 240}, 4)) << "the lamp, white at first";

    s_pSurface->touchesBegan({{EAGLView::kMouseTouchIdentifier, 340, 640 - 400}});
    refresh(1);
    EXPECT_TRUE(pixelNear(260, 400, kPressedFace, 4)) << "held down, the button shows its pressed look";
    s_pSurface->touchesEnded({{EAGLView::kMouseTouchIdentifier, 340, 640 - 400}});
    refreshThroughAFade();
    ASSERT_TRUE(running<tour::TourMenuScene>()) << "the click went to the button, not to the tour";
    EXPECT_TRUE(pixelNear(260, 400, kNormalFace, 4));
    EXPECT_TRUE(pixelNear(700, 320, {230, 60, 60}, 4)) << "the lamp in its next colour";

    // The mouse again: finger 0 may still be down from an earlier test.
    s_pSurface->touchesBegan({{EAGLView::kMouseTouchIdentifier, 800, 600}});
    s_pSurface->touchesEnded({{EAGLView::kMouseTouchIdentifier, 800, 600}});
    refresh(2);
    ASSERT_NE(dynamic_cast<GXTransitionFade*>(m_pDirector->getRunningScene()), nullptr)
        << "a tap beside the buttons starts a fade";
    refreshThroughAFade();
    EXPECT_TRUE(running<tour::TourWidgetScene>()) << "and moves on";
}

// Taps as an impatient child gives them: bursts within one frame and taps at
// random moments. Scenes dropped before they ran must go with the director;
// the leak check at the program's exit sees any that stay.
TEST_F(GXTourFadeTest, BurstsOfTapsLeaveNoSceneBehind)
{
    refresh(2);
    tap(480, 320);
    tap(480, 320);
    tap(480, 320);
    refreshThroughAFade();
    EXPECT_TRUE(running<tour::TourSpriteScene>()) << "the last tap of a burst wins";

    std::mt19937 random(7);
    for (int frame = 0; frame < 90; ++frame) {
        for (int taps = static_cast<int>(random() % 4); taps > 0; --taps) {
            tap(static_cast<float>(random() % 960), static_cast<float>(random() % 640));
        }
        refresh(1);
    }
    refreshThroughAFade();
    EXPECT_NE(m_pDirector->getRunningScene(), nullptr);
}

}  // namespace
}  // namespace gx
