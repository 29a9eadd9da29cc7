#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <utility>

#include "engine/foundation/GXGeometry.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/platform/GXGL.h"
#include "game/fighters/KZBallForecast.h"
#include "game/online/NetworkMatch.h"

namespace gx {
class GXArray;
class GXLabelAtlas;
class GXMenu;
class GXNode;
class GXScene;
class GXSprite;
class GXTouch;
}  // namespace gx

class AttackDummy;
class b2DebugDraw;
class DefenceShooter;
class JippyGo;
class KZAnimation;
class KZContactListner;
class KZGameInfo;
class KZMonster;
class KZPeerPauseWatch;
class KZStandstillWatch;
class KZSpecificAnimation;
class KZUserInfo;
class MagicStatUI;
class NWChating;
class Ready;
class SpecialForce;
class TutorialMaster;

// The court's ground line in design coordinates: markers, effects and skill
// pieces stand on it.
extern float g_groundHeight;

// The running match, or null: the one place that names it. Set as a match
// layer sets up, after the session's reset; cleared when a screen or an
// autoplayed match resets the session for what comes next, and by the
// layer's destructor while it still points at that layer.
enum class PacketType : int16_t;
class KZPlayLayer;
extern KZPlayLayer* g_currentPlayLayer;

// The layer one match is played on: two fighters (one in a solo practice
// course) either side of a net, a ball, the main Box2D world and a second one
// that only predicts the ball's flight, the on-screen controls, the clock and
// score, and the fighters' special-skill controllers. Its fields are public:
// the fighters, the skill units, the overlays and the packet receiver read
// and write them.
class KZPlayLayer : public gx::GXLayer, public NetworkMatch {
public:
    static gx::GXScene* scene();
    static KZPlayLayer* create();

    // 32 pixels make a metre; a node turns clockwise in degrees, a body
    // counter-clockwise in radians.
    static constexpr float kPixelsPerMetre = 32.0f;
    static constexpr float kDegreesToRadians = 0.017453292f;
    static constexpr float kRadiansToDegrees = 57.29578f;
    // A drop shot pulls the ball down half as hard again; no play pulls harder.
    static constexpr float kDropGravityScale = 1.5f;
    // The tags of nodes that carry bodies tell the body sync what follows what.
    static constexpr int kLeftAloneTag = 1111;
    static constexpr int kNetTag = 1112;
    static constexpr int kBallTag = 1113;
    static constexpr int kPracticeTag = 1114;
    static constexpr int kSkillTag = 1115;

