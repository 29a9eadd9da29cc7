/*
 * Drives a CPU particle emitter. A list read from a file, or code, sets the emission parameters;
 * initWithTotalParticles allocates the particle array and schedules update. Each update emits new
 * particles at the emission rate, then ages, moves and recolours the live ones and removes the
 * dead. Live particles fill the front of the array, [0, m_uParticleCount), and a dead one is
 * overwritten by the last live one. Each live particle's drawing position goes to
 * updateQuadWithParticle, and postStep runs once per update for unbatched systems. When batched,
 * each particle owns the quad at m_uAtlasIndex plus its atlasIndex in the batch node's atlas.
 */
#include "engine/particle_nodes/GXParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/particle_nodes/GXParticleBatchNode.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXGL.h"
#include "engine/platform/GXImage.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/support/GXRandom.h"
#include "engine/support/base64.h"
#include "engine/support/zip_support/ZipUtils.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/textures/gxQuadIndices.h"

namespace gx {

namespace {

// Single-precision factors between degrees and radians: initParticle turns the emission angle and
// the radius-mode rotation into radians, and a rotationIsDir heading back into degrees.
constexpr float kDegreesToRadians = 0.01745329238f;
constexpr float kRadiansToDegrees = 57.29578f;

// A factor in [-1, 1] from one draw of the engine's random source, in single
// precision so that a seeded run repeats exactly.
float randomMinus1To1()
{
    return 2.0f * (static_cast<float>(gxRandomInt()) * 4.656612873077393e-10f) - 1.0f;
}

// A value spread around value by up to variance either way: vary(10, 2) lies in [8, 12], and a
// factor of 0.5 gives 11.
float vary(float value, float variance)
{
    return value + variance * randomMinus1To1();
}

float clamp01(float value)
{
    // Holds a colour channel in [0, 1]: 1.3 becomes 1 and -0.2 becomes 0.
    return std::min(1.0f, std::max(0.0f, value));
}

bool sameBlend(const _gxBlendFunc& a, const _gxBlendFunc& b)
{
    return a.src == b.src && a.dst == b.dst;
}

// A whole number of a list. Numbers are read as their decimal text, and a
// real number may come as "2e+02": reading only the leading digits would make
// that 2. The text's value is truncated, and held within the int range.
int integerOf(GXDictionary* dictionary, const char* key)
{
    // atof reads the whole decimal text, exponent included, so "2e+02" gives 200.0 and "-3.7"
    // gives -3.7.
    const double value = std::atof(dictionary->stringForKey(key)->getCString());
    // NaN is answered with 0 before the clamp, since min and max cannot order it.
    if (std::isnan(value)) {
        return 0;
    }
    // The clamp keeps the cast defined, and the cast then truncates toward zero: -3.7 becomes -3,
    // and 5e9 becomes 2147483647.
    return static_cast<int>(std::min(2147483647.0, std::max(-2147483648.0, value)));
}

// A list asks for at most as many particles as the largest quad buffer every
// GL can draw: far above any real effect, and a few megabytes at most, where
// a count a small file could name would cost gigabytes.
constexpr int kMaxListedParticles = static_cast<int>(kGXMaxQuadsWithShortIndices);

// An embedded image is at most a texture of the largest size (4096 x 4096,
// four bytes a pixel) with room for its file's headers.
constexpr unsigned int kMaxEmbeddedImageBytes = 4096u * 4096u * 4u + 1024u * 1024u;
constexpr unsigned int kEmbeddedImageHint = 256 * 1024;

// A list's count of particles: refused when negative rather than read as an
// enormous unsigned number, and when more than a list may ask for.
bool readParticleCount(GXDictionary* dictionary, unsigned int* count)
{
    // Read through integerOf, so "1.5e2" counts as 150 particles.
    const int value = integerOf(dictionary, "maxParticles");
    if (value < 0) {
        gxLog("gx: GXParticleSystem: maxParticles %d is negative", value);
        return false;
    }
    if (value > kMaxListedParticles) {
        gxLog("gx: GXParticleSystem: maxParticles %d is more than the %d a list may ask for", value,
              kMaxListedParticles);
        return false;
    }
    *count = static_cast<unsigned int>(value);
    return true;
}

// The texture is always looked for beside the list: a folder in the name is
// replaced by the list's own unless they are the same.
std::string textureNameBesideList(const std::string& textureName, const std::string& dirname)
{
    // With dirname "fx/", "fire.png" becomes "fx/fire.png", "art/fire.png" becomes "fx/fire.png",
    // and "fx/fire.png" stays as it is. With an empty dirname, "art/fire.png" becomes just
    // "fire.png".
    const std::string::size_type slash = textureName.rfind('/');
    if (slash == std::string::npos) {
        return dirname + textureName;
    }
    // Compares only the folder part, slash included, with dirname; any other folder is replaced.
    if (textureName.compare(0, slash + 1, dirname) != 0) {
        return dirname + textureName.substr(slash + 1);
    }
    return textureName;
}

// An embedded image without a file name is cached under a key made of the
// image itself: the same image shares one texture, different ones never do.
std::string embeddedImageKey(const std::string& base64)
{
    return "textureImageData:" + std::to_string(std::hash<std::string>{}(base64));
}

// Lets a unique_ptr release a buffer with std::free instead of delete.
struct FreeDeleter {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};

// The texture embedded in a list: base64 of a gzipped (or zlib) image file.
GXTexture2D* embeddedTexture(const std::string& base64, const std::string& key)
{
    unsigned char* decodedBytes = nullptr;
    const unsigned int decodedLength =
        base64Decode(reinterpret_cast<const unsigned char*>(base64.data()), base64.size(), &decodedBytes);
    // Each buffer is given to a smart pointer as soon as it comes back, so every early return
    // below releases what was already made.
    std::unique_ptr<unsigned char[]> decoded(decodedBytes);
    if (!decoded || decodedLength == 0) {
        gxLog("GXParticleSystem: error decoding textureImageData");
        return nullptr;
    }
    unsigned char* inflatedBytes = nullptr;
    // The inflate is bounded by kMaxEmbeddedImageBytes, so a short compressed text cannot grow
    // into an unbounded buffer; a length of zero or less counts as failure.
    const int inflatedLength = ZipUtils::gxInflateMemoryWithLimit(
        decoded.get(), decodedLength, &inflatedBytes, kEmbeddedImageHint, kMaxEmbeddedImageBytes, "textureImageData");
    std::unique_ptr<unsigned char, FreeDeleter> inflated(inflatedBytes);
    if (!inflated || inflatedLength <= 0) {
        gxLog("GXParticleSystem: error ungzipping textureImageData");
        return nullptr;
    }
    // The image is only a step toward the texture: it is released here whether or not the cache
    // made a texture from it. The texture returned is the one the cache hands back under key.
    auto* image = new GXImage();
    GXTexture2D* texture = nullptr;
    if (!image->initWithImageData(inflated.get(), inflatedLength)) {
        gxLog("GXParticleSystem: error init image with Data");
    } else {
        texture = GXTextureCache::sharedTextureCache()->addUIImage(image, key.c_str());
    }
    image->release();
    return texture;
}

}  // namespace

// Defaults: gravity mode, free positions, no particles allocated, active, and the pair
// updateBlendFunc keeps for premultiplied textures. initWithTotalParticles sets most of these
// again.
GXParticleSystem::GXParticleSystem()
    : m_fElapsed(0),
      modeA{},
      modeB{},
      m_pParticles(nullptr),
      m_fEmitCounter(0),
      m_uParticleIdx(0),
      m_pBatchNode(nullptr),
      m_uAtlasIndex(0),
      m_uAllocatedParticles(0),
      m_bIsActive(true),
      m_uParticleCount(0),
      m_fDuration(0),
      m_fLife(0),
      m_fLifeVar(0),
      m_fAngle(0),
      m_fAngleVar(0),
      m_fStartSize(0),
      m_fStartSizeVar(0),
      m_fEndSize(0),
      m_fEndSizeVar(0),
      m_tStartColor{0, 0, 0, 0},
      m_tStartColorVar{0, 0, 0, 0},
      m_tEndColor{0, 0, 0, 0},
      m_tEndColorVar{0, 0, 0, 0},
      m_fStartSpin(0),
      m_fStartSpinVar(0),
      m_fEndSpin(0),
      m_fEndSpinVar(0),
      m_fEmissionRate(0),
      m_uTotalParticles(0),
      m_pTexture(nullptr),
      m_tBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
      m_bOpacityModifyRGB(false),
      m_ePositionType(kGXPositionTypeFree),
      m_bIsAutoRemoveOnFinish(false),
      m_nEmitterMode(kGXParticleModeGravity)
{
}

GXParticleSystem::~GXParticleSystem()
{
    // The init schedules the update, so a system dropped without a cleanup
    // (a failed init, or one never added to a parent) must not leave the
    // scheduler an entry for a freed target.
    unscheduleUpdate();
    // m_pParticles came from calloc, so it is released with free; with no array allocated it is
    // null, and free does nothing.
    std::free(m_pParticles);
    GX_SAFE_RELEASE(m_pTexture);
}

bool GXParticleSystem::init()
{
    // A system made without a list holds 150 particles.
    return initWithTotalParticles(150);
}

bool GXParticleSystem::initWithFile(const char* plistFile)
{
    // The full path is kept in m_sPlistFile, but the texture folder below comes from the name as
    // given: "fx/fire.plist" gives "fx/", and a bare name gives an empty folder.
    m_sPlistFile = GXFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    GXDictionary* dictionary = GXDictionary::newWithContentsOfFile(m_sPlistFile.c_str());
    if (!dictionary) {
        gxLog("Particles: file not found");
        return false;
    }
    const std::string name(plistFile);
    const std::string::size_type slash = name.rfind('/');
    const std::string dirname = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    const bool ok = initWithDictionary(dictionary, dirname.c_str());
    // The dictionary is released whether the init succeeded or not.
    dictionary->release();
    return ok;
}

bool GXParticleSystem::initWithDictionary(GXDictionary* dictionary, const char* dirname)
{
    auto text = [dictionary](const char* key) { return dictionary->stringForKey(key); };
    auto number = [&text](const char* key) { return text(key)->floatValue(); };

    unsigned int maxParticles = 0;
    // The array is allocated first because initWithTotalParticles also resets the blend pair,
    // emitter mode, position type and active flag; the values read below must come after it to
    // take effect.
    if (!readParticleCount(dictionary, &maxParticles) || !initWithTotalParticles(maxParticles)) {
        return false;
    }
    m_fAngle = number("angle");
    m_fAngleVar = number("angleVariance");
    m_fDuration = number("duration");
    // The blend pair is taken from the list as integers; loadTexture may still change it through
    // setTexture and updateBlendFunc.
    m_tBlendFunc.src = static_cast<std::uint32_t>(integerOf(dictionary, "blendFuncSource"));
    m_tBlendFunc.dst = static_cast<std::uint32_t>(integerOf(dictionary, "blendFuncDestination"));

    m_tStartColor = {number("startColorRed"), number("startColorGreen"), number("startColorBlue"),
                     number("startColorAlpha")};
    m_tStartColorVar = {number("startColorVarianceRed"), number("startColorVarianceGreen"),
                        number("startColorVarianceBlue"), number("startColorVarianceAlpha")};
    m_tEndColor = {number("finishColorRed"), number("finishColorGreen"), number("finishColorBlue"),
                   number("finishColorAlpha")};
    m_tEndColorVar = {number("finishColorVarianceRed"), number("finishColorVarianceGreen"),
                      number("finishColorVarianceBlue"), number("finishColorVarianceAlpha")};

    m_fStartSize = number("startParticleSize");
    m_fStartSizeVar = number("startParticleSizeVariance");
    m_fEndSize = number("finishParticleSize");
    m_fEndSizeVar = number("finishParticleSizeVariance");

    setPosition(GXPoint(number("sourcePositionx"), number("sourcePositiony")));
    m_tPosVar = GXPoint(number("sourcePositionVariancex"), number("sourcePositionVariancey"));

    m_fStartSpin = number("rotationStart");
    m_fStartSpinVar = number("rotationStartVariance");
    m_fEndSpin = number("rotationEnd");
    m_fEndSpinVar = number("rotationEndVariance");

    // Any emitterType other than the two known modes fails the whole init, after the array was
    // already allocated and the update scheduled.
    m_nEmitterMode = integerOf(dictionary, "emitterType");
    if (m_nEmitterMode == kGXParticleModeGravity) {
        modeA.gravity = GXPoint(number("gravityx"), number("gravityy"));
        modeA.speed = number("speed");
        modeA.speedVar = number("speedVariance");
        modeA.radialAccel = number("radialAcceleration");
        modeA.radialAccelVar = number("radialAccelVariance");
        modeA.tangentialAccel = number("tangentialAcceleration");
        modeA.tangentialAccelVar = number("tangentialAccelVariance");
        modeA.rotationIsDir = text("rotationIsDir")->boolValue();
    } else if (m_nEmitterMode == kGXParticleModeRadius) {
        // In the list, maxRadius is where a radius-mode particle starts and minRadius where it
        // ends; the end radius has no variance.
        modeB.startRadius = number("maxRadius");
        modeB.startRadiusVar = number("maxRadiusVariance");
        modeB.endRadius = number("minRadius");
        modeB.endRadiusVar = 0.0f;
        modeB.rotatePerSecond = number("rotatePerSecond");
        modeB.rotatePerSecondVar = number("rotatePerSecondVariance");
    } else {
        gxLog("Invalid emitterType in config file");
        return false;
    }

    m_fLife = number("particleLifespan");
    m_fLifeVar = number("particleLifespanVariance");
    // Replaces the whole system once per average lifespan: 150 particles living 2 seconds give 75
    // a second, so the system stays about full.
    m_fEmissionRate = static_cast<float>(m_uTotalParticles) / m_fLife;

    // A batched system is not given a texture of its own here; an unbatched one clears
    // opacity-modifies-RGB so that the blend update in setTexture can decide it again.
    if (!m_pBatchNode) {
        m_bOpacityModifyRGB = false;
        return loadTexture(dictionary, dirname ? dirname : "");
    }
    return true;
}

bool GXParticleSystem::loadTexture(GXDictionary* dictionary, const std::string& dirname)
{
    // Without a file name the list's folder alone is no file to load, and no
    // key to keep an embedded image under.
    const std::string fileName = dictionary->stringForKey("textureFileName")->getCString();
    // An empty textureFileName leaves name empty, which skips the file and keys an embedded image
    // by its content.
    const std::string name = fileName.empty() ? std::string() : textureNameBesideList(fileName, dirname);
    GXTexture2D* texture = nullptr;
    GXFileUtils* files = GXFileUtils::sharedFileUtils();
    // A list that carries its own image often names a file that is not
    // there: the embedded image is the expected fallback, not a failed read.
    if (!name.empty() && files->isFileExist(files->fullPathForFilename(name.c_str()))) {
        // Missing-file notices are silenced for this one load only, and the earlier setting is
        // restored after it.
        const bool notify = files->isNotifyOnMissingFile();
        files->setNotifyOnMissingFile(false);
        texture = GXTextureCache::sharedTextureCache()->addImage(name.c_str());
        files->setNotifyOnMissingFile(notify);
    }
    // The embedded image is tried whenever the file gave no texture, whether the file was absent
    // or failed to load.
    if (!texture) {
        const std::string embedded = dictionary->stringForKey("textureImageData")->getCString();
        if (!embedded.empty()) {
            // A named list keeps its embedded texture under the texture name, and an unnamed one
            // under the content key.
            texture = embeddedTexture(embedded, name.empty() ? embeddedImageKey(embedded) : name);
        }
    }
    if (!texture) {
        gxLog("GXParticleSystem: error loading the texture");
        return false;
    }
    // setTexture retains the texture and works out the blend pair for it again.
    setTexture(texture);
    return true;
}

bool GXParticleSystem::initWithTotalParticles(unsigned int numberOfParticles)
{
    m_uTotalParticles = numberOfParticles;
    // Any earlier array is freed first, and calloc leaves each new particle zeroed.
    std::free(m_pParticles);
    m_pParticles = static_cast<tGXParticle*>(std::calloc(numberOfParticles, sizeof(tGXParticle)));
    // A count of 0 may return null without failing, so only a null for a non-zero count is an
    // error; the counts are then zeroed so that nothing indexes the missing array.
    if (!m_pParticles && numberOfParticles != 0) {
        gxLog("Particle system: not enough memory");
        m_uAllocatedParticles = 0;
        m_uTotalParticles = 0;
        return false;
    }
    m_uAllocatedParticles = numberOfParticles;
    // When batched, particle i starts on atlas slot i; update trades these indices as particles
    // die, so the slots stay distinct.
    if (m_pBatchNode) {
        for (unsigned int i = 0; i < m_uTotalParticles; ++i) {
            m_pParticles[i].atlasIndex = i;
        }
    }
    // These resets are why initWithDictionary reads its values only after this call.
    m_ePositionType = kGXPositionTypeFree;
    m_bIsActive = true;
    m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_nEmitterMode = kGXParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    // Schedules update with priority 1; the destructor unschedules it.
    scheduleUpdateWithPriority(1);
    return true;
}

bool GXParticleSystem::addParticle()
{
    // A full system ignores the request, so emission waits until a particle dies.
    if (m_uParticleCount == m_uTotalParticles) {
        return false;
    }
    // New particles go straight after the live ones, which keeps the live range contiguous.
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

void GXParticleSystem::initParticle(tGXParticle* particle)
{
    // Lifespan is held at zero or above, and each rate below is divided by it, so each value
    // reaches its end as the particle dies: start alpha 1, end alpha 0 and a life of 2 give a
    // delta of -0.5 a second.
    particle->timeToLive = std::max(0.0f, vary(m_fLife, m_fLifeVar));

    particle->pos.x = vary(m_tSourcePosition.x, m_tPosVar.x);
    particle->pos.y = vary(m_tSourcePosition.y, m_tPosVar.y);

    _gxColor4F start;
    // Each channel is varied and clamped on its own, so start and end stay valid colours even with
    // wide variances.
    start.r = clamp01(vary(m_tStartColor.r, m_tStartColorVar.r));
    start.g = clamp01(vary(m_tStartColor.g, m_tStartColorVar.g));
    start.b = clamp01(vary(m_tStartColor.b, m_tStartColorVar.b));
    start.a = clamp01(vary(m_tStartColor.a, m_tStartColorVar.a));
    _gxColor4F end;
    end.r = clamp01(vary(m_tEndColor.r, m_tEndColorVar.r));
    end.g = clamp01(vary(m_tEndColor.g, m_tEndColorVar.g));
    end.b = clamp01(vary(m_tEndColor.b, m_tEndColorVar.b));
    end.a = clamp01(vary(m_tEndColor.a, m_tEndColorVar.a));
    const float life = particle->timeToLive;
    particle->color = start;
    particle->deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                            (end.a - start.a) / life};

    const float startSize = std::max(0.0f, vary(m_fStartSize, m_fStartSizeVar));
    particle->size = startSize;
    // The unvaried end size is compared with the sentinel, so kGXParticleStartSizeEqualToEndSize
    // keeps every particle at its start size.
    if (m_fEndSize == kGXParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, vary(m_fEndSize, m_fEndSizeVar));
        particle->deltaSize = (endSize - startSize) / life;
    }

