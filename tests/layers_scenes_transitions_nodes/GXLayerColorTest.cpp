/*
 * Tests GXLayerColor and GXLayerGradient through the corner data they keep for drawing. Square
 * vertices follow the content size. Square colours hold the layer colour scaled to 0..1, with the
 * opacity in alpha. A gradient mixes its start and end colours along its vector. Cascaded opacity
 * changes reach these colours only when the layer recomputes them itself. A final test draws both
 * kinds of layer into a framebuffer and checks pixels at their edges, inside them and outside
 * them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerGradient.h"
#include "tests/director/DirectorFixture.h"

namespace gx::test {
namespace {

using LayerColorTest = DirectorTest;

constexpr _gxColor4B kOpaqueRed{255, 0, 0, 255};
constexpr _gxColor4B kOpaqueBlue{0, 0, 255, 255};

::testing::AssertionResult colorNear(const _gxColor4F& actual, const _gxColor4F& expected)
{
    // Every channel must lie within 1e-5. On failure both colours are printed, so a mismatching
    // corner shows its actual values.
    const float tolerance = 1e-5f;
    if (std::fabs(actual.r - expected.r) < tolerance && std::fabs(actual.g - expected.g) < tolerance &&
        std::fabs(actual.b - expected.b) < tolerance && std::fabs(actual.a - expected.a) < tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                         << ") instead of (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << ")";
}

// Builds the layer with new and initWithColor, then autoreleases it, so callers handle it like a
// created layer. EXPECT_TRUE is used because gtest's ASSERT macros only work in functions
// returning void.
GXLayerGradient* gradient(const _gxColor4B& start, const _gxColor4B& end, const GXPoint& v)
{
    auto* layer = new GXLayerGradient();
    EXPECT_TRUE(layer->initWithColor(start, end, v));
    layer->autorelease();
    return layer;
}

TEST_F(LayerColorTest, ColorLayerCornersFollowItsSizeAndColour)
{
    GXLayerColor* layer = GXLayerColor::create(_gxColor4B{255, 0, 0, 128});
    ASSERT_NE(layer, nullptr);
    // A layer created with only a colour fills the window until it is resized.
    EXPECT_TRUE(layer->getContentSize().equals(m_pDirector->getWinSize()));
    layer->setContentSize(GXSize(100, 50));

    // The corners are listed lower left, lower right, upper left, upper right; an alpha of 128
    // becomes 128 / 255, about 0.502, in each corner's colour.
    const _gxVertex2F expectedCorners[4] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layer->getSquareVertices()[i].x, expectedCorners[i].x) << "corner " << i;
        EXPECT_EQ(layer->getSquareVertices()[i].y, expectedCorners[i].y) << "corner " << i;
        EXPECT_TRUE(colorNear(layer->getSquareColors()[i], {1, 0, 0, 128 / 255.0f})) << "corner " << i;
    }
    EXPECT_EQ(layer->getBlendFunc().src, static_cast<std::uint32_t>(GL_SRC_ALPHA));
    EXPECT_EQ(layer->getBlendFunc().dst, static_cast<std::uint32_t>(GL_ONE_MINUS_SRC_ALPHA));

    // Both setters rebuild the corner colours, so the last corner ends up opaque green.
    layer->setOpacity(255);
    layer->setColor(_gxColor3B{0, 255, 0});
    EXPECT_TRUE(colorNear(layer->getSquareColors()[3], {0, 1, 0, 1}));
}

TEST_F(LayerColorTest, GradientCornersMixStartAndEndAlongTheVector)
{
    const _gxColor4F red{1, 0, 0, 1};
    const _gxColor4F blue{0, 0, 1, 1};
    // Without compression the straight vector leaves the corners short of the pure colours.
    const float edge = (1.4142135f - 1.0f) / 2.828427f;
    const _gxColor4F mostlyBlue{edge, 0, 1 - edge, 1};
    const _gxColor4F mostlyRed{1 - edge, 0, edge, 1};
    const _gxColor4F half{0.5f, 0, 0.5f, 1};
    struct Case {
        const char* what;
        GXPoint vector;
        bool compressed;
        _gxColor4F corners[4];
    } cases[] = {
        {"downwards: start on top", GXPoint(0, -1), true, {blue, blue, red, red}},
        {"no direction: flat start colour", GXPoint(0, 0), true, {red, red, red, red}},
        {"to the right: start on the left", GXPoint(3, 0), true, {red, blue, red, blue}},
        {"diagonal up-right", GXPoint(1, 1), true, {red, half, half, blue}},
        {"downwards, uncompressed", GXPoint(0, -1), false, {mostlyBlue, mostlyBlue, mostlyRed, mostlyRed}},
    };
    // Corners 0 and 1 are the bottom edge and 2 and 3 the top. The vector points from the start
    // colour towards the end colour, its length does not matter ((3, 0) acts like (1, 0)), and (0,
    // 0) leaves every corner at the start colour.
    for (const Case& c : cases) {
        GXLayerGradient* layer = gradient(kOpaqueRed, kOpaqueBlue, c.vector);
        // The setter must rebuild the corners, because they are read straight after it.
        layer->setCompressedInterpolation(c.compressed);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(colorNear(layer->getSquareColors()[i], c.corners[i])) << c.what << ", corner " << i;
        }
    }
}

TEST_F(LayerColorTest, GradientDefaultsAndOpacities)
{
    // create() defaults to the vector (0, -1), compressed interpolation and opaque black, as
    // corner 0 shows.
    GXLayerGradient* black = GXLayerGradient::create();
    ASSERT_NE(black, nullptr);
    EXPECT_TRUE(black->getVector().equals(GXPoint(0, -1)));
    EXPECT_TRUE(black->isCompressedInterpolation());
    EXPECT_TRUE(colorNear(black->getSquareColors()[0], {0, 0, 0, 1}));

    // The start and end alphas, 51 (0.2 x 255) and 204 (0.8 x 255), become the start and end
    // opacities while the layer's own opacity stays 255. The top corner 2 gets the start colour
    // and the bottom corner 0 gets the end colour.
    GXLayerGradient* layer = gradient(_gxColor4B{255, 0, 0, 51}, _gxColor4B{0, 0, 255, 204}, GXPoint(0, -1));
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_EQ(layer->getStartOpacity(), 51);
    EXPECT_TRUE(colorNear(layer->getSquareColors()[2], {1, 0, 0, 0.2f}));
    EXPECT_TRUE(colorNear(layer->getSquareColors()[0], {0, 0, 1, 0.8f}));

    // The layer's own opacity scales both ends.
    layer->setOpacity(128);
    // 128 / 255 x 0.2 is about 0.1004.
    EXPECT_TRUE(colorNear(layer->getSquareColors()[2], {1, 0, 0, 128 / 255.0f * 0.2f}));

    // A new start colour keeps the start opacity of 51; an end opacity of 255 combined with the
    // layer's 128 gives 128 / 255 at the bottom.
    layer->setStartColor(_gxColor3B{0, 255, 0});
    layer->setEndOpacity(255);
    EXPECT_TRUE(colorNear(layer->getSquareColors()[3], {0, 1, 0, 128 / 255.0f * 0.2f}));
    EXPECT_TRUE(colorNear(layer->getSquareColors()[1], {0, 0, 1, 128 / 255.0f}));
}

TEST_F(LayerColorTest, CascadedOpacityReachesTheVerticesOnlyAtTheLayersOwnNextSetter)
{
    GXLayerRGBA* parent = GXLayerRGBA::create();
    parent->setCascadeOpacityEnabled(true);
    GXLayerGradient* child = gradient(kOpaqueRed, kOpaqueBlue, GXPoint(0, -1));
    parent->addChild(child);

    // The parent's opacity cascades to the child's displayed opacity at once, but the child's
    // corner alpha stays 1.
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_TRUE(colorNear(child->getSquareColors()[2], {1, 0, 0, 1}));

    // Setting the end colour to the value it already has still rebuilds every corner, and the
    // cascaded 128 now shows in the top corner's alpha.
    child->setEndColor(_gxColor3B{0, 0, 255});
    EXPECT_TRUE(colorNear(child->getSquareColors()[2], {1, 0, 0, 128 / 255.0f}));
}

constexpr GXTestPixel kBlack{0, 0, 0, 255};

TEST_F(LayerColorTest, ColourAndGradientLayersDrawWhatTheirCornersSay)
{
    GXTestFramebuffer framebuffer(960, 640);
    m_pDirector->setProjection(kGXDirectorProjection2D);
    GXScene* scene = GXScene::create();

    GXLayerColor* solid = GXLayerColor::create(_gxColor4B{0, 255, 0, 255});
    // At (10, 20) with size 100 x 50, the solid layer covers columns 10..109 and rows 20..69; the
    // cases below probe both corners and the first pixel past each edge.
    solid->setContentSize(GXSize(100, 50));
    solid->setPosition(10, 20);
    scene->addChild(solid);

    // White at alpha 128 over black gives about 128 per channel. The same blend applied to alpha
    // gives 0.502 x 0.502 + 1 x 0.498, about 0.75, which is 191.
    GXLayerColor* half = GXLayerColor::create(_gxColor4B{255, 255, 255, 128});
    half->setContentSize(GXSize(100, 50));
    half->setPosition(10, 200);
    scene->addChild(half);

    GXLayerGradient* fade = gradient(kOpaqueRed, kOpaqueBlue, GXPoint(0, -1));
    // At (400, 100) with size 200 x 256 the gradient covers rows 100..355, red at the top and blue
    // at the bottom. Row 228 samples a fraction (128.5 / 256) of the way up, about 0.502, so red
    // and blue each come out near 128.
    fade->setContentSize(GXSize(200, 256));
    fade->setPosition(400, 100);
    scene->addChild(fade);

    m_pDirector->runWithScene(scene);
    tick();

    struct PixelCase {
        const char* what;
        int x, y;
        GXTestPixel expected;
        int tolerance;
    } cases[] = {
        {"solid, lower left", 10, 20, {0, 255, 0, 255}, 0},
        {"solid, upper right", 109, 69, {0, 255, 0, 255}, 0},
        {"right of solid", 110, 40, kBlack, 0},
        {"above solid", 50, 70, kBlack, 0},
        {"half-transparent white over black", 50, 220, {128, 128, 128, 191}, 2},
        {"gradient, bottom edge is the end colour", 500, 100, {2, 0, 253, 255}, 3},
        {"gradient, top edge is the start colour", 500, 355, {253, 0, 2, 255}, 3},
        {"gradient, middle is half way", 500, 228, {128, 0, 127, 255}, 3},
        {"gradient, bottom left corner", 400, 100, {2, 0, 253, 255}, 3},
        {"gradient, top right corner", 599, 355, {253, 0, 2, 255}, 3},
    };
    for (const PixelCase& c : cases) {
        EXPECT_TRUE(framebuffer.pixelNear(c.x, c.y, c.expected, c.tolerance)) << c.what;
    }
}

}  // namespace
}  // namespace gx::test
