#pragma once

#include <box2d/box2d.h>

#include <cstdint>

#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXSkin.h"
#include "game/fighters/KZBallForecast.h"
#include "game/fighters/KZFighterMatch.h"

class KZAnimation;
class KZGameInfo;
class KZMonsterInfo;
class SnowMan;

// Row of the spike force table; -1 is no attack.
enum KZE_MHIT_TYPE {
    KZE_MHIT_NONE = -1,
    KZE_MHIT_0,
    KZE_MHIT_1,
    KZE_MHIT_2,
    KZE_MHIT_3,
    KZE_MHIT_4,
    KZE_MHIT_5,
    KZE_MHIT_6
};

enum KZE_MWALK_TYPE { KZE_MWALK_LEFT = 0, KZE_MWALK_RIGHT = 1, KZE_MWALK_STOP = 2 };

// One fighter on the court: its armature, a body of sensor fixtures that
// follow the bones, six effect sprites, the sensor dot, the local player's
// marker, and the whole state the match, the skills and the computer
// opponent read and write. The fields are public because those callers
// drive the fighter directly.
class KZMonster : public gx::GXNode {
public:
    static constexpr int kActionCount = 24;
    static constexpr int kActionNameSize = 20;
    static constexpr int kEffectCount = 6;
    // Bits 0, 1, 2, 5 and 6: everything a special, a damage or a stun locks.
    static constexpr unsigned kAllLocks = 103;
    static constexpr int kArmatureTag = 1111;
    static constexpr int kDotTag = 1116;
    static constexpr int kInnerMarkTag = 1020;

    static const char* const kActionNames[kActionCount];

    static KZMonster* create(b2World* world, short side, short character, bool position);

    KZMonster(b2World* world, short side, short character, bool position);
    ~KZMonster() override;
    KZMonster(const KZMonster&) = delete;
    KZMonster& operator=(const KZMonster&) = delete;

    bool init() override;
    void update(float dt) override;
    void cleanup() override;
    void ReleaseBodies();

    // Creation, reset, stats and tables.
    void ResetMonster();
    void SetMonsterStat();
    float GetStandardScale();
    gx::GXString* GetCharFileName();
    bool IsFloatingChar();
    bool IsBigChar();
    bool IsLongHairChar();
    bool IsArenaCharacter();
    bool IsInMyArea(float x);
    gx::GXPoint GetHeadSkinPos();
    gx::GXPoint GetHandSkinPos();
    void UpdateMyMark(float strength, float rotation);
    void HideMyMark(bool fade);
    void InitEffects();
    bool InitBody();
    void InitMyMark();
    void InitDot();
    b2Body* initDummyPhysics(gx::GXSprite* sprite, float radius);
    b2Body* MakeSensorBody(const b2Vec2* vertices, int count);
    void InitSpecialTraits();
    void InitSlideEffect();

    // Armature, skins and equipment.
    bool InitArmature();
    int GetDisplayIndex(gx::extension::GXBone* bone, const char* frameName);
    void GetNewSkin(const char* frameName, char* out, int level);
    void EquipPartsItem(int character, char letter, int part, int level);
    bool EquipPartsItemSetting(const char* boneName, const char* frameName);
    void RemoveUnusedSkins();

    // Actions, effects and sounds.
    void PlayAnimation(int action, int loop);
    void SetEffectVisible(gx::GXSprite* sprite, bool show);
    void ClearEffectForGround();
    // A call-function target: the object is the node to hide.
    void UnvisibleSprite(gx::GXObject* node);
    void AttackCancle();
    void FinishActionComplete();
    int FindAction(const char* movementName);
    void OnMovementEvent(gx::extension::GXArmature* armature, gx::extension::MovementEventType type,
                         const char* movementName);
    void OnFrameEvent(gx::extension::GXBone* bone, const char* eventName, int originFrame, int currentFrame);
    void OnMovementStart(const char* movementName);
    void OnMovementComplete(const char* movementName);
    void OnMovementLoop(const char* movementName);
    void ShowEffectOnPlayLayer(int effect);
    void PlaySound(const char* file);
    void PlaySound(const char* file, float delay);
    void PlayEfSound(gx::GXObject* fileName);
    void PlayActionSound(int action, bool flag);
    void PlayVoice(int action);