    const float startSpin = vary(m_fStartSpin, m_fStartSpinVar);
    const float endSpin = vary(m_fEndSpin, m_fEndSpinVar);
    particle->rotation = startSpin;
    particle->deltaRotation = (endSpin - startSpin) / life;

    // startPos records where the emitter was at birth: in world space for free particles, and as
    // the node's position for relative ones. Grouped particles never read it.
    if (m_ePositionType == kGXPositionTypeFree) {
        particle->startPos = convertToWorldSpace(GXPoint(0, 0));
    } else if (m_ePositionType == kGXPositionTypeRelative) {
        particle->startPos = m_obPosition;
    }

    // The emission angle is in degrees in the list and in radians from here on.
    const float angle = vary(m_fAngle, m_fAngleVar) * kDegreesToRadians;
    if (m_nEmitterMode == kGXParticleModeGravity) {
        const float speed = vary(modeA.speed, modeA.speedVar);
        // Velocity is the unit vector at the angle times the speed: 90 degrees at speed 100 gives
        // about (0, 100).
        particle->modeA.dir = GXPoint(std::cos(angle), std::sin(angle)) * speed;
        particle->modeA.radialAccel = vary(modeA.radialAccel, modeA.radialAccelVar);
        particle->modeA.tangentialAccel = vary(modeA.tangentialAccel, modeA.tangentialAccelVar);
        if (modeA.rotationIsDir) {
            // The heading is turned into degrees and negated: a velocity of (0, 100) gives a
            // rotation of -90.
            particle->rotation = std::atan2(particle->modeA.dir.y, particle->modeA.dir.x) * -kRadiansToDegrees;
        }
    } else {
        const float startRadius = vary(modeB.startRadius, modeB.startRadiusVar);
        const float endRadius = vary(modeB.endRadius, modeB.endRadiusVar);
        particle->modeB.radius = startRadius;
        particle->modeB.deltaRadius =
            modeB.endRadius == kGXParticleStartRadiusEqualToEndRadius ? 0.0f : (endRadius - startRadius) / life;
        particle->modeB.angle = angle;
        // Despite the name, this rate is kept in radians per second, since update adds it to an
        // angle in radians.
        particle->modeB.degreesPerSecond = vary(modeB.rotatePerSecond, modeB.rotatePerSecondVar) * kDegreesToRadians;
    }
}

