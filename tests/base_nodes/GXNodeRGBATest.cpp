/*
 * Exercises GXNodeRGBA colour and opacity: how gxCombineColorChannel merges two channel values,
 * how displayed opacity and colour cascade to RGBA children, when flag changes take effect, and
 * that calls through GXRGBAProtocol reach a subclass's overrides.
 */
#include <gtest/gtest.h>

#include "engine/base_nodes/GXNodeRGBA.h"
#include "engine/foundation/GXAutoreleasePool.h"

namespace gx {
namespace {

class NodeRGBATest : public ::testing::Test {
protected:
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }
};

TEST_F(NodeRGBATest, CombiningTruncatesTheScaledProduct)
{
    // The result is a times b over 255, truncated: 200*128/255 is 100.39, giving 100, and
    // 1*254/255 gives 0.
    EXPECT_EQ(gxCombineColorChannel(200, 128), 100);
    EXPECT_EQ(gxCombineColorChannel(255, 128), 128);
    EXPECT_EQ(gxCombineColorChannel(255, 255), 255);
    EXPECT_EQ(gxCombineColorChannel(1, 254), 0);
}

TEST_F(NodeRGBATest, CascadedOpacityReachesRGBAChildrenAsFarAsTheFlagsAllow)
{
    GXNodeRGBA* parent = GXNodeRGBA::create();
    GXNodeRGBA* child = GXNodeRGBA::create();
    GXNodeRGBA* grandchild = GXNodeRGBA::create();
    GXNode* plain = GXNode::create();
    GXNodeRGBA* underPlain = GXNodeRGBA::create();
    parent->addChild(child);
    parent->addChild(plain);
    plain->addChild(underPlain);
    child->addChild(grandchild);
    grandchild->setOpacity(200);
    // Only the parent cascades, and its flag is set before setOpacity so the value is pushed.
    parent->setCascadeOpacityEnabled(true);

    parent->setOpacity(128);
    // Displayed opacity follows the parent while the child's own opacity stays 255.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200) << "the child does not cascade";
    EXPECT_EQ(underPlain->getDisplayedOpacity(), 255) << "a plain node passes nothing on";

    child->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    // With both flags on, the grandchild's 200 combined with 128 displays as 100.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 100);

    child->setCascadeOpacityEnabled(false);
    child->setOpacity(255);
    // A child set while its own flag is off shows its own value, even under a cascading parent.
    EXPECT_EQ(child->getDisplayedOpacity(), 255) << "without its own flag the cascaded value is dropped";
}

TEST_F(NodeRGBATest, ACascadingChildTakesItsParentsDisplayedValues)
{
    GXNodeRGBA* parent = GXNodeRGBA::create();
    GXNodeRGBA* child = GXNodeRGBA::create();
    parent->addChild(child);
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    child->setColor({100, 200, 255});
    EXPECT_EQ(child->getDisplayedColor().r, 100);
    // The parent cascades colour, but the child's flag is off, so the child shows its own colour.
    EXPECT_EQ(child->getDisplayedColor().g, 200) << "the child's own flag is off";

    child->setCascadeColorEnabled(true);
    child->setColor({100, 200, 255});
    EXPECT_EQ(child->getDisplayedColor().r, 100);
    // Each channel is combined: 200 with the parent's 0 gives 0, 255 with 128 gives 128, and 100
    // with 255 gives 100.
    EXPECT_EQ(child->getDisplayedColor().g, 0);
    EXPECT_EQ(child->getDisplayedColor().b, 128);
    EXPECT_EQ(child->getColor().g, 200);

    GXNode* plainParent = GXNode::create();
    GXNodeRGBA* orphan = GXNodeRGBA::create();
    plainParent->addChild(orphan);
    orphan->setCascadeOpacityEnabled(true);
    orphan->setOpacity(100);
    // A plain GXNode parent contributes nothing, so the orphan shows its own opacity.
    EXPECT_EQ(orphan->getDisplayedOpacity(), 100);
}

TEST_F(NodeRGBATest, FlagsChangeNothingUntilTheNextSet)
{
    GXNodeRGBA* parent = GXNodeRGBA::create();
    GXNodeRGBA* child = GXNodeRGBA::create();
    parent->addChild(child);
    parent->setOpacity(50);
    parent->setCascadeOpacityEnabled(true);
    // Turning the flag on pushes nothing; only the next setOpacity does.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setOpacity(50);
    EXPECT_EQ(child->getDisplayedOpacity(), 50);

    parent->setOpacityModifyRGB(true);
    // On a plain GXNodeRGBA the request is ignored and the flag stays false.
    EXPECT_FALSE(parent->isOpacityModifyRGB());
}

TEST_F(NodeRGBATest, TheProtocolReachesTheSameOverrides)
{
    struct Counting : GXNodeRGBA {
        void setOpacity(std::uint8_t opacity) override
        {
            ++calls;
            GXNodeRGBA::setOpacity(opacity);
        }
        int calls = 0;
    } node;
    GXRGBAProtocol* protocol = &node;
    // Called through the base protocol pointer, the override still runs once, and the value reads
    // back.
    protocol->setOpacity(7);
    EXPECT_EQ(node.calls, 1);
    EXPECT_EQ(protocol->getOpacity(), 7);
}

}  // namespace
}  // namespace gx
