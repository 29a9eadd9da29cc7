/*
 * Exercises GXNode geometry: the node-to-parent affine transform built from position, anchor,
 * rotation, scale and skew; bounding boxes; conversions to and from world space; when the cached
 * transform is rebuilt; the getters' equal-axis checks; and the GL model-view matrix with vertex z
 * and a camera. ProbeNode reads the dirty flag directly so the caching rules can be checked.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/base_nodes/GXCamera.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/gxmath/src/GL/matrix.h"
#include "engine/gxmath/src/mat4.h"

namespace gx {
namespace {

// Exposes the cached-transform flag, which nothing public reveals.
class ProbeNode : public GXNode {
public:
    static ProbeNode* create()
    {
        auto* node = new ProbeNode();
        node->init();
        node->autorelease();
        return node;
    }
    // True means the next getNodeToParentTransform rebuilds the transform.
    bool isTransformDirty() const { return m_bTransformDirty; }
};

class NodeTransformTest : public ::testing::Test {
protected:
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }
};

// Each axis is compared within 1e-3, which absorbs float error from the trigonometry.
void expectPointNear(const GXPoint& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-3f);
    EXPECT_NEAR(actual.y, y, 1e-3f);
}

// One row of the anchor table: the settings to apply and where the anchor must land in parent
// space.
struct AnchorCase {
    const char* name;
    float rotation;
    float scale;
    float skewX;
    bool ignoreAnchor;
    GXPoint expected;
};

TEST_F(NodeTransformTest, AnchorPointLandsOnThePositionOrOffsetWhenIgnored)
{
    // With the anchor honoured, it lands on the position (10, 20) whatever the rotation, scale and
    // skew; when ignored, it lands at the position plus its offset, (10+50, 20+25).
    const AnchorCase cases[] = {
        {"rotated and scaled", 30, 2, 0, false, {10, 20}},
        {"anchor ignored", 30, 2, 0, true, {60, 45}},
        {"skewed", 0, 1, 40, false, {10, 20}},
        {"skewed, rotated and scaled", 30, 2, 40, false, {10, 20}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        GXNode* node = GXNode::create();
        node->setRotation(c.rotation);
        node->setScale(c.scale);
        node->setSkewX(c.skewX);
        node->setAnchorPoint(GXPoint(0.5f, 0.5f));
        node->setContentSize(GXSize(100, 50));
        node->setPosition(10, 20);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);

        // The anchor in points is the anchor times the content size: 0.5*100 and 0.5*50.
        expectPointNear(node->getAnchorPointInPoints(), 50, 25);
        expectPointNear(GXPointApplyAffineTransform(node->getAnchorPointInPoints(), node->getNodeToParentTransform()),
                        c.expected.x, c.expected.y);
    }
}

TEST_F(NodeTransformTest, PositiveRotationTurnsClockwise)
{
    GXNode* node = GXNode::create();
    node->setRotation(90);
    // A turn of 90 maps (1, 0) to (0, -1), so positive angles turn clockwise.
    expectPointNear(GXPointApplyAffineTransform(GXPoint(1, 0), node->getNodeToParentTransform()), 0, -1);
}

TEST_F(NodeTransformTest, SkewShearsAlongTheOtherAxis)
{
    GXNode* node = GXNode::create();
    node->setSkewX(45);
    // SkewX 45 shifts x by y times tan 45, so (0, 10) goes to (10, 10).
    expectPointNear(GXPointApplyAffineTransform(GXPoint(0, 10), node->getNodeToParentTransform()), 10, 10);
}

TEST_F(NodeTransformTest, BoundingBoxOfAQuarterTurnSwapsWidthAndHeight)
{
    GXNode* node = GXNode::create();
    node->setContentSize(GXSize(100, 50));
    node->setPosition(200, 100);
    node->setRotation(90);
    const GXRect box = node->getBoundingBox();
    EXPECT_NEAR(box.size.width, 50, 1e-3f);
    EXPECT_NEAR(box.size.height, 100, 1e-3f);
    // Turned clockwise about its origin at (200, 100), the 100x50 node spans x 200 to 250 and y 0
    // to 100.
    expectPointNear(box.origin, 200, 0);
}

TEST_F(NodeTransformTest, WorldTransformChainsAncestorsAndInvertsBack)
{
    GXNode* root = GXNode::create();
    root->setPosition(100, 50);
    root->setScale(2);
    GXNode* child = GXNode::create();
    child->setPosition(10, 5);
    child->setRotation(90);
    root->addChild(child);

    const GXPoint world = child->convertToWorldSpace(GXPoint(1, 0));
    // (1, 0) turns to (0, -1), the child's position makes it (10, 4), and the root's scale 2 and
    // offset give (120, 58).
    expectPointNear(world, 100 + 2 * 10, 50 + 2 * (5 - 1));
    // convertToNodeSpace inverts the whole chain back to (1, 0).
    expectPointNear(child->convertToNodeSpace(world), 1, 0);

    child->setAnchorPoint(GXPoint(0.5f, 0.5f));
    child->setContentSize(GXSize(4, 2));
    // The anchor (2, 1) of the 4x2 child sits on its position (10, 5), which the root maps to
    // (120, 60).
    expectPointNear(child->convertToWorldSpaceAR(GXPointZero), 120, 60);
    // The child's position in parent space maps back to its anchor (2, 1).
    expectPointNear(GXPointApplyAffineTransform(GXPoint(10, 5), child->getParentToNodeTransform()), 2, 1);
}

TEST_F(NodeTransformTest, AnchorWithinEpsilonLeavesTheCachedTransformAlone)
{
    ProbeNode* node = ProbeNode::create();
    node->setContentSize(GXSize(100, 50));
    node->setAnchorPoint(GXPoint(0.5f, 0.5f));
    node->getNodeToParentTransform();
    ASSERT_FALSE(node->isTransformDirty());

    // A change below FLT_EPSILON and repeats of the current size and ignore flag leave the cache
    // as it is.
    node->setAnchorPoint(GXPoint(0.5f + FLT_EPSILON / 2, 0.5f));
    node->setContentSize(GXSize(100, 50));
    node->ignoreAnchorPointForPosition(false);
    EXPECT_FALSE(node->isTransformDirty());

    node->setAnchorPoint(GXPoint(0.25f, 0.5f));
    // A real change dirties the cache, and the anchor in points becomes 0.25*100 by 0.5*50.
    EXPECT_TRUE(node->isTransformDirty());
    expectPointNear(node->getAnchorPointInPoints(), 25, 25);
}

TEST_F(NodeTransformTest, AdditionalTransformJoinsOnlyTheNextRebuild)
{
    GXNode* node = GXNode::create();
    node->setAdditionalTransform(GXAffineTransformMake(1, 0, 0, 1, 5, 0));
    // The extra translation of 5 applies and stays in the cached transform on a second read.
    expectPointNear(GXPointApplyAffineTransform(GXPointZero, node->getNodeToParentTransform()), 5, 0);
    expectPointNear(GXPointApplyAffineTransform(GXPointZero, node->getNodeToParentTransform()), 5, 0);

    // Moving the node rebuilds without the additional transform: the origin maps to (1, 1), not
    // (6, 1).
    node->setPosition(1, 1);
    expectPointNear(GXPointApplyAffineTransform(GXPointZero, node->getNodeToParentTransform()), 1, 1);
}

TEST_F(NodeTransformTest, PositionFormsAllGoThroughThePointSetter)
{
    struct Counting : GXNode {
        void setPosition(const GXPoint& p) override
        {
            ++calls;
            GXNode::setPosition(p);
        }
        using GXNode::setPosition;
        int calls = 0;
    } node;
    node.setPosition(1, 2);
    node.setPositionX(3);
    node.setPositionY(4);
    // The two-coordinate form, setPositionX and setPositionY all go through the virtual point
    // setter.
    EXPECT_EQ(node.calls, 3);
    float x = 0, y = 0;
    node.getPosition(&x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST_F(NodeTransformTest, ScaleAndRotationGettersRequireEqualAxes)
{
    GXNode* node = GXNode::create();
    node->setRotation(10);
    EXPECT_EQ(node->getRotation(), 10);
    node->setRotationX(20);
    // Once X and Y rotation differ, the single getter ends the program.
    EXPECT_DEATH(node->getRotation(), "RotationX != RotationY");
    node->setScale(2, 3);
    EXPECT_DEATH(node->getScale(), "ScaleX != ScaleY");

    // A value that is no number, set whole, is one value on both axes: the
    // getters hand it on rather than stop the program. Set on one axis only
    // it still differs from the other.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    node->setRotation(nan);
    EXPECT_TRUE(std::isnan(node->getRotation()));
    node->setScale(nan);
    EXPECT_TRUE(std::isnan(node->getScale()));
    node->setRotationY(10);
    EXPECT_DEATH(node->getRotation(), "RotationX != RotationY");
    node->setScale(1, nan);
    EXPECT_DEATH(node->getScale(), "ScaleX != ScaleY");
}

TEST_F(NodeTransformTest, MatrixCarriesVertexZAndTheCameraAboutTheAnchor)
{
    GXNode* node = GXNode::create();
    node->setPosition(10, 20);
    node->setVertexZ(3);
    node->setContentSize(GXSize(8, 6));
    node->setAnchorPoint(GXPoint(0.5f, 0.5f));

    mtGLMatrixMode(GL_MODELVIEW);
    mtGLPushMatrix();
    mtGLLoadIdentity();
    // A camera nobody has changed adds nothing to the matrix.
    node->getCamera();
    node->transform();
    mtMat4 plain;
    mtGLGetMatrix(GL_MODELVIEW, &plain);
    // The translation is the position minus the anchor in points, (10-4, 20-3), with vertex z 3 in
    // z; entries 12 to 14 hold the translation.
    EXPECT_FLOAT_EQ(plain.mat[12], 6);
    EXPECT_FLOAT_EQ(plain.mat[13], 17);
    EXPECT_FLOAT_EQ(plain.mat[14], 3);

    // A dirty camera looking down from z 1 keeps the anchor where it is and
    // moves everything else by its eye offset.
    mtGLLoadIdentity();
    node->getCamera()->setEyeXYZ(0, 0, 1);
    node->transform();
    mtMat4 viewed;
    mtGLGetMatrix(GL_MODELVIEW, &viewed);
    EXPECT_FLOAT_EQ(viewed.mat[12], 6);
    EXPECT_FLOAT_EQ(viewed.mat[13], 17);
    // The eye at z 1 lowers z from 3 to 2 and leaves x and y as they were.
    EXPECT_FLOAT_EQ(viewed.mat[14], 2);
    mtGLPopMatrix();
}

TEST_F(NodeTransformTest, NewCameraLeavesTheMatrixUnchanged)
{
    GXCamera* camera = new GXCamera();
    mtGLMatrixMode(GL_MODELVIEW);
    mtGLPushMatrix();
    mtGLLoadIdentity();
    mtGLTranslatef(3, 4, 5);
    mtMat4 before;
    mtGLGetMatrix(GL_MODELVIEW, &before);
    camera->applyViewMatrix();
    mtMat4 after;
    mtGLGetMatrix(GL_MODELVIEW, &after);
    for (int i = 0; i < 16; ++i) {
        // A new camera's view matrix leaves the current matrix unchanged, element for element.
        EXPECT_EQ(after.mat[i], before.mat[i]) << i;
    }
    camera->setCenterXYZ(1, 0, 0);
    // Changing the centre marks the camera dirty, and restore clears the mark.
    EXPECT_TRUE(camera->isDirty());
    camera->restore();
    EXPECT_FALSE(camera->isDirty());
    mtGLPopMatrix();
    camera->release();
}

}  // namespace
}  // namespace gx