void GXParticleSystem::stopSystem()
{
    // Stopping only ends emission: elapsed is pinned at the duration and banked emission time is
    // dropped, while live particles still age out in update.
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

void GXParticleSystem::resetSystem()
{
    m_bIsActive = true;
    m_fElapsed = 0;
    // Zero lifetimes make the next update remove every live particle, even with a dt of 0, because
    // the test there is strictly greater than zero.
    for (unsigned int i = 0; i < m_uParticleCount; ++i) {
        m_pParticles[i].timeToLive = 0;
    }
    m_uParticleIdx = m_uParticleCount;
}

void GXParticleSystem::update(float dt)
{
    if (m_bIsActive && m_fEmissionRate != 0.0f) {
        // Seconds between particles.
        const float rate = 1.0f / m_fEmissionRate;
        // A full system does not bank emission time, so no burst follows when
        // particles die.
        if (m_uParticleCount < m_uTotalParticles) {
            m_fEmitCounter += dt;
        }
        // Emits as many particles as the banked time covers and keeps the rest: at 75 a second the
        // gap is about 0.0133 s, so a 0.05 s step adds three particles and carries about 0.01 s.
        while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
            addParticle();
            m_fEmitCounter -= rate;
        }
        m_fElapsed += dt;
        // With a duration of kGXParticleDurationInfinity the system never stops; otherwise it
        // stops on the first step whose elapsed time passes the duration.
        if (m_fDuration != kGXParticleDurationInfinity && m_fDuration < m_fElapsed) {
            stopSystem();
        }
    }

    // m_uParticleIdx is the cursor of the pass below.
    m_uParticleIdx = 0;
    GXPoint currentPosition;
    // currentPosition is taken in the same space as startPos was at birth; grouped particles leave
    // it unused.
    if (m_ePositionType == kGXPositionTypeFree) {
        currentPosition = convertToWorldSpace(GXPoint(0, 0));
    } else if (m_ePositionType == kGXPositionTypeRelative) {
        currentPosition = m_obPosition;
    }

    // An invisible system still emits, but its particles are not aged, moved or removed, and no
    // quads are updated.
    if (m_bVisible) {
        while (m_uParticleIdx < m_uParticleCount) {
            tGXParticle* p = &m_pParticles[m_uParticleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive > 0) {
                if (m_nEmitterMode == kGXParticleModeGravity) {
                    GXPoint radial;
                    // Radial acceleration points from the origin to the particle, and a particle
                    // at the origin gets none; tangential is that direction turned a quarter turn
                    // counter-clockwise.
                    if (p->pos.x != 0.0f || p->pos.y != 0.0f) {
                        radial = p->pos.normalize();
                    }
                    GXPoint tangential(-radial.y, radial.x);
                    tangential = tangential * p->modeA.tangentialAccel;
                    radial = radial * p->modeA.radialAccel;
                    // Acceleration changes velocity, then velocity changes position, each scaled
                    // by dt.
                    p->modeA.dir = p->modeA.dir + (radial + tangential + modeA.gravity) * dt;
                    p->pos = p->pos + p->modeA.dir * dt;
                } else {
                    p->modeB.angle += p->modeB.degreesPerSecond * dt;
                    p->modeB.radius += p->modeB.deltaRadius * dt;
                    // Radius mode puts the particle on a circle of the current radius around the
                    // origin, half a turn from its angle.
                    p->pos.x = -std::cos(p->modeB.angle) * p->modeB.radius;
                    p->pos.y = -std::sin(p->modeB.angle) * p->modeB.radius;
                }
                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                // Size is held at zero or above, so a shrinking particle never passes through
                // zero.
                p->size = std::max(0.0f, p->size + p->deltaSize * dt);
                p->rotation += p->deltaRotation * dt;

                GXPoint newPosition = p->pos;
                if (m_ePositionType != kGXPositionTypeGrouped) {
                    // Free and relative particles are moved back by how far the emitter has
                    // travelled since their birth, so they stay where they were emitted: startPos
                    // (100, 0), emitter now at (130, 0) and pos (5, 0) give (-25, 0).
                    newPosition = p->pos - (currentPosition - p->startPos);
                }
                if (m_pBatchNode) {
                    // A batched particle is offset by the system's own position.
                    newPosition = newPosition + m_obPosition;
                }
                updateQuadWithParticle(p, newPosition);
                ++m_uParticleIdx;
            } else {
                // A dead particle is overwritten by the last live one and the cursor does not
                // advance, so the moved particle is handled in this same pass.
                const unsigned int atlasIndex = p->atlasIndex;
                if (m_uParticleIdx != m_uParticleCount - 1) {
                    *p = m_pParticles[m_uParticleCount - 1];
                }
                if (m_pBatchNode) {
                    // The dead particle's quad is collapsed and its slot handed to the now unused
                    // last entry, while the moved particle keeps its own slot, so no two live
                    // particles share a quad.
                    m_pBatchNode->disableParticle(m_uAtlasIndex + atlasIndex);
                    m_pParticles[m_uParticleCount - 1].atlasIndex = atlasIndex;
                }
                --m_uParticleCount;
                // An auto-removing system unschedules itself and leaves its parent when its last
                // particle dies, then returns without touching any member.
                if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) {
                    unscheduleUpdate();
                    // Leaving the parent may well destroy this system.
                    if (m_pParent) {
                        m_pParent->removeChild(this, true);
                    }
                    return;
                }
            }
        }
    }
    // postStep runs once per update for an unbatched system, even when it is invisible.
    if (!m_pBatchNode) {
        postStep();
    }
}

