/*
 * Checks the two glyph-based studio labels on a rendered screen. LabelAtlas cuts characters from 8
 * × 8 cells of a character-map image. LabelBMFont draws text with a bitmap font. The tests check
 * what each label draws, its size and how it behaves when its image or font fails to load.
 */
#include <gtest/gtest.h>

#include "extensions/studio/widgets/LabelAtlas.h"
#include "extensions/studio/widgets/LabelBMFont.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/widgets/WidgetScreenTest.h"

namespace gx::test {
namespace {

using ui::LabelAtlas;
using ui::LabelBMFont;

class GlyphLabelTest : public WidgetScreenTest {};

// The generated character map: 8 x 8 cells, cell 1 green, 2 blue, 3 yellow.
TEST_F(GlyphLabelTest, AnAtlasLabelDrawsEachCharacterFromItsCell)
{
    LabelAtlas* label = LabelAtlas::create();
    label->setPosition(GXPoint(300, 200));
    m_pGroup->addWidget(label);
    tick();
    // Adding and drawing a label that has no properties yet gives a zero size.
    EXPECT_TRUE(label->getSize().equals(GXSizeZero)) << "nothing before its properties, and no failure";

    // Taking "0" as the first character puts '1' in cell 1. Three characters of 8 × 8 make 24 × 8.
    label->setProperties("123", resourcePath("fonts/digits_charmap.png"), 8, 8, "0");
    EXPECT_TRUE(label->getSize().equals(GXSize(24, 8)));
    tick();
    // Centred on (300, 200): x 288 to 312, y 196 to 204.
    expectPixels({
        {"'1' from the second cell", 292, 200, kGreen},
        {"'2' from the third", 300, 200, kBlue},
        {"'3' from the fourth", 308, 200, kYellow},
        {"nothing beyond", 314, 200, kBlack},
    });

    // Opacity handed down becomes the renderer's own, cascading or not.
    auto* renderer = static_cast<ui::UIGXLabelAtlas*>(label->getRendererNode());
    renderer->setCascadeOpacityEnabled(true);
    // The displayed opacity is passed down with cascading turned on, and it becomes the renderer's
    // own opacity.
    renderer->updateDisplayedOpacity(128);
    EXPECT_EQ(renderer->getOpacity(), 128);
    tick();
    const GXTestPixel dimmed = pixel(292, 200);
    EXPECT_NEAR(dimmed.g, 128, 3) << "half the green over black";
    // Over black, a green of half strength shows about 128 in g and nothing in r.
    EXPECT_EQ(dimmed.r, 0);
}

TEST_F(GlyphLabelTest, AnAtlasLabelWhoseMapCannotBeLoadedDrawsNothing)
{
    LabelAtlas* label = LabelAtlas::create();
    label->setPosition(GXPoint(300, 200));
    label->setProperties("123", resourcePath("fonts/digits_charmap.png"), 8, 8, "0");
    // The failed load replaces the working map, so nothing from the first call is drawn.
    label->setProperties("123", resourcePath("fonts/no_such_map.png"), 8, 8, "0");
    m_pGroup->addWidget(label);
    tick();
    EXPECT_TRUE(pixelNear(300, 200, kBlack));
}

// The generated bitmap font draws 'A' as a red block.
TEST_F(GlyphLabelTest, BitmapFontTextSetBeforeTheFontShowsOnceItIsSet)
{
    LabelBMFont* label = LabelBMFont::create();
    label->setText("A");
    label->setPosition(GXPoint(300, 200));
    m_pGroup->addWidget(label);
    tick();
    EXPECT_TRUE(pixelNear(300, 200, kBlack));
    GXNode* before = label->getRendererNode();
    label->setFntFile(resourcePath("fonts/blocks.fnt").c_str());
    // Setting a font replaces the renderer node, so a pointer taken before setFntFile refers to
    // the old node.
    EXPECT_NE(label->getRendererNode(), before) << "a font makes a new renderer";
    EXPECT_GT(label->getSize().width, 0);
    tick();
    EXPECT_TRUE(pixelNear(300, 200, kRed));
}

TEST_F(GlyphLabelTest, ABitmapFontThatDoesNotLoadLeavesAnEmptyLabelThatStaysSafe)
{
    LabelBMFont* label = LabelBMFont::create();
    label->setFntFile(resourcePath("fonts/blocks.fnt").c_str());
    label->setText("A");
    label->setPosition(GXPoint(300, 200));
    m_pGroup->addWidget(label);
    GXLogCapture log;
    label->setFntFile(resourcePath("fonts/no_such_font.fnt").c_str());
    // The failed load is logged with the file's path.
    EXPECT_TRUE(log.contains("no_such_font.fnt"));
    label->setText("AB");
    tick();
    EXPECT_TRUE(pixelNear(300, 200, kBlack));
    // The label still takes new text, but with no font it draws nothing and has a zero size.
    EXPECT_TRUE(label->getSize().equals(GXSizeZero));

    label->setFntFile(resourcePath("fonts/blocks.fnt").c_str());
    // The text set while there was no font is kept and shown once a font loads.
    EXPECT_STREQ(label->getText(), "AB");
    tick();
    // "AB" is centred on x 300, so 'A' lies to its left, at 293.
    EXPECT_TRUE(pixelNear(293, 200, kRed)) << "the text waited for a font that loads";
}

}  // namespace
}  // namespace gx::test
