/*
 * Tests how an armature is built and changed: the walker's bone tree and anchor, lookups of
 * missing and empty names, and a bone's switching between skins, hidden and nested-armature
 * displays. It also round-trips GXTransformHelp between node data and a matrix. Finally, it loads
 * files with broken parent links, cycles and missing movements, which must still yield armatures
 * that hold their rest poses.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXSkin.h"
#include "extensions/studio/Armature/utils/GXTransformHelp.h"
#include "tests/armature/ArmatureSceneSupport.h"
#include "tests/armature/ArmatureTestSupport.h"
#include "tests/harness/GXLogCapture.h"

namespace gx::test {
namespace {

using namespace gx::extension;

using ArmatureStructureTest = ArmatureSceneTest;

TEST_F(ArmatureStructureTest, BonesAreBuiltParentsFirst)
{
    GXArmature* armature = GXArmature::create("walker");
    ASSERT_NE(armature, nullptr);
    // The walker has four bones: body, arm, head and badge.
    EXPECT_EQ(armature->getBoneDic()->count(), 4u);
    // Body is the only bone without a parent, so it alone is a top bone.
    ASSERT_EQ(armature->getTopBoneList()->count(), 1u);
    GXBone* body = armature->getBone("body");
    EXPECT_EQ(armature->getTopBoneList()->objectAtIndex(0), body);
    // The walker's file lists arm before body, so the parent link must be made after all bones
    // exist, not as each is read.
    EXPECT_EQ(armature->getBone("arm")->getParentBone(), body) << "listed before its parent";
    EXPECT_EQ(body->getChildBones()->count(), 3u);
    // Bones are attached directly to the armature as nodes, not under their parent bones.
    EXPECT_EQ(armature->getChildrenCount(), 4u) << "every bone is a child node of the armature";

    // The anchor sits at the skeleton's origin.
    armature->setPosition(GXPoint(300, 200));
    // Mapping the zero point through the node-to-parent transform gives where the skeleton origin
    // lands. It equals the position only if the anchor offset is zero.
    const GXPoint origin = GXPointApplyAffineTransform(GXPointZero, armature->getNodeToParentTransform());
    EXPECT_NEAR(origin.x, 300, 1e-3f);
    EXPECT_NEAR(origin.y, 200, 1e-3f);
}

TEST_F(ArmatureStructureTest, UnknownNamesAndEmptyNames)
{
    GXLogCapture log;
    // An unknown name returns null and logs the name instead of building an empty rig.
    EXPECT_EQ(GXArmature::create("nobody"), nullptr);
    EXPECT_TRUE(log.contains("no armature named 'nobody'"));

    // An empty name builds a boneless armature named "new_armature" and registers animation data
    // under that name.
    GXArmature* empty = GXArmature::create("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getName(), "new_armature");
    EXPECT_EQ(empty->getBoneDic()->count(), 0u);
    EXPECT_NE(GXArmatureDataManager::sharedArmatureDataManager()->getAnimationData("new_armature"), nullptr);
}

TEST_F(ArmatureStructureTest, DisplayManagerSwitchesDisplays)
{
    GXArmature* armature = GXArmature::create("walker");
    GXBone* head = armature->getBone("head");
    GXDisplayManager* displays = head->getDisplayManager();
    GXNode* face = head->getDisplayRenderNode();
    ASSERT_NE(face, nullptr);

    // Asking for the index already shown keeps the same render node.
    head->changeDisplayByIndex(0, false);
    EXPECT_EQ(head->getDisplayRenderNode(), face) << "the current index again changes nothing";

    // Index 1 of the head is the star skin, and passing true sets the manager's force flag.
    head->changeDisplayByIndex(1, true);
    ASSERT_NE(head->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(static_cast<GXSkin*>(head->getDisplayRenderNode())->getDisplayName(), "star.png");
    EXPECT_TRUE(displays->isForceChangeDisplay());

    // Index -1 shows nothing, and GX_DISPLAY_MAX stands for no display type.
    head->changeDisplayByIndex(-1, false);
    EXPECT_EQ(head->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(head->getDisplayRenderNodeType(), GX_DISPLAY_MAX);

    head->changeDisplayByIndex(0, false);
    GXSkin* replacement = GXSkin::createWithSpriteFrameName("arm.png");
    ASSERT_NE(replacement, nullptr);
    // Adding at index 0 replaces the display being shown, so the render node changes without a
    // changeDisplayByIndex call.
    head->addDisplay(replacement, 0);
    EXPECT_EQ(head->getDisplayRenderNode(), replacement) << "replacing the current display shows it at once";

    GXBone* badge = armature->getBone("badge");
    // The badge's display is a nested armature whose parent bone is the badge.
    GXArmature* star = badge->getChildArmature();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getParentBone(), badge);
    // Hiding the badge drops the child armature pointer, and showing index 0 again brings back the
    // same armature object.
    badge->changeDisplayByIndex(-1, false);
    EXPECT_EQ(badge->getChildArmature(), nullptr) << "a child armature only while it is shown";
    badge->changeDisplayByIndex(0, false);
    EXPECT_EQ(badge->getChildArmature(), star);
}

TEST(ArmatureTransforms, MatrixRoundTripAndRotation)
{
    GXBaseData node;
    node.x = 3;
    node.y = -4;
    node.skewX = 0.6f;
    node.skewY = -0.6f;
    node.scaleX = 2;
    node.scaleY = 0.5f;
    GXAffineTransform matrix;
    // With a scaleX of 2 and skews of 0.6 and -0.6, the matrix holds a = 2·cos 0.6 ≈ 1.651 and b =
    // -2·sin 0.6 ≈ -1.129.
    GXTransformHelp::nodeToMatrix(node, matrix);
    EXPECT_NEAR(matrix.a, 2 * std::cos(0.6f), 1e-5f);
    EXPECT_NEAR(matrix.b, -2 * std::sin(0.6f), 1e-5f);

    GXBaseData back;
    // Going back from the matrix recovers both skews, both scales and the translation within float
    // error.
    GXTransformHelp::matrixToNode(matrix, back);
    EXPECT_NEAR(back.skewX, 0.6f, 1e-5f);
    EXPECT_NEAR(back.skewY, -0.6f, 1e-5f);
    EXPECT_NEAR(back.scaleX, 2, 1e-5f);
    EXPECT_NEAR(back.scaleY, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(back.x, 3);
    EXPECT_FLOAT_EQ(back.y, -4);
}

class ArmatureFileStructureTest : public ArmatureFileTest {};

TEST_F(ArmatureFileStructureTest, BrokenParentsAndRestPoses)
{
    // The file holds four faults at once: a parent that does not exist, a two-bone cycle, a bone
    // with scale fields cX and cY of 1, and a movement that keys only that bone.
    registerJson("odd.ExportJson", R"({"armature_data":[{"name":"O","version":1.2,"bone_data":[
        {"name":"lost","parent":"ghost","x":5},
        {"name":"a","parent":"b"},{"name":"b","parent":"a"},
        {"name":"big","cX":1,"cY":1}]}],
        "animation_data":[{"name":"O","mov_data":[{"name":"m","dr":2,"mov_bone_data":[{"name":"big",
        "frame_data":[{"fi":0,"cX":1,"cY":1},{"fi":1,"cX":1,"cY":1}]}]}]}]})");
    GXLogCapture log;
    GXArmature* armature = GXArmature::create("O");
    ASSERT_NE(armature, nullptr);
    // A bone whose parent is missing becomes a top bone, and the missing name is logged.
    EXPECT_EQ(armature->getBone("lost")->getParentBone(), nullptr);
    EXPECT_TRUE(log.contains("names no bone 'ghost'"));
    // The a and b cycle is logged, yet both bones are still made, as the count of four below
    // shows.
    EXPECT_TRUE(log.contains("come back to it"));
    EXPECT_EQ(armature->getBoneDic()->count(), 4u);
    // The lost bone has no track, so it stays at its rest x of 5.
    EXPECT_NEAR(armature->getBone("lost")->getWorldInfo()->x, 5, 1e-5f) << "rest pose without a track";

    armature->getAnimation()->play("m", 0);
    armature->update(1.0f / 60.0f);
    // Key frames of scale 1 on a bone that already rests at scale 1 must leave the world scale at
    // 1.
    EXPECT_NEAR(armature->getBone("big")->getWorldInfo()->scaleX, 1, 1e-5f)
        << "key frames of scale 1 on a rest scale of 1";

    // This file has no animation_data at all.
    registerJson("still.ExportJson", R"({"armature_data":[{"name":"R","bone_data":[{"name":"r","y":9}]}]})");
    GXArmature* still = GXArmature::create("R");
    ASSERT_NE(still, nullptr) << "an armature without movements";
    EXPECT_NEAR(still->getBone("r")->getWorldInfo()->y, 9, 1e-5f);
}

}  // namespace
}  // namespace gx::test
