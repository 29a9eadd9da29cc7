/*
 * Tests how the "walker" armature draws through the scene harness, checking pixel colours in a 960
 * by 640 framebuffer and counting draw calls. Each test creates the armature, places its skeleton
 * origin at (100, 50), plays "walk" and then pauses it so the pose does not change between frames,
 * and then shows it. The expected colours and places follow from the walker's own skins, tints and
 * key frames.
 */
#include <gtest/gtest.h>

#include "engine/GXDirector.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "tests/armature/ArmatureSceneSupport.h"

namespace gx::test {
namespace {

using extension::GXArmature;

// Half green is what the head's key frames leave of full green: 128 out of 255 on the green
// channel.
constexpr GXTestPixel kHalfGreen{0, 128, 0, 255};
constexpr GXTestPixel kYellow{255, 255, 0, 255};
// Where no skin covers the pixel, the cleared black background shows.
constexpr GXTestPixel kNothing = kBlack;

using ArmatureDrawTest = ArmatureSceneTest;

TEST_F(ArmatureDrawTest, EachSkinShowsAtItsBonesPlace)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXArmature* armature = GXArmature::create("walker");
    ASSERT_NE(armature, nullptr);
    armature->setPosition(GXPoint(100, 50));
    armature->getAnimation()->play("walk");
    // Pausing straight after play keeps elapsed time from moving the bones, so the sampled pixels
    // are the same on every frame.
    armature->getAnimation()->pause();
    show(armature);

    // The skeleton's origin sits at the armature's position.
    const PixelCase cases[] = {
        {"body centre", 100, 90, kRed},
        {"body's left edge", 85, 75, kRed},
        {"arm, right of the body (added onto black)", 120, 90, kBlue},
        {"head, tinted half green by its key frames", 100, 118, kHalfGreen},
        {"badge: the nested armature's star", 76, 90, kYellow},
        {"gap between head and body", 100, 107, kNothing},
        {"beyond the arm", 126, 90, kNothing},
    };
    for (const PixelCase& c : cases) {
        // A tolerance of 3 absorbs rounding in blending, and the case's label is printed when a
        // pixel fails.
        EXPECT_TRUE(framebuffer.pixelNear(c.x, c.y, c.expected, 3)) << c.what;
    }
}

TEST_F(ArmatureDrawTest, ATintReachesTheSkinsMixedWithTheKeyFrames)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXArmature* armature = GXArmature::create("walker");
    armature->setPosition(GXPoint(100, 50));
    armature->getAnimation()->play("walk");
    armature->getAnimation()->pause();
    // A grey of 128 scales each channel by about one half: the red body 255 becomes 128, the
    // head's 128 green becomes 64, and the star's yellow 255,255 becomes 128,128.
    armature->setColor({128, 128, 128});
    show(armature);
    EXPECT_TRUE(framebuffer.pixelNear(100, 90, {128, 0, 0, 255}, 3)) << "body";
    EXPECT_TRUE(framebuffer.pixelNear(100, 118, {0, 64, 0, 255}, 3)) << "head: half of half green";
    EXPECT_TRUE(framebuffer.pixelNear(76, 90, {128, 128, 0, 255}, 3)) << "the nested star follows its parent";
}

TEST_F(ArmatureDrawTest, OneBatchPerTextureAndBlendChange)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXArmature* armature = GXArmature::create("walker");
    armature->setPosition(GXPoint(100, 50));
    armature->getAnimation()->play("walk");
    armature->getAnimation()->pause();
    show(armature);
    // The counter is reset after show, so it counts only the draw calls of the one frame that tick
    // draws.
    g_uDrawCalls = 0;
    tick();
    // Body and head in one batch; the additive arm alone; the nested star
    // joins the batch that follows in its parent's atlas.
    EXPECT_EQ(g_uDrawCalls, 3u);

    // The arm changes from additive to alpha blending, so every skin now shares both the sheet and
    // the blend.
    armature->getBone("arm")->setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    g_uDrawCalls = 0;
    tick();
    EXPECT_EQ(g_uDrawCalls, 1u) << "every skin in one sheet, one blend";
}

}  // namespace
}  // namespace gx::test
