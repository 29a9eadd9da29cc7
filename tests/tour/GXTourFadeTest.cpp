#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
    // Whether the pixel at a design point passes a test of its colour: for
    // art whose shading varies, a family of colours rather than one.
    ::testing::AssertionResult looks(int x, int y, bool (*family)(GXRGB), const char* what)
    {
        const uint8_t* pixel = pixelAt(x, y);
        if (family({pixel[0], pixel[1], pixel[2]})) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(pixel[0]) << ", "
                                             << int(pixel[1]) << ", " << int(pixel[2]) << "), not " << what;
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

// Families of colour the tour's art is painted in.
bool isGreen(GXRGB c)
{
    return c.g > c.r + 40 && c.g > c.b + 40;
}
bool isBlue(GXRGB c)
{
    return c.b > c.r + 60 && c.b > 150;
}
bool isSand(GXRGB c)
{
    return c.r > 200 && c.g > 170 && c.b < 190 && c.r > c.b + 50;
}
bool isCream(GXRGB c)
{
    return c.r > 235 && c.g > 215 && c.b > 170;
}
bool isWhite(GXRGB c)
{
    return c.r > 215 && c.g > 215 && c.b > 215;
}
bool isGrey(GXRGB c)
{
    return std::abs(c.r - c.b) < 30 && std::abs(c.r - c.g) < 30 && c.r > 120 && c.r < 235;
}
bool isOrange(GXRGB c)
{
    return c.r > 220 && c.g > 100 && c.g < 215 && c.b < 90;
}
bool isYellow(GXRGB c)
{
    return c.r > 200 && c.g > 150 && c.b < 100;
}
bool isRed(GXRGB c)
{
    return c.r > 200 && c.g < 130 && c.b < 150;
}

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

// Every scene can be made, draws its own picture under the caption, and is
// written for a person to look at: gx-tour-NN-title.png in the test output.
TEST_F(GXTourFadeTest, EverySceneIsMadeAndDrawnAndWrittenForAPersonToSee)
{
    const auto& scenes = tour::tourScenes();
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        SCOPED_TRACE(scenes[index].name);
        refresh(1);
        GXScene* scene = tour::tourScene(index);
        ASSERT_NE(scene, nullptr) << "the scene could not be made";
        m_pDirector->replaceScene(scene);
        refresh(30);
        ASSERT_EQ(m_pDirector->getRunningScene(), scene);
        std::string file = std::string(index + 1 < 10 ? "gx-tour-0" : "gx-tour-") + std::to_string(index + 1) + "-" +
                           scenes[index].name + ".png";
        std::replace(file.begin(), file.end(), ' ', '-');
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
        writeFrame(file.c_str());
        // Below the caption, a good part of the screen is the scene's own.
        const uint8_t* corner = pixelAt(945, 500);
        const GXRGB background = {corner[0], corner[1], corner[2]};
        EXPECT_GT(pixelsOtherThan(0, 0, 960, 520, background), 960 * 520 / 200);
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

TEST_F(GXTourFadeTest, TheBitmapFontSceneShowsItsTextAndNothingElse)
{
    refresh(1);
    m_pDirector->replaceScene(tour::tourScene(tourStop("Bitmap font")));
    refresh(40);
    ASSERT_TRUE(running<tour::TourBitmapFontScene>());
    EXPECT_TRUE(pixelNear(945, 500, kBitmapFontBackground));
    // The paragraph: white letters rimmed dark, on lines centred on the middle.
    EXPECT_GT(pixelsOf(160, 240, 800, 480, {255, 255, 255}), 5000);
    EXPECT_EQ(pixelsOtherThan(0, 240, 120, 480, kBitmapFontBackground), 0);
    EXPECT_EQ(pixelsOtherThan(840, 240, 960, 480, kBitmapFontBackground), 0);
    // No developer's figures in a corner: the paragraph is all there is.
    EXPECT_EQ(pixelsOtherThan(0, 0, 960, 200, kBitmapFontBackground), 0);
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

TEST_F(GXTourFadeTest, TheTileMapSceneShowsTheMeadowInEveryOrientation)
{
    showScene("Tile maps", 2);
    ASSERT_TRUE(running<tour::TourTileMapScene>());
    EXPECT_TRUE(pixelNear(30, 30, kTileMapBackground));
    // The squares, 48 points each, from (30, 120): grass in the top-left
    // corner, the path beside it one row down, the pond at the right.
    EXPECT_TRUE(looks(54, 432, isGreen, "grass"));
    EXPECT_TRUE(looks(102, 384, isSand, "the path"));
    EXPECT_TRUE(looks(438, 384, isBlue, "the pond"));
    // The diamonds' pond in the middle of their map, grass at its top tip.
    EXPECT_TRUE(looks(712, 416, isBlue, "the diamonds' pond"));
    EXPECT_TRUE(looks(712, 500, isGreen, "the diamonds' top tip"));
    EXPECT_TRUE(pixelNear(526, 470, kTileMapBackground)) << "nothing beyond the diamonds' edge";
    // The hexagons below them, grass at the top-left.
    EXPECT_TRUE(looks(567, 244, isGreen, "the hexagons' first"));
    EXPECT_GT(pixelsOtherThan(540, 30, 840, 260, kTileMapBackground), 40000);
}

TEST_F(GXTourFadeTest, ATapOnAChipOfTheUISceneWorksTheChipAndStaysInTheScene)
{
    showScene("UI", "gx-tour-ui.png");
    ASSERT_TRUE(running<tour::TourWidgetScene>());
    EXPECT_TRUE(pixelNear(930, 610, kWidgetBackground));
    // The first candy of the top-left panel spans (50, 450) to (110, 490).
    EXPECT_TRUE(looks(80, 466, isYellow, "a yellow candy"));
    EXPECT_TRUE(looks(24, 230, isCream, "the list's first card, at its top"));
    EXPECT_TRUE(pixelNear(15, 45, kWidgetBackground)) << "the items below the list are cut off";
    EXPECT_TRUE(looks(850, 60, isRed, "the first page"));
    EXPECT_TRUE(looks(900, 150, isYellow, "the sun on it"));
    EXPECT_TRUE(pixelNear(958, 150, kWidgetBackground)) << "and not the second, right of it";
    tap(80, 640 - 470);
    refresh(2);
    EXPECT_TRUE(running<tour::TourWidgetScene>()) << "no fade began";
    EXPECT_TRUE(looks(80, 466, isBlue, "the candy tinted the next colour"));
}

TEST_F(GXTourFadeTest, TheArmatureSceneShowsThreeFightersWithTheirSensorsAndATapOnOneMovesThemOn)
{
    showScene("Armature", "gx-tour-armature.png");
    ASSERT_TRUE(running<tour::TourArmatureScene>());
    for (int x : {200, 480, 760}) {
        SCOPED_TRACE(x);
        EXPECT_GT(pixelsOtherThan(x - 100, 150, x + 100, 420, kArmatureBackground), 10000) << "a fighter";
        EXPECT_GT(pixelsOf(x - 100, 150, x + 100, 420, {255, 255, 255}), 100) << "its sensors outlined in white";
    }
    // The name of the movement under each fighter, on the ground, changes
    // with a tap on the middle fighter, and the page stays. The mouse: finger
    // 0 may still be down from an earlier test.
    constexpr GXRGB kGround = {90, 70, 110};
    const int idle = pixelsOtherThan(140, 95, 260, 130, kGround);
    EXPECT_GT(idle, 50);
    s_pSurface->touchesBegan({{EAGLView::kMouseTouchIdentifier, 480, 640 - 320}});
    s_pSurface->touchesEnded({{EAGLView::kMouseTouchIdentifier, 480, 640 - 320}});
    refresh(2);
    EXPECT_TRUE(running<tour::TourArmatureScene>()) << "no fade began";
    EXPECT_NE(pixelsOtherThan(140, 95, 260, 130, kGround), idle) << "\"Idle\" became \"Run\"";

    // Below the fighters a tap turns the page, as the caption says.
    s_pSurface->touchesBegan({{EAGLView::kMouseTouchIdentifier, 480, 640 - 40}});
    s_pSurface->touchesEnded({{EAGLView::kMouseTouchIdentifier, 480, 640 - 40}});
    refresh(2);
    EXPECT_NE(dynamic_cast<GXTransitionFade*>(m_pDirector->getRunningScene()), nullptr);
    refreshThroughAFade();
    EXPECT_TRUE(running<tour::TourTileMapScene>());
}

TEST_F(GXTourFadeTest, TheLayoutFileSceneShowsTheGamesScreenAndATapCountsABadge)
{
    showScene("Layout file", "gx-tour-layout-file.png");
    ASSERT_TRUE(running<tour::TourLayoutFileScene>());
    // The feats panel at four fifths, centred below the caption: its cream
    // body and orange header.
    EXPECT_TRUE(looks(250, 100, isCream, "the panel's body"));
    EXPECT_TRUE(looks(300, 440, isOrange, "the panel's header"));
    // The first badge stands at (336, 344); its count just below it.
    constexpr GXRGB kInk = {45, 35, 70};
    const int before = pixelsOf(316, 285, 356, 320, kInk);
    tap(336, 640 - 344);
    refresh(2);
    writeFrame("gx-tour-layout-file-counted.png");
    EXPECT_TRUE(running<tour::TourLayoutFileScene>()) << "the tap went to the badge, not to the tour";
    EXPECT_NE(pixelsOf(316, 285, 356, 320, kInk), before) << "the count went from 0 to 1";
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

// The menu scene's column of pill buttons stands at x 220 to 460: the first,
// centred at y 432, tints the candy round (700, 320) its next colour; the
// third, at y 208, is locked.
TEST_F(GXTourFadeTest, AClickOnAMenuButtonPressesItWithoutTurningThePage)
{
    showScene("Menus", "gx-tour-menus.png");
    ASSERT_TRUE(running<tour::TourMenuScene>());
    EXPECT_TRUE(looks(240, 440, isBlue, "the first button's face"));
    EXPECT_TRUE(looks(240, 216, isGrey, "the locked button"));
    EXPECT_TRUE(looks(700, 320, isWhite, "the candy, white at first"));

    s_pSurface->touchesBegan({{EAGLView::kMouseTouchIdentifier, 340, 640 - 432}});
    refresh(1);
    EXPECT_TRUE(looks(240, 432, isOrange, "the pressed look of the held button"));
    s_pSurface->touchesEnded({{EAGLView::kMouseTouchIdentifier, 340, 640 - 432}});
    refreshThroughAFade();
    ASSERT_TRUE(running<tour::TourMenuScene>()) << "the click went to the button, not to the tour";
    EXPECT_TRUE(looks(240, 440, isBlue, "the face raised again"));
    EXPECT_TRUE(looks(700, 320, isRed, "the candy in its next colour"));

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
