#pragma once

#include <box2d/box2d.h>

#include <cstdint>

#include "engine/foundation/GXGeometry.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {
class GXArray;
class GXProgressTimer;
class GXFiniteTimeAction;
class GXNode;
class GXObject;
class GXSprite;
}  // namespace gx

class DevilMan;
class KZAnimation;
class KZGameInfo;
class KZMonster;
class KZPlayLayer;
class KZSpecificAnimation;
class KZUserInfo;
class SnowArrow;

// The special-skill controller of one fighter: it queues and starts the
// fighter's skill, runs the three steps of its special, and calls the
// routines of the fighter's character through a constant table of ten rows
// by sixteen characters. Its fields are public: the match layer's contact
// rules and receiver address the skill objects directly.
class SpecialForce : public gx::GXLayer {
public:
    static constexpr int kRows = 10;
    static constexpr int kCharacters = 16;
    static constexpr int kSkillTag = 1115;
    // The fighter's lock bit that keeps a special from being asked of the peer.
    static constexpr uint32_t kSpecialRequestLock = 0x40;

    using Routine = void (SpecialForce::*)();
    using UpdateRoutine = void (SpecialForce::*)(float);
    using NodeRoutine = void (SpecialForce::*)(gx::GXNode*);
    using CollisionRoutine = void (SpecialForce::*)(gx::GXNode*, bool);
    using HitRoutine = void (SpecialForce::*)(bool);
    // One cell of the table keeps its routine under the routine's own
    // signature, so no call goes through a pointer of another type; the
    // table's rows are checked against their signatures when it compiles.
    struct SkillCell {
        constexpr SkillCell(Routine routine) : plain(routine) {}
        constexpr SkillCell(UpdateRoutine routine) : update(routine) {}
        constexpr SkillCell(NodeRoutine routine) : node(routine) {}
        constexpr SkillCell(CollisionRoutine routine) : collision(routine) {}
        constexpr SkillCell(HitRoutine routine) : hit(routine) {}
        Routine plain = nullptr;
        UpdateRoutine update = nullptr;
        NodeRoutine node = nullptr;
        CollisionRoutine collision = nullptr;
        HitRoutine hit = nullptr;
    };
    static const SkillCell kSkillTable[kRows][kCharacters];

    static SpecialForce* create(KZMonster* fighter, KZPlayLayer* playLayer, b2World* world);

    SpecialForce(KZMonster* fighter, KZPlayLayer* playLayer, b2World* world);
    ~SpecialForce() override;
    SpecialForce(const SpecialForce&) = delete;
    SpecialForce& operator=(const SpecialForce&) = delete;
    void update(float dt) override;
    bool init() override;
    // Leaving the match gives the bodies back while the match's world still
    // stands: an action may hold the controller past the world's end.
    void cleanup() override;

    // The dispatchers: each calls its row's cell for the owner's character.
    void InitSkill();
    void UpdateSkill(float dt);
    void ExecuteSkill(gx::GXNode* guarded);
    void ExecuteSkillCollision(gx::GXNode* object, bool hitFighter);
    // Also the callback that ends an object's flight.
    void FinishSkillObject(gx::GXObject* object);
    void RunSpecialStep1();
    void RunSpecialStep2();
    void RunSpecialStep3();
    void ExecuteSpecialHit(bool onCourt);
    void ReleaseSkill();
    void ShowSkillStartEffect();

    // Sprites and bodies.
    b2Body* CreateSkillBody(gx::GXSprite* sprite);
    // These take any object, as the callbacks that end effect sequences.
    void HideSkillObject(gx::GXObject* node);
    void HideSkillSprite(gx::GXObject* node);
    void HideNode(gx::GXObject* node);
    void CreateLightSprites();
    void UpdateSlideEffect();

    // Step, state and action callbacks.
    void MakeDoneProgress(gx::GXObject* step);
    void ResetProcess();
    void MakeSkillState(gx::GXObject* state);
    void SpikeCharacter();
    void PowerSpikeCharacter();
    void StopAllAction(gx::GXObject* node);
    void AnimateOnceCharacter(gx::GXObject* action);
    void FinishSpecial();
    void ReleaseSpikeForceState();
    void ApplySpikeForce();

    // Sounds and vibration.
    void PlaySound(const char* file);
    void PlayEfSound(gx::GXObject* file);
    void PlaySound(const char* file, float delay);
    void vibration();
    void vibrate(int64_t seconds);

