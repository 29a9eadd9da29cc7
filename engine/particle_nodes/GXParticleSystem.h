#pragma once

#include <cstdint>
#include <string>

#include "engine/GXTypes.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/base_nodes/GXProtocols.h"
#include "engine/foundation/GXGeometry.h"
#include "engine/platform/GXPlatformMacros.h"

namespace gx {

class GXDictionary;
class GXParticleBatchNode;
class GXTexture2D;

// Duration that never ends the emission.
const float kGXParticleDurationInfinity = -1.0f;
// End size that keeps every particle at its start size.
const float kGXParticleStartSizeEqualToEndSize = -1.0f;
// End radius that keeps every particle at its start radius.
const float kGXParticleStartRadiusEqualToEndRadius = -1.0f;

enum {
    kGXParticleModeGravity = 0,
    kGXParticleModeRadius = 1,
};

// Where live particles stay when the system or its ancestors move.
typedef enum {
    // Where they were emitted, in world space.
    kGXPositionTypeFree = 0,
    // Where they were emitted, in the parent's space: moving the system leaves
    // them behind, moving its ancestors carries them.
    kGXPositionTypeRelative = 1,
    // With the system.
    kGXPositionTypeGrouped = 2,
} tGXPositionType;

typedef struct sGXParticle {
    GXPoint pos;
    GXPoint startPos;
    _gxColor4F color;
    _gxColor4F deltaColor;
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    std::uint32_t atlasIndex;
    // Gravity mode.
    struct {
        GXPoint dir;
        float radialAccel;
        float tangentialAccel;
    } modeA;
    // Radius mode.
    struct {
        float angle;
        float degreesPerSecond;
        float radius;
        float deltaRadius;
    } modeB;
} tGXParticle;

// Emits point particles and moves, colours, scales and spins them over their
// life. It computes only: drawing belongs to the quad system, which turns each
// live particle into a textured quad through updateQuadWithParticle.
//
// In gravity mode a particle leaves the source with a direction and speed and
// is pushed by gravity, a radial and a tangential acceleration. In radius mode
// it circles the source while its radius moves from a start to an end value.
class GXParticleSystem : public GXNode, public GXTextureProtocol {
public:
    GXParticleSystem();
    ~GXParticleSystem() override;

    // initWithTotalParticles(150).
    bool init() override;
    // Reads a particle list. False, after a log line, when the file is
    // missing or its content cannot make a system.
    bool initWithFile(const char* plistFile);
    bool initWithDictionary(GXDictionary* dictionary, const char* dirname);

    void stopSystem();
    // Live particles are retired by the next update, which also emits again.
    void resetSystem();
    // False when the system is full.
    bool addParticle();
    void initParticle(tGXParticle* particle);
    void update(float dt) override;

    void setBlendFunc(const _gxBlendFunc& blendFunc) override;
    _gxBlendFunc getBlendFunc() override;
    GXTexture2D* getTexture() override;
    void setTexture(GXTexture2D* texture) override;

    virtual GXParticleBatchNode* getBatchNode();
    virtual void setBatchNode(GXParticleBatchNode* batchNode);
    virtual unsigned int getAtlasIndex() { return m_uAtlasIndex; }
    virtual void setAtlasIndex(unsigned int atlasIndex) { m_uAtlasIndex = atlasIndex; }
    virtual unsigned int getParticleCount() { return m_uParticleCount; }
    virtual float getDuration() { return m_fDuration; }
    virtual void setDuration(float duration) { m_fDuration = duration; }
    virtual const GXPoint& getSourcePosition() { return m_tSourcePosition; }
    virtual void setSourcePosition(const GXPoint& sourcePosition) { m_tSourcePosition = sourcePosition; }
    virtual const GXPoint& getPosVar() { return m_tPosVar; }
    virtual void setPosVar(const GXPoint& posVar) { m_tPosVar = posVar; }
    virtual float getLife() { return m_fLife; }
    virtual void setLife(float life) { m_fLife = life; }
    virtual float getLifeVar() { return m_fLifeVar; }
    virtual void setLifeVar(float lifeVar) { m_fLifeVar = lifeVar; }
    virtual float getAngle() { return m_fAngle; }
    virtual void setAngle(float angle) { m_fAngle = angle; }
    virtual float getAngleVar() { return m_fAngleVar; }
    virtual void setAngleVar(float angleVar) { m_fAngleVar = angleVar; }

