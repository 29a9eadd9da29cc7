#include <gtest/gtest.h>

#include <vector>

#include "engine/base_nodes/GXNodeRGBA.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "extensions/controls/GXScale9Sprite.h"
#include "tests/director/DirectorFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"

namespace gx::test {
namespace {

using extension::GXScale9Sprite;

// A colour for each of the nine pieces, so a screenshot shows which piece
// landed where.
constexpr GXTestPixel kTopLeft = kRed;
constexpr GXTestPixel kTopEdge = kGreen;
constexpr GXTestPixel kTopRight = kBlue;
constexpr GXTestPixel kLeftEdge{255, 255, 0, 255};
constexpr GXTestPixel kCentre = kWhite;
constexpr GXTestPixel kRightEdge{0, 255, 255, 255};
constexpr GXTestPixel kBottomLeft{255, 0, 255, 255};
constexpr GXTestPixel kBottomEdge{128, 128, 128, 255};
constexpr GXTestPixel kBottomRight{255, 128, 0, 255};

// Border widths of a panel image, or of a panel on screen.
struct Borders {
    int left, top, right, bottom;
};

// An upright panel image of the size, each of its nine regions (cut by the
// borders) in its own colour. Rows run top first, as in a texture.
std::vector<GXTestPixel> panelImage(int width, int height, Borders b)
{
    std::vector<GXTestPixel> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        const int row = y < b.top ? 0 : (y < height - b.bottom ? 1 : 2);
        for (int x = 0; x < width; ++x) {
            const int column = x < b.left ? 0 : (x < width - b.right ? 1 : 2);
            static constexpr GXTestPixel kGrid[3][3] = {{kTopLeft, kTopEdge, kTopRight},
                                                        {kLeftEdge, kCentre, kRightEdge},
                                                        {kBottomLeft, kBottomEdge, kBottomRight}};
            pixels[static_cast<size_t>(y * width + x)] = kGrid[row][column];
        }
    }
    return pixels;
}

// The picture stored turned a quarter clockwise into a black sheet at (x, y),
// as a packer stores a rotated frame: it takes height columns and width rows.
std::vector<GXTestPixel> turnedIntoSheet(const std::vector<GXTestPixel>& upright, int width, int height, int sheetWidth,
                                         int sheetHeight, int x, int y)
{
    std::vector<GXTestPixel> sheet(static_cast<size_t>(sheetWidth * sheetHeight), kBlack);
    for (int v = 0; v < height; ++v) {
        for (int u = 0; u < width; ++u) {
            sheet[static_cast<size_t>((y + u) * sheetWidth + x + height - 1 - v)] =
                upright[static_cast<size_t>(v * width + u)];
        }
    }
    return sheet;
}

GXTexture2D* makeTexture(const std::vector<GXTestPixel>& pixels, int width, int height)
{
    auto* texture = new GXTexture2D();
    texture->initWithData(pixels.data(), kGXTexture2DPixelFormat_RGBA8888, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height), GXSize(width, height));
    texture->autorelease();
    return texture;
}

class Scale9SpriteTest : public DirectorTest {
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

    // Draws the node, its bottom-left corner at (x, y), one frame.
    void show(GXNode* node, int x, int y)
    {
        node->setAnchorPoint(GXPoint(0, 0));
        node->setPosition(GXPoint(x, y));
        m_pScene->removeAllChildrenWithCleanup(true);
        m_pScene->addChild(node);
        tick();
    }

    GXScene* m_pScene = nullptr;

    // Colours alone: what a half-transparent quad leaves in the alpha
    // channel depends on the blend, not on what a person sees.
    static void expectColours(const GXTestFramebuffer& fb, std::initializer_list<PixelCase> cases)
    {
        for (const PixelCase& c : cases) {
            const GXTestPixel seen = fb.readPixel(c.x, c.y);
            EXPECT_NEAR(c.expected.r, seen.r, 3) << c.what;
            EXPECT_NEAR(c.expected.g, seen.g, 3) << c.what;
            EXPECT_NEAR(c.expected.b, seen.b, 3) << c.what;
        }
    }