    // Match effects.
    void MakeEarthQuake(gx::GXObject* tenths);
    void MakeBigEarthQuake(gx::GXObject* tenths);
    void MakeQuakeEffect();
    void MakeStageTint(gx::GXObject* value);
    void ShowOpponentEffect(gx::GXObject* index);

    // Blows to the opponent.
    void DamageOpponent();
    void StunOpponent();
    void KnockDownOpponent();
    void BoomGround();

    // The routines of the table; a character not built yet plays the
    // placeholder, which makes nothing and ends a skill or special at once.
    void InitSkillPlaceholder();
    void UpdateSkillPlaceholder(float dt);
    void ExecuteSkillPlaceholder(gx::GXNode* guarded);
    void SkillCollisionPlaceholder(gx::GXNode* object, bool hitFighter);
    void FinishSkillObjectPlaceholder(gx::GXNode* object);
    void SpecialStep1Placeholder();
    void SpecialStep2Placeholder();
    void SpecialStep3Placeholder();
    void SpecialHitPlaceholder(bool onCourt);
    void ReleaseSkillPlaceholder();

    void InitSkillChar0();
    void UpdateSkillChar0(float dt);
    void ExecuteSkillChar0(gx::GXNode* guarded);
    void SkillCollisionChar0(gx::GXNode* object, bool hitFighter);
    void FinishSkillObjectChar0(gx::GXNode* object);
    void SpecialStep1Char0();
    void SpecialStep2Char0();
    void SpecialStep3Char0();
    void SpecialHitChar0(bool onCourt);
    void ReleaseSkillChar0();

    void InitSkillChar1();
    void UpdateSkillChar1(float dt);
    void ExecuteSkillChar1(gx::GXNode* guarded);
    void SkillCollisionChar1(gx::GXNode* object, bool hitFighter);
    void FinishSkillObjectChar1(gx::GXNode* object);
    void SpecialStep1Char1();
    void SpecialStep2Char1();
    void SpecialStep3Char1();
    void SpecialHitChar1(bool onCourt);
    void ReleaseSkillChar1();
    void TrailFadeChar1(gx::GXObject* puff);

    void InitSkillChar6();
    void UpdateSkillChar6(float dt);
    void ExecuteSkillChar6(gx::GXNode* guarded);
    void SkillCollisionChar6(gx::GXNode* object, bool hitFighter);
    void FinishSkillObjectChar6(gx::GXNode* object);
    void SpecialStep1Char6();
    void SpecialStep2Char6();
    void SpecialStep3Char6();
    void SpecialHitChar6(bool onCourt);
    void ReleaseSkillChar6();
    void StartSpecialOnTheSpotChar6();
    void RevealOnFloor(gx::GXSprite* piece, float x);

    void InitSkillChar3();
    void UpdateSkillChar3(float dt);
    void ExecuteSkillChar3(gx::GXNode* guarded);
    void SkillCollisionChar3(gx::GXNode* object, bool hitFighter);
    void FinishSkillObjectChar3(gx::GXNode* object);
    void SpecialStep1Char3();
    void SpecialStep2Char3();
    void SpecialStep3Char3();
    void SpecialHitChar3(bool onCourt);
    void ReleaseSkillChar3();

    void InitSkillChar7();
    void UpdateSkillChar7(float dt);
    void ExecuteSkillChar7(gx::GXNode* guarded);
    void SkillCollisionChar7(gx::GXNode* object, bool hitFighter);
    void FinishSkillObjectChar7(gx::GXNode* object);
    void SpecialStep1Char7();
    void SpecialStep2Char7();
    void SpecialStep3Char7();
    void SpecialHitChar7(bool onCourt);
    void ReleaseSkillChar7();
    // Plays the fighter's idle and sets the body state the object carries.
    void IdleCharacter(gx::GXObject* bodyState);
    // Sets the fire lock: while it is non-zero a swipe cannot fire the ball.
    void MakeSpecial3ProgressForce(gx::GXObject* lock);
    bool OwnOwnerChar7() const;
    gx::GXSprite* LightChar7(int index) const;
    gx::GXProgressTimer* ProgressBarChar7() const;
    void SteerBallChar7();
    void FollowBeamChar7();
    float AimAngleChar7() const;