    // Movement, jump, slide and spike.
    bool setWalkType(KZE_MWALK_TYPE walkType);
    void MakeWalk(int walkType);
    void MakeJump();
    void StartSpecial();
    void MakeJumpBack();
    void OnLanding();
    void MakeSlide(bool back);
    float GetSlideDistance(float distance, int walkType);
    void DoSpike(bool power);
    void setAttackType(KZE_MHIT_TYPE type);
    int32_t GetDamageType();
    void SetDamageType(int32_t type);
    b2Vec2 GetSpikeForce(bool power);
    void ImpulseSet(bool applied);
    void SetLockType(int32_t bits, bool set);
    void ClearAllLock();
    void SendJumpBack();
    void SendNetworkData(KZFighterMove move);
    void makeIdle();
    void makeOriginalDirection();
    void makeOriginalScale();
    void makeVisible();

    // Per-frame step and head tracking.
    void B2BodyFollowSprite(gx::GXNode* node, b2Body* body, const gx::GXPoint& anchor);
    void UpdateDotBody();
    void UpdateEffectPositions();
    void RotateHeadAngle();

    // Health, stun, knock-down and boost.
    void HealthSet(float amount);
    void HealthStun(short state, bool forced);
    void HealthStunToUser(short state, bool forced);
    void HealthDamage(short state, bool forced);
    void HealthDown(short state, bool send, bool forced, bool inPlace);
    void HealthSpecial(bool send, bool forced);
    void StuneDone(bool send);
    void ClearAllStatAndEffect();
    void JustGuard();
    void UpdateBoost(float amount);
    void ResetBoost();
    void GenerateSpecialAttackSeed();
    void SendHealthSet(KZHealthChange change);
    void SendHealthSetToUser(KZHealthChange change);
    void SendBoost();
    void PushAction(bool push);
    void damageDownUpAction();
    void MakeDownAction();
    void DownAction();
    void makeSmall();
    void InitSnowMan();
    void VisibleSnowMan();
    void UnvisibleSnowMan();
    // The end of a stun: a fighter that stood as a snowman comes back before
    // its locks go; any other is free at once.
    void ThawSnowMan();

    // Computer opponent.
    void ProcessAI(KZBallForecast* forecast);
    void DecideAIBallFollowType();
    void DecideAIAction();
    int GetMySAP(bool useBall);
    void DecideAISpecial();
    void FollowBallInMyArea();
    void ChaseBall();
    void KeepPosition();
    void DecideAIBoostSkill();

    // Helpers of the fighter's creation, dressing and actions.
    static constexpr int kCharacterCount = 16;
    static constexpr int kBodyRetries = 2;
    float MaxHealth();
    // Full health and the run speed in pixels a second that a record's stats give.
    static float MaxHealthOf(int healthStat);
    static float RunSpeedOf(int speedStat);
    gx::GXPoint SkinWorldCentre(gx::extension::GXSkin* skin, const char* missing);
    // The skin's centre in the fighter's space; the fighter's own centre without one.
    gx::GXPoint SkinCentreInside(gx::extension::GXSkin* skin);
    void FinishTransform();
    void PlaySpikeSound();
    void PlaySlideSound();

    // Identity and tables.
    int32_t damageType = 0;
    KZBallForecast* ballForecast = nullptr;
    float maxJump = 0.0f;
    float slideTime = 0.0f;
    short side;
    short character;
    bool positionFlag;
    char actionNames[kActionCount][kActionNameSize] = {};
    short specialState = 0;
    short skillState = 0;
    short specialStyle = 0;
    bool jumpBackTrait = false;
    KZAnimation* animationTable = nullptr;
    int32_t specialSubState = 0;
    short specialAttackSeed = 0;
    bool animationsEnabled = true;
    bool skillFlagA = false;
    bool skillFlagB = false;
    float specialGauges[2] = {};
    float transformSoundTimer = 0.0f;
    float walkSoundTimer = 0.0f;
    float chargeSoundTimer = 0.0f;