void GXParticleSystem::updateWithNoTime()
{
    // One step with a dt of 0: positions and quads are refreshed without aging, and lifetimes
    // already at zero are removed.
    update(0.0f);
}

// Receives each live particle and its drawing position from update; it does nothing here.
void GXParticleSystem::updateQuadWithParticle(tGXParticle*, const GXPoint&) {}

void GXParticleSystem::postStep() {}

void GXParticleSystem::setTexture(GXTexture2D* texture)
{
    // Setting the same texture again is ignored, so the blend pair is worked out again only on a
    // real change; the new texture is retained before the old one is released.
    if (m_pTexture != texture) {
        GX_SAFE_RETAIN(texture);
        GX_SAFE_RELEASE(m_pTexture);
        m_pTexture = texture;
        updateBlendFunc();
    }
}

GXTexture2D* GXParticleSystem::getTexture()
{
    return m_pTexture;
}

void GXParticleSystem::updateBlendFunc()
{
    // Only an unbatched system with a texture works out its pair; without a texture the pair and
    // the flag stay as they are.
    GXAssert(!m_pBatchNode, "Can't change blending functions when the particle is being batched");
    if (!m_pTexture) {
        return;
    }
    m_bOpacityModifyRGB = false;
    // Only the default pair is adjusted: with a premultiplied texture it stays and opacity scales
    // RGB, and with any other it becomes source-alpha blending. Other pairs, such as additive, are
    // left alone.
    if (sameBlend(m_tBlendFunc, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA})) {
        if (m_pTexture->hasPremultipliedAlpha()) {
            m_bOpacityModifyRGB = true;
        } else {
            m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        }
    }
}