    void InitSkillChar8();
    void UpdateSkillChar8(float dt);
    void ExecuteSkillChar8(gx::GXNode* guarded);
    void SkillCollisionChar8(gx::GXNode* object, bool hitFighter);
    void FinishSkillObjectChar8(gx::GXNode* object);
    void SpecialStep1Char8();
    void SpecialStep2Char8();
    void SpecialStep3Char8();
    void SpecialHitChar8(bool missed);
    void ReleaseSkillChar8();
    void UnvisibleDevil();
    // The special's end: a boxed non-zero value when every strike missed.
    void ExecuteCollision(gx::GXObject* missed);
    DevilMan* DevilChar8() const;
    int LaneSeedChar8() const;
    float LaneXChar8(int lane) const;
    void StopStrikesChar8();

    void InitSkillChar10();
    void UpdateSkillChar10(float dt);
    void ExecuteSkillChar10(gx::GXNode* guarded);
    void SkillCollisionChar10(gx::GXNode* object, bool hitFighter);
    void FinishSkillObjectChar10(gx::GXNode* object);
    void SpecialStep1Char10();
    void SpecialStep2Char10();
    void SpecialStep3Char10();
    void SpecialHitChar10(bool onCourt);
    void ReleaseSkillChar10();
    void MakeSpecialDone();
    // The fire whirls left from the last rally fade when play starts.
    void FadeOutEffects();
    gx::GXSprite* FreeTornadoChar10() const;
    void WhirlChar10(gx::GXSprite* tornado, gx::GXPoint at, float delay, float scale);

    void InitSkillChar12();
    void UpdateSkillChar12(float dt);
    void ExecuteSkillChar12(gx::GXNode* guarded);
    void SkillCollisionChar12(gx::GXNode* object, bool hitFighter);
    void FinishSkillObjectChar12(gx::GXNode* object);
    void SpecialStep1Char12();
    void SpecialStep2Char12();
    void SpecialStep3Char12();
    void SpecialHitChar12(bool onCourt);
    void ReleaseSkillChar12();
    void ClearStoneFlags();
    gx::GXPoint StatuePointChar12() const;

    void InitSkillChar13();
    void UpdateSkillChar13(float dt);
    void ExecuteSkillChar13(gx::GXNode* guarded);
    void SkillCollisionChar13(gx::GXNode* object, bool hitFighter);
    void FinishSkillObjectChar13(gx::GXNode* object);
    void SpecialStep1Char13();
    void SpecialStep2Char13();
    void SpecialStep3Char13();
    void SpecialHitChar13(bool onCourt);
    void ReleaseSkillChar13();
    SnowArrow* ArrowChar13() const;
    void FlashGroundChar13(float scale, int times);
    void StrikeThunderChar13(gx::GXSprite* bolt, const char* sound, const char* animation, float x);

    void InitSkillChar15();
    void UpdateSkillChar15(float dt);
    void ExecuteSkillChar15(gx::GXNode* guarded);
    void SkillCollisionChar15(gx::GXNode* object, bool hitFighter);
    void FinishSkillObjectChar15(gx::GXNode* object);
    void SpecialStep1Char15();
    void SpecialStep2Char15();
    void SpecialStep3Char15();
    void SpecialHitChar15(bool onCourt);
    void ReleaseSkillChar15();
    void MakeNewSkill1();
    void MakeNewSkill2();
    void BeginNewSkill1Guard();
    void FinishNewSkill1();
    void StartNewSkill2Pull();
    void FinishNewSkill2();
    void MakeBoneAttackHit();
    void MakeBoneReleaseHit();
    gx::GXNode* TimerNodeChar15() const;
    void HoldShrunkOpponent();

    // Shared by the specials that start where the fighter stands: the start
    // (asked of the peer over the network), the ball held out of sight above
    // the fighter, and its fall back into play.
    void StartSpecialWithoutBall(bool ready);
    void HideBallAboveOwner(float ahead);
    void HoldBallAboveOwner(float ahead);
    void DropHeldBall();
    // A runner raising strikes out of the floor where it passes.
    void RaiseGroundStrikes(const char* sound, const char* animation);
    // The ten shards thrown from rest out of a point.
    void ThrowShards(gx::GXPoint from);

