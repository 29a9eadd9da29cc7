/*
 * Checks how GXParticleSystem reads lists and how it emits and ages particles. ListKey tables pair
 * each list key with the text written for it and a getter for the field it must reach. One test
 * builds a list from the common keys plus those of gravity or radius mode and reads every field
 * back. The remaining tests drive stillSystem with update steps chosen so that counts are exact.
 * They cover rate and duration, no banked time while full, hidden systems, zero life, random
 * draws, radius placement, rotation and texture-driven blending.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "engine/support/GXRandom.h"
#include "engine/textures/GXTexture2D.h"
#include "tests/particle_nodes/ParticleTestSupport.h"

namespace gx::test {
namespace {

using ParticleSystemTest = ParticleGLTest;

// One list key, its text as written in the list, the value expected, and the getter that reads the
// field it must reach.
struct ListKey {
    const char* key;
    const char* text;
    float expected;
    std::function<float(GXParticleSystem*)> field;
};

// Every key with its own value, so that a key landing in the wrong field shows.
const std::vector<ListKey>& commonKeys()
{
    // The source position keys land in the node's position, and their variance keys in getPosVar.
    static const std::vector<ListKey> keys = {
        {"angle", "11", 11, [](GXParticleSystem* s) { return s->getAngle(); }},
        {"angleVariance", "12", 12, [](GXParticleSystem* s) { return s->getAngleVar(); }},
        {"duration", "13", 13, [](GXParticleSystem* s) { return s->getDuration(); }},
        // Whole numbers written as reals reach the reader's text like this.
        {"blendFuncSource", "7.7e+02", 770, [](GXParticleSystem* s) { return float(s->getBlendFunc().src); }},
        {"blendFuncDestination", "1", 1, [](GXParticleSystem* s) { return float(s->getBlendFunc().dst); }},
        {"startColorRed", "0.11", 0.11f, [](GXParticleSystem* s) { return s->getStartColor().r; }},
        {"startColorGreen", "0.12", 0.12f, [](GXParticleSystem* s) { return s->getStartColor().g; }},
        {"startColorBlue", "0.13", 0.13f, [](GXParticleSystem* s) { return s->getStartColor().b; }},
        {"startColorAlpha", "0.14", 0.14f, [](GXParticleSystem* s) { return s->getStartColor().a; }},
        {"startColorVarianceRed", "0.21", 0.21f, [](GXParticleSystem* s) { return s->getStartColorVar().r; }},
        {"startColorVarianceGreen", "0.22", 0.22f, [](GXParticleSystem* s) { return s->getStartColorVar().g; }},
        {"startColorVarianceBlue", "0.23", 0.23f, [](GXParticleSystem* s) { return s->getStartColorVar().b; }},
        {"startColorVarianceAlpha", "0.24", 0.24f, [](GXParticleSystem* s) { return s->getStartColorVar().a; }},
        {"finishColorRed", "0.31", 0.31f, [](GXParticleSystem* s) { return s->getEndColor().r; }},
        {"finishColorGreen", "0.32", 0.32f, [](GXParticleSystem* s) { return s->getEndColor().g; }},
        {"finishColorBlue", "0.33", 0.33f, [](GXParticleSystem* s) { return s->getEndColor().b; }},
        {"finishColorAlpha", "0.34", 0.34f, [](GXParticleSystem* s) { return s->getEndColor().a; }},
        {"finishColorVarianceRed", "0.41", 0.41f, [](GXParticleSystem* s) { return s->getEndColorVar().r; }},
        {"finishColorVarianceGreen", "0.42", 0.42f, [](GXParticleSystem* s) { return s->getEndColorVar().g; }},
        {"finishColorVarianceBlue", "0.43", 0.43f, [](GXParticleSystem* s) { return s->getEndColorVar().b; }},
        {"finishColorVarianceAlpha", "0.44", 0.44f, [](GXParticleSystem* s) { return s->getEndColorVar().a; }},
        {"startParticleSize", "21", 21, [](GXParticleSystem* s) { return s->getStartSize(); }},
        {"startParticleSizeVariance", "22", 22, [](GXParticleSystem* s) { return s->getStartSizeVar(); }},
        {"finishParticleSize", "23", 23, [](GXParticleSystem* s) { return s->getEndSize(); }},
        {"finishParticleSizeVariance", "24", 24, [](GXParticleSystem* s) { return s->getEndSizeVar(); }},
        {"sourcePositionx", "31", 31, [](GXParticleSystem* s) { return s->getPosition().x; }},
        {"sourcePositiony", "32", 32, [](GXParticleSystem* s) { return s->getPosition().y; }},
        {"sourcePositionVariancex", "33", 33, [](GXParticleSystem* s) { return s->getPosVar().x; }},
        {"sourcePositionVariancey", "34", 34, [](GXParticleSystem* s) { return s->getPosVar().y; }},
        {"rotationStart", "41", 41, [](GXParticleSystem* s) { return s->getStartSpin(); }},
        {"rotationStartVariance", "42", 42, [](GXParticleSystem* s) { return s->getStartSpinVar(); }},
        {"rotationEnd", "43", 43, [](GXParticleSystem* s) { return s->getEndSpin(); }},
        {"rotationEndVariance", "44", 44, [](GXParticleSystem* s) { return s->getEndSpinVar(); }},
        {"particleLifespan", "4", 4, [](GXParticleSystem* s) { return s->getLife(); }},
        {"particleLifespanVariance", "0.5", 0.5f, [](GXParticleSystem* s) { return s->getLifeVar(); }},
    };
    return keys;
}

const std::vector<ListKey>& gravityKeys()
{
    // rotationIsDir, given as the text true, must read back as 1.
    static const std::vector<ListKey> keys = {
        {"gravityx", "51", 51, [](GXParticleSystem* s) { return s->getGravity().x; }},
        {"gravityy", "52", 52, [](GXParticleSystem* s) { return s->getGravity().y; }},
        {"speed", "53", 53, [](GXParticleSystem* s) { return s->getSpeed(); }},
        {"speedVariance", "54", 54, [](GXParticleSystem* s) { return s->getSpeedVar(); }},
        {"radialAcceleration", "55", 55, [](GXParticleSystem* s) { return s->getRadialAccel(); }},
        {"radialAccelVariance", "56", 56, [](GXParticleSystem* s) { return s->getRadialAccelVar(); }},
        {"tangentialAcceleration", "57", 57, [](GXParticleSystem* s) { return s->getTangentialAccel(); }},
        {"tangentialAccelVariance", "58", 58, [](GXParticleSystem* s) { return s->getTangentialAccelVar(); }},
        {"rotationIsDir", "true", 1, [](GXParticleSystem* s) { return float(s->getRotationIsDir()); }},
    };
    return keys;
}

const std::vector<ListKey>& radiusKeys()
{
    // maxRadius feeds the start radius and minRadius the end radius; minRadiusVariance is not
    // listed here but is written into every list below.
    static const std::vector<ListKey> keys = {
        {"maxRadius", "61", 61, [](GXParticleSystem* s) { return s->getStartRadius(); }},
        {"maxRadiusVariance", "62", 62, [](GXParticleSystem* s) { return s->getStartRadiusVar(); }},
        {"minRadius", "63", 63, [](GXParticleSystem* s) { return s->getEndRadius(); }},
        {"rotatePerSecond", "65", 65, [](GXParticleSystem* s) { return s->getRotatePerSecond(); }},
        {"rotatePerSecondVariance", "66", 66, [](GXParticleSystem* s) { return s->getRotatePerSecondVar(); }},
    };
    return keys;
}

GXDictionary* listOf(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Each value is stored as a GXString, the form in which the keys are read.
    GXDictionary* dictionary = GXDictionary::create();
    for (const auto& [key, value] : entries) {
        dictionary->setObject(GXString::create(value), key);
    }
    return dictionary;
}

TEST_F(ParticleSystemTest, EveryListKeyLandsInItsField)
{
    for (int mode : {kGXParticleModeGravity, kGXParticleModeRadius}) {
        SCOPED_TRACE(mode == kGXParticleModeGravity ? "gravity" : "radius");
        std::vector<ListKey> keys = commonKeys();
        const std::vector<ListKey>& modeKeys = mode == kGXParticleModeGravity ? gravityKeys() : radiusKeys();
        // The mode's own keys follow the common ones, so each list carries only one mode's keys.
        keys.insert(keys.end(), modeKeys.begin(), modeKeys.end());
        std::vector<std::pair<std::string, std::string>> entries = {
            {"maxParticles", "40"},
            {"emitterType", std::to_string(mode)},
            {"textureFileName", "fire.png"},
            // Read in gravity mode as the end radius variance would be: it is always 0.
            {"minRadiusVariance", "64"}};
        for (const ListKey& key : keys) {
            entries.emplace_back(key.key, key.text);
        }
        auto* system = new GXParticleSystemQuad();
        // list("") is passed as the folder in which fire.png is resolved.
        ASSERT_TRUE(system->initWithDictionary(listOf(entries), list("").c_str()));
        system->autorelease();
        for (const ListKey& key : keys) {
            EXPECT_FLOAT_EQ(key.field(system), key.expected) << key.key;
        }
        EXPECT_EQ(system->getTotalParticles(), 40u);
        EXPECT_EQ(system->getEmitterMode(), mode);
        // 40 particles over a life of 4 seconds gives 40 / 4 = 10 a second.
        EXPECT_FLOAT_EQ(system->getEmissionRate(), 10.0f) << "total particles / life";
        EXPECT_FLOAT_EQ(system->getSourcePosition().x, 0.0f) << "the source position is the node's position";
        if (mode == kGXParticleModeRadius) {
            // In radius mode the end radius variance stays 0, although the list gives 64.
            EXPECT_FLOAT_EQ(system->getEndRadiusVar(), 0.0f);
        }
    }
}

// Births at 4 a second, checked in half-second steps, so that every sum is
// exact in binary.
TEST_F(ParticleSystemTest, BirthsFollowTheRateAndTheDurationStopsThem)
{
    // stillSystem takes the total and the life: 100 / 25 gives the rate checked next.
    GXParticleSystemQuad* system = stillSystem(100, 25);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 4.0f);
    system->setDuration(1.25f);
    // Births stop at the 1.25 s duration, which at 4 a second is 5 births; the last two steps add
    // none.
    const std::vector<unsigned int> counts = {1, 3, 5, 5, 5};
    for (size_t step = 0; step < counts.size(); ++step) {
        system->update(0.5f);
        EXPECT_EQ(system->getParticleCount(), counts[step]) << "after step " << step + 1;
    }
    EXPECT_FALSE(system->isActive());
    // elapsed stops at 1.25 rather than reaching 1.5 after the third step.
    EXPECT_EQ(system->getElapsed(), 1.25f) << "elapsed is set to exactly the duration";
}

TEST_F(ParticleSystemTest, AFullSystemBanksNoEmissionTimeSoNoBurstFollows)
{
    // A life of 100 keeps every particle alive throughout, so the system stays full.
    GXParticleSystemQuad* system = stillSystem(8, 100);
    system->setEmissionRate(4);
    for (int i = 0; i < 5; ++i) {
        system->update(0.5f);
    }
    // 2.5 seconds at 4 a second would make 10 particles, but only 8 slots exist.
    ASSERT_EQ(system->getParticleCount(), 8u);
    // Twenty seconds spent full; had that time been kept, 80 births' worth would be waiting after
    // the reset.
    for (int i = 0; i < 20; ++i) {
        system->update(1.0f);
    }
    system->resetSystem();
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 0u) << "the reset retires every particle in the next update";
    system->update(0.5f);
    // 0.5 x 4 = 2 births plus the leftover part of a birth gives 3, far short of the 8 that a
    // banked 20 seconds would allow.
    EXPECT_EQ(system->getParticleCount(), 3u) << "half a second's births plus the remainder, not a full burst";
}

TEST_F(ParticleSystemTest, AHiddenSystemEmitsButItsParticlesDoNotAge)
{
    GXParticleSystemQuad* system = stillSystem(100, 25);
    system->setVisible(false);
    for (int i = 0; i < 3; ++i) {
        system->update(0.5f);
    }
    // Emission and elapsed time go on while hidden: 1.5 s gives 5 births, as in the duration test.
    EXPECT_EQ(system->getParticleCount(), 5u);
    EXPECT_EQ(system->getElapsed(), 1.5f);
    // The first particle still has its full 25 s to live.
    EXPECT_EQ(system->getParticles()[0].timeToLive, 25.0f);
    system->setVisible(true);
    system->update(0.5f);
    // Once visible, one 0.5 s update takes 0.5 s off its time to live.
    EXPECT_EQ(system->getParticles()[0].timeToLive, 24.5f);
}

TEST_F(ParticleSystemTest, ALifeOfZeroFillsTheSystemAndRetiresEveryParticleInTheSameUpdate)
{
    auto* system = new GXParticleSystemQuad();
    // The list has no particleLifespan, so the life is 0.
    system->initWithDictionary(
        listOf({{"maxParticles", "5"}, {"startParticleSize", "9"}, {"textureFileName", "fire.png"}}), list("").c_str());
    system->autorelease();
    system->update(0.1f);
    // All five slots are filled and retired in the one update, so the count reads 0 while each
    // slot still holds the size 9 it was born with.
    EXPECT_EQ(system->getParticleCount(), 0u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(system->getParticles()[i].size, 9.0f) << "slot " << i << " was born";
    }
}

TEST_F(ParticleSystemTest, AnEndSizeOfMinusOneKeepsTheSizeAndTakesOneDrawLess)
{
    GXParticleSystemQuad* system = stillSystem(4, 1);
    system->setStartSizeVar(3);
    // kGXParticleStartSizeEqualToEndSize as the end size keeps the start size for the particle's
    // whole life.
    system->setEndSize(kGXParticleStartSizeEqualToEndSize);
    gxRandomSeed(99);
    system->addParticle();
    gxRandomInt();
    // afterTwo is the second draw after this first addParticle.
    const int32_t afterTwo = gxRandomInt();
    EXPECT_EQ(system->getParticles()[0].deltaSize, 0.0f);

    system->setEndSize(20);
    gxRandomSeed(99);
    system->addParticle();
    // Reseeded, the particle with a real end size takes one more draw, so the first draw after it
    // equals the second draw after the first particle.
    EXPECT_EQ(gxRandomInt(), afterTwo);
    // A real end size gives the particle a non-zero size change.
    EXPECT_NE(system->getParticles()[1].deltaSize, 0.0f);
}

TEST_F(ParticleSystemTest, RadiusModePlacesTheParticleOppositeItsAngle)
{
    GXParticleSystemQuad* system = stillSystem(4, 1);
    system->setEmitterMode(kGXParticleModeRadius);
    system->setStartRadius(10);
    // With kGXParticleStartRadiusEqualToEndRadius as the end radius, the radius stays at 10, so
    // the radius change is 0.
    system->setEndRadius(kGXParticleStartRadiusEqualToEndRadius);
    system->setPositionType(kGXPositionTypeGrouped);
    system->addParticle();
    system->updateWithNoTime();
    // Radius 10 from the emitter puts the particle on the negative x side, at (-10, 0).
    EXPECT_NEAR(system->getParticles()[0].pos.x, -10.0f, 1e-5f);
    EXPECT_NEAR(system->getParticles()[0].pos.y, 0.0f, 1e-5f);
    EXPECT_EQ(system->getParticles()[0].modeB.deltaRadius, 0.0f);
}

TEST_F(ParticleSystemTest, ARotationThatFollowsTheDirectionFacesTheFlight)
{
    GXParticleSystemQuad* system = stillSystem(4, 1);
    system->setAngle(90);
    system->setSpeed(10);
    system->setRotationIsDir(true);
    system->addParticle();
    // Flying at an angle of 90 with rotationIsDir set, the particle's rotation is the negative of
    // that angle, -90.
    EXPECT_NEAR(system->getParticles()[0].rotation, -90.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, BlendingFollowsTheTexturesAlpha)
{
    GXParticleSystemQuad* premultiplied = GXParticleSystemQuad::create(list("fire.plist").c_str());
    ASSERT_NE(premultiplied, nullptr);
    // The fire list's texture has premultiplied alpha, which gives GL_ONE / GL_ONE_MINUS_SRC_ALPHA
    // blending and opacity-modified colours.
    ASSERT_TRUE(premultiplied->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(premultiplied->getBlendFunc().src, GLenum(GL_ONE));
    EXPECT_EQ(premultiplied->getBlendFunc().dst, GLenum(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_TRUE(premultiplied->isOpacityModifyRGB());

    auto* straight = new GXParticleSystemQuad();
    // This list asks for source 1 and destination 771, yet with spark.png not premultiplied the
    // source reads back as GL_SRC_ALPHA.
    ASSERT_TRUE(straight->initWithDictionary(listOf({{"maxParticles", "5"},
                                                     {"blendFuncSource", "1"},
                                                     {"blendFuncDestination", "771"},
                                                     {"textureFileName", "spark.png"}}),
                                             list("").c_str()));
    straight->autorelease();
    ASSERT_FALSE(straight->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(straight->getBlendFunc().src, GLenum(GL_SRC_ALPHA));
    EXPECT_EQ(straight->getBlendFunc().dst, GLenum(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_FALSE(straight->isOpacityModifyRGB());

    GXParticleSystemQuad* additive = GXParticleSystemQuad::create(list("sparks.plist").c_str());
    ASSERT_NE(additive, nullptr);
    // The sparks list reads as additive; turning that off gives GL_SRC_ALPHA /
    // GL_ONE_MINUS_SRC_ALPHA.
    EXPECT_TRUE(additive->isBlendAdditive());
    additive->setBlendAdditive(false);
    EXPECT_EQ(additive->getBlendFunc().src, GLenum(GL_SRC_ALPHA));
    EXPECT_EQ(additive->getBlendFunc().dst, GLenum(GL_ONE_MINUS_SRC_ALPHA));
}

}  // namespace
}  // namespace gx::test
