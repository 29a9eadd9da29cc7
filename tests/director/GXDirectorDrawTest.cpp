#include "tests/director/DirectorFixture.h"

namespace gx::test {
namespace {

using DirectorDrawTest = DirectorTest;

TEST_F(DirectorDrawTest, NestedNodesLandOnTheirExactPixels)
{
    GXTestFramebuffer framebuffer(960, 640);
    m_pDirector->setProjection(kGXDirectorProjection2D);

    GXScene* root = GXScene::create();
    GXSolidNode* red = GXSolidNode::create({255, 0, 0}, GXSize(200, 100));
    red->setPosition(100, 50);
    root->addChild(red);
    // Below its parent, so the parent's own draw covers it completely.
    GXSolidNode* hidden = GXSolidNode::create({255, 255, 0}, GXSize(200, 100));
    red->addChild(hidden, -1);
    GXSolidNode* green = GXSolidNode::create({0, 255, 0}, GXSize(50, 40));
    green->setPosition(20, 10);
    red->addChild(green);
    GXSolidNode* blue = GXSolidNode::create({0, 0, 255}, GXSize(10, 10));
    blue->setPosition(5, 5);
    blue->setScale(2);
    green->addChild(blue);
    GXSolidNode* turned = GXSolidNode::create({255, 255, 255}, GXSize(100, 50));
    turned->setAnchorPoint(GXPoint(0.5f, 0.5f));
    turned->setPosition(600, 400);
    turned->setRotation(90);
    root->addChild(turned);

    m_pDirector->runWithScene(root);
    tick();

    const PixelCase cases[] = {
        {"red, first column", 100, 50, kRed},
        {"red, last pixel", 299, 149, kRed},
        {"left of red", 99, 50, kBlack},
        {"above red", 150, 150, kBlack},
        {"red over its z -1 child", 250, 140, kRed},
        {"green, first pixel", 120, 60, kGreen},
        {"green, last pixel", 169, 99, kGreen},
        {"right of green", 170, 80, kRed},
        {"blue, first pixel", 125, 65, kBlue},
        {"blue, scaled twice, last pixel", 144, 84, kBlue},
        {"past blue", 145, 84, kGreen},
        {"turned, left edge", 575, 355, kWhite},
        {"turned, top right", 624, 449, kWhite},
        {"left of turned", 574, 400, kBlack},
        {"above turned", 600, 450, kBlack},
    };
    for (const PixelCase& c : cases) {
        EXPECT_TRUE(framebuffer.pixelNear(c.x, c.y, c.expected, 0)) << c.what;
    }
}

// Without the depth test a frame leaves the depth buffer alone (the 2D game
// never reads it); with it, each frame starts from a cleared one, so what was
// near in the last frame hides nothing in this one.
TEST_F(DirectorDrawTest, WithTheDepthTestEachFrameStartsFromAClearedDepthBuffer)
{
    GXTestFramebuffer framebuffer(960, 640);
    m_pDirector->setProjection(kGXDirectorProjection2D);
    GXScene* root = GXScene::create();
    GXSolidNode* nearRed = GXSolidNode::create({255, 0, 0}, GXSize(100, 100));
    nearRed->setVertexZ(100);
    root->addChild(nearRed);
    GXSolidNode* farGreen = GXSolidNode::create({0, 255, 0}, GXSize(100, 100));
    farGreen->setVertexZ(-100);
    farGreen->setVisible(false);
    root->addChild(farGreen);
    m_pDirector->runWithScene(root);

    m_pDirector->setDepthTest(true);
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(50, 50, kRed, 0)) << "the near square, drawn with the depth test";
    nearRed->setVisible(false);
    farGreen->setVisible(true);
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(50, 50, kGreen, 0)) << "the far square, behind where the near one was";

    // Off again: the depth left by a frame with the test on no longer matters.
    nearRed->setVisible(true);
    farGreen->setVisible(false);
    tick();
    m_pDirector->setDepthTest(false);
    nearRed->setVisible(false);
    farGreen->setVisible(true);
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(50, 50, kGreen, 0)) << "the far square, the depth test off";
    EXPECT_FALSE(m_pDirector->isDepthTest());
}

}  // namespace
}  // namespace gx::test
