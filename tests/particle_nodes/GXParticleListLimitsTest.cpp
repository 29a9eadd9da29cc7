// A small list cannot make the engine take gigabytes: counts beyond what a
// list may ask for, and embedded images that inflate past the largest
// texture, are refused with a log line before they cost memory.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "engine/textures/gxQuadIndices.h"
#include "tests/harness/GXCompressedFiles.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXPeakAllocation.h"
#include "tests/particle_nodes/ParticleTestSupport.h"

namespace gx::test {
namespace {

constexpr size_t kMegabyte = 1024 * 1024;

using ParticleListLimitsTest = ParticleGLTest;

GXDictionary* listOf(const std::vector<std::pair<std::string, std::string>>& entries)
{
    GXDictionary* dictionary = GXDictionary::create();
    for (const auto& [key, value] : entries) {
        dictionary->setObject(GXString::create(value), key);
    }
    return dictionary;
}

// Initialises a system from the list; the peak memory it took is returned
// through the last argument.
bool initFrom(GXDictionary* list, const std::string& dirname, size_t& peak)
{
    auto* system = new GXParticleSystemQuad();
    GXPeakAllocation measure;
    const bool made = system->initWithDictionary(list, dirname.c_str());
    peak = measure.peakBytes();
    system->autorelease();
    return made;
}

TEST_F(ParticleListLimitsTest, CountsAboveTheLargestQuadBufferAreRefused)
{
    const int limit = static_cast<int>(kGXMaxQuadsWithShortIndices);
    const struct {
        int count;
        bool made;
    } cases[] = {{limit, true}, {limit + 1, false}, {10000000, false}};
    for (const auto& c : cases) {
        GXLogCapture log;
        size_t peak = 0;
        EXPECT_EQ(initFrom(listOf({{"maxParticles", std::to_string(c.count)}, {"textureFileName", "fire.png"}}),
                           list(""), peak),
                  c.made)
            << c.count;
        EXPECT_LT(peak, 100 * kMegabyte) << c.count;
        EXPECT_EQ(log.contains("gx: GXParticleSystem: maxParticles " + std::to_string(c.count) +
                               " is more than the 16384 a list may ask for"),
                  !c.made)
            << c.count;
    }
}

TEST_F(ParticleListLimitsTest, AnEmbeddedImageInflatingPastTheLargestTextureIsRefused)
{
    const std::string bomb = base64Of(deflatedZeros(200 * kMegabyte, 31));
    GXLogCapture log;
    size_t peak = 0;
    EXPECT_FALSE(initFrom(listOf({{"maxParticles", "5"}, {"textureFileName", "bomb.png"}, {"textureImageData", bomb}}),
                          list(""), peak));
    EXPECT_LT(peak, 100 * kMegabyte);
    EXPECT_TRUE(log.contains("gx: ZipUtils: textureImageData inflates to more than"));
    EXPECT_TRUE(log.contains("GXParticleSystem: error ungzipping textureImageData"));
}

}  // namespace
}  // namespace gx::test
