/*
 * Draws particle systems in a real scene and checks where they light the framebuffer and how many
 * draw calls a frame takes. litPixels reads the whole framebuffer and splits non-black pixels
 * between the inside and the outside of a box. ticks runs frames and returns the draw calls of the
 * last one. The tests cover a fire's extent, resizing, a system shown by a timer between update
 * and draw, auto removal, and more quads than 16-bit indices reach.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "tests/director/DirectorFixture.h"
#include "tests/particle_nodes/ParticleTestSupport.h"

namespace gx::test {
namespace {

struct Box {
    int left, bottom, right, top;
    // Inclusive on all four edges.
    bool contains(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

struct LitPixels {
    unsigned int inside = 0;
    unsigned int outside = 0;
};

LitPixels litPixels(const GXTestFramebuffer& framebuffer, const Box& box)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(framebuffer.width()) * framebuffer.height() * 4);
    // glReadPixels returns rows from the bottom, so y counts up from the bottom, as the box's
    // bottom and top do.
    glReadPixels(0, 0, framebuffer.width(), framebuffer.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    LitPixels lit;
    for (int y = 0; y < framebuffer.height(); ++y) {
        for (int x = 0; x < framebuffer.width(); ++x) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * framebuffer.width() + x) * 4];
            // Any non-zero colour channel counts as lit; alpha is ignored.
            if (p[0] != 0 || p[1] != 0 || p[2] != 0) {
                ++(box.contains(x, y) ? lit.inside : lit.outside);
            }
        }
    }
    return lit;
}

// Shows a node from a timer, which runs after every update of the frame and
// before its draw.
class GXRevealer : public GXNode {
public:
    static GXRevealer* create(GXNode* target)
    {
        auto* revealer = new GXRevealer();
        // The pointer is stored as given; reveal later makes that node visible.
        revealer->m_pTarget = target;
        revealer->autorelease();
        return revealer;
    }
    void reveal(float) { m_pTarget->setVisible(true); }

private:
    GXNode* m_pTarget = nullptr;
};

class ParticleSystemDrawTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_pDirector->setProjection(kGXDirectorProjection2D);
        // A fixed seed makes the fire's particles, and so the lit-pixel counts, the same on every
        // run.
        gxRandomSeed(3);
        m_pScene = GXScene::create();
        m_pDirector->runWithScene(m_pScene);
    }
    void TearDown() override
    {
        DirectorTest::TearDown();
        GXTextureCache::purgeSharedTextureCache();
    }

    // Draw calls of the last frame.
    unsigned int ticks(int frames)
    {
        unsigned int calls = 0;
        for (int i = 0; i < frames; ++i) {
            // The counter is reset before each frame, so only the last frame's calls are returned;
            // zero frames return 0.
            g_uDrawCalls = 0;
            tick();
            calls = g_uDrawCalls;
        }
        return calls;
    }

    // The generated fire at (480, 100): its flames rise at most 100 points
    // and lean at most 28 points aside, and are at most 20 points wide.
    GXParticleSystemQuad* fire()
    {
        GXParticleSystemQuad* system = GXParticleSystemQuad::create(resourcePath("particles/fire.plist").c_str());
        EXPECT_NE(system, nullptr);
        system->setPosition(GXPoint(480, 100));
        m_pScene->addChild(system);
        return system;
    }
    // x 440 to 520 allows 28 points of lean plus half a 20-point flame on either side of 480, with
    // room left over. y 88 to 212 spans the 100-point rise with 12 points to spare at each end.
    static constexpr Box kFireBox = {440, 88, 520, 212};

    GXScene* m_pScene = nullptr;
};

TEST_F(ParticleSystemDrawTest, AFireColoursOnlyItsBoxAboveTheEmitterInOneDrawCall)
{
    GXTestFramebuffer framebuffer(960, 640);
    fire();
    // After 60 frames the whole fire must take a single draw call.
    EXPECT_EQ(ticks(60), 1u);
    const LitPixels lit = litPixels(framebuffer, kFireBox);
    EXPECT_GT(lit.inside, 500u);
    EXPECT_EQ(lit.outside, 0u);
}

TEST_F(ParticleSystemDrawTest, GrownAndShrunkSystemsRestartAndStillShowTheirTexture)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXParticleSystemQuad* system = fire();
    ticks(60);
    for (unsigned int total : {400u, 50u}) {
        SCOPED_TRACE(total);
        // The system is set to 400 and then to 50 particles, each followed by 30 frames.
        system->setTotalParticles(total);
        EXPECT_EQ(system->getTotalParticles(), total);
        EXPECT_EQ(ticks(30), 1u);
        // The live count must not exceed the new total.
        EXPECT_LE(system->getParticleCount(), total);
        const LitPixels lit = litPixels(framebuffer, kFireBox);
        EXPECT_GT(lit.inside, 200u);
        EXPECT_EQ(lit.outside, 0u);
    }
}

TEST_F(ParticleSystemDrawTest, ASystemShownBetweenItsUpdateAndTheDrawStillDraws)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXParticleSystemQuad* system = fire();
    ticks(30);
    system->setVisible(false);
    // One hidden frame, so the system is invisible when the timer is added.
    ticks(1);
    GXRevealer* revealer = GXRevealer::create(system);
    m_pScene->addChild(revealer);
    // A timer's first tick only starts its clock: it fires in the second.
    revealer->scheduleOnce(static_cast<GXScheduleSelector>(&GXRevealer::reveal), 0);
    // The single draw call comes from the second frame, in which the timer shows the system after
    // its update and before the draw.
    EXPECT_EQ(ticks(2), 1u);
    ASSERT_TRUE(system->isVisible());
    ticks(1);
    EXPECT_GT(litPixels(framebuffer, kFireBox).inside, 500u);
}

TEST_F(ParticleSystemDrawTest, AutoRemoveLeavesTheParentAtTheLastDeathNeverBefore)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXParticleSystemQuad* burst = GXParticleSystemQuad::create(resourcePath("particles/sparks.plist").c_str());
    ASSERT_NE(burst, nullptr);
    GXParticleSystemQuad* idle = GXParticleSystemQuad::create(resourcePath("particles/sparks.plist").c_str());
    idle->setEmissionRate(0);
    for (GXParticleSystemQuad* system : {burst, idle}) {
        // Both auto-remove, but idle emits nothing at a rate of 0, so it never has a particle.
        system->setAutoRemoveOnFinish(true);
        system->setPosition(GXPoint(480, 320));
        m_pScene->addChild(system);
    }
    // Retained so the system outlives its removal from the scene for the checks below; it is
    // released at the end.
    burst->retain();
    unsigned int lastCount = 0;
    int frames = 0;
    // The 300-frame cap ends the loop if the system never leaves its parent.
    while (burst->getParent() && frames < 300) {
        lastCount = burst->getParticleCount();
        ticks(1);
        ++frames;
    }
    EXPECT_EQ(burst->getParent(), nullptr);
    // lastCount is read before the frame that removed the system, so a non-zero value means the
    // removal came in the same update that retired the last particles.
    EXPECT_GT(lastCount, 0u) << "removed in the update that retired its last particles";
    EXPECT_EQ(burst->getParticleCount(), 0u);
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(idle->getParent(), m_pScene) << "a system that never had a particle stays";
    burst->release();
}

using ParticleSystemIndexTest = ParticleGLTest;

// Quads past the 16-bit index range, born at their own place: with wrapped
// indices they would not be drawn at all.
TEST_F(ParticleSystemIndexTest, TwentyThousandParticlesAllDraw)
{
    GXTestFramebuffer framebuffer(200, 100);
    gxTestLoadPixelProjection(200, 100);
    // 20000 slots with a life of 100, so no particle retires during the test.
    GXParticleSystemQuad* system = stillSystem(20000, 100);
    system->setPosition(GXPoint(100, 50));
    system->setEmissionRate(16384);
    system->setSourcePosition(GXPoint(-50, 0));
    // At 16384 births a second this first update brings the count to 16384, the most that 16-bit
    // indices reach. All of them sit at x 50, from the -50 source offset applied to the position
    // 100.
    system->update(1.0f + 1.0f / 16384);
    ASSERT_EQ(system->getParticleCount(), 16384u);
    system->setSourcePosition(GXPoint(50, 0));
    // The second update fills the remaining 3616 slots at x 150, all past the 16-bit range.
    system->update(1.0f);
    ASSERT_EQ(system->getParticleCount(), 20000u);
    framebuffer.drawFrames(1, [&] { system->drawSubtree(); });
    EXPECT_TRUE(framebuffer.pixelNear(50, 50, kWhite));
    EXPECT_TRUE(framebuffer.pixelNear(150, 50, kWhite));
}

}  // namespace
}  // namespace gx::test
