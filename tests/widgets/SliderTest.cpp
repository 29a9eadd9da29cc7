/*
 * Tests a slider with track, progress and thumb textures, driving it by taps, presses and drags
 * and checking its percent, bright state, the percents its listener reports, and rendered pixels.
 * PercentRecorder stores the slider's percent each time the slider sends an event, so a list of
 * percents shows each reported change in order. addSlider builds the textured slider on a 200-wide
 * track spanning x 200 to 400. Further tests cover a zero-width track and nine-slice sizing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "extensions/studio/widgets/Slider.h"
#include "tests/widgets/WidgetScreenTest.h"

namespace gx::test {
namespace {

using ui::Slider;

class PercentRecorder : public GXObject {
public:
    void onPercent(GXObject* sender, ui::SliderEventType)
    {
        // Reads the percent back from the sender when the event arrives rather than from the event
        // itself.
        percents.push_back(static_cast<Slider*>(sender)->getPercent());
    }
    std::vector<int> percents;
};

class SliderTest : public WidgetScreenTest {
protected:
    // The generated 200 x 16 track centred on (300, 200): it spans x 200 to 400.
    Slider* addSlider()
    {
        Slider* slider = Slider::create();
        slider->loadBarTexture("slider_track", ui::kTextureResPlist);
        slider->loadProgressBarTexture("slider_progress", ui::kTextureResPlist);
        slider->loadBallTextures("slider_ball_normal", "slider_ball_pressed", "slider_ball_disabled",
                                 ui::kTextureResPlist);
        slider->setPosition(GXPoint(300, 200));
        slider->addEventListenerSlider(&m_recorder, static_cast<ui::SliderEventSelector>(&PercentRecorder::onPercent));
        m_pGroup->addWidget(slider);
        return slider;
    }

    PercentRecorder m_recorder;
};

TEST_F(SliderTest, ATouchSetsThePercentUnderTheFinger)
{
    struct Case {
        const char* what;
        float x;
        int percent;
    };
    // The percent is (x - 200) / 200 * 100 truncated, so x 200.5 gives 0.25 and then 0.
    const Case cases[] = {
        {"left end", 200, 0},           {"centre", 300, 50},
        {"right end", 400, 100},        {"a quarter of a percent in: truncated", 200.5f, 0},
        {"three quarters in", 350, 75},
    };
    Slider* slider = addSlider();
    EXPECT_FLOAT_EQ(slider->getBarLength(), 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_recorder.percents.clear();
        tap(c.x, 200);
        EXPECT_EQ(slider->getPercent(), c.percent);
        EXPECT_EQ(m_recorder.percents, std::vector<int>{c.percent});
    }
}

TEST_F(SliderTest, ADragMovesTheThumbAndStopsAtTheEndsWhileStayingPressed)
{
    Slider* slider = addSlider();
    press(300, 200);
    // A point left of the track and above it still maps to 0 and keeps the press, so the thumb
    // stays highlighted.
    move(150, 260);
    EXPECT_EQ(slider->getPercent(), 0) << "beyond the left end";
    EXPECT_EQ(slider->getBrightState(), ui::kBrightStyleHighlight) << "still pressed off the track";
    move(250, 200);
    tick();
    expectPixels({
        {"the pressed thumb at a quarter", 250, 200, kPressedColour},
        {"filled left of it", 220, 200, kFillColour},
        {"bare track right of it", 330, 200, kTrackColour},
    });
    move(480, 200);
    EXPECT_EQ(slider->getPercent(), 100);
    release(480, 200);
    // The press gives 50 and the three moves 0, 25 and 100; the release adds no further percent.
    EXPECT_EQ(m_recorder.percents, (std::vector<int>{50, 0, 25, 100}));
    tick();
    expectPixels(
        {{"the normal thumb at the right end", 398, 200, kBallColour}, {"filled all along", 300, 196, kFillColour}});
}

TEST_F(SliderTest, ATrackWithoutLengthKeepsItsPercentOnATouch)
{
    // A track of no width, hit only on the vertical line through its position.
    Slider* slider = Slider::create();
    // Turning off ignore-size lets the explicit zero width take effect instead of a texture size.
    slider->setIgnoreSize(false);
    slider->setSize(GXSize(0, 40));
    slider->setPercent(30);
    slider->setPosition(GXPoint(300, 200));
    slider->addEventListenerSlider(&m_recorder, static_cast<ui::SliderEventSelector>(&PercentRecorder::onPercent));
    m_pGroup->addWidget(slider);
    tap(300, 200);
    // The tap reports the existing 30 rather than a new value, as there is no length to divide by.
    EXPECT_EQ(m_recorder.percents, std::vector<int>{30}) << "the touch reached the slider";
}

TEST_F(SliderTest, NineSliceForcesTheSizeAndSwitchingBackRestoresIt)
{
    Slider* slider = addSlider();
    slider->setScale9Enabled(true);
    EXPECT_FALSE(slider->isIgnoreSize());
    slider->setIgnoreSize(true);
    EXPECT_FALSE(slider->isIgnoreSize()) << "refused while nine-slice";
    // Centred on 300, a 300-wide track spans x 150 to 450, and 50 percent fills it up to 300.
    slider->setSize(GXSize(300, 20));
    slider->setPercent(50);
    tick();
    expectPixels({
        {"filled from the stretched track's left end", 152, 200, kFillColour},
        {"up to the middle", 285, 200, kFillColour},
        {"bare beyond it, to the right end", 448, 200, kTrackColour},
        {"nothing beyond the track", 452, 200, kBlack},
    });
    slider->setScale9Enabled(false);
    // Leaving nine-slice turns ignore-size back on, so the size returns to the track texture's 200
    // x 16.
    EXPECT_TRUE(slider->isIgnoreSize());
    EXPECT_TRUE(slider->getSize().equals(GXSize(200, 16)));
}

}  // namespace
}  // namespace gx::test
