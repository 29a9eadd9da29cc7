/*
 * Checks the studio CheckBox widget on a rendered screen. Each test adds a 40 × 40 box built from
 * five sprite-sheet parts at (200, 200). A CheckRecorder logs the touch events and the check
 * events into one list, so their order can be compared. The tests cover tapping, a press released
 * outside the box, the disabled pictures and stretching the parts to a set size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/studio/widgets/CheckBox.h"
#include "tests/widgets/WidgetScreenTest.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace gx::test {
namespace {

using ui::CheckBox;

// Writes "check:N" for every check box event, into the same list as the touches.
class CheckRecorder : public TouchRecorder {
public:
    void onCheck(GXObject*, ui::CheckBoxEventType type) { calls.push_back("check:" + std::to_string(type)); }
    void listenToBox(CheckBox* box)
    {
        listenTo(box);
        // The cast is needed because onCheck belongs to the derived recorder, not to the
        // selector's own class.
        box->addEventListenerCheckBox(this, static_cast<ui::CheckBoxEventSelector>(&CheckRecorder::onCheck));
    }
};

class CheckBoxTest : public WidgetScreenTest {
protected:
    // The generated 40 x 40 parts, centred on (200, 200).
    CheckBox* addBox()
    {
        CheckBox* box = CheckBox::create();
        box->setName("box");
        box->loadTextures("check_box", "check_box_pressed", "check_cross", "check_box_disabled", "check_cross_disabled",
                          ui::kTextureResPlist);
        box->setPosition(GXPoint(200, 200));
        m_recorder.listenToBox(box);
        m_pGroup->addWidget(box);
        return box;
    }

    CheckRecorder m_recorder;
};

TEST_F(CheckBoxTest, ATapFlipsTheStateAndTellsBothListeners)
{
    CheckBox* box = addBox();
    EXPECT_FALSE(box->getSelectedState()) << "a new box is unselected";
    EXPECT_TRUE(box->getSize().equals(GXSize(40, 40))) << "and as large as its box picture";
    tick();
    EXPECT_TRUE(pixelNear(200, 200, kBoxColour)) << "no mark on a new box";

    tap(200, 200);
    // Selecting sends check event 0, and the entry comes after both touch entries.
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"box:0/1", "box:2/1", "check:0"}));
    EXPECT_TRUE(box->getSelectedState());
    tick();
    expectPixels({{"the mark", 200, 200, kCrossColour}, {"the box around it", 184, 184, kBoxColour}});

    m_recorder.calls.clear();
    // (205, 195) is off centre but still inside the box, which spans 180 to 220 on each axis.
    tap(205, 195);
    // Unselecting sends check event 1.
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"box:0/1", "box:2/1", "check:1"}));
    EXPECT_FALSE(box->getSelectedState());
}

TEST_F(CheckBoxTest, APressReleasedOutsideChangesNothingAndSendsNoCancel)
{
    CheckBox* box = addBox();
    press(200, 200);
    tick();
    // (184, 184) lies inside the box but outside the mark, so it shows which box picture is drawn.
    EXPECT_TRUE(pixelNear(184, 184, kPressedColour)) << "the pressed box shows while pressed";
    move(300, 200);
    release(300, 200);
    // No check entry follows: a touch that ends outside the box does not change the state.
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"box:0/1", "box:1/0"}));
    EXPECT_FALSE(box->getSelectedState());
    tick();
    EXPECT_TRUE(pixelNear(184, 184, kBoxColour));
}

TEST_F(CheckBoxTest, ASelectedBoxThatIsNotBrightShowsBothDisabledPictures)
{
    CheckBox* box = addBox();
    box->setSelectedState(true);
    // Setting the same state twice checks that a repeated call sends nothing either.
    box->setSelectedState(true);
    EXPECT_TRUE(m_recorder.calls.empty()) << "setting the state tells nobody";
    box->setBright(false);
    tick();
    expectPixels({{"disabled mark", 200, 200, kCrossDisabledColour}, {"disabled box", 184, 184, kDisabledColour}});
    box->setBright(true);
    tick();
    expectPixels({{"mark", 200, 200, kCrossColour}, {"box", 184, 184, kBoxColour}});
}

TEST_F(CheckBoxTest, EveryPartIsStretchedToASetSizeWhenItIsLoaded)
{
    // Loading before or after setting the size gives the same picture.
    for (bool sizeFirst : {true, false}) {
        SCOPED_TRACE(sizeFirst ? "size first" : "pictures first");
        // Clearing the group keeps the first pass's box from showing in the second pass's pixels.
        m_pGroup->clear();
        CheckBox* box = CheckBox::create();
        // A set size takes effect only once ignore-size is off.
        box->setIgnoreSize(false);
        if (sizeFirst) {
            box->setSize(GXSize(80, 40));
        }
        box->loadTextures("check_box", "check_box_pressed", "check_cross", "check_box_disabled", "check_cross_disabled",
                          ui::kTextureResPlist);
        if (!sizeFirst) {
            box->setSize(GXSize(80, 40));
        }
        box->setSelectedState(true);
        box->setPosition(GXPoint(200, 200));
        m_pGroup->addWidget(box);
        tick();
        // 80 wide centred on x 200 puts the left end at 160, between 162 and 158.
        expectPixels({
            {"the mark, twice as wide", 185, 200, kCrossColour},
            {"the box's left end", 162, 200, kBoxColour},
            {"beyond it", 158, 200, kBlack},
        });
    }
}

}  // namespace
}  // namespace gx::test