    // What a person sees of a panel drawn at (x, y) with that on-screen size
    // and borders: each corner keeps its size, right up to its inner edge,
    // and the edges and the centre fill the rest.
    void expectPanel(const GXTestFramebuffer& fb, int x, int y, int width, int height, Borders b, const char* what)
    {
        // Stretched pieces blend with their neighbour's texels over half a
        // texel at their border, a few pixels once stretched.
        constexpr int kBleed = 10;
        const int right = x + width - 1;
        const int top = y + height - 1;
        const int midX = x + width / 2;
        const int midY = y + height / 2;
        const PixelCase cases[] = {
            {"top-left, outer corner", x + 1, top - 1, kTopLeft},
            {"top-left, inner corner", x + b.left - 2, top - b.top + 2, kTopLeft},
            {"top edge near the corner", x + b.left + kBleed, top - 1, kTopEdge},
            {"top edge, middle", midX, top - 1, kTopEdge},
            {"top-right, inner corner", right - b.right + 2, top - b.top + 2, kTopRight},
            {"top-right, outer corner", right - 1, top - 1, kTopRight},
            {"left edge, middle", x + 1, midY, kLeftEdge},
            {"centre, near its bottom-left", x + b.left + kBleed, y + b.bottom + kBleed, kCentre},
            {"centre, middle", midX, midY, kCentre},
            {"centre, near its top-right", right - b.right - kBleed, top - b.top - kBleed, kCentre},
            {"right edge, middle", right - 1, midY, kRightEdge},
            {"bottom-left, inner corner", x + b.left - 2, y + b.bottom - 2, kBottomLeft},
            {"bottom-left, outer corner", x + 1, y + 1, kBottomLeft},
            {"bottom edge, middle", midX, y + 1, kBottomEdge},
            {"bottom-right, inner corner", right - b.right + 2, y + b.bottom - 2, kBottomRight},
            {"bottom-right, outer corner", right - 1, y + 1, kBottomRight},
            {"outside, left", x - 2, midY, kBlack},
            {"outside, above", midX, top + 2, kBlack},
        };
        for (const PixelCase& c : cases) {
            EXPECT_TRUE(fb.pixelNear(c.x, c.y, c.expected, 3)) << what << ": " << c.what;
        }
    }
};

// A 90 x 60 image cut into thirds when no insets are given, or by the
// insets (10, 5, 60, 40): borders 10 left, 5 top, 20 right, 15 bottom.
constexpr int kImageWidth = 90;
constexpr int kImageHeight = 60;
constexpr Borders kThirds{30, 20, 30, 20};
constexpr Borders kUneven{10, 5, 20, 15};
const GXRect kUnevenInsets(10, 5, 60, 40);

enum class Cut { DefaultInsets, CapInsets, InsetSetters };

enum class Source { Texture, RotatedFrame, File };

struct StretchCase {
    const char* what;
    Cut cut;
    Source source;
};

