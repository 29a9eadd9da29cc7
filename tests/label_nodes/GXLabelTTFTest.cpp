/*
 * Tests GXLabelTTF: what each creator sets, when a setter makes a new texture, how a shadow
 * enlarges the content size, that an empty string draws nothing, and where a drawn label puts its
 * ink. Before each test the fixture runs an empty scene with the 2D projection. After each test it
 * purges the shared texture cache. Texture identity is checked by pointer, so a test can tell a
 * redraw from a kept texture. Pixel tests add the label to the running scene and read the test
 * framebuffer after one tick.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/director/DirectorFixture.h"

namespace gx::test {
namespace {

class LabelTTFTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_pDirector->setProjection(kGXDirectorProjection2D);
        m_pScene = GXScene::create();
        m_pDirector->runWithScene(m_pScene);
    }
    void TearDown() override
    {
        DirectorTest::TearDown();
        // The purge comes after the base teardown, so every test starts with an empty texture
        // cache.
        GXTextureCache::purgeSharedTextureCache();
    }

    GXScene* m_pScene = nullptr;
};

TEST_F(LabelTTFTest, CreatorsAlignAsTheySay)
{
    GXLabelTTF* created = GXLabelTTF::create("Score", "Helvetica", 20);
    ASSERT_NE(created, nullptr);
    // The three-argument create centres horizontally, while initWithString below leaves the label
    // left-aligned; the two paths set different defaults.
    EXPECT_EQ(created->getHorizontalAlignment(), kGXTextAlignmentCenter);
    EXPECT_EQ(created->getVerticalAlignment(), kGXVerticalTextAlignmentTop);
    EXPECT_STREQ(created->getString(), "Score");
    EXPECT_STREQ(created->getFontName(), "Helvetica");

    // Made with new rather than create, so the test holds the only reference it took and releases
    // it by hand.
    auto* initialised = new GXLabelTTF();
    ASSERT_TRUE(initialised->initWithString("Score", "Helvetica", 20));
    EXPECT_EQ(initialised->getHorizontalAlignment(), kGXTextAlignmentLeft);
    initialised->release();

    // The argument-free creator falls back to an empty string, Helvetica at size 12 and left
    // alignment.
    GXLabelTTF* plain = GXLabelTTF::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->getString(), "");
    EXPECT_STREQ(plain->getFontName(), "Helvetica");
    EXPECT_EQ(plain->getFontSize(), 12.0f);
    EXPECT_EQ(plain->getHorizontalAlignment(), kGXTextAlignmentLeft);
}

TEST_F(LabelTTFTest, TheTextureIsDrawnAgainOnlyOnARealChange)
{
    GXLabelTTF* label = GXLabelTTF::create("Ready", "Helvetica", 20);
    GXTexture2D* first = label->getTexture();
    const GXSize firstSize = label->getContentSize();
    EXPECT_GT(firstSize.width, 0.0f);
    EXPECT_EQ(first->getContentSize().width, firstSize.width);

    // Each setter passes the value the label already has, centre alignment included because create
    // centred it, so the unchanged texture pointer shows that nothing was redrawn.
    label->setString("Ready");
    label->setFontSize(20);
    label->setFontName("Helvetica");
    label->setDimensions(GXSizeZero);
    label->setHorizontalAlignment(kGXTextAlignmentCenter);
    EXPECT_EQ(label->getTexture(), first) << "nothing changed, nothing drawn";

    // Going from size 20 to 40 should roughly double both sides; the 1.8 factor leaves room for
    // the font's rounding.
    label->setFontSize(40);
    GXTexture2D* bigger = label->getTexture();
    EXPECT_NE(bigger, first);
    EXPECT_GT(label->getContentSize().width, 1.8f * firstSize.width);
    EXPECT_GT(label->getContentSize().height, 1.8f * firstSize.height);

    const float biggerWidth = label->getContentSize().width;
    // Shorter text gives a new texture and narrower content, even at the larger size.
    label->setString("Go");
    EXPECT_NE(label->getTexture(), bigger);
    EXPECT_LT(label->getContentSize().width, biggerWidth);
}

TEST_F(LabelTTFTest, AShadowDrawsAgainOnlyWhenItChangesAndUpdatingIsAsked)
{
    GXLabelTTF* label = GXLabelTTF::create("Shade", "Helvetica", 20);
    const GXSize plainSize = label->getContentSize();

    // With update false the shadow is only stored, so the texture and size stay as they were.
    label->enableShadow(GXSize(4, -3), 0.5f, 0.0f, false);
    EXPECT_EQ(label->getContentSize().width, plainSize.width) << "update false: the old texture stays";

    GXTexture2D* before = label->getTexture();
    // The offset (5, -3) replaces the stored (4, -3), and the size grows by the offset's absolute
    // values: the width by 5 and the height by 3.
    label->enableShadow(GXSize(5, -3), 0.5f, 0.0f);
    EXPECT_NE(label->getTexture(), before);
    EXPECT_EQ(label->getContentSize().width, plainSize.width + 5);
    EXPECT_EQ(label->getContentSize().height, plainSize.height + 3);

    GXTexture2D* shadowed = label->getTexture();
    // Identical shadow settings do not count as a change, so the texture pointer stays the same.
    label->enableShadow(GXSize(5, -3), 0.5f, 0.0f);
    EXPECT_EQ(label->getTexture(), shadowed) << "the same shadow again";
}

TEST_F(LabelTTFTest, AnEmptyLabelDrawsNothingUntilItHasText)
{
    // With an empty string the content width is 0, and the setters below store their values
    // without drawing a new texture.
    GXLabelTTF* label = GXLabelTTF::create("", "Helvetica", 20);
    GXTexture2D* blank = label->getTexture();
    EXPECT_EQ(label->getContentSize().width, 0.0f);

    label->setFontSize(30);
    label->setDimensions(GXSize(200, 50));
    label->enableShadow(GXSize(2, 2), 1.0f, 0.0f, false);
    EXPECT_EQ(label->getTexture(), blank);
    EXPECT_EQ(label->getFontSize(), 30.0f) << "settings are still kept";

    // The first real text is drawn with every stored setting: the 200 x 50 box plus the (2, 2)
    // shadow margin gives 202 x 52.
    label->setString("Now");
    EXPECT_NE(label->getTexture(), blank);
    // The box, and the margin of the shadow set on the way.
    EXPECT_EQ(label->getContentSize().width, 202.0f);
    EXPECT_EQ(label->getContentSize().height, 52.0f);
}

TEST_F(LabelTTFTest, AVerticalAlignmentOutsideTopCentreAndBottomStopsTheProgram)
{
    GXLabelTTF* label = GXLabelTTF::create("Odd", "Helvetica", 20);
    // 3 is not one of the three vertical alignments, so the label's assertion ends the process;
    // EXPECT_DEATH runs the call in a child process and matches the message.
    EXPECT_DEATH(label->setVerticalAlignment(3), "Not supported alignment format!");
}

// The columns and rows in which the framebuffer shows anything but black.
struct InkBox {
    // The box starts inverted, with left and bottom at 1 << 20 = 1048576 (beyond any framebuffer
    // coordinate) and right and top at -1. A region with no ink therefore keeps right below left.
    int left = 1 << 20, bottom = 1 << 20, right = -1, top = -1;
};

// Scans the half-open rectangle x0..x1-1 by y0..y1-1 and widens the box to take in every pixel
// with a non-zero red, green or blue. Alpha is ignored, so only the black background counts as
// empty.
InkBox inkIn(const GXTestFramebuffer& framebuffer, int x0, int y0, int x1, int y1)
{
    InkBox box;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const GXTestPixel p = framebuffer.readPixel(x, y);
            if (p.r > 0 || p.g > 0 || p.b > 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
        }
    }
    return box;
}

TEST_F(LabelTTFTest, DrawnItShowsItsColourOnlyInsideItsBox)
{
    GXTestFramebuffer framebuffer(960, 640);
    // The 200 x 120 box is anchored at (0, 0) and placed at (60, 40), so it covers columns 60..259
    // (60 + 200 - 1) and rows 40..159 (40 + 120 - 1).
    GXLabelTTF* label = GXLabelTTF::create("left\nis right", "Helvetica", 24, GXSize(200, 120), kGXTextAlignmentRight,
                                           kGXVerticalTextAlignmentCenter);
    label->setAnchorPoint(GXPoint(0, 0));
    label->setPosition(GXPoint(60, 40));
    label->setColor({255, 200, 0});
    m_pScene->addChild(label);
    tick();

    const InkBox ink = inkIn(framebuffer, 0, 0, 320, 200);
    EXPECT_GE(ink.left, 60);
    EXPECT_LE(ink.right, 259);
    EXPECT_GE(ink.bottom, 40);
    EXPECT_LE(ink.top, 159);
    // Both lines end at the box's right edge, less the last glyph's bearing.
    const InkBox upper = inkIn(framebuffer, 0, 100, 320, 200);
    const InkBox lower = inkIn(framebuffer, 0, 0, 320, 100);
    EXPECT_GE(upper.right, 259 - 4);
    EXPECT_GE(lower.right, 259 - 4);
    EXPECT_GT(upper.left, lower.left) << "the shorter line starts further right";
    // Centred vertically: as much room above the block as below.
    EXPECT_NEAR(40 + 120 - 1 - ink.top, ink.bottom - 40, 12);

    // The ink takes the label's colour: full in the strokes' middles.
    int strongest = 0;
    GXTestPixel colour{};
    // Keeps the pixel with the largest red. For the colour (255, 200, 0), that is a fully covered
    // stroke pixel, where green should come out at 200 within 2.
    for (int y = ink.bottom; y <= ink.top; ++y) {
        for (int x = ink.left; x <= ink.right; ++x) {
            const GXTestPixel p = framebuffer.readPixel(x, y);
            if (p.r > strongest) {
                strongest = p.r;
                colour = p;
            }
        }
    }
    EXPECT_EQ(colour.r, 255);
    EXPECT_NEAR(colour.g, 200, 2);
    EXPECT_EQ(colour.b, 0);
}

}  // namespace
}  // namespace gx::test
