/*
 * Draws layouts into a real framebuffer through a running scene and checks pixel colours. It
 * covers solid and gradient backgrounds, plain and nine-slice background images, missing images,
 * and clipping by stencil or scissor, alone, nested and deeper than the stencil allows. Each test
 * adds layouts to the fixture's scene, ticks to draw a frame, then samples pixels within a small
 * tolerance. Clipping tests also read GL state back to check it is left as found, and caches are
 * purged after each test so images load afresh.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/layers_scenes_transitions_nodes/GXLayerGradient.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureCache.h"
#include "extensions/studio/widgets/Layout.h"
#include "tests/director/DirectorFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace gx::test {
namespace {

using ui::Layout;

// Byte colours given to layout backgrounds; the matching GXTestPixel constants are what the
// framebuffer is compared against.
constexpr _gxColor3B kRedBytes = {255, 0, 0};
constexpr _gxColor3B kBlueBytes = {0, 0, 255};
constexpr _gxColor3B kGreenBytes = {0, 255, 0};

// The generated panel image's regions (see the generator): corners red,
// blue, magenta and orange, edges green, yellow, cyan and grey, white centre.
constexpr GXTestPixel kPanelTopLeft = kRed;
// Only the panel regions that the samples below hit get a constant.
constexpr GXTestPixel kPanelTopRight = kBlue;
constexpr GXTestPixel kPanelBottomLeft{255, 0, 255, 255};
constexpr GXTestPixel kPanelCentre = kWhite;
constexpr GXTestPixel kPanelLeftEdge{255, 255, 0, 255};

// Draws a running scene into a 960 x 640 framebuffer, one pixel a point.
class LayoutDrawTest : public DirectorTest {
protected:
    // The base SetUp makes the GL context the framebuffer needs; the 2D projection gives one pixel
    // a point, and running the scene lets tick draw it.
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_pFramebuffer = std::make_unique<GXTestFramebuffer>(960, 640);
        m_pDirector->setProjection(kGXDirectorProjection2D);
        m_pScene = GXScene::create();
        m_pDirector->runWithScene(m_pScene);
    }
    void TearDown() override
    {
        DirectorTest::TearDown();
        // Purged after the director's teardown so frames and textures loaded by one test cannot
        // satisfy the next test's loads.
        GXSpriteFrameCache::purgeSharedSpriteFrameCache();
        GXTextureCache::purgeSharedTextureCache();
    }

    // A layout filled with one colour.
    static Layout* solid(float x, float y, float width, float height, const _gxColor3B& color)
    {
        // layoutAt places and sizes the layout; this adds the one-colour background on top.
        Layout* layout = layoutAt(x, y, width, height);
        layout->setBackGroundColorType(ui::kLayoutColorSolid);
        layout->setBackGroundColor(color);
        return layout;
    }

    // A tolerance of 3 per channel lets interpolated and blended pixels pass; each failure names
    // its case.
    void expectPixels(std::initializer_list<PixelCase> cases, int tolerance = 3)
    {
        for (const PixelCase& c : cases) {
            EXPECT_TRUE(m_pFramebuffer->pixelNear(c.x, c.y, c.expected, tolerance)) << c.what;
        }
    }

    // Made once the fixture has made the GL context current.
    std::unique_ptr<GXTestFramebuffer> m_pFramebuffer;
    GXScene* m_pScene = nullptr;
};

TEST_F(LayoutDrawTest, SolidAndGradientBackgroundsFillTheLayout)
{
    // The solid layout spans x 100 to 300 and y 100 to 200, so 299 is its last column and 98 and
    // 202 lie just outside.
    m_pScene->addChild(solid(100, 100, 200, 100, kRedBytes));
    Layout* gradient = layoutAt(400, 100, 100, 200);
    gradient->setBackGroundColorType(ui::kLayoutColorGradient);
    gradient->setBackGroundGradientColors(kRedBytes, kBlueBytes);
    m_pScene->addChild(gradient);
    tick();
    // The gradient runs from its start colour at the top (y near 300) to its end colour at the
    // bottom (y near 100); samples one pixel in from each end are a step off the pure colours, and
    // y 200 is the midpoint.
    expectPixels({
        {"solid, inside", 150, 150, kRed},
        {"solid, its last column", 299, 150, kRed},
        {"left of the solid layout", 98, 150, kBlack},
        {"above the solid layout", 150, 202, kBlack},
        {"gradient, top: the start colour", 450, 298, {254, 0, 1, 255}},
        {"gradient, bottom: the end colour", 450, 101, {1, 0, 254, 255}},
        {"gradient, middle: halfway", 450, 200, {127, 0, 128, 255}},
    });

    // Switching the colour type keeps only the new type's layer.
    gradient->setBackGroundColorType(ui::kLayoutColorSolid);
    EXPECT_EQ(gradient->getBackGroundGradientLayer(), nullptr);
    ASSERT_NE(gradient->getBackGroundColorLayer(), nullptr);
    gradient->setBackGroundColor(kGreenBytes);
    tick();
    // Green at the old gradient's top shows the solid layer, not the removed gradient, now draws.
    expectPixels({{"gradient turned solid", 450, 298, kGreen}});
}

TEST_F(LayoutDrawTest, ImageBackgroundsAreCentredPlainOrStretchedInNineSlices)
{
    // The plain image: the 100 x 70 file centred in a 300 x 170 layout at
    // (100, 100), so it spans (200, 150) to (300, 220) with its 5-pixel black
    // frame; the panel inside it starts 5 pixels in.
    Layout* plain = layoutAt(100, 100, 300, 170);
    plain->setBackGroundImage(resourcePath("controls/panel.png").c_str());
    m_pScene->addChild(plain);
    // The reported texture size is the file's own, whatever the layout's size.
    EXPECT_TRUE(plain->getBackGroundImageTextureSize().equals(GXSize(100, 70)));

    // The nine-slice: the sheet's 90 x 60 frame stretched over a 300 x 180
    // layout at (500, 100) by insets that keep borders of 10, 5, 20 and 15.
    GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(resourcePath("controls/panel.plist").c_str());
    Layout* stretched = layoutAt(500, 100, 300, 180);
    stretched->setBackGroundImageScale9Enabled(true);
    // The frame resolves only because the sheet was added to the frame cache just above.
    stretched->setBackGroundImage("panel_frame", ui::kTextureResPlist);
    stretched->setBackGroundImageCapInsets(GXRect(10, 5, 60, 40));
    m_pScene->addChild(stretched);
    tick();
    // The nine-slice layout spans x 500 to 800 and y 100 to 280; corner samples sit 3 to 5 pixels
    // in from the corners, inside the fixed borders, and 803 is just past the right edge.
    expectPixels({
        {"plain: top-left corner", 207, 213, kPanelTopLeft},
        {"plain: centre", 250, 185, kPanelCentre},
        {"plain: its black frame", 202, 185, kBlack},
        {"plain: left of the image, inside the layout", 150, 185, kBlack},
        {"nine-slice: top-left corner", 503, 277, kPanelTopLeft},
        {"nine-slice: top-right corner", 795, 277, kPanelTopRight},
        {"nine-slice: bottom-left corner", 503, 103, kPanelBottomLeft},
        {"nine-slice: left edge stretched", 503, 190, kPanelLeftEdge},
        {"nine-slice: centre stretched", 650, 190, kPanelCentre},
        {"right of the nine-slice", 803, 190, kBlack},
    });

    // Switching nine-slice off reloads the same frame into a plain sprite.
    stretched->setBackGroundImageScale9Enabled(false);
    // The size reads back as the frame's 90 x 60, not the layout's 300 x 180.
    EXPECT_TRUE(stretched->getBackGroundImageTextureSize().equals(GXSize(90, 60)));
    tick();
    // Centred in the 300 x 180 layout at (500, 100), the 90 x 60 frame spans x 605 to 695 and y
    // 160 to 220, so x 560 now falls outside it.
    expectPixels({
        {"plain again: centre", 650, 190, kPanelCentre},
        {"plain again: outside the 90 x 60 frame", 560, 190, kBlack},
    });
}

TEST_F(LayoutDrawTest, MissingImagesLeaveTheBackgroundAsItWas)
{
    Layout* layout = layoutAt(100, 100, 300, 170);
    layout->setBackGroundImage(resourcePath("controls/panel.png").c_str());
    m_pScene->addChild(layout);
    GXLogCapture log;
    // A missing sheet frame, a null name and an empty name each leave the file's image in place;
    // the missing frame is logged by name.
    layout->setBackGroundImage("no_such_frame", ui::kTextureResPlist);
    layout->setBackGroundImage(nullptr);
    layout->setBackGroundImage("");
    EXPECT_TRUE(log.contains("no_such_frame"));
    EXPECT_TRUE(layout->getBackGroundImageTextureSize().equals(GXSize(100, 70)));
    tick();
    expectPixels({{"the file's image still shows", 250, 185, kPanelCentre}});
}

// An overhanging child: a red layout far larger than the clipping layout,
// covering it and everything around it.
Layout* clippedLayout(int clippingType, float x, float y)
{
    // The 100 x 100 clipping layout gets one 300 x 300 child at (-100, -100), which overhangs by
    // 100 on every side, so any red outside the parent means clipping failed.
    Layout* clip = layoutAt(x, y, 100, 100);
    clip->setClippingEnabled(true);
    clip->setClippingType(clippingType);
    clip->addChild(layoutAt(-100, -100, 300, 300));
    // Index 0 is the overhanging child, the only one added.
    static_cast<Layout*>(clip->getChildren()->objectAtIndex(0))->setBackGroundColorType(ui::kLayoutColorSolid);
    static_cast<Layout*>(clip->getChildren()->objectAtIndex(0))->setBackGroundColor(kRedBytes);
    return clip;
}

// One clipping case: a trace label, the clipping type and the anchor point set on the layout.
struct ClipCase {
    const char* what;
    int type;
    GXPoint anchor;
};

TEST_F(LayoutDrawTest, ClippingKeepsChildrenInsideTheLayoutAndLeavesTheRestUntouched)
{
    const ClipCase cases[] = {
        {"stencil", ui::kLayoutClippingStencil, GXPointZero},
        {"scissor", ui::kLayoutClippingScissor, GXPointZero},
        {"stencil, anchored at the centre", ui::kLayoutClippingStencil, GXPoint(0.5f, 0.5f)},
        {"scissor, anchored at the centre", ui::kLayoutClippingScissor, GXPoint(0.5f, 0.5f)},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so layouts from an earlier case cannot colour the samples.
        m_pScene->removeAllChildrenWithCleanup(true);
        // Whatever the anchor, the layout covers (200, 200) to (300, 300).
        Layout* clip = clippedLayout(c.type, 200 + 100 * c.anchor.x, 200 + 100 * c.anchor.y);
        // With anchor (0.5, 0.5) the position is (250, 250), the square's centre, so both anchors
        // cover the same square.
        clip->setAnchorPoint(c.anchor);
        m_pScene->addChild(clip);
        // Drawn after the clipping layout: it must not be clipped.
        m_pScene->addChild(solid(500, 200, 50, 50, kGreenBytes));
        tick();
        // Rows and columns 199 and 300 are the first pixels outside the square, so the clip must
        // be exact to the pixel.
        expectPixels({
            {"inside, bottom-left pixel", 200, 200, kRed},
            {"inside, top-right pixel", 299, 299, kRed},
            {"the column left of the layout", 199, 250, kBlack},
            {"the column right of the layout", 300, 250, kBlack},
            {"the row below the layout", 250, 199, kBlack},
            {"the row above the layout", 250, 300, kBlack},
            {"a later sibling", 525, 225, kGreen},
        });
        // Both tests must be off after the frame, so the clipping leaves no GL state behind for
        // later draws.
        EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
    }
}

TEST_F(LayoutDrawTest, StencilClippingGivesBackTheStencilStateItFound)
{
    // A non-default stencil state is set first; drawSubtree draws only the clipping layout, and
    // every value read back must equal what was set here.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_LEQUAL, 3, 0x7f);
    glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
    glStencilMask(0x3c);
    Layout* clip = clippedLayout(ui::kLayoutClippingStencil, 200, 200);
    clip->drawSubtree();
    GLint func = 0, ref = 0, valueMask = 0, fail = 0, depthFail = 0, depthPass = 0, writeMask = 0;
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &depthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &depthPass);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_TRUE);
    EXPECT_EQ(func, GL_LEQUAL);
    EXPECT_EQ(ref, 3);
    EXPECT_EQ(valueMask, 0x7f);
    EXPECT_EQ(fail, GL_INCR);
    EXPECT_EQ(depthFail, GL_DECR);
    EXPECT_EQ(depthPass, GL_INVERT);
    EXPECT_EQ(writeMask, 0x3c);
    // Back to the default state so later tests start from it.
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xff);
}

TEST_F(LayoutDrawTest, NestedClippingLayoutsClipToWhatTheyShare)
{
    for (int type : {ui::kLayoutClippingStencil, ui::kLayoutClippingScissor}) {
        SCOPED_TRACE(type == ui::kLayoutClippingStencil ? "stencil" : "scissor");
        m_pScene->removeAllChildrenWithCleanup(true);
        // The outer layout covers (200, 200) to (400, 400); the inner one,
        // half outside it, (350, 350) to (450, 450); then a later child of
        // the outer layout fills it with green.
        Layout* outer = layoutAt(200, 200, 200, 200);
        outer->setClippingEnabled(true);
        outer->setClippingType(type);
        // The inner layout's own red child overhangs it, so red may show only where inner and
        // outer overlap, x and y 350 to 400.
        Layout* inner = clippedLayout(type, 150, 150);
        outer->addChild(inner);
        // In the outer layout's space, (0, 100) puts the strip at x 200 to 700 and y 300 to 350 on
        // screen; drawn after the inner layout, it checks the inner clip is undone while the outer
        // one still cuts the strip at x 400.
        Layout* later = solid(0, 100, 500, 50, kGreenBytes);
        outer->addChild(later);
        m_pScene->addChild(outer);
        tick();
        expectPixels({
            {"the part both share", 375, 375, kRed},
            {"inside the inner, outside the outer", 425, 425, kBlack},
            {"inside the outer, outside the inner", 250, 375, kBlack},
            {"the later child, away from the inner layout", 250, 325, kGreen},
            {"the later child, beside the inner layout", 395, 325, kGreen},
            {"the later child, outside the outer layout", 450, 325, kBlack},
        });
    }
}

TEST_F(LayoutDrawTest, TheNinthNestedStencilLayoutDrawsUnclippedAndSaysSoOnce)
{
    // Eight stencil bits allow eight nested levels; every expectation below rests on that.
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    ASSERT_EQ(stencilBits, 8) << "the test framebuffer has an 8-bit stencil";
    // Eight layouts, each 10 points inside the last, from (100, 100) to (500, 500) down to (170, 170) to (430, 430).
    Layout* outermost = layoutAt(100, 100, 400, 400);
    outermost->setClippingEnabled(true);
    Layout* innermost = outermost;
    // Level n sits at (10, 10) in its parent with side 400 - 20n, so the eighth layout (level 7)
    // has side 260 and spans 170 to 430 on screen.
    for (int level = 1; level < 8; ++level) {
        Layout* next = layoutAt(10, 10, 400 - 20 * level, 400 - 20 * level);
        next->setClippingEnabled(true);
        innermost->addChild(next);
        innermost = next;
    }
    // The ninth covers (200, 200) to (300, 300), with a child overhanging it.
    innermost->addChild(clippedLayout(ui::kLayoutClippingStencil, 30, 30));
    m_pScene->addChild(outermost);
    GXLogCapture log;
    tick();
    // A second frame makes the count below check that the warning is given once, not once per
    // frame.
    tick();
    // The ninth cannot clip, so its overhanging red child spreads out to the eighth's clip: x 180
    // is red, x 160 stays black.
    expectPixels({
        {"inside the ninth", 250, 250, kRed},
        {"outside the ninth, inside the eighth", 180, 250, kRed},
        {"outside the eighth", 160, 250, kBlack},
    });
    int warnings = 0;
    // Counts the log lines that hold the warning text.
    for (const std::string& line : log.lines()) {
        warnings += line.find("Nesting more than 8 stencils is not supported") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace gx::test