    virtual const GXPoint& getGravity() { return gravityMode(modeA.gravity); }
    virtual void setGravity(const GXPoint& gravity) { gravityMode(modeA.gravity) = gravity; }
    virtual float getSpeed() { return gravityMode(modeA.speed); }
    virtual void setSpeed(float speed) { gravityMode(modeA.speed) = speed; }
    virtual float getSpeedVar() { return gravityMode(modeA.speedVar); }
    virtual void setSpeedVar(float speedVar) { gravityMode(modeA.speedVar) = speedVar; }
    virtual float getTangentialAccel() { return gravityMode(modeA.tangentialAccel); }
    virtual void setTangentialAccel(float tangentialAccel) { gravityMode(modeA.tangentialAccel) = tangentialAccel; }
    virtual float getTangentialAccelVar() { return gravityMode(modeA.tangentialAccelVar); }
    virtual void setTangentialAccelVar(float tangentialAccelVar)
    {
        gravityMode(modeA.tangentialAccelVar) = tangentialAccelVar;
    }
    virtual float getRadialAccel() { return gravityMode(modeA.radialAccel); }
    virtual void setRadialAccel(float radialAccel) { gravityMode(modeA.radialAccel) = radialAccel; }
    virtual float getRadialAccelVar() { return gravityMode(modeA.radialAccelVar); }
    virtual void setRadialAccelVar(float radialAccelVar) { gravityMode(modeA.radialAccelVar) = radialAccelVar; }
    virtual bool getRotationIsDir() { return gravityMode(modeA.rotationIsDir); }
    virtual void setRotationIsDir(bool rotationIsDir) { gravityMode(modeA.rotationIsDir) = rotationIsDir; }

    virtual float getStartRadius() { return radiusMode(modeB.startRadius); }
    virtual void setStartRadius(float startRadius) { radiusMode(modeB.startRadius) = startRadius; }
    virtual float getStartRadiusVar() { return radiusMode(modeB.startRadiusVar); }
    virtual void setStartRadiusVar(float startRadiusVar) { radiusMode(modeB.startRadiusVar) = startRadiusVar; }
    virtual float getEndRadius() { return radiusMode(modeB.endRadius); }
    virtual void setEndRadius(float endRadius) { radiusMode(modeB.endRadius) = endRadius; }
    virtual float getEndRadiusVar() { return radiusMode(modeB.endRadiusVar); }
    virtual void setEndRadiusVar(float endRadiusVar) { radiusMode(modeB.endRadiusVar) = endRadiusVar; }
    virtual float getRotatePerSecond() { return radiusMode(modeB.rotatePerSecond); }
    virtual void setRotatePerSecond(float degrees) { radiusMode(modeB.rotatePerSecond) = degrees; }
    virtual float getRotatePerSecondVar() { return radiusMode(modeB.rotatePerSecondVar); }
    virtual void setRotatePerSecondVar(float degrees) { radiusMode(modeB.rotatePerSecondVar) = degrees; }

    virtual bool isActive() { return m_bIsActive; }
    virtual bool isBlendAdditive();
    virtual void setBlendAdditive(bool additive);
    virtual float getStartSize() { return m_fStartSize; }
    virtual void setStartSize(float startSize) { m_fStartSize = startSize; }
    virtual float getStartSizeVar() { return m_fStartSizeVar; }
    virtual void setStartSizeVar(float startSizeVar) { m_fStartSizeVar = startSizeVar; }
    virtual float getEndSize() { return m_fEndSize; }
    virtual void setEndSize(float endSize) { m_fEndSize = endSize; }
    virtual float getEndSizeVar() { return m_fEndSizeVar; }
    virtual void setEndSizeVar(float endSizeVar) { m_fEndSizeVar = endSizeVar; }
    virtual const _gxColor4F& getStartColor() { return m_tStartColor; }
    virtual void setStartColor(const _gxColor4F& color) { m_tStartColor = color; }
    virtual const _gxColor4F& getStartColorVar() { return m_tStartColorVar; }
    virtual void setStartColorVar(const _gxColor4F& color) { m_tStartColorVar = color; }
    virtual const _gxColor4F& getEndColor() { return m_tEndColor; }
    virtual void setEndColor(const _gxColor4F& color) { m_tEndColor = color; }
    virtual const _gxColor4F& getEndColorVar() { return m_tEndColorVar; }
    virtual void setEndColorVar(const _gxColor4F& color) { m_tEndColorVar = color; }
    virtual float getStartSpin() { return m_fStartSpin; }
    virtual void setStartSpin(float spin) { m_fStartSpin = spin; }
    virtual float getStartSpinVar() { return m_fStartSpinVar; }
    virtual void setStartSpinVar(float spin) { m_fStartSpinVar = spin; }
    virtual float getEndSpin() { return m_fEndSpin; }
    virtual void setEndSpin(float spin) { m_fEndSpin = spin; }
    virtual float getEndSpinVar() { return m_fEndSpinVar; }
    virtual void setEndSpinVar(float spin) { m_fEndSpinVar = spin; }
    virtual float getEmissionRate() { return m_fEmissionRate; }
    virtual void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    virtual unsigned int getTotalParticles();
    virtual void setTotalParticles(unsigned int totalParticles);
    virtual bool isOpacityModifyRGB() { return m_bOpacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool opacityModifyRGB) { m_bOpacityModifyRGB = opacityModifyRGB; }
    virtual tGXPositionType getPositionType() { return m_ePositionType; }
    virtual void setPositionType(tGXPositionType positionType) { m_ePositionType = positionType; }
    virtual bool isAutoRemoveOnFinish() { return m_bIsAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool autoRemoveOnFinish) { m_bIsAutoRemoveOnFinish = autoRemoveOnFinish; }
    virtual int getEmitterMode() { return m_nEmitterMode; }
    virtual void setEmitterMode(int mode) { m_nEmitterMode = mode; }

