/*
 * Fixture for widget tests that check drawn pixels: a running scene holds a touch group, sprite
 * frames for the widget pictures come from a plist, and touches enter through the GL view. A test
 * adds widgets to the group, ticks to draw a frame, then reads that frame's pixels through
 * pixelNear or expectPixels. The constants at the end are the colours those pictures are expected
 * to show.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "tests/harness/GXHeadlessHostTest.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTestGL.h"

namespace gx::test {

// Widgets on a screen as a program shows them: a touch group in a running
// scene of the headless host, touched through the GL view's entry points and
// read back from the frame it drew, one pixel a point, y up.
class WidgetScreenTest : public GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        GXHeadlessHostTest::SetUp();
        // Set before the scene runs, so every frame is drawn with the 2D projection from the first
        // tick on.
        m_pDirector->setProjection(kGXDirectorProjection2D);
        GXScene* scene = GXScene::create();
        m_pGroup = ui::TouchGroup::create();
        scene->addChild(m_pGroup);
        m_pDirector->runWithScene(scene);
        GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            resourcePath("widgets/widgets.plist").c_str());
        tick();
    }
    void TearDown() override
    {
        // Purged before the harness tears down, so frames loaded for one test are gone before the
        // next test loads them again.
        GXSpriteFrameCache::purgeSharedSpriteFrameCache();
        GXHeadlessHostTest::TearDown();
    }

    static std::string widgetImage(const std::string& name) { return resourcePath("widgets/" + name + ".png"); }

    void touch(void (GXEGLViewProtocol::*phase)(int, int[], float[], float[]), float x, float y)
    {
        int ids[] = {3};
        float xs[] = {x};
        // Same flip as the other touch helpers: design y 100 becomes view y 668.
        float ys[] = {768.0f - y};
        (GXEGLView::sharedOpenGLView()->*phase)(1, ids, xs, ys);
    }
    void press(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesBegin, x, y); }
    void move(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesMove, x, y); }
    void release(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesEnd, x, y); }
    void tap(float x, float y)
    {
        press(x, y);
        release(x, y);
    }

    // The last drawn frame's pixel.
    GXTestPixel pixel(int x, int y)
    {
        GXTestPixel p{};
        // Reads one RGBA byte quadruple at (x, y), origin at the lower left, straight into the
        // pixel struct, which must hold r, g, b and a as four consecutive bytes.
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
        return p;
    }
    ::testing::AssertionResult pixelNear(int x, int y, GXTestPixel expected, int tolerance = 3)
    {
        const GXTestPixel p = pixel(x, y);
        for (int c = 0; c < 4; ++c) {
            // Channels are walked from r by offset, again relying on those four consecutive bytes.
            const int got = (&p.r)[c];
            const int want = (&expected.r)[c];
            // Each channel may differ by up to tolerance either way: with the default 3, a wanted
            // 70 accepts 67 to 73 and fails at 74.
            if (got - want > tolerance || want - got > tolerance) {
                return ::testing::AssertionFailure() << "at (" << x << ", " << y << "): " << p << ", not " << expected;
            }
        }
        return ::testing::AssertionSuccess();
    }
    void expectPixels(const std::vector<PixelCase>& cases)
    {
        for (const PixelCase& c : cases) {
            // Each failed pixel is tagged with its case's description, so one call reports every
            // mismatch, not just the first.
            EXPECT_TRUE(pixelNear(c.x, c.y, c.expected)) << c.what;
        }
    }

    ui::TouchGroup* m_pGroup = nullptr;
};

// The generated widget pictures' colours.
constexpr GXTestPixel kButtonNormal{70, 130, 230, 255};
constexpr GXTestPixel kPressedColour{250, 170, 40, 255};
constexpr GXTestPixel kDisabledColour{130, 130, 130, 255};
constexpr GXTestPixel kBoxColour{230, 230, 230, 255};
constexpr GXTestPixel kCrossColour{40, 190, 70, 255};
constexpr GXTestPixel kCrossDisabledColour{70, 70, 70, 255};
constexpr GXTestPixel kTrackColour{60, 60, 90, 255};
constexpr GXTestPixel kFillColour{90, 200, 120, 255};
constexpr GXTestPixel kBallColour{240, 240, 240, 255};
constexpr GXTestPixel kYellow{255, 255, 0, 255};

}  // namespace gx::test
