/*
 * Tests the shared configuration: the engine values set when it is created, lookups with defaults,
 * what gatherGPUInfo adds from the current GL context, the single-line dump, purging, and the stop
 * when a value is read as the wrong kind. The fixture purges before taking the shared
 * configuration, so each test starts with a fresh one. After each test it purges again and clears
 * all autorelease pools. The death test runs without the GL fixture and purges on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GXConfiguration.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTestGL.h"

namespace gx {
namespace {

// Each test works on a configuration of its own, gathered where it needs GPU information.
class ConfigurationTest : public test::GXGLTest {
protected:
    void SetUp() override
    {
        test::GXGLTest::SetUp();
        // Purged first, because an earlier test may have left a configuration holding GPU values.
        GXConfiguration::purgeConfiguration();
        m_pConfig = GXConfiguration::sharedConfiguration();
    }

    void TearDown() override
    {
        GXConfiguration::purgeConfiguration();
        // Every pool is cleared so that nothing the test made carries into the next one.
        GXAutoreleasePoolManager::sharedManager()->clearAllPools();
    }

    GXConfiguration* m_pConfig = nullptr;
};

TEST_F(ConfigurationTest, CreationStoresTheEngineValues)
{
    EXPECT_STREQ(m_pConfig->getCString("gx.engine.version"), "gx-engine 1.0.0");
    EXPECT_FALSE(m_pConfig->getBool("gx.engine.compiled_with_profiler", true));
    EXPECT_TRUE(m_pConfig->getBool("gx.engine.compiled_with_gl_state_cache", false));
    // A text read as a flag: any text but "", "0" and "false" is true.
    EXPECT_TRUE(m_pConfig->getBool("gx.engine.version", false));
}

TEST_F(ConfigurationTest, BeforeGatheringTheGPUIsUnknown)
{
    // No gl. key exists until gatherGPUInfo runs, so the defaults come back, and the max texture
    // size reads 0.
    EXPECT_STREQ(m_pConfig->getCString("gl.vendor", "none"), "none");
    EXPECT_EQ(m_pConfig->getNumber("gl.max_texture_size", -1.0), -1.0);
    EXPECT_FALSE(m_pConfig->checkForGLExtension("GL_OES"));
    EXPECT_EQ(m_pConfig->getMaxTextureSize(), 0);
    EXPECT_FALSE(m_pConfig->supportsNPOT());
}

TEST_F(ConfigurationTest, AbsentKeysGiveTheDefault)
{
    EXPECT_STREQ(m_pConfig->getCString("gx.engine.gl.projection", "3d"), "3d");
    // Without a default, an absent string key gives null.
    EXPECT_EQ(m_pConfig->getCString("gx.engine.gl.projection"), nullptr);
    EXPECT_EQ(m_pConfig->getNumber("gx.engine.fps", 60.0), 60.0);
    EXPECT_FALSE(m_pConfig->getBool("gx.engine.display_fps", false));
}

TEST_F(ConfigurationTest, GatheringListsMesasStringsLimitsAndExtensions)
{
    test::GXLogCapture log;
    m_pConfig->gatherGPUInfo();
    // Gathering must log no GL error.
    EXPECT_FALSE(log.contains("OpenGL error"));

    EXPECT_STREQ(m_pConfig->getCString("gl.vendor"), reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    EXPECT_STREQ(m_pConfig->getCString("gl.renderer"), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::string version = m_pConfig->getCString("gl.version", "");
    // rfind at position 0 is a prefix test: the version must start with "OpenGL ES".
    EXPECT_EQ(version.rfind("OpenGL ES", 0), 0u) << version;
    EXPECT_NE(version.find("Mesa"), std::string::npos) << version;

    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    EXPECT_GE(maxTextureSize, 64);
    EXPECT_EQ(m_pConfig->getMaxTextureSize(), maxTextureSize);
    // The limit is stored as a number, so the queried integer is compared as a double.
    EXPECT_EQ(m_pConfig->getNumber("gl.max_texture_size"), double(maxTextureSize));
    EXPECT_GE(m_pConfig->getNumber("gl.max_texture_units"), 8.0);
    // The -1 default makes the check fail if the key is absent, while a driver reporting zero
    // samples still passes.
    EXPECT_GE(m_pConfig->getNumber("gl.max_samples_allowed", -1.0), 0.0);

    EXPECT_TRUE(m_pConfig->supportsNPOT());
    EXPECT_TRUE(m_pConfig->getBool("gl.supports_NPOT"));
    // Mesa lists these...
    EXPECT_TRUE(m_pConfig->getBool("gl.supports_vertex_array_object"));
    EXPECT_TRUE(m_pConfig->getBool("gl.supports_discard_framebuffer"));
    // ...and has no PVRTC compression nor the IMG BGRA format.
    EXPECT_FALSE(m_pConfig->supportsPVRTC());
    EXPECT_FALSE(m_pConfig->getBool("gl.supports_PVRTC", true));
    EXPECT_FALSE(m_pConfig->supportsBGRA8888());
    EXPECT_FALSE(m_pConfig->getBool("gl.supports_BGRA8888", true));
}

TEST_F(ConfigurationTest, ExtensionsMatchBySubstring)
{
    m_pConfig->gatherGPUInfo();
    // Any substring of the extension list matches, so the bare prefix "GL_OES" counts as found.
    EXPECT_TRUE(m_pConfig->checkForGLExtension("GL_OES_vertex_array_object"));
    EXPECT_TRUE(m_pConfig->checkForGLExtension("GL_OES"));
    EXPECT_FALSE(m_pConfig->checkForGLExtension("GL_QCOM"));
    EXPECT_FALSE(m_pConfig->checkForGLExtension("GL_IMG_texture_compression_pvrtc"));
}

TEST_F(ConfigurationTest, DumpLogsEveryValue)
{
    m_pConfig->gatherGPUInfo();
    test::GXLogCapture log;
    m_pConfig->dumpInfo();
    // dumpInfo must write every value on a single log line.
    ASSERT_EQ(log.lines().size(), 1u);
    for (const char* key : {"gx.engine.version", "gl.renderer", "gl.max_texture_size", "gl.supports_PVRTC"}) {
        EXPECT_NE(log.lines()[0].find(key), std::string::npos) << key;
    }
    EXPECT_NE(log.lines()[0].find("gx-engine 1.0.0"), std::string::npos);
}

TEST_F(ConfigurationTest, PurgingGivesAFreshConfiguration)
{
    m_pConfig->gatherGPUInfo();
    GXConfiguration::purgeConfiguration();
    GXConfiguration* fresh = GXConfiguration::sharedConfiguration();
    // The purged instance took its GPU values with it, while the engine values are set again on
    // creation.
    EXPECT_EQ(fresh->getCString("gl.vendor"), nullptr);
    EXPECT_STREQ(fresh->getCString("gx.engine.version"), "gx-engine 1.0.0");
    EXPECT_EQ(fresh, GXConfiguration::sharedConfiguration());
}

TEST(ConfigurationDeathTest, ReadingAValueAsTheWrongKindStops)
{
    // The threadsafe style runs each death check in a fresh run of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GXConfiguration* config = GXConfiguration::sharedConfiguration();
    // A boolean key read as a string or as a number stops the process with this message.
    EXPECT_DEATH(config->getCString("gx.engine.compiled_with_profiler"), "Key found, but from different type");
    EXPECT_DEATH(config->getNumber("gx.engine.compiled_with_profiler"), "Key found, but from different type");
    // Purged so the configuration made here does not reach later tests.
    GXConfiguration::purgeConfiguration();
}

}  // namespace
}  // namespace gx
