#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label_nodes/GXBMFontConfiguration.h"
#include "engine/label_nodes/GXLabelBMFont.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/director/DirectorFixture.h"
#include "tests/harness/GXGLCallCounter.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"

namespace gx::test {
namespace {

// The generated block font, in pixels: line height 18; capitals 12 x 14 at
// y offset 1, advance 14; small letters 10 x 10 at y offset 5, advance 12;
// a space advances 8 and has no box; every glyph starts 1 pixel in. Kerning:
// "AV" -2, "VA" -3. Its page colours glyph i of "A".."Z", "a".."z", "0".."9"
// with palette entry i % 6: red, green, blue, white, yellow, cyan.
constexpr float kLine = 18;

class LabelBMFontTest : public DirectorTest {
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
        GXTextureCache::purgeSharedTextureCache();
    }

    static GXLabelBMFont* makeLabel(const char* text, float width = -1, int alignment = 0)
    {
        GXLabelBMFont* label = GXLabelBMFont::create();
        const std::string fnt = resourcePath("fonts/blocks.fnt");
        EXPECT_TRUE(label->initWithString(text, fnt.c_str(), width, alignment, GXPointZero));
        return label;
    }

    static GXSprite* glyph(GXLabelBMFont* label, int index)
    {
        return static_cast<GXSprite*>(label->getChildByTag(index));
    }

    static std::string drawn(GXLabelBMFont* label)
    {
        std::string text;
        for (const unsigned short* p = label->getDrawnText(); *p; ++p) {
            text += static_cast<char>(*p);
        }
        return text;
    }

    static int visibleGlyphs(GXLabelBMFont* label)
    {
        int count = 0;
        for (unsigned int i = 0; i < label->getChildrenCount(); ++i) {
            count += static_cast<GXNode*>(label->getChildren()->objectAtIndex(i))->isVisible() ? 1 : 0;
        }
        return count;
    }