TEST_F(Scale9SpriteTest, StretchedPanelKeepsCornersAndStretchesEdgesAndCentre)
{
    const StretchCase cases[] = {
        {"default insets", Cut::DefaultInsets, Source::Texture},
        {"cap insets", Cut::CapInsets, Source::Texture},
        {"inset setters", Cut::InsetSetters, Source::Texture},
        {"rotated frame, default insets", Cut::DefaultInsets, Source::RotatedFrame},
        {"rotated frame, cap insets", Cut::CapInsets, Source::RotatedFrame},
        {"rotated frame, inset setters", Cut::InsetSetters, Source::RotatedFrame},
        {"rectangle of a file, cap insets", Cut::CapInsets, Source::File},
        {"rectangle of a file, inset setters", Cut::InsetSetters, Source::File},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Borders borders = c.cut == Cut::DefaultInsets ? kThirds : kUneven;
        const std::vector<GXTestPixel> upright = panelImage(kImageWidth, kImageHeight, borders);
        const GXRect insets = c.cut == Cut::CapInsets ? kUnevenInsets : GXRectZero;

        GXScale9Sprite* panel = GXScale9Sprite::create();
        if (c.source == Source::File) {
            // The generated panel file holds the uneven panel at (5, 5).
            ASSERT_TRUE(panel->initWithFile(resourcePath("controls/panel.png").c_str(),
                                            GXRect(5, 5, kImageWidth, kImageHeight), insets));
        } else if (c.source == Source::RotatedFrame) {
            // The frame sits at (7, 3) of a larger sheet, 60 wide and 90 high there.
            const std::vector<GXTestPixel> sheet = turnedIntoSheet(upright, kImageWidth, kImageHeight, 80, 100, 7, 3);
            GXSpriteFrame* frame =
                GXSpriteFrame::createWithTexture(makeTexture(sheet, 80, 100), GXRect(7, 3, kImageWidth, kImageHeight),
                                                 true, GXPointZero, GXSize(kImageWidth, kImageHeight));
            ASSERT_TRUE(panel->initWithSpriteFrame(frame, insets));
        } else {
            GXSpriteBatchNode* batch =
                GXSpriteBatchNode::createWithTexture(makeTexture(upright, kImageWidth, kImageHeight), 9);
            ASSERT_TRUE(panel->initWithBatchNode(batch, GXRectZero, insets));
        }
        if (c.cut == Cut::InsetSetters) {
            panel->setInsetLeft(kUneven.left);
            panel->setInsetTop(kUneven.top);
            panel->setInsetRight(kUneven.right);
            panel->setInsetBottom(kUneven.bottom);
        }
        EXPECT_TRUE(panel->getOriginalSize().equals(GXSize(kImageWidth, kImageHeight)));
        panel->setPreferredSize(GXSize(300, 180));

        GXTestFramebuffer framebuffer(960, 640);
        show(panel, 100, 200);
        expectPanel(framebuffer, 100, 200, 300, 180, borders, c.what);
    }
}

// The middle third of a 90 x 60 image stretched to 150 x 100 (scale 3) puts
// the top-right corner at (120, 80) and the centre at (30, 20).
TEST_F(Scale9SpriteTest, PanelShrunkAfterAStretchLaysOutAgain)
{
    GXScale9Sprite* panel = GXScale9Sprite::create();
    panel->initWithBatchNode(
        GXSpriteBatchNode::createWithTexture(
            makeTexture(panelImage(kImageWidth, kImageHeight, kThirds), kImageWidth, kImageHeight), 9),
        GXRectZero, GXRectZero);
    panel->setContentSize(GXSize(400, 400));
    GXTestFramebuffer framebuffer(960, 640);
    show(panel, 50, 50);
    panel->setContentSize(GXSize(150, 100));
    tick();
    expectPanel(framebuffer, 50, 50, 150, 100, kThirds, "150 x 100");
    EXPECT_TRUE(framebuffer.pixelNear(50 + 121, 50 + 81, kTopRight, 3));
    EXPECT_TRUE(framebuffer.pixelNear(50 + 115, 50 + 75, kCentre, 3));
}

