/*
 * Checks the armature data records: the defaults a fresh record starts with, how subtract turns
 * two records into a change (skews brought towards the short turn, colour taken only when a record
 * uses it), what copy carries over and what it leaves, and how the containers store and find items
 * by name. Each test builds its records on the stack or through create and reads their public
 * fields directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/GXGL.h"
#include "extensions/studio/Armature/GXDatas.h"

namespace gx::test {
namespace {

using namespace gx::extension;

constexpr float kPi = 3.14159265358979f;

TEST(ArmatureRecords, FreshRecordsStartWithTheirDefaults)
{
    GXFrameData frame;
    EXPECT_EQ(frame.duration, 1);
    EXPECT_TRUE(frame.isTween);
    EXPECT_EQ(frame.displayIndex, 0);
    EXPECT_EQ(frame.blendFunc.src, static_cast<uint32_t>(GL_ONE));
    EXPECT_EQ(frame.blendFunc.dst, static_cast<uint32_t>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(frame.easingParams, nullptr);

    GXTextureData texture;
    EXPECT_FLOAT_EQ(texture.pivotX, 0.5f);
    EXPECT_FLOAT_EQ(texture.pivotY, 0.5f);
    EXPECT_FLOAT_EQ(GXArmatureData::create()->dataVersion, 0.1f);
    EXPECT_EQ(GXDisplayData::create()->displayType, GX_DISPLAY_MAX);
    EXPECT_EQ(GXParticleDisplayData::create()->displayType, GX_DISPLAY_PARTICLE);
}

TEST(ArmatureRecords, SubtractBringsSkewsOnceTowardsTheShortTurn)
{
    struct Case {
        float fromSkew, toSkew;
        bool limit;
        float tweenRotate;
        float expectedX, expectedY;
    };
    // From 0 to 1.5 pi with the limit on, the difference 1.5 pi is above pi, so 2 pi is taken off
    // to give -0.5 pi. From 1.5 pi to 0, the difference -1.5 pi is below -pi, so 2 pi is added to
    // give 0.5 pi. With the limit off, the raw difference stays.
    const Case cases[] = {
        {0, 1.5f * kPi, true, 0, -0.5f * kPi, -0.5f * kPi},
        {0, 1.5f * kPi, false, 0, 1.5f * kPi, 1.5f * kPi},
        {1.5f * kPi, 0, true, 0, 0.5f * kPi, 0.5f * kPi},
        // Only once: a difference of 3.5 pi stays above pi.
        {0, 3.5f * kPi, true, 0, 1.5f * kPi, 1.5f * kPi},
        // Extra turns wind skew x forwards and skew y backwards.
        {0, 0.5f, true, 1, 0.5f + 2 * kPi, 0.5f - 2 * kPi},
    };
    for (const Case& c : cases) {
        GXBaseData from, to, change;
        from.skewX = from.skewY = c.fromSkew;
        to.skewX = to.skewY = c.toSkew;
        // Only the target's tweenRotate is set, and the fifth case's 2 pi shift shows that
        // subtract reads the turns from the target.
        to.tweenRotate = c.tweenRotate;
        change.subtract(&from, &to, c.limit);
        EXPECT_NEAR(change.skewX, c.expectedX, 1e-5f) << c.fromSkew << " to " << c.toSkew;
        EXPECT_NEAR(change.skewY, c.expectedY, 1e-5f) << c.fromSkew << " to " << c.toSkew;
    }
}

TEST(ArmatureRecords, SubtractTakesColourWhenAnyRecordUsesIt)
{
    GXBaseData from, to, change;
    from.x = 2;
    to.x = 7;
    to.scaleY = 3;
    from.useColor = true;
    from.setColor({55, 100, 155, 205});
    change.zOrder = 4;
    // Each change is target minus source: x is 7 - 2 = 5 and scaleY is 3 - 1 = 2 from the default
    // scale. The expected red of 200 and alpha of 50 come from target channels of 255 minus 55 and
    // 205. zOrder was set to 4 on the change beforehand to show that subtract leaves it.
    change.subtract(&from, &to, false);
    EXPECT_FLOAT_EQ(change.x, 5);
    EXPECT_FLOAT_EQ(change.scaleY, 2);
    EXPECT_EQ(change.zOrder, 4) << "z order is not part of a change";
    EXPECT_TRUE(change.useColor);
    EXPECT_EQ(change.red, 200);
    EXPECT_EQ(change.alpha, 50);

    GXBaseData plain;
    // Subtracting a record from itself, with neither using colour, leaves useColor off and the
    // colour channels at zero.
    plain.subtract(&to, &to, false);
    EXPECT_FALSE(plain.useColor);
    EXPECT_EQ(plain.red, 0);
    EXPECT_EQ(plain.alpha, 0);
}

TEST(ArmatureRecords, AFrameCopyKeepsItsOwnPlaceInTimeAndEvent)
{
    GXFrameData source;
    source.x = 9;
    source.frameIndex = 12;
    source.duration = 4;
    source.displayIndex = 2;
    source.eventName = "hit";
    source.blendFunc = {GL_SRC_ALPHA, GL_ONE};
    source.isTween = false;
    source.easingParams = new float[8]();

    GXFrameData copy;
    copy.frameIndex = 3;
    copy.eventName = "own";
    // copy takes the transform, duration, display, blend and tween fields from the source but
    // keeps the destination's own frameIndex and eventName. With easingParamCount still zero, the
    // source array is not copied even though it exists.
    copy.copy(&source);
    EXPECT_FLOAT_EQ(copy.x, 9);
    EXPECT_EQ(copy.duration, 4);
    EXPECT_EQ(copy.displayIndex, 2);
    EXPECT_EQ(copy.blendFunc.dst, static_cast<uint32_t>(GL_ONE));
    EXPECT_FALSE(copy.isTween);
    EXPECT_EQ(copy.frameIndex, 3);
    EXPECT_EQ(copy.eventName, "own");
    EXPECT_EQ(copy.easingParams, nullptr) << "no parameters are counted, so none are copied";

    source.easingParamCount = 2;
    source.easingParams[1] = 0.25f;
    // Once two parameters are counted, copy gives the destination a new array of its own holding
    // them rather than the source's pointer.
    copy.copy(&source);
    ASSERT_NE(copy.easingParams, nullptr);
    EXPECT_FLOAT_EQ(copy.easingParams[1], 0.25f);
    EXPECT_NE(copy.easingParams, source.easingParams);
}

TEST(ArmatureRecords, ContainersFindByNameAndKeepMovementOrder)
{
    GXAnimationData* animation = GXAnimationData::create();
    for (const char* name : {"walk", "jump", "walk"}) {
        auto* movement = new GXMovementData();
        movement->name = name;
        // Adding a second "walk" leaves movementDic with one entry per name, while movementNames
        // records every call in order, so the two counts differ.
        animation->addMovement(movement);
        movement->release();
    }
    EXPECT_EQ(animation->movementDic.count(), 2u);
    EXPECT_EQ(animation->movementNames, (std::vector<std::string>{"walk", "jump", "walk"}));
    EXPECT_EQ(animation->getMovement("run"), nullptr);
    EXPECT_EQ(GXArmatureData::create()->getBoneData("arm"), nullptr);
    EXPECT_EQ(GXMovementData().getMovementBoneData("arm"), nullptr);

    GXContourData contour;
    contour.addVertex(GXPoint(1, 2));
    ASSERT_EQ(contour.vertexList.count(), 1u);
    EXPECT_FLOAT_EQ(static_cast<GXContourVertex2*>(contour.vertexList.objectAtIndex(0))->y, 2);

    GXSpriteDisplayData sprite, other;
    other.displayName = "head.png";
    other.skinData.x = 4;
    // Copying a sprite display brings both its name and its skin transform across.
    sprite.copy(&other);
    EXPECT_EQ(sprite.displayName, "head.png");
    EXPECT_FLOAT_EQ(sprite.skinData.x, 4);
}

}  // namespace
}  // namespace gx::test
