/*
 * Checks the text widget's sizing against its text renderer. With size ignored, the widget copies
 * the renderer's content size after each setter; with an explicit size, the renderer is scaled to
 * fill it. Touch scaling enlarges the renderer while pressed, and clone carries over font, text
 * and size. The renderer node is cast to the label node type to read font values.
 */
#include <gtest/gtest.h>

#include "engine/label_nodes/GXLabelTTF.h"
#include "extensions/studio/widgets/Label.h"
#include "tests/widgets/WidgetScreenTest.h"

namespace gx::test {
namespace {

using ui::Label;

class LabelTest : public WidgetScreenTest {};

TEST_F(LabelTest, ALabelTakesTheSizeOfItsTextAfterEverySetter)
{
    Label* label = Label::create();
    GXNode* renderer = label->getRendererNode();
    label->setText("Hello");
    const GXSize small = label->getSize();
    EXPECT_GT(small.width, 0);
    EXPECT_TRUE(small.equals(renderer->getContentSize()));
    // A larger font widens the text, and the widget size must follow the renderer again rather
    // than keep the width it had for "Hello".
    label->setFontSize(40);
    EXPECT_FLOAT_EQ(static_cast<GXLabelTTF*>(renderer)->getFontSize(), 40.0f);
    EXPECT_GT(label->getSize().width, small.width);
    EXPECT_TRUE(label->getSize().equals(renderer->getContentSize()));
    const GXSize large = label->getSize();
    label->setText("Hello, world");
    EXPECT_GT(label->getSize().width, large.width);
    // While size is ignored a text-area size is not kept: it reads back as zero.
    label->setTextAreaSize(GXSize(300, 50));
    EXPECT_TRUE(label->getTextAreaSize().equals(GXSizeZero)) << "the text box follows the ignored size";
}

TEST_F(LabelTest, ASetSizeStretchesTheTextAndIsItsTextBox)
{
    Label* label = Label::create();
    label->setText("Hi");
    label->setIgnoreSize(false);
    label->setSize(GXSize(200, 60));
    label->setFontSize(30);
    GXNode* renderer = label->getRendererNode();
    EXPECT_TRUE(label->getTextAreaSize().equals(GXSize(200, 60)));
    // Scale per axis is the set size over the text's content size, so the renderer fills exactly
    // 200 x 60 whatever size the font gives the text.
    EXPECT_FLOAT_EQ(renderer->getScaleX(), 200 / renderer->getContentSize().width);
    EXPECT_FLOAT_EQ(renderer->getScaleY(), 60 / renderer->getContentSize().height);
}

TEST_F(LabelTest, WithTouchScaleAPressedLabelIsDrawnHalfAsLargeAgain)
{
    Label* label = Label::create();
    label->setText("Press me");
    label->setFontSize(30);
    label->setTouchEnabled(true);
    label->setTouchScaleEnabled(true);
    label->setPosition(GXPoint(300, 200));
    m_pGroup->addWidget(label);
    GXNode* renderer = label->getRendererNode();
    // Half the unpressed width, taken before any press, bounds the strip the pressed text grows
    // into.
    const float halfWidth = label->getSize().width / 2;
    tick();
    press(300, 200);
    EXPECT_FLOAT_EQ(renderer->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(renderer->getScaleY(), 1.5f);
    tick();
    // Some ink of the text lies beyond its unpressed width only while pressed.
    auto inkBeyond = [&] {
        // Scans columns from two past the unpressed right edge out to where the 1.5 scale puts
        // that edge, over rows 180 to 220, counting a red channel above 128 as ink.
        for (int x = static_cast<int>(300 + halfWidth) + 2; x < static_cast<int>(300 + 1.5f * halfWidth); ++x) {
            for (int y = 180; y < 220; ++y) {
                if (pixel(x, y).r > 128) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(inkBeyond());
    // Release returns the scale to 1, and after the next frame no ink remains past the old edge.
    release(300, 200);
    EXPECT_FLOAT_EQ(renderer->getScaleX(), 1.0f);
    tick();
    EXPECT_FALSE(inkBeyond());
}

TEST_F(LabelTest, ACopyTakesTheFontTheTextAndTheFontSizeCutToWhole)
{
    Label* label = Label::create();
    label->setFontName("brimvale.ttf");
    label->setText("Copy");
    // The size is set on the renderer directly; the clone reads back 26 for 26.7, the fraction cut
    // off.
    static_cast<GXLabelTTF*>(label->getRendererNode())->setFontSize(26.7f);
    auto* copy = static_cast<Label*>(label->clone());
    auto* renderer = static_cast<GXLabelTTF*>(copy->getRendererNode());
    EXPECT_STREQ(copy->getText(), "Copy");
    EXPECT_STREQ(renderer->getFontName(), "brimvale.ttf");
    EXPECT_FLOAT_EQ(renderer->getFontSize(), 26.0f);
}

}  // namespace
}  // namespace gx::test
