/*
 * Tests for the MagicDummy effect on the FighterTest fixture: its sprites start hidden under a
 * holder node, and its stages and sounds play on time. They also check the amount label's text and
 * where it rises to, that removing the effect stops its sounds, and a rendered frame of the
 * breaking gem. The fixture creates the effect at (480, 300) and adds it to the scene before each
 * test. run converts seconds to frames at 60 a second, rounded, so 0.45 s is 27 frames.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/MagicDummy.h"
#include "tests/game/fighters/FighterFixture.h"
#include "tests/harness/GXAudioRecorder.h"
#include "tests/harness/GXTestGL.h"

namespace {

class MagicDummyTest : public FighterTest {
protected:
    void SetUp() override
    {
        FighterTest::SetUp();
        m_pEffect = MagicDummy::create();
        ASSERT_NE(m_pEffect, nullptr);
        m_pEffect->setPosition(480.0f, 300.0f);
        scene()->addChild(m_pEffect);
    }
    // Seconds on the virtual clock, a frame at a time.
    void run(float seconds) { tick(static_cast<int>(seconds * 60.0f + 0.5f)); }

    MagicDummy* m_pEffect = nullptr;
};

// Folder for the rendered pictures: GX_TEST_OUTPUT when set and non-empty, otherwise /tmp, with
// "stages" appended.
std::filesystem::path pictureFolder()
{
    const char* output = std::getenv("GX_TEST_OUTPUT");
    return std::filesystem::path(output && *output ? output : "/tmp") / "stages";
}

}  // namespace

TEST_F(MagicDummyTest, BuiltHiddenWithTheLabelOnTheEffectItself)
{
    for (gx::GXSprite* sprite :
         {m_pEffect->m_pCrackSprite[0], m_pEffect->m_pCrackSprite[1], m_pEffect->m_pCrackSprite[2],
          m_pEffect->m_pWholeSprite, m_pEffect->m_pShardSprite[0], m_pEffect->m_pShardSprite[1],
          m_pEffect->m_pGlowSprite, m_pEffect->m_pStoneSprite, m_pEffect->m_pBurstSprite}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_EQ(sprite->getOpacity(), 0);
        EXPECT_EQ(sprite->getParent(), m_pEffect->m_pHolder);
    }
    EXPECT_EQ(m_pEffect->m_pAmountLabel->getParent(), m_pEffect);
    // The burst is drawn with an additive blend, with GL_ONE as the destination factor, at three
    // times its size.
    EXPECT_EQ(m_pEffect->m_pBurstSprite->getBlendFunc().dst, static_cast<GLenum>(GL_ONE));
    EXPECT_FLOAT_EQ(m_pEffect->m_pBurstSprite->getScale(), 3.0f);
}

// The stages come at 0, 0.3, 1.0 and 2.0 s with their sounds, the label
// rises 150 and is clear at 2.3 s, and every sprite ends hidden.
TEST_F(MagicDummyTest, PlaysItsStagesInTimeAndEndsHidden)
{
    gx::test::GXAudioRecorder sounds;
    m_pEffect->MakeMagicEffect(200);
    EXPECT_STREQ(m_pEffect->m_pAmountLabel->getString(), "+200");
    // The run calls add up, so the checks fall at 0.1, 0.55, 1.15 and 2.45 s after the effect
    // starts. At 0.1 s the first crack shows and the glow is at opacity 50.
    run(0.1f);
    EXPECT_TRUE(m_pEffect->m_pCrackSprite[0]->isVisible());
    EXPECT_FALSE(m_pEffect->m_pCrackSprite[1]->isVisible());
    EXPECT_EQ(m_pEffect->m_pGlowSprite->getOpacity(), 50);
    run(0.45f);
    EXPECT_FALSE(m_pEffect->m_pCrackSprite[0]->isVisible()) << "stage 1 gone 0.2 s after the crack";
    EXPECT_EQ(m_pEffect->m_pCrackSprite[1]->getOpacity(), 255);
    run(0.6f);
    EXPECT_TRUE(m_pEffect->m_pBurstSprite->isVisible()) << "the burst at 1.0 s";
    EXPECT_EQ(m_pEffect->m_pCrackSprite[2]->getOpacity(), 255);
    run(1.3f);
    for (gx::GXSprite* sprite : {m_pEffect->m_pCrackSprite[2], m_pEffect->m_pWholeSprite, m_pEffect->m_pShardSprite[0],
                                 m_pEffect->m_pGlowSprite, m_pEffect->m_pStoneSprite, m_pEffect->m_pBurstSprite}) {
        EXPECT_FALSE(sprite->isVisible());
    }
    EXPECT_EQ(m_pEffect->m_pAmountLabel->getOpacity(), 0);
    // The label rises 150 from where it started and has faded to clear. The five sounds play in
    // stage order.
    EXPECT_NEAR(m_pEffect->m_pAmountLabel->getPositionY(), 150.0f, 0.5f);
    const std::vector<std::string> expected = {"MS_Base.mp3", "MS_FirstTurn.mp3", "MS_Crack.mp3", "MS_SecondTurn.mp3",
                                               "MS_Chime.mp3"};
    EXPECT_EQ(sounds.effects(), expected);
}

TEST_F(MagicDummyTest, AmountsAreWrittenWithAPlusSign)
{
    // The plus sign is added even to negative amounts, so -5 becomes "+-5".
    const std::pair<int, const char*> cases[] = {{0, "+0"}, {-5, "+-5"}, {3000, "+3000"}};
    for (const auto& [amount, text] : cases) {
        m_pEffect->MakeMagicEffect(amount);
        EXPECT_STREQ(m_pEffect->m_pAmountLabel->getString(), text);
    }
}

TEST_F(MagicDummyTest, ASecondPlayStartsTheLabelWhereTheFirstLeftIt)
{
    m_pEffect->MakeMagicEffect(10);
    run(2.5f);
    // The label is not put back before the second play, so it rises another 150 from the 150 it
    // reached, ending at 300.
    m_pEffect->MakeMagicEffect(10);
    run(2.5f);
    EXPECT_NEAR(m_pEffect->m_pAmountLabel->getPositionY(), 300.0f, 0.5f);
}

TEST_F(MagicDummyTest, RemovedEarlyItPlaysNoMoreSounds)
{
    gx::test::GXAudioRecorder sounds;
    m_pEffect->MakeMagicEffect(10);
    run(0.1f);
    // After cleanup, the sounds still pending at 0.3, 1.0 and 2.0 s never play. Only the base
    // sound from the start is recorded.
    m_pEffect->removeFromParentAndCleanup(true);
    run(2.0f);
    const std::vector<std::string> expected = {"MS_Base.mp3"};
    EXPECT_EQ(sounds.effects(), expected);
}

// At 1.1 s the gem has broken: the burst and the cracked gem light the middle
// of the picture, and the corners stay the sky.
TEST_F(MagicDummyTest, TheBreakingGemIsSeen)
{
    // The effect sits at the middle of the 320 by 240 picture, and 1.1 s is just after the 1.0 s
    // burst.
    m_pEffect->setPosition(160.0f, 120.0f);
    m_pEffect->MakeMagicEffect(200);
    run(1.1f);
    gx::test::GXTestFramebuffer picture(320, 240);
    picture.drawFrames(1, [&] {
        // The cached GL state is cleared before drawing and again at the end, because the test
        // changes GL state directly, with its own projection and clear, outside the cache.
        gx::gxGLInvalidateStateCache();
        gx::test::gxTestLoadPixelProjection(320, 240);
        glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_pEffect->drawSubtree();
    });
    std::filesystem::create_directories(pictureFolder());
    EXPECT_TRUE(picture.writePNG((pictureFolder() / "gem-breaking.png").string()));
    const gx::test::GXTestPixel sky = picture.readPixel(2, 2);
    int lit = 0;
    // Checks a 20 by 20 grid, every third pixel of the 60-pixel square around the middle. A sample
    // counts as lit when its r+g+b exceeds the sky's by more than 120, and over 100 of the 400
    // samples must be lit.
    for (int y = 90; y < 150; y += 3) {
        for (int x = 130; x < 190; x += 3) {
            const gx::test::GXTestPixel pixel = picture.readPixel(x, y);
            lit += pixel.r + pixel.g + pixel.b > sky.r + sky.g + sky.b + 120 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 100);
    EXPECT_TRUE(picture.pixelNear(318, 2, sky));
    gx::gxGLInvalidateStateCache();
}
