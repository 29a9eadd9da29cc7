#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/GXConfiguration.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/support/GXRandom.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTestGL.h"
#include "tests/harness/GXTestTextures.h"

namespace gx::test {

// A current GL context, a seeded random source, and the caches the systems
// fill emptied after each test.
class ParticleGLTest : public GXGLTest {
protected:
    void SetUp() override
    {
        GXGLTest::SetUp();
        gxGLInvalidateStateCache();
        GXConfiguration::sharedConfiguration()->gatherGPUInfo();
        gxRandomSeed(7);
    }
    void TearDown() override
    {
        GXAutoreleasePoolManager::sharedManager()->popPool();
        GXTextureCache::purgeSharedTextureCache();
        GXShaderCache::purgeSharedShaderCache();
        GXFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    static std::string list(const std::string& name) { return resourcePath("particles/" + name); }

    // A gravity-mode system of white particles that neither move nor change:
    // born at the source, living for the given life.
    static GXParticleSystemQuad* stillSystem(unsigned int total, float life)
    {
        auto* system = new GXParticleSystemQuad();
        EXPECT_TRUE(system->initWithTotalParticles(total));
        system->autorelease();
        system->setTexture(gxTestWhiteTexture());
        system->setLife(life);
        system->setStartSize(4);
        system->setEndSize(kGXParticleStartSizeEqualToEndSize);
        system->setStartColor({1, 1, 1, 1});
        system->setEndColor({1, 1, 1, 1});
        system->setDuration(kGXParticleDurationInfinity);
        system->setEmissionRate(static_cast<float>(total) / life);
        return system;
    }
};

}  // namespace gx::test
