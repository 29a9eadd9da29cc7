/*
 * Checks what GXSprite puts into its quad and state for a given frame or texture. That covers
 * texture coordinates under rotation and flips, vertex placement of trimmed frames, blend
 * functions and colours for premultiplied and straight textures, and tinting by colour and
 * opacity. It also covers the shared 2 x 2 white texture behind an empty sprite, failure on an
 * image that will not load, and asking for, comparing and replacing the displayed frame. Most
 * tests build frames on the 64 x 64 frames.png sheet through spriteShowing, or load the format2
 * sheet through the shared frame cache.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/harness/GXTestTextures.h"
#include "tests/sprite_nodes/SpriteTestSupport.h"

namespace gx {
namespace {

using test::rectEquals;

class SpriteTest : public test::SpriteGLTest {
protected:
    // A sprite showing a frame of a 64 by 64 sheet.
    static GXSprite* spriteShowing(GXRect rect, bool rotated, GXPoint offset, GXSize original)
    {
        // addImage returns the cached texture if the sheet was already loaded, so every sprite
        // made here shares one texture.
        GXTexture2D* sheetTexture = GXTextureCache::sharedTextureCache()->addImage(sheet("frames.png").c_str());
        return GXSprite::createWithSpriteFrame(
            GXSpriteFrame::createWithTexture(sheetTexture, rect, rotated, offset, original));
    }
};

// Expected texture coordinates for each corner of a quad, in the order bl, br, tl, tr.
struct Corners {
    gxTex2F bl, br, tl, tr;
};

// Pairs each vertex of the quad with its expected coordinate and compares u and v within float
// rounding. The corner name and axis go into the failure message.
void expectCorners(const _gxV3F_C4B_T2F_Quad& quad, const Corners& expected, const char* what)
{
    const std::pair<const _gxV3F_C4B_T2F*, const gxTex2F*> pairs[] = {
        {&quad.bl, &expected.bl}, {&quad.br, &expected.br}, {&quad.tl, &expected.tl}, {&quad.tr, &expected.tr}};
    const char* names[] = {"bl", "br", "tl", "tr"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(pairs[i].first->texCoords.u, pairs[i].second->u) << what << " " << names[i] << ".u";
        EXPECT_FLOAT_EQ(pairs[i].first->texCoords.v, pairs[i].second->v) << what << " " << names[i] << ".v";
    }
}

TEST_F(SpriteTest, TextureCoordinatesFollowRotationAndFlips)
{
    // On the 64 x 64 sheet. Plain (32, 0, 16, 8): u 0.5 to 0.75, v 0 to 0.125.
    // Rotated (20, 0, 16, 8): its width runs down the sheet, so
    // left = 20/64, right = (20 + 8)/64, top = 0, bottom = 16/64.
    struct Case {
        const char* what;
        GXRect rect;
        bool rotated, flipX, flipY;
        Corners expected;
    };
    // v grows down the sheet, so the bottom corners carry the larger v. For example, plain bl is
    // (32/64, 8/64) = (0.5, 0.125). In a rotated frame the top edge of the sprite runs down the
    // sheet, so bl and tl share v 0 and u moves from 0.3125 to 0.4375.
    const Case cases[] = {
        {"plain", {32, 0, 16, 8}, false, false, false, {{0.5f, 0.125f}, {0.75f, 0.125f}, {0.5f, 0}, {0.75f, 0}}},
        {"plain, flip x", {32, 0, 16, 8}, false, true, false, {{0.75f, 0.125f}, {0.5f, 0.125f}, {0.75f, 0}, {0.5f, 0}}},
        {"plain, flip y", {32, 0, 16, 8}, false, false, true, {{0.5f, 0}, {0.75f, 0}, {0.5f, 0.125f}, {0.75f, 0.125f}}},
        {"rotated",
         {20, 0, 16, 8},
         true,
         false,
         false,
         {{0.3125f, 0}, {0.3125f, 0.25f}, {0.4375f, 0}, {0.4375f, 0.25f}}},
        {"rotated, flip x swaps v",
         {20, 0, 16, 8},
         true,
         true,
         false,
         {{0.3125f, 0.25f}, {0.3125f, 0}, {0.4375f, 0.25f}, {0.4375f, 0}}},
        {"rotated, flip y swaps u",
         {20, 0, 16, 8},
         true,
         false,
         true,
         {{0.4375f, 0}, {0.4375f, 0.25f}, {0.3125f, 0}, {0.3125f, 0.25f}}},
    };
    for (const Case& c : cases) {
        // Passing the rect's own size as the original size, with no offset, means no trim, so only
        // rotation and flips affect the coordinates.
        GXSprite* sprite = spriteShowing(c.rect, c.rotated, GXPointZero, c.rect.size);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        EXPECT_EQ(sprite->isTextureRectRotated(), c.rotated) << c.what;
        expectCorners(sprite->getQuad(), c.expected, c.what);
    }
}

TEST_F(SpriteTest, ATrimmedFrameSitsWhereItWasCutFromMirroredWithTheSprite)
{
    // A 16 x 8 cut of a 24 x 16 image, its centre (4, -4) from the image's:
    // it starts at ((24 - 16)/2 + 4, (16 - 8)/2 - 4) in the content box.
    struct Case {
        const char* what;
        bool rotated, flipX, flipY;
        GXRect placed;
    };
    // Worked numbers: upright starts at ((24 - 16)/2 + 4, (16 - 8)/2 - 4) = (8, 0). Flip x mirrors
    // it across the 24-wide box to 24 - 8 - 16 = 0. Flip y mirrors it across the 16-high box to 16
    // - 0 - 8 = 8. Rotation in the sheet changes nothing in the placement.
    const Case cases[] = {
        {"upright", false, false, false, {8, 0, 16, 8}},
        {"flip x", false, true, false, {0, 0, 16, 8}},
        {"flip y", false, false, true, {8, 8, 16, 8}},
        {"both flips", false, true, true, {0, 8, 16, 8}},
        {"stored rotated", true, false, false, {8, 0, 16, 8}},
        {"stored rotated, flip x", true, true, false, {0, 0, 16, 8}},
    };
    for (const Case& c : cases) {
        // A rotated frame is read from x 20 of the sheet and an upright one from x 32, matching
        // the two regions used in the coordinate test above.
        GXSprite* sprite =
            spriteShowing(GXRect(c.rotated ? 20 : 32, 0, 16, 8), c.rotated, GXPoint(4, -4), GXSize(24, 16));
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        // Content size is always the untrimmed 24 x 16, whatever the flips.
        EXPECT_TRUE(sprite->getContentSize().equals(GXSize(24, 16))) << c.what;
        const _gxV3F_C4B_T2F_Quad& q = sprite->getQuad();
        // The placed rect is taken from the bottom-left and top-right vertices.
        const GXRect placed(q.bl.vertices.x, q.bl.vertices.y, q.tr.vertices.x - q.bl.vertices.x,
                            q.tr.vertices.y - q.bl.vertices.y);
        EXPECT_TRUE(rectEquals(placed, c.placed)) << c.what;
        // Together with the two checks on the placed rect, these show that the quad stays an
        // axis-aligned rectangle.
        EXPECT_EQ(q.br.vertices.x, q.tr.vertices.x) << c.what;
        EXPECT_EQ(q.tl.vertices.y, q.tr.vertices.y) << c.what;
    }
}

TEST_F(SpriteTest, PremultipliedAndStraightTexturesGetTheirBlendPairs)
{
    GXTexture2D* premultiplied = GXTextureCache::sharedTextureCache()->addImage(sheet("frames.png").c_str());
    ASSERT_TRUE(premultiplied->hasPremultipliedAlpha()) << "PNG with alpha decodes premultiplied";
    struct Case {
        const char* what;
        GXTexture2D* texture;
        _gxBlendFunc blend;
        bool modifiesRGB;
        _gxColor4B atOpacity128;
    };
    // A premultiplied texture has opacity scaled into its colour: 255 x 128/255 = 128 for each
    // channel. A straight texture keeps white and only alpha becomes 128.
    const Case cases[] = {
        {"premultiplied", premultiplied, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, true, {128, 128, 128, 128}},
        {"straight", test::gxTestWhiteTexture(), {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, false, {255, 255, 255, 128}},
    };
    for (const Case& c : cases) {
        GXSprite* sprite = GXSprite::createWithTexture(c.texture);
        EXPECT_EQ(sprite->getBlendFunc().src, c.blend.src) << c.what;
        EXPECT_EQ(sprite->getBlendFunc().dst, c.blend.dst) << c.what;
        EXPECT_EQ(sprite->isOpacityModifyRGB(), c.modifiesRGB) << c.what;
        sprite->setOpacity(128);
        // Any corner would do, because every vertex gets the same colour, as the next test checks.
        const _gxColor4B& color = sprite->getQuad().tr.colors;
        EXPECT_EQ((std::vector<int>{color.r, color.g, color.b, color.a}),
                  (std::vector<int>{c.atOpacity128.r, c.atOpacity128.g, c.atOpacity128.b, c.atOpacity128.a}))
            << c.what;
    }
}

TEST_F(SpriteTest, ColourAndOpacityTintEveryVertex)
{
    GXSprite* sprite = GXSprite::createWithTexture(test::gxTestWhiteTexture());
    sprite->setColor({200, 100, 0});
    sprite->setOpacity(51);
    // Without opacity modifying RGB, the colour goes to every vertex unchanged, with the opacity
    // as alpha.
    for (const _gxV3F_C4B_T2F* v :
         {&sprite->getQuad().bl, &sprite->getQuad().br, &sprite->getQuad().tl, &sprite->getQuad().tr}) {
        EXPECT_EQ((std::vector<int>{v->colors.r, v->colors.g, v->colors.b, v->colors.a}),
                  (std::vector<int>{200, 100, 0, 51}));
    }
    // Opacity premultiplied into the colour: 200 x 51/255 = 40, 100 x 0.2 = 20.
    sprite->setOpacityModifyRGB(true);
    const _gxColor4B& c = sprite->getQuad().bl.colors;
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{40, 20, 0, 51}));
}

TEST_F(SpriteTest, AnEmptySpriteSharesTheWhiteTexture)
{
    // create() with no arguments gives a sprite on the cache's 2 x 2 white texture, with zero
    // content size.
    GXSprite* first = GXSprite::create();
    ASSERT_NE(first, nullptr);
    GXTexture2D* white = GXTextureCache::sharedTextureCache()->textureForKey("gx_2x2_white_image");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(first->getTexture(), white);
    EXPECT_EQ(white->getPixelsWide(), 2u);
    EXPECT_TRUE(first->getContentSize().equals(GXSizeZero));
    // The second sprite gets the same texture object, so the white image is built only once.
    EXPECT_EQ(GXSprite::create()->getTexture(), white) << "built once, then found in the cache";
}

TEST_F(SpriteTest, ImageFilesThatDoNotLoadGiveNoSprite)
{
    // A path that does not load gives null instead of a sprite with no texture.
    EXPECT_EQ(GXSprite::create(test::resourcePath("images/none.png").c_str()), nullptr);
    GXSprite* sprite = GXSprite::create(test::resourcePath("images/quadrants_opaque.png").c_str());
    ASSERT_NE(sprite, nullptr);
    // A sprite from a file shows the whole image, 8 x 8 here, and is anchored at its centre.
    EXPECT_TRUE(rectEquals(sprite->getTextureRect(), {0, 0, 8, 8}));
    EXPECT_TRUE(sprite->getAnchorPoint().equals(GXPoint(0.5f, 0.5f)));
}

TEST_F(SpriteTest, TheDisplayedFrameCanBeAskedForAndCompared)
{
    frames()->addSpriteFramesWithFile(sheet("format2.plist").c_str());
    GXSpriteFrame* turned = frames()->spriteFrameByName("f2_turned");
    GXSprite* sprite = GXSprite::createWithSpriteFrameName("f2_turned");
    // isFrameDisplayed is true for the frame the sprite was made from and false for another frame
    // of the same sheet.
    EXPECT_TRUE(sprite->isFrameDisplayed(turned));
    EXPECT_FALSE(sprite->isFrameDisplayed(frames()->spriteFrameByName("f2_plain")));

    // The frame returned here is compared field by field, not by pointer, with the cached frame.
    GXSpriteFrame* shown = sprite->getDisplayFrame();
    EXPECT_TRUE(rectEquals(shown->getRect(), turned->getRect()));
    EXPECT_TRUE(shown->isRotated());
    EXPECT_TRUE(shown->getOffset().equals(turned->getOffset()));
    EXPECT_TRUE(shown->getOriginalSize().equals(turned->getOriginalSize()));
    EXPECT_EQ(shown->getTexture(), turned->getTexture());

    // Replacing the frame also replaces its rotation and its content size, here 16 x 16.
    sprite->setDisplayFrame(frames()->spriteFrameByName("f2_plain"));
    EXPECT_FALSE(sprite->isTextureRectRotated());
    EXPECT_TRUE(sprite->getContentSize().equals(GXSize(16, 16)));
}

}  // namespace
}  // namespace gx