void GXParticleSystem::setBlendFunc(const _gxBlendFunc& blendFunc)
{
    // Equal pairs are ignored; a new default pair can still become source-alpha in updateBlendFunc
    // when the texture is not premultiplied.
    if (!sameBlend(m_tBlendFunc, blendFunc)) {
        m_tBlendFunc = blendFunc;
        updateBlendFunc();
    }
}

_gxBlendFunc GXParticleSystem::getBlendFunc()
{
    return m_tBlendFunc;
}

bool GXParticleSystem::isBlendAdditive()
{
    // Additive means exactly the pair of source alpha and one.
    return sameBlend(m_tBlendFunc, {GL_SRC_ALPHA, GL_ONE});
}

void GXParticleSystem::setBlendAdditive(bool additive)
{
    // Unlike setBlendFunc, this skips updateBlendFunc and leaves m_bOpacityModifyRGB as it is.
    // Turning additive off picks the normal pair for the texture, or the premultiplied pair when
    // there is no texture.
    if (additive) {
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE};
    } else if (m_pTexture && !m_pTexture->hasPremultipliedAlpha()) {
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    } else {
        m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    }
}

GXParticleBatchNode* GXParticleSystem::getBatchNode()
{
    return m_pBatchNode;
}

void GXParticleSystem::setBatchNode(GXParticleBatchNode* batchNode)
{
    // Joining a batch node restarts the slot mapping, particle i on slot i, over the whole
    // capacity; clearing the node leaves the indices as they were.
    if (m_pBatchNode == batchNode) {
        return;
    }
    m_pBatchNode = batchNode;
    if (batchNode) {
        for (unsigned int i = 0; i < m_uTotalParticles; ++i) {
            m_pParticles[i].atlasIndex = i;
        }
    }
}

void GXParticleSystem::setTotalParticles(unsigned int totalParticles)
{
    // The array is not reallocated, so the new capacity must fit within what the last init
    // allocated.
    GXAssert(totalParticles <= m_uAllocatedParticles, "Particle: resizing particle array only supported for quads");
    m_uTotalParticles = totalParticles;
}

unsigned int GXParticleSystem::getTotalParticles()
{
    return m_uTotalParticles;
}

}  // namespace gx