    KZPlayLayer();
    ~KZPlayLayer() override;
    void update(float dt) override;
    bool init() override;
    // A match whose scene has ended lets go of its effect pools here: their
    // sprites' last actions call back into the match, and a sprite that has
    // left the tree keeps such an action for ever (see ReleaseCustomEffects).
    void cleanup() override;
    void gxTouchesBegan(gx::GXSet* touches, gx::GXEvent* event) override;
    void gxTouchesMoved(gx::GXSet* touches, gx::GXEvent* event) override;
    void gxTouchesEnded(gx::GXSet* touches, gx::GXEvent* event) override;
    void gxTouchesCancelled(gx::GXSet* touches, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    // The fighter of that side (0 own, 1 remote, 2 computer), slot 0 first.
    KZMonster* GetMonster(short side);

    // Set-up, in the order init runs them.
    void initWorld();
    void initFakeWorld();
    void initStage();
    void initBall();
    void initMonsters();
    void initSpecialForces();
    void initNet();
    void initJoystick();
    void initButtons();
    void initScoreBoard();
    void initShadows();
    void initCustomEffects();
    // Stops every pooled effect sprite's actions, takes the sprites off this
    // match and drops the pools. A sprite taken off the tree while its
    // effect ran (the shared effect node handed to the next match) would
    // hold its action paused for good, and through its closing call the
    // whole match.
    void ReleaseCustomEffects();
    void initStoneEffects();
    void initReady();
    void initPauseButton();
    void initStartSprites();

    // Bodies for sprites, and keeping a body and its node together.
    b2Body* CreatePolygonBody(gx::GXSprite* sprite, float angle, bool circle, bool isStatic, bool inPredictionWorld,
                              bool sensor);
    b2Body* CreateVertexBody(gx::GXSprite* sprite, const b2Vec2* vertices, int vertexCount, bool isStatic,
                             bool defaultFilter, bool inPredictionWorld, float angle);
    void B2BodyFollowSprite(gx::GXNode* node, b2Body* body, gx::GXPoint anchor);
    void B2BodyMovesSprite(gx::GXNode* node, b2Body* body, gx::GXPoint anchor);

    // The pooled effects.
    void CreateCustomEffect(gx::GXArray* pool, int index);
    void ShowCustomEffect(gx::GXPoint point, int index, bool flip, KZMonster* fighter);
    void ShowMonsterEffect(KZMonster* fighter, int index);
    void ShowHitBallEffect(gx::GXPoint point, float angle);
    void UnvisibleSprite(gx::GXObject* node);
    void PushAction(bool show);
    void DragAction(bool moveHint, bool show);
    void SendSkillBoom(int type, int* pair, int controller, int object, gx::GXPoint point);
    // A match event to the peer; nothing outside a network game or for a
    // type the match does not send.
    void SendNetworkData(PacketType type);
    // The same for a type's number; nothing for a number no game sends.
    void SendNetworkData(short number);

    // A network match: the events the peer must see go out as packets, and
    // the peer's packets move its fighter and pull the two balls together.
    void SendBallState(PacketType type);
    void SendMove(PacketType type);
    void SendBallAndMoveState(PacketType type);
    void SendSpecial(PacketType type);
    void SendSpecialBallMove(PacketType type);
    void SendSpecialBallSpike(PacketType type);
    void SendScore(PacketType type);
    void SendGameEndAndSudden(PacketType type);
    // The packet has the length of its type's record; its fields are checked here.
    void ProcessNetworkData(const void* packet) override;
    void ProcessBallState(const void* packet, bool force);
    void ProcessBallAndMove(const void* packet);
    void ProcessMove(const void* packet);
    void ProcessSpecial(const void* packet);
    void ProcessSpecialBallMove(const void* packet);
    void ProcessSpecialBallSpike(const void* packet);
    void ProcessBoost(const void* packet);
    void ProcessSkillBoom(const void* packet);
    void ProcessHealthSet(const void* packet);
    void ProcessScore(const void* packet);
    void ProcessEndAndSuddenDeath(const void* packet);
    // Answers the peer's special request once the own side is free, or
    // refuses it after 10 to 16 tries 0.1 s apart.
    void SpecialCheckReturn(float dt = 0.0f);
    void PlaySound(const char* name);

    // Start, serve, landing prediction, pause and finish.
    void StartMatch(float dt = 0.0f);
    void ServeBall();
    void ReleaseServeBall();
    void ResetWorldBodies();
    void MakeStageTint(int value);
    void AfterStep();
    void NextDefenceShooter();
    void PauseButtonPressed(gx::GXObject* sender);
    // Whether a touch at that world point lands on the shown pause button.
    bool IsPauseButtonAt(const gx::GXPoint& world);
    void PauseResumeChildren(gx::GXNode* node, bool resume, bool immediate);
    void ClearTouchPoints();
    void StartRecord();
    void PauseRecord();
    void ResumeRecord();
    void StopRecord();
    void FinishGame();
    void FinishBall();
    void ShowFinishLayer();
    void ArcadeBossEnding();
    void ArcadeBossStun();
    void ArcadeBossDown();
    void ArcadeBossBoom();
    void LazyResume(bool flag);
    void LazyResumeAction();
    // Releases a network serve once both sides have said they are ready;
    // asks the peer to restart the rally when it waits too long.
    void CheckMultiReady(float dt = 0.0f);
    // Counts a serve's wait for the peer's "ready"; past the bound the match
    // ends as if the peer had left, and the answer is true.
    bool PeerReadyOverdue(float dt);
    // Tells the keyboard and gamepad where the controls stand now.
    void PublishControls();

    // The stages: built once, three of them animated every frame.
    void initStage0();
    void initStage1();
    void initStage2();
    void initStage3();
    void initStage4();
    void StartStageFlyer();
    void UpdateStage1();
    void UpdateStage2();
    void UpdateStage3();
    void UpdateStage4();
    void PlaySound(const char* name, float delay);
    void PlayEfSound(gx::GXObject* name);
    void FreeSprite(gx::GXObject* node);
    void FiniteBonusAction();

    // The stage bonus, the earthquake and the quake flicker.
    void CheckStageBonus(gx::GXPoint point);
    void CheckStageBonus1(gx::GXPoint point);
    void CheckStageBonus2(gx::GXPoint point);
    void CheckStageBonus3(gx::GXPoint point);
    void CheckStageBonus4(gx::GXPoint point);
    void MakeEarthQuake(float duration, float strength);
    void MakeQuakeEffect(float delay, int times);
    void MakeEnableDoll(gx::GXObject* index);
    void MakeDisableDoll(gx::GXObject* index);

    // The practice courses: cannons that shoot at the player, or a carried target to hit.
    void initSoloPractice();
    void initDefenceCourse();
    void initAttackCourse();
    void ChooseShooter(gx::GXObject* shooter);
    void MoveShooter(int index);
    void AimShooter(gx::GXObject* shooter);
    b2Vec2 GetShootImpulse();
    void FireShooter();
    void NextTargetMove();
    void MoveCarrierTo(gx::GXPoint point);
    void TeleportTarget(gx::GXPoint point, int kind);
    void PatrolCarrier(gx::GXPoint a, gx::GXPoint b);
    void WanderCarrier();
    void RebuildTargetBodies();
    b2Body* CreateFragmentBody(gx::GXSprite* fragment);
    float GetDummyXPosition(float low, float high);
    float GetDummyYPosition(float low, float high);
    void SetAttackFragScale(float scale);
    void UnvisibleBody();

    // The frame.
    void UpdateStage();
    void ProcessComputerFighters(float dt);
    void UpdateBallTrail();
    void UpdateBodies(float dt);
    void UpdateBallSpeedEffect();
    void UpdateShadows();
    bool CanMonsterMove(short side, float step);
    void StopBall();
    void DropBall(bool drop, KZMonster* fighter);
    void ActiveMonsterBodies();
    SpecialForce* IsSpecialExecuted();
    bool IsShotLandingLeft(b2Vec2 impulse);

    // Contacts and the rules of the ball.
    void ProcessContacts();
    bool IsWallBody(b2Body* a, b2Body* b);
    KZMonster* IsCharBody(b2Body* a, b2Body* b);
    bool IsSkillBody(b2Body* a, b2Body* b);
    bool IsCharacterTerritory(KZMonster* fighter);
    void BallHitWall(b2Body* a, b2Body* b, SpecialForce* ballSpecial);
    bool BallHitMonster(KZMonster* fighter, SpecialForce* ballSpecial, bool* hitThisFrame, bool reachContact);
    void SpikeBall(KZMonster* fighter, bool* hitThisFrame);
    void ApplyBallDamage(KZMonster* fighter);
    void BounceBallOffMonster(KZMonster* fighter);
    void ApplySpikeForce(KZMonster* fighter);
    void ProcessSkillContact(b2Body* a, b2Body* b);
    void SkillBoom(int objectIndex[2]);
    void SkillJustGuard(int controller, int object, bool send);
    void SkillCollision(int controller, int object, bool send);
    void CheckMonsterBump();
    SpecialForce* GetFloorGuardForce();
    void MakeSpecialFlash(KZMonster* fighter);
    void MakeSpecialDark(bool on);
    void MakeBallPulse(KZMonster* fighter);

    // Clock and score.
    void UpdateClock(float dt);
    void CheckScore(bool authoritative);
    void EndRally();
    void UpdateScoreLabels();
    void ScorePracticePoint(bool counted, KZMonster* fighter);
    void ShowPracticeScore();
    void CaptureScreenshot();

    // Controls and touches.
    gx::GXPoint locationInGLFromTouch(gx::GXTouch& touch);
    gx::GXPoint prevLocationInGLFromTouch(gx::GXTouch& touch);
    void StoreTouchPoints(gx::GXSet* touches);
    void DispatchTouch(short phase);
    void HandlePad(KZMonster* fighter, gx::GXPoint point, short phase);
    void HandleButtons(KZMonster* fighter, gx::GXPoint point, short phase);
    void SetArenaTarget(KZMonster* fighter, gx::GXPoint point);
    int DecideAttackType(KZMonster* fighter);
    void ButtonArrayPushed(gx::GXSprite** pair, bool pushed);
    void ButtonArraySlidePushed(gx::GXSprite** pad);
    void ArrangeMovePads();
    void ArrangeControlButtons();
    // Hides every control of the match and its pause button: once the match
    // ends nothing of them answers, and the finish dims the court under it.
    void HideControls();
    void UpdateControlIndicators();
    void ShowSideIndicator(KZMonster* fighter, int text);

    // The connection state of a network match: pauses are counted, this
    // side's and the peer's apart, and the match runs again only once neither
    // side holds one and the pause overlay is closed.
    void ConnectionPaused(bool byMe) override;
    void ConnectionResumed(bool byMe) override;
    // Freezes the match for good; the caller then leaves it.
    void ConnectionClosed(bool byMe) override;
    bool IsFinished() const override { return finished; }
    bool IsConnectionClosed() const override { return m_bConnectionClosed; }
    // The rally starts again as a next-rally packet from the peer starts it,
    // the ball no longer counted as landed on the right.
    void RestartRally() override;
    // The peer has held its pause too long: the match ends as if it had left.
    void PeerPauseExpired();
    // Nothing has happened in the match for too long: it ends as if the peer had left.
    void StandstillExpired();
    // Counts each time the match moves on: its clock runs, a rally starts or
    // is served, a point is counted, the ball goes from one fighter to the
    // other.
    unsigned int getMoves() const { return m_uMoves; }
    // The right-hand side's own clock has run out and the left-hand side's
    // end (or its sudden death) decides what follows: while it is awaited,
    // the peer holds the match as a pause does, against the same bound.
    void AwaitPeerEnd(bool awaiting);
    bool isConnectionPaused() const { return m_bConnectionPaused; }
    // A pause of either side holds the match, or the connection has closed.
    bool IsHeldByConnection() const;
    // The match has ended: its result stands from here on.
    bool isFinishStarted() const { return m_bFinishStarted; }
    int getConnectionPauseCount() const { return m_nConnectionPauseCount + m_nPeerPauseCount; }
    int getPeerPauseCount() const { return m_nPeerPauseCount; }

    float leftTapTimer = 0.0f;
    float rightTapTimer = 0.0f;
    gx::GXSprite* fastTouchSprites[2] = {};
    gx::GXSprite* startSprites[4] = {};
    gx::GXSprite* dragMoveSprites[2] = {};
    gx::GXSprite* dragAttackSprites[2] = {};
    gx::GXSprite* controlTextSprites[3][2] = {};
    gx::GXSprite* anchorMarker = nullptr;
    gx::GXSprite* landingMarker = nullptr;
    float trailOpacity[3] = {};
    gx::GXSprite* trailSprites[3] = {};
    gx::GXPoint buttonTouchPoints[3];
    gx::GXPoint buttonTouchPrevPoints[3];
    gx::GXPoint touchPoints[10];
    float playTime = 0.0f;
    gx::GXSprite* touchDots[2] = {};
    gx::GXLabelAtlas* scoreLabels[2] = {};
    gx::GXLabelAtlas* clockLabel = nullptr;
    int stageIndex = 0;
    bool pauseShown = false;
    int pauseCount = 0;
    int ballServeState = 0;
    KZUserInfo* userInfo = nullptr;
    KZGameInfo* gameInfo = nullptr;
    KZAnimation* animation = nullptr;
    Ready* ready = nullptr;
    gx::GXNode* stageNodesA[10] = {};
    gx::GXNode* stageNodesB[10] = {};
    gx::GXNode* stageNodesC[10] = {};
    TutorialMaster* tutorial = nullptr;
    NWChating* chat = nullptr;
    bool recordingStarted = false;
    gx::GXSprite* flashSprite = nullptr;
    gx::GXSprite* linerSprite = nullptr;
    gx::GXSprite* ballSprite = nullptr;
    gx::GXSprite* netSprite = nullptr;
    b2Body* ballBody = nullptr;
    gx::GXPoint ballPosition;
    // The ball's motion, its predicted landing and apex, and the own
    // fighter's last step: both fighters hold its address.
    KZBallForecast ballForecast;
    b2Vec2 aimStart{0.0f, 0.0f};
    b2Vec2 aimEnd{0.0f, 0.0f};
    b2World* world = nullptr;
    b2Body* netBody = nullptr;
    b2Body* wallBodies[5] = {};
    b2World* predictionWorld = nullptr;
    b2Body* predictionNetBody = nullptr;
    b2Body* predictionBallBody = nullptr;
    b2Body* predictionWallBodies[5] = {};
    gx::GXArray* customEffects[15] = {};
    gx::GXSprite* stoneSprites[14] = {};
    b2Body* stoneBodies[14] = {};
    JippyGo* practiceObjectA = nullptr;
    AttackDummy* practiceObjectB = nullptr;
    gx::GXSprite* fragmentSprites[14] = {};
    b2Body* fragmentBodies[14] = {};
    b2Body* practiceBody = nullptr;
    DefenceShooter* defenceShooters[3] = {};
    gx::GXSprite* practiceNode = nullptr;
    int followFlag = 1;
    int ballInPlay = 0;
    bool ballLandedRight = true;
    bool shooterStepPending = true;
    bool wallTouched[3] = {};
    bool soloPractice = false;
    bool floorTouched = false;
    int networkStartCounter = 0;
    bool fightersTouching = false;
    // The own network special request: 0 none, 1 asked, 2 granted by the peer.
    int specialRequestState = 0;
    int padPhase = 0;
    KZContactListner* contactListener = nullptr;
    std::pair<b2Body*, b2Body*> contactPairs[20] = {};
    KZSpecificAnimation* stageAnimation = nullptr;
    KZMonster* monsters[2] = {};
    MagicStatUI* magicStats[2] = {};
    SpecialForce* specialForces[2] = {};
    gx::GXSprite* shadowSprites[3] = {};
    b2DebugDraw* debugDraw = nullptr;
    gx::GXSprite* leftPadSprites[3] = {};
    gx::GXSprite* rightPadSprites[3] = {};
    gx::GXSprite* specialButtonSprites[2] = {};
    gx::GXSprite* specialGlowSprites[2] = {};
    gx::GXSprite* slideButtonSprites[2] = {};
    gx::GXSprite* jumpButtonSprites[2] = {};
    gx::GXSprite* attackPressedSprite = nullptr;
    gx::GXPoint attackTouchPoint;
    gx::GXSprite* specialsButtonSprites[2] = {};
    gx::GXSprite* specialsPressedSprites[2] = {};
    gx::GXMenu* pauseMenu = nullptr;
    float predictionTimer = 0.0f;
    bool suddenDeath = false;
    bool finished = false;
    short frameCounter = 0;
    bool bonusActionDone = false;
    bool pointDecided = false;
    bool hasOpponent = false;

private:
    // Every image the match shows must load; a missing one fails init.
    gx::GXSprite* LoadSprite(const char* file);
    gx::GXSprite* HiddenSprite(const char* file, int z);
    gx::GXSprite* ButtonSprite(const char* file, GLubyte opacity);
    void WarmUpArmatures();
    // Pauses or resumes the node's subtree, the overlays over the match excepted.
    void PauseResumeTree(gx::GXNode* node, bool resume);
    // Sets a timer of the layer in the pause state its timers are in: one set
    // while the match stands paused waits for the match to run again.
    void ScheduleMatchTimer(gx::GXScheduleSelector selector, float interval, unsigned int repeat, float delay);
    void ScheduleMatchOnce(gx::GXScheduleSelector selector, float delay);
    void WalkMonster(KZMonster* fighter, float dt);
    void UpdateMusicVolume();
    int SlotOf(const KZMonster* fighter) const;
    void StartSpecialOffBall(KZMonster* fighter);
    // A controller index 0 or 1 and an object index 0 to 2 of a controller
    // that exists; a packet may name anything, so anything else is logged.
    bool SkillObjectExists(int controller, int object);
    void WallRule(b2Body* wall, SpecialForce* ballSpecial);
    bool BallPassesNet() const;
    void LandBallOnFloor(SpecialForce* ballSpecial, bool victimHere, bool ownSpecial);
    // A raised floor guard on the half where the ball came down keeps the
    // point from being played: true when the floor contact ends there.
    bool FloorGuardSavesBall();
    void FighterRule(KZMonster* fighter, b2Body* a, b2Body* b, SpecialForce* ballSpecial, bool* hitThisFrame);
    gx::GXSprite* TakeEffectSprite(int index);
    // The own side cannot take the peer's special now.
    bool IsOwnSideBusy();
    // The special-skill controller of the fighter, or null.
    SpecialForce* ForceOf(KZMonster* fighter);
    // Whether a packet's fields are in range for this match; logs the first
    // that is not.
    bool IsPacketSound(const void* packet, short type);
    // Whether this side takes what the peer says of it: an end or sudden
    // death only from the left-hand side, once, when this side's own clock
    // has run out too; scores that give the peer no point this side did not
    // lose, take none back, and give this side at most one a rally; a stun
    // only after a special of the peer's that this side saw start.
    bool IsClaimSound(const void* packet, short type);
    // Whether a ball at x (metres) lies on this side's half of the court.
    bool BallOnOwnHalf(float x) const;
    // This side's clock moved toward the one the peer shows, by the clocks'
    // drift at most.
    float ClockToward(float peerClock) const;
    void ProcessSpecialRequest(const void* packet);
    void ProcessSpecialAnswer(short type);
    // What the match does with one type of packet from the peer, the packet
    // already checked; own and remote are the two fighters.
    struct PeerPacketHandler {
        PacketType type;
        void (*handle)(KZPlayLayer& match, const void* packet, KZMonster* own, KZMonster* remote);
    };
    // The handler of the type, or null for a type the match does not take.
    static const PeerPacketHandler* FindPeerPacketHandler(short type);
    // A special of the own fighter hit on the peer's device, with the ball
    // held by it or a skill object.
    void ProcessOwnSpecialHit(KZMonster* own, KZMonster* remote, bool ballHeld);
    // The left-hand side's clock ran out: the clock shows 0 and the scores
    // are the peer's.
    void ProcessClockRunOut(const void* packet);
    // A stage decoration from an image file or a frame of the stage's sheet,
    // added to the layer; a missing one fails init like every match image.
    gx::GXSprite* StageFileSprite(const char* file, gx::GXPoint anchor, gx::GXPoint position, int z);
    gx::GXSprite* StageFrameSprite(const char* frame, gx::GXPoint anchor, gx::GXPoint position, int z);
    void RunStageAnimation(gx::GXNode* node, const char* name);
    // The course's bounds from the target's size: the room a target point may take.
    gx::GXRect TargetBounds(gx::GXSize target);
    gx::GXPoint RandomTargetPoint(const gx::GXRect& bounds);
    float CarrierLowest(float carrierHeight);
    void StartCarrierFlight();
    void Teleport(bool rightFirst, const gx::GXRect& bounds);
    void PatrolVertically(const gx::GXRect& bounds);
    void PatrolHorizontally(const gx::GXRect& bounds);
    void PatrolDiagonally(const gx::GXRect& bounds);
    void ShrinkTarget(float scale);
    void AfterBurst();

    bool m_bImageMissing = false;
    // One end and one finish layer per match.
    bool m_bFinishStarted = false;
    bool m_bFinishShown = false;
    // The peer gave this side a point in this rally: it gives one a rally.
    bool m_bRallyPointGiven = false;
    // The most points this side has counted for the peer, each one it gave
    // away: a score packet may lower the count, and the points stay lost.
    int m_nPeerScoreHeld = 0;
    // The peer's special, seen to start here, may stun the own fighter once.
    bool m_bPeerStunDue = false;
    // Pauses held through the connection: this side's and the peer's.
    int m_nConnectionPauseCount = 0;
    int m_nPeerPauseCount = 0;
    bool m_bConnectionPaused = false;
    bool m_bConnectionClosed = false;
    // The layer's own timers and actions stand paused.
    bool m_bTreePaused = false;
    KZPeerPauseWatch* m_pPeerPauseWatch = nullptr;
    KZStandstillWatch* m_pStandstillWatch = nullptr;
    unsigned int m_uMoves = 0;
    // The fighter the ball met last: a ball that bounces on one fighter's
    // head again and again (a computer player that stands still under it
    // in a sudden death) is no rally going on.
    const KZMonster* m_pLastAtBall = nullptr;
    bool m_bAwaitingPeerEnd = false;
    // How long this serve has waited for the peer's "ready".
    float m_fPeerReadyWait = 0.0f;
    // The watch runs while the peer holds the match: its pauses, or an end
    // awaited, and the connection still open.
    void UpdatePeerWatch();
};

// The point halfway between two points.
gx::GXPoint MidPoint(gx::GXPoint a, gx::GXPoint b);

// Shows the last gameplay recording.
void PlayLastRecording();