    GXScene* m_pScene = nullptr;
};

TEST_F(LabelBMFontTest, GlyphsStandWhereTheFontFilePutsThem)
{
    struct Glyph {
        int index;
        float x, y;
    };
    struct Case {
        const char* text;
        float width, height;
        std::vector<Glyph> glyphs;
    };
    // x = pen + x offset + width / 2 + kerning; y = line top - y offset - height / 2.
    const Case cases[] = {
        {"A", 14, kLine, {{0, 7, 10}}},
        {"AV", 26, kLine, {{0, 7, 10}, {1, 19, 10}}},
        {"VA", 25, kLine, {{0, 7, 10}, {1, 18, 10}}},
        {"Ab", 26, kLine, {{0, 7, 10}, {1, 20, 8}}},
        {"A b", 34, kLine, {{0, 7, 10}, {1, 14, 18}, {2, 28, 8}}},
        {"A\nb", 14, 2 * kLine, {{0, 7, 28}, {2, 6, 8}}},
        {"ab\n", 24, kLine, {{0, 6, 8}, {1, 18, 8}}},
        {"\n\nA", 14, 3 * kLine, {{2, 7, 10}}},
        {"", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GXLabelBMFont* label = makeLabel(c.text);
        EXPECT_EQ(label->getContentSize().width, c.width);
        EXPECT_EQ(label->getContentSize().height, c.height);
        EXPECT_EQ(visibleGlyphs(label), static_cast<int>(c.glyphs.size()));
        for (const Glyph& g : c.glyphs) {
            GXSprite* sprite = glyph(label, g.index);
            ASSERT_NE(sprite, nullptr) << g.index;
            EXPECT_TRUE(sprite->isVisible());
            EXPECT_EQ(sprite->getPosition().x, g.x) << g.index;
            EXPECT_EQ(sprite->getPosition().y, g.y) << g.index;
        }
    }
}

TEST_F(LabelBMFontTest, ACharacterTheFontLacksIsSkippedAndKerningRunsAcrossIt)
{
    GXLogCapture log;
    GXLabelBMFont* label = makeLabel("A!V");
    EXPECT_TRUE(
        log.contains("createFontChars : gx::GXLabelBMFont: Attempted to use character not defined in this bitmap: 33"));
    EXPECT_EQ(glyph(label, 1), nullptr);
    // As in "AV": the pair's kerning still applies.
    EXPECT_EQ(glyph(label, 2)->getPosition().x, 19);
    EXPECT_EQ(label->getContentSize().width, 26);
    EXPECT_STREQ(label->getString(), "A!V");
}

TEST_F(LabelBMFontTest, GlyphSpritesAreReusedAndHiddenNeverRemoved)
{
    GXLabelBMFont* label = makeLabel("AB");
    GXSprite* first = glyph(label, 0);
    label->setString("ABCD");
    EXPECT_EQ(label->getChildrenCount(), 4u);
    EXPECT_EQ(glyph(label, 0), first);

    label->setString("b");
    EXPECT_EQ(label->getChildrenCount(), 4u);
    EXPECT_EQ(visibleGlyphs(label), 1);
    EXPECT_EQ(glyph(label, 0), first);
    // The reused sprite shows the new glyph.
    const gxBMFontDef* b = label->getConfiguration()->fontDefForCharacter('b');
    EXPECT_EQ(first->getTextureRect().origin.x, b->x);
    EXPECT_EQ(first->getTextureRect().size.height, b->height);

    label->setString("");
    EXPECT_EQ(visibleGlyphs(label), 0);
    EXPECT_EQ(label->getContentSize().width, 0);
    EXPECT_EQ(label->getContentSize().height, 0);
    EXPECT_EQ(label->getChildrenCount(), 4u);
}

TEST_F(LabelBMFontTest, WrappingInsertsLineFeeds)
{
    // Glyph boxes: "A" at 1..13, "B" 15..27, "C" 29..41, "D" 43..55 on one
    // unbroken line; a space is 8 wide.
    struct Case {
        const char* text;
        float width;
        bool insideWords;
        const char* expected;
    };
    const Case cases[] = {
        {"AB CD", 40, false, "AB\nCD"},
        {"AB CD", 62, false, "AB CD"},
        {"AB CD EF", 40, false, "AB\nCD\nEF"},
        {"ABCDEF", 40, false, "ABCDEF"},
        {"A ABCDEF", 40, false, "A\nABCDEF"},
        {"AB\nCD EF", 40, false, "AB\nCD\nEF"},
        {"\n\nAB CD", 40, false, "\n\nAB\nCD"},
        {"AB  CD", 40, false, "AB\nCD"},
        {"ABCD", 30, true, "AB\nCD"},
        {"ABCDEF", 40, true, "ABC\nDEF"},
        {"AB CD", 40, true, "AB\nCD"},
        {"AB CD", 0, false, "AB CD"},
        {"AB CD", -1, true, "AB CD"},
        // A glyph wider than the line still gets a line of its own.
        {"ABC", 5, true, "A\nB\nC"},
        {"AB C", 5, false, "AB\nC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        GXLabelBMFont* label = makeLabel(c.text);
        label->setLineBreakWithoutSpace(c.insideWords);
        label->setWidth(c.width);
        EXPECT_EQ(drawn(label), c.expected);
        EXPECT_STREQ(label->getString(), c.text);
    }
}

TEST_F(LabelBMFontTest, WrappingKeepsEachCharacterWithItsOwnSprite)
{
    // A character without a glyph, and a line feed where a longer text left
    // a hidden sprite, both used to shift every later character onto the
    // wrong sprite and drop the end of the text.
    GXLabelBMFont* label = makeLabel("abc");
    label->setWidth(100);
    label->setString("a\nc");
    EXPECT_EQ(drawn(label), "a\nc");
    EXPECT_EQ(visibleGlyphs(label), 2);
    EXPECT_EQ(glyph(label, 2)->getPosition().y, 8);

    GXLogCapture log;
    label->setString("A!B CD");
    label->setWidth(40);
    EXPECT_EQ(drawn(label), "A!B\nCD");
    EXPECT_EQ(glyph(label, 4)->getPosition().x, 7);
    EXPECT_EQ(glyph(label, 4)->getPosition().y, 10);
}

TEST_F(LabelBMFontTest, AlignmentMovesEachLineAgainstTheWidestOne)
{
    // "AB" is 28 wide, its last box ending at 27; "A" ends at 13.
    struct Case {
        int alignment;
        float firstLineShift;
        float secondLineShift;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0.5f, 7.5f}, {2, 1, 15}, {7, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        GXLabelBMFont* label = makeLabel("AB\nA", -1, c.alignment);
        EXPECT_EQ(label->getContentSize().width, 28);
        EXPECT_EQ(glyph(label, 0)->getPosition().x, 7 + c.firstLineShift);
        EXPECT_EQ(glyph(label, 1)->getPosition().x, 21 + c.firstLineShift);
        EXPECT_EQ(glyph(label, 3)->getPosition().x, 7 + c.secondLineShift);
    }

    // Wrapped lines are aligned too; a trailing character without a glyph
    // does not make a line lose its place.
    GXLogCapture log;
    GXLabelBMFont* label = makeLabel("AB A!", 30, 2);
    EXPECT_EQ(drawn(label), "AB\nA!");
    EXPECT_EQ(glyph(label, 3)->getPosition().x, 7 + 15);
}

TEST_F(LabelBMFontTest, TheSameAnchorLaysNothingOutTheSameWidthDoes)
{
    GXLabelBMFont* label = makeLabel("AB", -1, 2);
    GXSprite* sprite = glyph(label, 0);
    const float placed = sprite->getPosition().x;
    sprite->setPosition(GXPoint(100, 100));

    label->setAnchorPoint(label->getAnchorPoint());
    EXPECT_EQ(sprite->getPosition().x, 100);
    label->setWidth(label->getWidth());
    EXPECT_EQ(sprite->getPosition().x, placed);

    sprite->setPosition(GXPoint(100, 100));
    label->setAnchorPoint(GXPoint(0, 0));
    EXPECT_EQ(sprite->getPosition().x, placed);
}

TEST_F(LabelBMFontTest, ScaleIsMeasuredWhenWrapping)
{
    GXLabelBMFont* label = makeLabel("AB CD", 62);
    EXPECT_EQ(drawn(label), "AB CD");
    label->setScale(2);
    EXPECT_EQ(drawn(label), "AB\nCD");
    label->setScaleX(1);
    EXPECT_EQ(drawn(label), "AB CD");
}

TEST_F(LabelBMFontTest, InitialisationRefusesAMissingFontAndASecondInit)
{
    GXLabelBMFont* label = GXLabelBMFont::create();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isCascadeColorEnabled());
    EXPECT_FALSE(label->isCascadeOpacityEnabled());
    EXPECT_EQ(label->getContentSize().width, 0);
    EXPECT_EQ(label->getAnchorPoint().x, 0.5f);
    // Without a font a text draws nothing, rather than failing.
    label->setString("AB");
    EXPECT_EQ(label->getChildrenCount(), 0u);

    GXLogCapture log;
    GXLabelBMFont* other = GXLabelBMFont::create();
    EXPECT_FALSE(other->initWithString("AB", "fonts/missing.fnt", -1, 0, GXPointZero));
    EXPECT_TRUE(
        log.contains("gx: WARNING. GXLabelBMFont: Impossible to create font. Please check file: 'fonts/missing.fnt'"));
    EXPECT_EQ(other->getConfiguration(), nullptr);

    GXLabelBMFont* ready = makeLabel("AB");
    EXPECT_DEATH(ready->initWithString("AB", "fonts/blocks.fnt", -1, 0, GXPointZero), "re-init is no longer supported");
    EXPECT_DEATH(GXLabelBMFont::create()->initWithString("AB", nullptr, -1, 0, GXPointZero),
                 "Invalid params for GXLabelBMFont");
}

TEST_F(LabelBMFontTest, ColourReachesTheGlyphsButIsNotCascaded)
{
    GXLabelBMFont* label = makeLabel("AB");
    label->setColor({200, 100, 50});
    label->setOpacity(128);
    label->setString("ABC");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(glyph(label, i)->getDisplayedColor().g, 100) << i;
        EXPECT_EQ(glyph(label, i)->getDisplayedOpacity(), 128) << i;
    }
    // A glyph that takes its parent's colour when tinted finds none to take:
    // the label answers that it does not cascade.
    glyph(label, 0)->setCascadeColorEnabled(true);
    glyph(label, 0)->setColor({0, 255, 0});
    EXPECT_EQ(glyph(label, 0)->getDisplayedColor().r, 0);
    EXPECT_EQ(glyph(label, 0)->getDisplayedColor().g, 255);
    // Until the label itself pushes its colour down again.
    label->setColor({255, 255, 255});
    EXPECT_EQ(glyph(label, 0)->getDisplayedColor().r, 0);
    EXPECT_EQ(glyph(label, 1)->getDisplayedColor().r, 255);
    label->setOpacityModifyRGB(true);
    EXPECT_TRUE(glyph(label, 2)->isOpacityModifyRGB());
}

TEST_F(LabelBMFontTest, ATintedCentredLabelDrawsItsGlyphsInOneCall)
{
    GXTestFramebuffer framebuffer(960, 640);
    // "D" is white in the page, so it shows the tint as it is.
    GXLabelBMFont* label = makeLabel("D\nDD", -1, 1);
    label->setColor({255, 128, 0});
    label->setAnchorPoint(GXPoint(0, 0));
    label->setScale(4);
    label->setPosition(GXPoint(100, 100));
    m_pScene->addChild(label);

    GXGLCallCounter counter;
    tick();
    EXPECT_EQ(counter.count(GXGLCall::DrawElements), 1u);
    EXPECT_EQ(counter.count(GXGLCall::DrawArrays), 0u);

    // Centres: first line at 14.5, second at 7.5 and 21.5; line centres 28 and 10.
    const GXTestPixel orange{255, 128, 0, 255};
    const PixelCase cases[] = {
        {"first line", 158, 212, orange},
        {"first line, left edge", 140, 212, orange},
        {"left of the first line", 104, 212, kBlack},
        {"second line, first", 130, 140, orange},
        {"second line, second", 186, 140, orange},
        {"between the second line's glyphs", 158, 140, kBlack},
        {"below the label", 130, 110, kBlack},
    };
    for (const PixelCase& c : cases) {
        EXPECT_TRUE(framebuffer.pixelNear(c.x, c.y, c.expected)) << c.what;
    }
}

}  // namespace
}  // namespace gx::test
