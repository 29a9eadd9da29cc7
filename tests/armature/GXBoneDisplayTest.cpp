#include <gtest/gtest.h>

#include <functional>

#include "engine/particle_nodes/GXParticleSystem.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXSkin.h"
#include "tests/armature/ArmatureSceneSupport.h"

namespace gx::test {
namespace {

using extension::GXArmature;
using extension::GXBone;
using extension::GXSkin;

// Bones built by hand in an armature of no file, over the walker's skins.
class BoneDisplayTest : public ArmatureSceneTest {
protected:
    GXBone* addBone(GXArmature* armature, const char* name, const char* parent, const char* frame, GXPoint place)
    {
        GXBone* bone = GXBone::create(name);
        armature->addBone(bone, parent);
        bone->addDisplay(GXSkin::createWithSpriteFrameName(frame), 0);
        bone->changeDisplayByIndex(0, true);
        bone->setPosition(place);
        return bone;
    }

    // How many pixels of the box (centre, half its width and height) pass.
    static int countPixels(const GXTestFramebuffer& framebuffer, int x, int y, int half,
                           const std::function<bool(GXTestPixel)>& pass)
    {
        int count = 0;
        for (int py = y - half; py <= y + half; ++py) {
            for (int px = x - half; px <= x + half; ++px) {
                count += pass(framebuffer.readPixel(px, py)) ? 1 : 0;
            }
        }
        return count;
    }
};

// A chain of three bones: removing the middle one with its children leaves
// the top one drawing and the other two gone.
TEST_F(BoneDisplayTest, RemovingABoneWithItsChildrenLeavesItsParentDrawing)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXArmature* armature = GXArmature::create("");
    armature->setPosition(GXPoint(200, 300));
    GXBone* top = addBone(armature, "top", nullptr, "body.png", GXPoint(0, 0));
    GXBone* middle = addBone(armature, "middle", "top", "arm.png", GXPoint(60, 0));
    GXBone* bottom = addBone(armature, "bottom", "middle", "head.png", GXPoint(60, 0));
    show(armature);
    // Bones take their places in the armature's first update, after the first frame.
    tick();
    ASSERT_TRUE(framebuffer.pixelNear(200, 300, kRed, 3)) << "top";
    ASSERT_TRUE(framebuffer.pixelNear(260, 300, kBlue, 3)) << "middle, beside its parent";
    ASSERT_TRUE(framebuffer.pixelNear(320, 300, kGreen, 3)) << "bottom, beside the middle";

    armature->removeBone(middle, true);
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(200, 300, kRed, 3)) << "top";
    EXPECT_TRUE(framebuffer.pixelNear(260, 300, kBlack, 3)) << "middle";
    EXPECT_TRUE(framebuffer.pixelNear(320, 300, kBlack, 3)) << "bottom";
    EXPECT_EQ(armature->getBone("middle"), nullptr);
    EXPECT_EQ(top->getChildBones()->count(), 0u);
    EXPECT_EQ(bottom->getParentBone(), nullptr);
    EXPECT_EQ(bottom->getDisplayRenderNode(), nullptr);
}

// A bone shows a particle system made from a list: it emits where the bone
// is, follows it, and gives way to a sprite and back.
TEST_F(BoneDisplayTest, AParticleDisplayFollowsItsBoneAndSwitchesWithASprite)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXArmature* armature = GXArmature::create("");
    armature->setPosition(GXPoint(300, 200));
    GXBone* bone = GXBone::create("emitter");
    armature->addBone(bone, nullptr);
    auto* boneData = new extension::GXBoneData();
    boneData->init();
    boneData->name = "emitter";
    extension::GXParticleDisplayData* flames = extension::GXParticleDisplayData::create();
    flames->displayName = resourcePath("particles/fire.plist");
    boneData->addDisplayData(flames);
    extension::GXSpriteDisplayData* body = extension::GXSpriteDisplayData::create();
    body->displayName = "body.png";
    boneData->addDisplayData(body);
    bone->setBoneData(boneData);
    boneData->release();
    bone->changeDisplayByIndex(0, true);
    ASSERT_EQ(bone->getDisplayRenderNodeType(), extension::GX_DISPLAY_PARTICLE);
    auto* particles = static_cast<GXParticleSystem*>(bone->getDisplayRenderNode());

    // Flames rise from the bone; nothing burns where it is not.
    auto flame = [](GXTestPixel pixel) { return pixel.r > 60 && pixel.b < pixel.r / 2; };
    show(armature);
    for (int i = 0; i < 40; ++i) {
        tick();
    }
    EXPECT_GT(countPixels(framebuffer, 300, 225, 20, flame), 100) << "above the bone";
    EXPECT_EQ(countPixels(framebuffer, 600, 225, 20, flame), 0) << "where the bone will go";

    bone->setPosition(GXPoint(300, 0));
    bone->setTransformDirty(true);
    for (int i = 0; i < 90; ++i) {
        tick();
    }
    EXPECT_EQ(countPixels(framebuffer, 300, 225, 20, flame), 0) << "the old place burnt out";
    EXPECT_GT(countPixels(framebuffer, 600, 225, 20, flame), 100) << "the bone's new place";

    // A still bone: no key frame marks it to move the newly shown skin.
    bone->changeDisplayByIndex(1, true);
    bone->setTransformDirty(true);
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(600, 200, kRed, 3)) << "the sprite in the flames' place";
    EXPECT_EQ(countPixels(framebuffer, 600, 245, 10, flame), 0) << "no flames above it";
    EXPECT_EQ(particles->getParent(), armature) << "drawn in the armature's space, outside its children";
    EXPECT_FALSE(armature->getChildren()->containsObject(particles));

    const unsigned int burning = particles->getParticleCount();
    bone->changeDisplayByIndex(0, true);
    tick();
    EXPECT_LT(particles->getParticleCount(), burning / 2) << "shown again, the flames start afresh";
    for (int i = 0; i < 40; ++i) {
        tick();
    }
    EXPECT_GT(countPixels(framebuffer, 600, 225, 20, flame), 100);
}

}  // namespace
}  // namespace gx::test
