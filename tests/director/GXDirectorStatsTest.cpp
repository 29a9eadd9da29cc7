#include "engine/label_nodes/GXLabelAtlas.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/director/DirectorFixture.h"

namespace gx::test {
namespace {

class DirectorStatsTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_pDirector->setProjection(kGXDirectorProjection2D);
        m_pDirector->setDisplayStats(true);
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            tick();
        }
    }
};

// The labels are twice enlarged in a 640 high view: a cell is 24 by 64.
// The top left dot of a "0" covers cell pixels 3..4 across and image rows
// 16..17, so its middle lands 8 across and 30 up from the label's corner.
constexpr int kZeroDotX = 8;
constexpr int kZeroDotY = 30;

TEST_F(DirectorStatsTest, TheThreeLabelsStandOnTopOfEachOtherAtTheBottomLeft)
{
    GXTestFramebuffer framebuffer(960, 640);
    m_pDirector->runWithScene(GXScene::create());
    tick();

    GXLabelAtlas* labels[] = {m_pDirector->getDrawsLabel(), m_pDirector->getSPFLabel(), m_pDirector->getFPSLabel()};
    const float heights[] = {68, 34, 0};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(labels[i], nullptr);
        EXPECT_EQ(labels[i]->getPosition().x, 0);
        EXPECT_EQ(labels[i]->getPosition().y, heights[i]);
        EXPECT_EQ(labels[i]->getScale(), 2);
    }
    // Each starts with a "0": its dot is drawn where its label stands.
    const PixelCase cases[] = {
        {"draws label", kZeroDotX, 68 + kZeroDotY, kWhite},
        {"seconds-per-frame label", kZeroDotX, 34 + kZeroDotY, kWhite},
        {"frames-per-second label", kZeroDotX, kZeroDotY, kWhite},
        {"beside the labels", 300, kZeroDotY, kBlack},
    };
    for (const PixelCase& c : cases) {
        EXPECT_TRUE(framebuffer.pixelNear(c.x, c.y, c.expected)) << c.what;
    }
}

// Nothing of the statistics is made while they are off; turned on, they
// show from the next frame.
TEST_F(DirectorStatsTest, LabelsAreMadeWhenStatisticsFirstShow)
{
    m_pDirector->setDisplayStats(false);
    m_pDirector->runWithScene(GXScene::create());
    tick();
    EXPECT_EQ(m_pDirector->getFPSLabel(), nullptr);
    EXPECT_EQ(GXTextureCache::sharedTextureCache()->textureForKey("gx_fps_images"), nullptr);
    m_pDirector->setDisplayStats(true);
    tick();
    ASSERT_NE(m_pDirector->getFPSLabel(), nullptr);
    EXPECT_STREQ(m_pDirector->getFPSLabel()->getString(), "00.0");
}

TEST_F(DirectorStatsTest, FiguresAreRewrittenAfterHalfASecond)
{
    GXScene* scene = GXScene::create();
    for (int i = 0; i < 3; ++i) {
        scene->addChild(GXLayerColor::create({255, 0, 0, 255}));
    }
    m_pDirector->runWithScene(scene);
    // Ticks of 1/60 s: the figures wait for more than half a second.
    ticks(29);
    EXPECT_STREQ(m_pDirector->getFPSLabel()->getString(), "00.0");

    ticks(2);
    EXPECT_STREQ(m_pDirector->getFPSLabel()->getString(), "60.0");
    EXPECT_STREQ(m_pDirector->getSPFLabel()->getString(), "0.000");
    // The three layers' draw calls, not the labels' own.
    EXPECT_STREQ(m_pDirector->getDrawsLabel()->getString(), "   3");
}

TEST_F(DirectorStatsTest, TheDrawCounterIsResetOnlyWhileStatisticsShow)
{
    GXScene* scene = GXScene::create();
    scene->addChild(GXLayerColor::create({255, 0, 0, 255}));
    m_pDirector->runWithScene(scene);
    tick();
    EXPECT_EQ(g_uDrawCalls, 0u);

    m_pDirector->setDisplayStats(false);
    tick();
    tick();
    EXPECT_EQ(g_uDrawCalls, 2u);
}

TEST_F(DirectorStatsTest, LabelsAreRebuiltForANewDesignSizeAndTheTextureFormatIsKept)
{
    GXTexture2D::setDefaultAlphaPixelFormat(kGXTexture2DPixelFormat_RGB5A1);
    m_view.setDesignResolutionSize(480, 320, kResolutionShowAll);
    EXPECT_EQ(GXTexture2D::defaultAlphaPixelFormat(), kGXTexture2DPixelFormat_RGB5A1);
    GXTexture2D::setDefaultAlphaPixelFormat(kGXTexture2DPixelFormat_RGBA8888);

    EXPECT_EQ(m_pDirector->getDrawsLabel()->getScale(), 1);
    EXPECT_EQ(m_pDirector->getDrawsLabel()->getPosition().y, 34);
    EXPECT_EQ(m_pDirector->getSPFLabel()->getPosition().y, 17);
    GXTexture2D* texture = GXTextureCache::sharedTextureCache()->textureForKey("gx_fps_images");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, m_pDirector->getFPSLabel()->getTexture());
    EXPECT_EQ(texture->getPixelFormat(), kGXTexture2DPixelFormat_RGBA4444);
    EXPECT_EQ(texture->getPixelsWide(), 256u);
    EXPECT_EQ(texture->getPixelsHigh(), 32u);
}

}  // namespace
}  // namespace gx::test
