/*
 * Checks the picture widget through its renderer node and the drawn screen. Each test makes a
 * view, loads a texture from a file path or a sprite-sheet frame, then reads back its size or the
 * renderer's scale, or samples pixels after adding the view to the fixture's group and ticking a
 * frame. While size is ignored the view keeps the texture's own size. An explicit size, nine-slice
 * or flip shows up as renderer scale or as drawn extent.
 */
#include <gtest/gtest.h>

#include "extensions/studio/widgets/ImageView.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/widgets/WidgetScreenTest.h"

namespace gx::test {
namespace {

using ui::ImageView;

class ImageViewTest : public WidgetScreenTest {};

TEST_F(ImageViewTest, ANewImageViewTakesItsPicturesSizeFromAFileOrAFrame)
{
    // Both source kinds must give the same 40 x 40 size at scale 1; the local kind takes a full
    // path from widgetImage, the sheet kind the bare frame name.
    for (int type : {ui::kTextureResLocal, ui::kTextureResPlist}) {
        SCOPED_TRACE(type);
        ImageView* view = ImageView::create();
        view->loadTexture(type == ui::kTextureResLocal ? widgetImage("check_box").c_str() : "check_box", type);
        EXPECT_TRUE(view->getSize().equals(GXSize(40, 40)));
        EXPECT_FLOAT_EQ(view->getRendererNode()->getScaleX(), 1.0f);
    }
}

TEST_F(ImageViewTest, ASetSizeStretchesThePictureInEachAxisApart)
{
    ImageView* view = ImageView::create();
    view->loadTexture("check_box", ui::kTextureResPlist);
    // With ignore-size off, the next setSize sets the renderer scale per axis: 80 / 40 gives 2
    // across and 40 / 40 gives 1 up.
    view->setIgnoreSize(false);
    view->setSize(GXSize(80, 40));
    view->setPosition(GXPoint(200, 200));
    m_pGroup->addWidget(view);
    EXPECT_FLOAT_EQ(view->getRendererNode()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(view->getRendererNode()->getScaleY(), 1.0f);
    tick();
    // The expected pixels put the picture at x 160 to 240 and y 180 to 220 around the position
    // (200, 200), so x 242 and y 222 lie just past its edges.
    expectPixels({{"left end", 162, 200, kBoxColour},
                  {"right end", 238, 200, kBoxColour},
                  {"beyond the right end", 242, 200, kBlack},
                  {"beyond the top", 200, 222, kBlack}});
}

TEST_F(ImageViewTest, NineSliceStretchesThePictureAndSwitchingBackRestoresItsSize)
{
    ImageView* view = ImageView::create();
    view->loadTexture("check_box", ui::kTextureResPlist);
    view->setCapInsets(GXRect(10, 10, 20, 20));
    view->setSize(GXSize(120, 60));
    // Nine-slice turns ignore-size off and refuses to turn it back on; only disabling nine-slice
    // restores it, and with it the texture's own 40 x 40 size.
    view->setScale9Enabled(true);
    EXPECT_FALSE(view->isIgnoreSize()) << "nine-slice needs the size";
    view->setIgnoreSize(true);
    EXPECT_FALSE(view->isIgnoreSize()) << "and keeps it";
    view->setPosition(GXPoint(200, 200));
    m_pGroup->addWidget(view);
    tick();
    // The 120 x 60 size spans x 140 to 260 around x 200, so 262 is just outside the stretched
    // picture.
    expectPixels(
        {{"left end", 142, 200, kBoxColour}, {"right end", 258, 200, kBoxColour}, {"beyond", 262, 200, kBlack}});

    view->setScale9Enabled(false);
    EXPECT_TRUE(view->isIgnoreSize());
    EXPECT_TRUE(view->getSize().equals(GXSize(40, 40)));
}

TEST_F(ImageViewTest, AFrameTheCacheLacksLeavesThePictureAsItWas)
{
    ImageView* view = ImageView::create();
    view->loadTexture("check_box", ui::kTextureResPlist);
    GXLogCapture log;
    // The missing frame is logged by name, and the earlier frame stays loaded with its 40 x 40
    // size and its drawn colour.
    view->loadTexture("no_such_frame", ui::kTextureResPlist);
    EXPECT_TRUE(log.contains("no_such_frame"));
    view->setPosition(GXPoint(200, 200));
    m_pGroup->addWidget(view);
    tick();
    EXPECT_TRUE(view->getSize().equals(GXSize(40, 40)));
    EXPECT_TRUE(pixelNear(200, 200, kBoxColour));
}

TEST_F(ImageViewTest, FlippingMirrorsAPlainPictureByItsFlipAndANineSliceByItsScale)
{
    ImageView* view = ImageView::create();
    view->loadTexture("loading_bar", ui::kTextureResPlist);
    view->setFlipX(true);
    view->setPosition(GXPoint(300, 200));
    m_pGroup->addWidget(view);
    tick();
    // With a plain picture the flip shows only in the drawn colours; with nine-slice it shows as a
    // renderer x scale of -1, and unflipping brings it back to 1.
    expectPixels({{"yellow at the left", 220, 200, kYellow}, {"red at the right", 380, 200, kRed}});
    view->setScale9Enabled(true);
    view->setSize(GXSize(200, 20));
    view->setFlipX(true);
    EXPECT_FLOAT_EQ(view->getRendererNode()->getScaleX(), -1.0f);
    view->setFlipX(false);
    EXPECT_FLOAT_EQ(view->getRendererNode()->getScaleX(), 1.0f);
}

}  // namespace
}  // namespace gx::test
