/*
 * Checks the studio Button widget on a rendered screen. Each test adds one button from the
 * generated sprite-sheet pictures, then drives it with press, release and tick from
 * WidgetScreenTest. It checks the pressed, normal and disabled pictures by their pixels, the size
 * and scale of the renderers, and the title's position. Without a pressed picture, the tests check
 * the fallbacks instead: a plain normal picture grows and a nine-slice one darkens.
 */
#include <gtest/gtest.h>

#include "engine/label_nodes/GXLabelTTF.h"
#include "extensions/studio/widgets/Button.h"
#include "tests/widgets/WidgetScreenTest.h"

namespace gx::test {
namespace {

using ui::Button;

// The generated button pictures are 120 x 48; centred on (300, 200) a
// button spans x 240 to 360.
class ButtonTest : public WidgetScreenTest {
protected:
    Button* addButton(bool withPressed)
    {
        Button* button = Button::create();
        // An empty pressed name leaves the button with no pressed picture, which is what switches
        // on the fallback behaviour tested below.
        button->loadTextures("button_normal", withPressed ? "button_pressed" : "", "button_disabled",
                             ui::kTextureResPlist);
        button->setPosition(GXPoint(300, 200));
        m_pGroup->addWidget(button);
        return button;
    }
};

TEST_F(ButtonTest, APressShowsThePressedPictureAndANotBrightButtonTheDisabledOne)
{
    Button* button = addButton(true);
    EXPECT_TRUE(button->getSize().equals(GXSize(120, 48))) << "a new button takes its normal picture's size";
    tick();
    EXPECT_TRUE(pixelNear(300, 200, kButtonNormal));
    press(300, 200);
    tick();
    EXPECT_TRUE(pixelNear(300, 200, kPressedColour));
    release(300, 200);
    tick();
    EXPECT_TRUE(pixelNear(300, 200, kButtonNormal));
    // A button that is not bright draws its disabled picture.
    button->setBright(false);
    tick();
    EXPECT_TRUE(pixelNear(300, 200, kDisabledColour));
}

TEST_F(ButtonTest, WithoutAPressedPictureThePlainNormalOneGrowsAndTheNineSliceOneTurnsGrey)
{
    // Pressed, the plain picture is drawn at 1.1: 66 points either side of its centre.
    Button* plain = addButton(false);
    press(300, 200);
    tick();
    // 120 × 1.1 = 132 wide, so the grown picture reaches x 366 and the test pixel at 364 lies just
    // inside it.
    EXPECT_FLOAT_EQ(plain->getNormalRenderer()->getScaleX(), 1.1f);
    expectPixels(
        {{"the grown picture's right end", 364, 200, kButtonNormal}, {"its colour kept", 300, 200, kButtonNormal}});
    release(300, 200);
    tick();
    // Back at 120 wide the button ends at x 360, so x 364 is background again.
    EXPECT_TRUE(pixelNear(364, 200, kBlack)) << "back to its size";

    // Removing the plain button keeps its pixels from mixing into the nine-slice checks.
    m_pGroup->clear();
    Button* stretched = addButton(false);
    stretched->setScale9Enabled(true);
    // With nine-slice on, the size is set explicitly so the stretched picture covers the same 120
    // × 48 as before.
    stretched->setSize(GXSize(120, 48));
    press(300, 200);
    tick();
    const GXTestPixel grey{46, 85, 150, 255};  // the normal colour times 166 / 255
    EXPECT_TRUE(pixelNear(300, 200, grey));
    release(300, 200);
    tick();
    EXPECT_TRUE(pixelNear(300, 200, kButtonNormal));
}

TEST_F(ButtonTest, ThePressedActionZoomsOverATwentiethOfASecond)
{
    Button* button = addButton(true);
    button->setPressedActionEnabled(true);
    GXNode* normal = button->getNormalRenderer();
    GXNode* pressed = button->getPressedRenderer();
    press(300, 200);
    // The normal picture is hidden while pressed and takes its zoomed scale at once, with no
    // animation.
    EXPECT_FLOAT_EQ(normal->getScaleX(), 1.1f) << "the hidden picture jumps";
    // Frames of a sixtieth of a second: two in, the zoom is on its way; four more and it is done.
    tick();
    tick();
    EXPECT_GT(pressed->getScaleX(), 1.0f);
    EXPECT_LT(pressed->getScaleX(), 1.1f);
    for (int i = 0; i < 4; ++i) {
        tick();
    }
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(pressed->getScaleY(), 1.1f);

    release(300, 200);
    // On release, the pressed picture snaps back to 1.0 and the normal picture zooms back down
    // over the following frames.
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 1.0f);
    tick();
    tick();
    EXPECT_LT(normal->getScaleX(), 1.1f);
    EXPECT_GT(normal->getScaleX(), 1.0f);
    for (int i = 0; i < 4; ++i) {
        tick();
    }
    EXPECT_FLOAT_EQ(normal->getScaleX(), 1.0f);
}

TEST_F(ButtonTest, NineSliceForcesTheSizeAndSwitchingBackRestoresIt)
{
    Button* button = addButton(true);
    button->setScale9Enabled(true);
    EXPECT_FALSE(button->isIgnoreSize());
    button->setIgnoreSize(true);
    // Nine-slice needs an explicit size, so a request to ignore it is dropped.
    EXPECT_FALSE(button->isIgnoreSize()) << "refused while nine-slice";
    button->setSize(GXSize(200, 60));
    tick();
    // 200 wide centred on x 300 puts the left end at 200, between the two test pixels.
    expectPixels({{"stretched to the left end", 202, 200, kButtonNormal}, {"beyond", 198, 200, kBlack}});
    button->setFlipX(true);
    EXPECT_FLOAT_EQ(button->getNormalRenderer()->getScaleX(), -1.0f) << "a nine-slice flips by its scale";

    button->setScale9Enabled(false);
    // Turning nine-slice off brings back ignore-size and the normal picture's own 120 × 48.
    EXPECT_TRUE(button->isIgnoreSize());
    EXPECT_TRUE(button->getSize().equals(GXSize(120, 48)));
}

TEST_F(ButtonTest, TheTitleStaysCentredOnTheButtonWhateverTheAnchor)
{
    Button* button = addButton(true);
    button->setTitleText("Go");
    EXPECT_STREQ(button->getTitleText(), "Go");
    button->setAnchorPoint(GXPoint(0, 0));
    const GXPoint at = button->getTitleRenderer()->getPosition();
    // With a (0, 0) anchor the title sits at half the button's size in its local coordinates, 60
    // by 24.
    EXPECT_FLOAT_EQ(at.x, 60);
    EXPECT_FLOAT_EQ(at.y, 24);

    // A stretched normal picture: loading it again places the title for the new size.
    button->setIgnoreSize(false);
    button->setSize(GXSize(200, 100));
    button->loadNormalTexture(widgetImage("button_normal").c_str());
    // Only the reload re-places the title and rescales the picture: 200 / 2 = 100, and 200 × 100
    // over the 120 × 48 picture.
    EXPECT_FLOAT_EQ(button->getTitleRenderer()->getPosition().x, 100);
    EXPECT_FLOAT_EQ(button->getNormalRenderer()->getScaleX(), 200.0f / 120.0f);
    EXPECT_FLOAT_EQ(button->getNormalRenderer()->getScaleY(), 100.0f / 48.0f);
}

}  // namespace
}  // namespace gx::test
