/*
 * Tests a loading bar built from a plist texture of four coloured stripes by rendering it and
 * sampling pixels after each tick. The fixture's addBar places the bar in the touch group and
 * expectQuarters samples one point per stripe, so a test sets the percent, direction or
 * nine-slice, ticks a frame, then checks which quarters are drawn. The tests cover out-of-range
 * percents, right-to-left filling, a percent set before the texture loads, and nine-slice
 * stretching.
 */
#include <gtest/gtest.h>

#include "extensions/studio/widgets/LoadingBar.h"
#include "tests/widgets/WidgetScreenTest.h"

namespace gx::test {
namespace {

using ui::LoadingBar;

// The generated bar is 200 x 20 in four stripes, red, green, blue and
// yellow from the left; centred on (300, 200) it spans x 200 to 400.
class LoadingBarTest : public WidgetScreenTest {
protected:
    LoadingBar* addBar()
    {
        LoadingBar* bar = LoadingBar::create();
        bar->loadTexture("loading_bar", ui::kTextureResPlist);
        bar->setPosition(GXPoint(300, 200));
        m_pGroup->addWidget(bar);
        return bar;
    }
    // One sample in the middle of each of the bar's four quarters.
    void expectQuarters(const GXTestPixel (&colours)[4])
    {
        for (int i = 0; i < 4; ++i) {
            // x runs 225, 275, 325, 375, the centres of the spans 200-250, 250-300, 300-350 and
            // 350-400; each sample sits at y 196, a little below the bar's centre line.
            EXPECT_TRUE(pixelNear(225 + 50 * i, 196, colours[i])) << "quarter " << i;
        }
    }
};

TEST_F(LoadingBarTest, ThePercentShowsThatMuchOfTheBarAndOutOfRangeValuesAreIgnored)
{
    LoadingBar* bar = addBar();
    EXPECT_TRUE(bar->getSize().equals(GXSize(200, 20)));
    bar->setPercent(50);
    // Both 101 and -1 lie outside 0 to 100 and are dropped, so the percent stays at the 50 set
    // just before.
    bar->setPercent(101);
    bar->setPercent(-1);
    EXPECT_EQ(bar->getPercent(), 50);
    tick();
    // At 50 percent only the two left stripes, x 200 to 300, are drawn.
    expectQuarters({kRed, kGreen, kBlack, kBlack});
    bar->setPercent(0);
    tick();
    expectQuarters({kBlack, kBlack, kBlack, kBlack});
    bar->setPercent(100);
    tick();
    expectQuarters({kRed, kGreen, kBlue, kYellow});
}

TEST_F(LoadingBarTest, ARightToLeftBarFillsFromTheRightMirrored)
{
    LoadingBar* bar = addBar();
    // Right-to-left mirrors the texture as well as filling from the right, so at the default full
    // percent the stripes read reversed.
    bar->setDirection(ui::kLoadingBarTypeRight);
    tick();
    expectQuarters({kYellow, kBlue, kGreen, kRed});
    bar->setPercent(50);
    tick();
    expectQuarters({kBlack, kBlack, kGreen, kRed});
    // Switching back keeps the percent of 50 and draws the left half again, unmirrored.
    bar->setDirection(ui::kLoadingBarTypeLeft);
    tick();
    expectQuarters({kRed, kGreen, kBlack, kBlack});
}

TEST_F(LoadingBarTest, APercentSetBeforeThereIsABarIsLost)
{
    LoadingBar* bar = LoadingBar::create();
    bar->setPercent(50);
    bar->loadTexture("loading_bar", ui::kTextureResPlist);
    // Loading the texture resets the percent, so the 50 set beforehand is gone and the whole bar
    // shows.
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPosition(GXPoint(300, 200));
    m_pGroup->addWidget(bar);
    tick();
    expectQuarters({kRed, kGreen, kBlue, kYellow});
}

TEST_F(LoadingBarTest, NineSliceStretchesTheFilledPartToTheSize)
{
    LoadingBar* bar = addBar();
    bar->setScale9Enabled(true);
    bar->setIgnoreSize(true);
    // While nine-slice is on the request to ignore the size has no effect, so an explicit setSize
    // is needed.
    EXPECT_FALSE(bar->isIgnoreSize()) << "refused while nine-slice";
    bar->setSize(GXSize(200, 20));
    bar->setPercent(50);
    tick();
    EXPECT_FALSE(pixelNear(225, 196, kBlack)) << "the left half is drawn";
    EXPECT_TRUE(pixelNear(375, 196, kBlack)) << "the right half is empty";
}

}  // namespace
}  // namespace gx::test