TEST_F(Scale9SpriteTest, ColourAndOpacityReachEveryPieceAndSurviveARebuild)
{
    GXScale9Sprite* panel = GXScale9Sprite::create();
    // Without pieces there is nothing to tint: the colour is not even kept.
    panel->setColor(_gxColor3B{255, 0, 0});
    EXPECT_EQ(255, panel->getColor().g);
    panel->initWithBatchNode(
        GXSpriteBatchNode::createWithTexture(
            makeTexture(panelImage(kImageWidth, kImageHeight, kThirds), kImageWidth, kImageHeight), 9),
        GXRectZero, GXRectZero);
    panel->setPreferredSize(GXSize(150, 100));
    GXTestFramebuffer framebuffer(960, 640);
    show(panel, 100, 100);
    EXPECT_TRUE(framebuffer.pixelNear(175, 150, kCentre, 3)) << "untinted centre";

    panel->setColor(_gxColor3B{0, 255, 0});
    panel->setOpacity(128);
    // A rebuild cuts new pieces; they take the tint and the panel its size.
    panel->setCapInsets(kUnevenInsets);
    EXPECT_TRUE(panel->getContentSize().equals(GXSize(150, 100)));
    tick();
    expectColours(framebuffer, {
                                   {"white centre: green at half", 175, 150, {0, 128, 0, 0}},
                                   {"red corner: black", 101, 198, kBlack},
                                   {"yellow edge: green at half", 101, 150, {0, 128, 0, 0}},
                               });
}

TEST_F(Scale9SpriteTest, CascadingParentTintsAndFadesThePanel)
{
    GXNodeRGBA* parent = GXNodeRGBA::create();
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    GXScale9Sprite* panel = GXScale9Sprite::create();
    panel->initWithBatchNode(
        GXSpriteBatchNode::createWithTexture(
            makeTexture(panelImage(kImageWidth, kImageHeight, kThirds), kImageWidth, kImageHeight), 9),
        GXRectZero, GXRectZero);
    panel->setAnchorPoint(GXPoint(0, 0));
    parent->addChild(panel);
    parent->setColor(_gxColor3B{0, 0, 255});
    parent->setOpacity(128);
    EXPECT_EQ(255, panel->getColor().b);
    EXPECT_EQ(0, panel->getColor().r);
    EXPECT_EQ(128, panel->getOpacity());

    GXTestFramebuffer framebuffer(960, 640);
    show(parent, 0, 0);
    expectColours(framebuffer, {
                                   {"white centre: blue at half", 45, 30, {0, 0, 128, 0}},
                                   {"green top edge: black", 45, 58, kBlack},
                                   {"cyan right edge: blue at half", 88, 30, {0, 0, 128, 0}},
                               });
}

TEST_F(Scale9SpriteTest, MissingImagesAndFramesLeaveAnEmptyNode)
{
    GXLogCapture log;
    GXScale9Sprite* panel = GXScale9Sprite::create();
    EXPECT_FALSE(panel->initWithFile("no/such/panel.png"));
    EXPECT_FALSE(panel->initWithSpriteFrameName("no_such_frame"));
    EXPECT_FALSE(panel->initWithSpriteFrame(nullptr));
    panel->setSpriteFrame(nullptr);
    panel->setCapInsets(kUnevenInsets);
    EXPECT_EQ(0u, panel->getChildrenCount());
    EXPECT_TRUE(panel->getContentSize().equals(GXSizeZero));
    EXPECT_TRUE(log.contains("no/such/panel.png"));
}

TEST_F(Scale9SpriteTest, RebuildRemovesChildrenTheUserAdded)
{
    GXScale9Sprite* panel = GXScale9Sprite::create();
    GXSpriteBatchNode* batch = GXSpriteBatchNode::createWithTexture(
        makeTexture(panelImage(kImageWidth, kImageHeight, kThirds), kImageWidth, kImageHeight), 9);
    panel->initWithBatchNode(batch, GXRectZero, GXRectZero);
    panel->addChild(GXNode::create());
    ASSERT_EQ(2u, panel->getChildrenCount());
    panel->setInsetLeft(10);
    EXPECT_EQ(1u, panel->getChildrenCount());
    EXPECT_EQ(9u, batch->getChildrenCount());
    EXPECT_TRUE(panel->getCapInsets().equals(GXRect(10, 0, 80, 60)));
}

}  // namespace
}  // namespace gx::test
