/*
 * Runs the particle quad system on the plain GL ES 2 context of PlainGLES2Test, whose SetUp checks
 * that buffer mapping, vertex array objects and 32-bit indices are all absent. One test shows that
 * a system too large for 16-bit indices is refused both at init and on growth. The other shows
 * that a one-particle system still draws with its layout set at each draw.
 */
#include <gtest/gtest.h>

#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "tests/gl_fallback/FallbackTestSupport.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTestTextures.h"

namespace gx::test {
namespace {

using ParticleFallbackTest = PlainGLES2Test;

TEST_F(ParticleFallbackTest, MoreParticlesThan16BitIndicesReachAreRefused)
{
    GXLogCapture log;
    // Init fails here, so this object was never autoreleased and is released by hand; the second
    // system goes into the autorelease pool that the fixture's TearDown pops.
    auto* refused = new GXParticleSystemQuad();
    EXPECT_FALSE(refused->initWithTotalParticles(20000));
    EXPECT_TRUE(
        log.contains("gx: Particle system: 20000 particles need 32-bit indices, which this GL lacks; at most 16384"));
    refused->release();

    auto* system = new GXParticleSystemQuad();
    ASSERT_TRUE(system->initWithTotalParticles(16384));
    system->autorelease();
    // 20000 is past the 16384 limit named in the log above, so the growth is refused and the
    // system keeps its count and its unsigned short indices.
    system->setTotalParticles(20000);
    EXPECT_EQ(system->getTotalParticles(), 16384u) << "a refused growth changes nothing";
    EXPECT_EQ(system->getIndexType(), static_cast<GLenum>(GL_UNSIGNED_SHORT));
}

// Without vertex array objects the layout is set at every draw.
TEST_F(ParticleFallbackTest, ParticlesDrawWithoutVertexArrayObjects)
{
    GXTestFramebuffer framebuffer(16, 16);
    gxTestLoadPixelProjection(16, 16);
    auto* system = new GXParticleSystemQuad();
    ASSERT_TRUE(system->initWithTotalParticles(1));
    system->autorelease();
    // A white texture lets the particle's green colour show unchanged; an end size equal to the
    // start size keeps it 8 pixels across for its whole life.
    system->setTexture(gxTestWhiteTexture());
    system->setLife(10);
    system->setStartSize(8);
    system->setEndSize(kGXParticleStartSizeEqualToEndSize);
    system->setStartColor({0, 1, 0, 1});
    system->setEndColor({0, 1, 0, 1});
    system->setPosition(GXPoint(8, 8));
    // The particle is added, then updated without advancing time, so its quad is written before
    // the single frame is drawn.
    system->addParticle();
    system->updateWithNoTime();
    framebuffer.drawFrames(1, [&] { system->drawSubtree(); });
    // A particle of size 8 at (8, 8) covers the centre pixel but not the corner pixel (1, 1).
    EXPECT_TRUE(framebuffer.pixelNear(8, 8, kGreen));
    EXPECT_TRUE(framebuffer.pixelNear(1, 1, {0, 0, 0, 0}));
}

}  // namespace
}  // namespace gx::test
