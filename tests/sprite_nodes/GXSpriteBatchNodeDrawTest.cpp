#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/director/DirectorFixture.h"
#include "tests/sprite_nodes/BatchTestSupport.h"

namespace gx::test {
namespace {

class SpriteBatchNodeDrawTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_pDirector->setProjection(kGXDirectorProjection2D);
        loadCrowdSheet();
    }
    void TearDown() override
    {
        DirectorTest::TearDown();
        GXTextureCache::purgeSharedTextureCache();
    }

    // Draws one frame of the scene and counts its draw calls.
    unsigned int drawCallsOfAFrame(GXScene* scene)
    {
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(scene);
        } else {
            m_pDirector->runWithScene(scene);
        }
        g_uDrawCalls = 0;
        tick();
        return g_uDrawCalls;
    }

    // Every pixel of the framebuffer, bottom row first.
    static std::vector<uint8_t> pixelsOf(const GXTestFramebuffer& framebuffer)
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(framebuffer.width()) * framebuffer.height() * 4);
        glReadPixels(0, 0, framebuffer.width(), framebuffer.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

// Sprite i of the crowd: a frame, a place, a z order, sometimes a turn, a
// scale, a flip, a tint or a child, so that the sprites overlap in every way.
std::vector<GXSprite*> buildCrowd(GXNode* parent, int count)
{
    std::vector<GXSprite*> sprites;
    for (int i = 0; i < count; ++i) {
        GXSprite* sprite = crowdSprite(i % 8);
        sprite->setPosition(
            GXPoint(40.0f + static_cast<float>((i * 37) % 880), 40.0f + static_cast<float>((i * 53) % 560)));
        if (i % 5 == 0) {
            sprite->setRotation(90.0f * static_cast<float>(i % 4));
        }
        if (i % 7 == 0) {
            sprite->setScale(2.0f);
        }
        if (i % 6 == 0) {
            sprite->setFlipX(true);
        }
        if (i % 4 == 1) {
            sprite->setColor({255, 128, 64});
            sprite->setOpacity(160);
        }
        if (i % 9 == 0) {
            GXSprite* behind = crowdSprite((i + 3) % 8);
            behind->setPosition(GXPoint(24, 8));
            sprite->addChild(behind, -1);
            GXSprite* inFront = crowdSprite((i + 5) % 8);
            inFront->setPosition(GXPoint(8, 24));
            sprite->addChild(inFront, 2);
        }
        parent->addChild(sprite, (i * 7) % 11 - 5);
        sprites.push_back(sprite);
    }
    return sprites;
}

// What a game does to its sprites between frames: sprite i moved, turned,
// scaled, flipped, tinted or hidden, and some of the children moved or hidden
// under a parent that stays put. Turns are quarter turns, which both ways of
// drawing place on the same pixels.
void changeCrowd(const std::vector<GXSprite*>& sprites)
{
    for (size_t k = 0; k < sprites.size(); ++k) {
        GXSprite* sprite = sprites[k];
        const int i = static_cast<int>(k);
        if (i % 3 == 0) {
            sprite->setPosition(sprite->getPosition() + GXPoint(17, -11));
        }
        if (i % 4 == 0) {
            sprite->setRotation(sprite->getRotation() + 90.0f);
        }
        if (i % 5 == 1) {
            sprite->setScale(1.5f);
        }
        if (i % 6 == 0) {
            sprite->setFlipX(false);
        } else if (i % 6 == 1) {
            sprite->setFlipY(true);
        }
        if (i % 7 == 2) {
            sprite->setColor({64, 255, 128});
        }
        if (i % 8 == 3) {
            sprite->setVisible(false);
        }
        if (i % 9 == 0) {
            auto* behind = static_cast<GXSprite*>(sprite->getChildren()->objectAtIndex(0));
            auto* inFront = static_cast<GXSprite*>(sprite->getChildren()->objectAtIndex(1));
            if (i % 2 == 0) {
                behind->setVisible(false);
            }
            inFront->setPosition(GXPoint(30, -6));
            inFront->setRotation(-90.0f);
        }
    }
}

size_t differingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        differing += a[i] != b[i];
    }
    return differing;
}

TEST_F(SpriteBatchNodeDrawTest, ABatchDrawsWhatItsSpritesDrawAloneWithOneDrawCall)
{
    GXTestFramebuffer framebuffer(960, 640);

    GXScene* alone = GXScene::create();
    GXNode* holder = GXNode::create();
    buildCrowd(holder, 100);
    alone->addChild(holder);
    EXPECT_GE(drawCallsOfAFrame(alone), 100u);
    const std::vector<uint8_t> expected = pixelsOf(framebuffer);

    GXScene* batched = GXScene::create();
    GXSpriteBatchNode* batch = GXSpriteBatchNode::createWithTexture(crowdSprite(0)->getTexture());
    buildCrowd(batch, 100);
    batched->addChild(batch);
    EXPECT_EQ(drawCallsOfAFrame(batched), 1u);
    EXPECT_EQ(differingBytes(expected, pixelsOf(framebuffer)), 0u) << "bytes differ";
}

// Batched sprites write their quads only when something about them changed:
// every kind of change after the first frame must still reach the screen,
// drawn as the same sprites drawing themselves draw it.
TEST_F(SpriteBatchNodeDrawTest, SpritesChangedAfterTheFirstFrameDrawAsTheyWouldAlone)
{
    GXTestFramebuffer framebuffer(960, 640);

    GXScene* alone = GXScene::create();
    GXNode* holder = GXNode::create();
    const std::vector<GXSprite*> aloneSprites = buildCrowd(holder, 100);
    alone->addChild(holder);
    drawCallsOfAFrame(alone);
    const std::vector<uint8_t> before = pixelsOf(framebuffer);
    changeCrowd(aloneSprites);
    tick();
    const std::vector<uint8_t> expected = pixelsOf(framebuffer);
    ASSERT_GT(differingBytes(before, expected), 10000u) << "the changes show";

    GXScene* batched = GXScene::create();
    GXSpriteBatchNode* batch = GXSpriteBatchNode::createWithTexture(crowdSprite(0)->getTexture());
    const std::vector<GXSprite*> batchedSprites = buildCrowd(batch, 100);
    batched->addChild(batch);
    drawCallsOfAFrame(batched);
    EXPECT_EQ(differingBytes(before, pixelsOf(framebuffer)), 0u) << "bytes differ in the first frame";
    changeCrowd(batchedSprites);
    tick();
    EXPECT_EQ(differingBytes(expected, pixelsOf(framebuffer)), 0u) << "bytes differ after the changes";
    // A frame with nothing changed draws the same again.
    tick();
    EXPECT_EQ(differingBytes(expected, pixelsOf(framebuffer)), 0u) << "bytes differ a frame later";
}

TEST_F(SpriteBatchNodeDrawTest, EachBatchIsOneDrawCallFrameAfterFrame)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXScene* scene = GXScene::create();
    GXTexture2D* texture = crowdSprite(0)->getTexture();
    for (int count : {30, 70}) {
        GXSpriteBatchNode* batch = GXSpriteBatchNode::createWithTexture(texture);
        buildCrowd(batch, count);
        scene->addChild(batch);
    }
    EXPECT_EQ(drawCallsOfAFrame(scene), 2u);
    g_uDrawCalls = 0;
    tick();
    EXPECT_EQ(g_uDrawCalls, 2u);
}

}  // namespace
}  // namespace gx::test