    // Effect sprites and the sensor dot.
    gx::GXSprite* powerGatherEffect = nullptr;
    gx::GXSprite* powerFullEffect = nullptr;
    gx::GXSprite* powerBurstEffect = nullptr;
    gx::GXSprite* specialBurstEffect = nullptr;
    gx::GXSprite* guardBurstEffect = nullptr;
    gx::GXSprite* stunEffect = nullptr;
    gx::GXSprite* dotSprite = nullptr;
    b2Body* dotBody = nullptr;

    // Charge, stats and health.
    float chargeTime = 0.0f;
    bool powerFull = false;
    bool spikeReady = true;
    bool movementEventsEnabled = false;
    float speedFactor = 0.0f;
    float jumpFactor = 0.0f;
    float controlFactor = 0.0f;
    float health = 0.0f;
    float powerBonus = 0.0f;
    float magicFactor = 0.0f;
    float skillPull = 0.0f;
    short totalStat = 0;
    float scale = 1.0f;
    float standardScale = 1.0f;
    float homeX = 0.0f;
    int32_t slideEffect = 0;
    uint32_t moveFlags = 0;
    bool finishDone = false;
    bool powerSpike = false;
    bool touchedBallThisFrame = false;
    int32_t lastAttack = 0;
    float headAngle = 0.0f;
    gx::GXPoint startPosition;
    gx::GXPoint dotOffset;

    // Motion.
    int32_t bodyState = -1;
    KZE_MHIT_TYPE attackType = KZE_MHIT_NONE;
    KZE_MWALK_TYPE walkType = KZE_MWALK_STOP;
    int32_t padState = 2;
    int32_t previousPadState = 2;
    KZE_MHIT_TYPE previousAttackType = KZE_MHIT_NONE;
    KZE_MWALK_TYPE previousWalkType = KZE_MWALK_STOP;
    int32_t slideWalkType = 2;
    uint32_t lockBits = 0;

    // Nodes, records and bodies.
    KZGameInfo* gameInfo = nullptr;
    gx::extension::GXArmature* armature = nullptr;
    SnowMan* snowman = nullptr;
    KZMonster* opponent = nullptr;
    KZMonsterInfo* statRecord = nullptr;
    gx::GXArray* headBones = nullptr;
    gx::extension::GXBone* bodyBone = nullptr;
    gx::extension::GXSkin* headSkin = nullptr;
    gx::extension::GXSkin* bodySkin = nullptr;
    gx::extension::GXSkin* handSkin = nullptr;
    b2Body* body = nullptr;
    b2World* world;
    b2Body* snowmanBody = nullptr;
    b2Body* secondBody = nullptr;
    b2Body* extraBody = nullptr;
    bool extraBodyActive = false;

    // The computer opponent and the match's bookkeeping.
    b2Vec2 aiAimStart{0.0f, 0.0f};
    b2Vec2 aiAimEnd{0.0f, 0.0f};
    float areaMinX = 0.0f;
    float areaMaxX = 0.0f;
    float walkSpeed = 0.0f;
    float moveSpeed = 0.0f;
    bool hold = false;
    bool movedThisFrame = true;
    bool ballImpulseArmed = false;
    bool ballTouchArmed = true;
    int32_t framesSinceBallTouch = 0;
    bool justGuardWindow = false;
    bool walkChanged = true;
    float boost = 0.0f;
    bool boostLocked = false;
    bool impulseSet = false;
    int32_t jumpPhase = 0;
    bool airborne = false;
    bool spiking = false;
    bool spikeHeld = false;
    bool spikeUsed = false;
    bool small = false;
    float stunTimer = 0.0f;
    short hitCount = 0;
    int32_t ballFollowType = 0;
    float followDecisionTimer = 0.0f;
    bool aiArrived = false;
    int32_t lastHitKind = 0;
    bool bumpArmed = false;
    bool attractActive = false;
    float attractStrength = 0.0f;
    gx::GXSprite* marker = nullptr;
};