    // The shared flight of a thrown skill object (blade, wind head, runner,
    // light, water, flame, stone, dark and bone shots).
    enum ProjectileLine {
        // Half the object's height above the ground line plus the height.
        kAboveGround,
        // Level at the height.
        kFixedLine,
        // Level at the caster's own height when thrown.
        kOwnerLine,
        // From the caster down to half the object's own height plus the height.
        kOwnerToGround,
    };
    struct ProjectileStyle {
        float scale;
        // The width of an object sent back, mirrored.
        float reflectedScale;
        // From the throw to the start of the flight, and to the end of the skill.
        float throwDelay;
        float skillEnd;
        // Seconds to cross the court and its margins, 1060 points.
        float crossingTime;
        ProjectileLine line;
        float height;
        // An unseen runner: it starts 100 ahead, fades as it goes, shakes the
        // floor and marks the opponent.
        bool runner;
        // A new throw shakes the court lightly for half a second.
        bool quakeOnThrow;
        // Repeated on the object while it flies; null for none.
        const char* animation;
        // Played every 0.3 s while it flies; null for none.
        const char* flightSound;
        int hitEffect;
        // The hit effect at the victim, or halfway between victim and object.
        bool effectAtVictim;
        // Played on every contact, a hit or not; null for none.
        const char* contactSound;
    };
    static const ProjectileStyle* ProjectileStyleOf(int character);
    void ThrowSkillObject(gx::GXNode* guarded);
    float FlightHeight(gx::GXNode* object, const ProjectileStyle& style) const;
    void CollideSkillObject(gx::GXNode* object, bool hitFighter);
    int SkillObjectIndex(gx::GXNode* node) const;
    // Which side the blow of an object lands on: the opponent, or the caster
    // once the opponent has sent it back.
    KZMonster* SkillObjectVictim(int index) const;

    KZMonster* fighter = nullptr;
    gx::GXSprite* ball = nullptr;
    gx::GXNode* auxNode1 = nullptr;
    gx::GXNode* auxNode2 = nullptr;
    gx::GXArray* effectList = nullptr;
    gx::GXArray* effectList2 = nullptr;
    gx::GXSprite* skillSprites[10] = {};
    gx::GXSprite* effectSprites[10] = {};
    gx::GXSprite* extraSprites[10] = {};
    gx::GXSprite* lightSprites[2] = {};
    gx::GXSprite* skillObjects[3] = {};
    b2Body* skillObjectBodies[3] = {};
    int32_t skillObjectState[3] = {};
    int32_t skillObjectReflected[3] = {};
    b2Body* skillBodies[10] = {};
    b2World* world = nullptr;
    intptr_t auxSlots[5] = {};
    int32_t lastBodyState = 0;
    int32_t auxInt1 = 0;
    int32_t auxInt2 = 0;
    gx::GXPoint point;
    KZPlayLayer* playLayer = nullptr;
    SpecialForce* opponentForce = nullptr;
    intptr_t auxSlots2[2] = {};
    KZGameInfo* gameInfo = nullptr;
    KZUserInfo* userInfo = nullptr;
    KZAnimation* animation = nullptr;
    KZSpecificAnimation* specificAnimation = nullptr;
    float direction = 1.0f;
    int32_t progress[4] = {};
    bool specialOnBall = false;
    int32_t auxInt3 = 0;
    float auxTimer = 0.0f;
    bool flags[10] = {};
    b2Vec2 vec{0.0f, 0.0f};
    short character = 0;

private:
    // The table's cell of a row for the owner's character, or null with a log
    // line when the character lies outside the table.
    const SkillCell* Cell(int row) const;
    void RunSpecialSteps();
    void UpdateSpecialAura();
    void StartQueuedSkill();
    void ShowPowerBurst();
    void PlaySkillSound();
    // A local fighter on the touch pad stands once its special lets go.
    void StandLocalFighter();
    void ParkShard(int index);
    // A sprite of the character's own set or of the shared sets, added to
    // the parent; a frame the bundle lacks fails the controller's set-up.
    gx::GXSprite* SkillSprite(const char* frame, gx::GXNode* parent, int z);
    gx::GXSprite* SharedSkillSprite(const char* frame, int z);
    // The named animation of the character's own set, or of the shared sets;
    // a missing one is logged and plays as a pause of no length.
    gx::GXFiniteTimeAction* SkillAnimate(const char* name);
    gx::GXFiniteTimeAction* SharedAnimate(const char* name);
    float OwnerWidth() const;

    bool m_bFrameMissing = false;
    bool m_bSkillReleased = false;
};
