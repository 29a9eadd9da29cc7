/*
 * Tests GXLabelAtlas, which draws text from a fixed grid character map: a character's code minus
 * the start character picks a cell, counted row by row, and the label keeps one quad per character
 * in a texture atlas. The fixture runs a scene with a 2D projection. addLabel places a label
 * scaled by 4 with its bottom left corner at a given point, so glyphX and glyphY turn a glyph
 * index into the screen pixel at its centre. Drawing tests tick the director and read pixels back
 * from the framebuffer. Other tests inspect quad vertices, texture coordinates, blend settings and
 * colour state, and check that a bad map or item size fails with a log line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/label_nodes/GXLabelAtlas.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureAtlas.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/director/DirectorFixture.h"
#include "tests/harness/GXGLCallCounter.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"

namespace gx::test {
namespace {

// The generated map: 8 x 8 cells, four to a row, cell k in colour k.
constexpr unsigned int kCell = 8;
// At scale 4 each 8-pixel cell covers 32 screen pixels.
constexpr float kScale = 4.0f;
// Indexed by cell number: the 16 cells of the 4 x 4 map, each filled with one solid colour.
const GXTestPixel kCellColour[16] = {
    {255, 0, 0, 255},     {0, 255, 0, 255},   {0, 0, 255, 255},     {255, 255, 0, 255},
    {255, 0, 255, 255},   {0, 255, 255, 255}, {255, 255, 255, 255}, {255, 128, 0, 255},
    {128, 0, 255, 255},   {0, 128, 255, 255}, {128, 255, 0, 255},   {255, 0, 128, 255},
    {128, 128, 128, 255}, {128, 64, 0, 255},  {0, 128, 64, 255},    {64, 0, 128, 255},
};

class LabelAtlasTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        // The 2D projection makes node positions match the framebuffer pixels that the tests read
        // back.
        m_pDirector->setProjection(kGXDirectorProjection2D);
        m_pScene = GXScene::create();
        m_pDirector->runWithScene(m_pScene);
    }
    void TearDown() override
    {
        DirectorTest::TearDown();
        // Removes the map texture after the director has shut down, so the next test loads it
        // afresh.
        GXTextureCache::purgeSharedTextureCache();
    }

    static std::string mapPath() { return resourcePath("fonts/digits_charmap.png"); }

    // A label on the digits map, starting at "0", four times enlarged with
    // its bottom left corner at (x, y).
    GXLabelAtlas* addLabel(const char* text, float x, float y)
    {
        // With '0' as the start character, '0' picks cell 0 and each later code moves one cell on.
        GXLabelAtlas* label = GXLabelAtlas::create(text, mapPath().c_str(), kCell, kCell, '0');
        EXPECT_NE(label, nullptr);
        label->setPosition(GXPoint(x, y));
        label->setScale(kScale);
        label->setAnchorPoint(GXPoint(0, 0));
        m_pScene->addChild(label);
        return label;
    }

    // The centre of glyph i of a label at (x, y) on the screen.
    static int glyphX(float x, int i) { return static_cast<int>(x + (i + 0.5f) * kCell * kScale); }
    // For a label at y = 100, the glyph row centres at 100 + 0.5 * 8 * 4 = 116.
    static int glyphY(float y) { return static_cast<int>(y + 0.5f * kCell * kScale); }

    void expectPixels(const GXTestFramebuffer& framebuffer, const std::vector<PixelCase>& cases)
    {
        for (const PixelCase& c : cases) {
            // pixelNear allows small rounding differences instead of demanding an exact match.
            EXPECT_TRUE(framebuffer.pixelNear(c.x, c.y, c.expected)) << c.what;
        }
    }

    GXScene* m_pScene = nullptr;
};

TEST_F(LabelAtlasTest, EachCharacterShowsItsCellInTextOrder)
{
    GXTestFramebuffer framebuffer(960, 640);
    addLabel("0123", 100, 100);
    // ':' and ';' follow '9' in ASCII, so they pick cells 10 and 11; 9 is row 9 / 4 = 2, column 9
    // % 4 = 1.
    addLabel("9:;5", 100, 300);
    tick();

    expectPixels(framebuffer, {
                                  {"0: cell 0", glyphX(100, 0), glyphY(100), kCellColour[0]},
                                  {"1: cell 1", glyphX(100, 1), glyphY(100), kCellColour[1]},
                                  {"2: cell 2", glyphX(100, 2), glyphY(100), kCellColour[2]},
                                  {"3: cell 3", glyphX(100, 3), glyphY(100), kCellColour[3]},
                                  {"9: row 2, column 1", glyphX(100, 0), glyphY(300), kCellColour[9]},
                                  {":: row 2, column 2", glyphX(100, 1), glyphY(300), kCellColour[10]},
                                  {";: row 2, column 3", glyphX(100, 2), glyphY(300), kCellColour[11]},
                                  {"5: row 1, column 1", glyphX(100, 3), glyphY(300), kCellColour[5]},
                                  {"past the text", glyphX(100, 4), glyphY(100), kBlack},
                                  {"below the text", glyphX(100, 0), 90, kBlack},
                              });
}

TEST_F(LabelAtlasTest, ANewTextRedrawsShorterOrLonger)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXLabelAtlas* label = addLabel("012", 100, 100);
    tick();

    // Content size is in unscaled units: two characters give 2 * 8 = 16.
    label->setString("30");
    tick();
    EXPECT_STREQ(label->getString(), "30");
    EXPECT_EQ(label->getContentSize().width, 2.0f * kCell);
    // The third quad stays in the atlas but is no longer drawn.
    EXPECT_EQ(label->getQuadsToDraw(), 2u);
    expectPixels(framebuffer, {
                                  {"shorter: 3", glyphX(100, 0), glyphY(100), kCellColour[3]},
                                  {"shorter: 0", glyphX(100, 1), glyphY(100), kCellColour[0]},
                                  {"shorter: old third glyph gone", glyphX(100, 2), glyphY(100), kBlack},
                              });

    label->setString("45678");
    tick();
    // Growing to five characters raises the atlas capacity to exactly five quads, all of which are
    // in use.
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 5u);
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 5u);
    expectPixels(framebuffer, {
                                  {"longer: 4", glyphX(100, 0), glyphY(100), kCellColour[4]},
                                  {"longer: 6", glyphX(100, 2), glyphY(100), kCellColour[6]},
                                  {"longer: 8", glyphX(100, 4), glyphY(100), kCellColour[8]},
                              });

    // An empty text gives zero width but keeps one item height of 8.
    label->setString("");
    tick();
    EXPECT_EQ(label->getContentSize().width, 0.0f);
    EXPECT_EQ(label->getContentSize().height, static_cast<float>(kCell));
    expectPixels(framebuffer, {{"empty: nothing drawn", glyphX(100, 0), glyphY(100), kBlack}});
}

TEST_F(LabelAtlasTest, OpacityAndColourTintEveryGlyph)
{
    struct Case {
        const char* what;
        std::uint8_t opacity;
        _gxColor3B colour;
        GXTestPixel first;   // "0", red cell
        GXTestPixel second;  // "3", yellow cell
    };
    // Expected colours are the cell colour times the tint, then times opacity over black. Yellow
    // tinted red gives 255,0,0, which halves to about 128. Red tinted green gives black.
    const Case cases[] = {
        {"plain", 255, {255, 255, 255}, kCellColour[0], kCellColour[3]},
        {"half opacity on black", 128, {255, 255, 255}, {128, 0, 0, 255}, {128, 128, 0, 255}},
        {"green tint", 255, {0, 255, 0}, kBlack, kGreen},
        {"red tint at half opacity", 128, {255, 0, 0}, {128, 0, 0, 255}, {128, 0, 0, 255}},
        {"transparent", 0, {255, 255, 255}, kBlack, kBlack},
    };
    GXTestFramebuffer framebuffer(960, 640);
    GXLabelAtlas* label = addLabel("03", 100, 100);
    for (const Case& c : cases) {
        label->setOpacity(c.opacity);
        label->setColor(c.colour);
        tick();
        // What is seen is the colour; the framebuffer's own alpha depends
        // on the blend of alpha channels, which nobody looks at.
        const GXTestPixel seen[2] = {framebuffer.readPixel(glyphX(100, 0), glyphY(100)),
                                     framebuffer.readPixel(glyphX(100, 1), glyphY(100))};
        const GXTestPixel expected[2] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(seen[i].r, expected[i].r, 3) << c.what << " glyph " << i;
            EXPECT_NEAR(seen[i].g, expected[i].g, 3) << c.what << " glyph " << i;
            EXPECT_NEAR(seen[i].b, expected[i].b, 3) << c.what << " glyph " << i;
        }
    }
}

TEST_F(LabelAtlasTest, ColourAndOpacityAreUniformsDrawnInOneCall)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXLabelAtlas* label = addLabel("0123456789", 100, 100);
    tick();
    // Records the vertex colour that was written into the quad when the label was built.
    const _gxColor4B written = label->getTextureAtlas()->getQuads()[0].tl.colors;

    GXGLCallCounter counter;
    label->setOpacity(100);
    label->setColor({10, 20, 30});
    tick();
    EXPECT_EQ(counter.count(GXGLCall::DrawElements), 1u);
    EXPECT_EQ(counter.count(GXGLCall::DrawArrays), 0u);
    const _gxColor4B after = label->getTextureAtlas()->getQuads()[0].tl.colors;
    // The quads' vertex colours are left unchanged, so the new colour and opacity must reach the
    // draw some other way; all ten glyphs still go out in one DrawElements call.
    EXPECT_EQ(after.r, written.r);
    EXPECT_EQ(after.a, written.a);
}

TEST_F(LabelAtlasTest, ItemsAreFoundByTheirCodeFromTheStartCharacter)
{
    struct Case {
        const char* text;
        unsigned int row;
        unsigned int column;
    };
    // Four items to a row; a byte below the start wraps round to 256 minus
    // the difference, far past the map's sixteen cells.
    const Case cases[] = {
        {"0", 0, 0}, {"3", 0, 3}, {"5", 1, 1}, {"?", 3, 3}, {"/", 63, 3}, {"\x01", 52, 1},
    };
    GXLabelAtlas* label = addLabel("", 0, 0);
    for (const Case& c : cases) {
        label->setString(c.text);
        const _gxV3F_C4B_T2F_Quad& quad = label->getTextureAtlas()->getQuads()[0];
        // One cell's share of the 32-pixel map in texture coordinates.
        const float w = 8.0f / 32.0f;
        EXPECT_FLOAT_EQ(quad.tl.texCoords.u, c.column * w) << c.text;
        EXPECT_FLOAT_EQ(quad.tl.texCoords.v, c.row * w) << c.text;
        EXPECT_FLOAT_EQ(quad.br.texCoords.u, (c.column + 1) * w) << c.text;
        EXPECT_FLOAT_EQ(quad.br.texCoords.v, (c.row + 1) * w) << c.text;
    }
    // Whatever a character outside the map samples, drawing it is safe.
    tick();
}

TEST_F(LabelAtlasTest, QuadsSitSideBySideOneItemWide)
{
    GXLabelAtlas* label = addLabel("012", 0, 0);
    const _gxV3F_C4B_T2F_Quad* quads = label->getTextureAtlas()->getQuads();
    for (unsigned int i = 0; i < 3; ++i) {
        // Quad vertices are in the label's own unscaled space, with glyph i spanning i * 8 to (i +
        // 1) * 8.
        EXPECT_EQ(quads[i].bl.vertices.x, static_cast<float>(i * kCell));
        EXPECT_EQ(quads[i].br.vertices.x, static_cast<float>((i + 1) * kCell));
        EXPECT_EQ(quads[i].bl.vertices.y, 0.0f);
        EXPECT_EQ(quads[i].tl.vertices.y, static_cast<float>(kCell));
    }
    EXPECT_EQ(label->getContentSize().width, 3.0f * kCell);
    // A 32-pixel map cut into 8-pixel items gives 4 items per row and 4 per column.
    EXPECT_EQ(label->getItemsPerRow(), 4u);
    EXPECT_EQ(label->getItemsPerColumn(), 4u);
}

TEST_F(LabelAtlasTest, BlendAndColourFollowTheTexturesAlpha)
{
    GXLabelAtlas* premultiplied = addLabel("0", 0, 0);
    // Whether the PNG is premultiplied depends on how the loader read it, so the test checks that
    // the label agrees with the texture rather than expecting a fixed value.
    const bool fileIsPremultiplied = premultiplied->getTexture()->hasPremultipliedAlpha();
    EXPECT_EQ(premultiplied->isOpacityModifyRGB(), fileIsPremultiplied);

    // A texture made from raw pixels carries straight alpha.
    std::vector<unsigned char> pixels(32 * 32 * 4, 255);
    auto* texture = new GXTexture2D();
    ASSERT_TRUE(texture->initWithData(pixels.data(), kGXTexture2DPixelFormat_RGBA8888, 32, 32, GXSize(32, 32)));
    texture->autorelease();
    auto* label = new GXLabelAtlas();
    ASSERT_TRUE(label->initWithString("01", texture, kCell, kCell, '0'));
    label->autorelease();
    // Straight alpha selects source alpha blending, and opacity does not scale the colour.
    EXPECT_EQ(label->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(label->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_FALSE(label->isOpacityModifyRGB());

    // With opacity modifying the colour, the node holds the darkened colour
    // and answers the one that was set.
    label->setOpacityModifyRGB(true);
    label->setOpacity(128);
    label->setColor({255, 255, 255});
    EXPECT_EQ(label->getColor().r, 255);
    // 255 scaled by opacity 128 over 255 gives about 128 for each channel shown.
    EXPECT_EQ(label->getDisplayedColor().r, 128);
    EXPECT_EQ(label->getDisplayedColor().b, 128);
    label->setOpacityModifyRGB(false);
    EXPECT_EQ(label->getColor().g, 255);
}

TEST_F(LabelAtlasTest, ABadMapIsALoggedFailure)
{
    GXTempDir dir;
    const std::string broken = dir.file("broken.png");
    std::ofstream(broken) << "not a picture";
    struct Case {
        const char* what;
        std::string file;
        unsigned int itemWidth;
        unsigned int itemHeight;
    };
    const Case cases[] = {
        {"missing file", dir.file("missing.png"), kCell, kCell},
        {"not an image", broken, kCell, kCell},
        {"an empty item", mapPath(), 0, kCell},
        {"an item larger than the map", mapPath(), 64, kCell},
    };
    for (const Case& c : cases) {
        GXLogCapture log;
        EXPECT_EQ(GXLabelAtlas::create("012", c.file.c_str(), c.itemWidth, c.itemHeight, '0'), nullptr) << c.what;
        EXPECT_FALSE(log.lines().empty()) << c.what;
    }
}

}  // namespace
}  // namespace gx::test