    // Allocates the particles and resets the emitter defaults.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    // Writes one live particle's quad; nothing in the base.
    virtual void updateQuadWithParticle(tGXParticle* particle, const GXPoint& newPosition);
    // Runs after an update that is not batched; nothing in the base.
    virtual void postStep();
    virtual void updateWithNoTime();
    // Derives the blend function from the texture's alpha.
    virtual void updateBlendFunc();

    const std::string& getPlistFile() const { return m_sPlistFile; }
    float getElapsed() const { return m_fElapsed; }
    const tGXParticle* getParticles() const { return m_pParticles; }

protected:
    // Accessors of one emitter mode are a caller's error in the other mode.
    template <typename T>
    T& gravityMode(T& field)
    {
        GXAssert(m_nEmitterMode == kGXParticleModeGravity, "Particle Mode should be Gravity");
        return field;
    }
    template <typename T>
    T& radiusMode(T& field)
    {
        GXAssert(m_nEmitterMode == kGXParticleModeRadius, "Particle Mode should be Radius");
        return field;
    }

    // A list's texture: the named file beside the list, else the embedded image.
    bool loadTexture(GXDictionary* dictionary, const std::string& dirname);

    std::string m_sPlistFile;
    float m_fElapsed;

    struct {
        GXPoint gravity;
        float speed;
        float speedVar;
        float tangentialAccel;
        float tangentialAccelVar;
        float radialAccel;
        float radialAccelVar;
        bool rotationIsDir;
    } modeA;

    struct {
        float startRadius;
        float startRadiusVar;
        float endRadius;
        float endRadiusVar;
        float rotatePerSecond;
        float rotatePerSecondVar;
    } modeB;

    tGXParticle* m_pParticles;
    float m_fEmitCounter;
    std::uint32_t m_uParticleIdx;
    GXParticleBatchNode* m_pBatchNode;
    unsigned int m_uAtlasIndex;
    unsigned int m_uAllocatedParticles;
    bool m_bIsActive;
    unsigned int m_uParticleCount;
    float m_fDuration;
    GXPoint m_tSourcePosition;
    GXPoint m_tPosVar;
    float m_fLife;
    float m_fLifeVar;
    float m_fAngle;
    float m_fAngleVar;
    float m_fStartSize;
    float m_fStartSizeVar;
    float m_fEndSize;
    float m_fEndSizeVar;
    _gxColor4F m_tStartColor;
    _gxColor4F m_tStartColorVar;
    _gxColor4F m_tEndColor;
    _gxColor4F m_tEndColorVar;
    float m_fStartSpin;
    float m_fStartSpinVar;
    float m_fEndSpin;
    float m_fEndSpinVar;
    float m_fEmissionRate;
    unsigned int m_uTotalParticles;
    GXTexture2D* m_pTexture;
    _gxBlendFunc m_tBlendFunc;
    bool m_bOpacityModifyRGB;
    tGXPositionType m_ePositionType;
    bool m_bIsAutoRemoveOnFinish;
    int m_nEmitterMode;
};

}  // namespace gx
