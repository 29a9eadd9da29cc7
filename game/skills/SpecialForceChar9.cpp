// Character 9, the robot: a dash across the court and back, and a special
// that deploys a sentry in the top corner of its half, or, with a sentry up,
// fires a laser from its head along the court.
#include <cmath>
#include <vector>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXBezierActions.h"
#include "engine/actions/GXBlink.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/SkillActions.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketTypes.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"
#include "game/skills/SpecialForce.h"

namespace {

// Five images share one frame. The last one, at index kSentry, becomes the sentry. The four before
// it are the tinted afterimages that trail it while it deploys and fly with it.
const int kAfterimages = 5;
// Index of the sentry image in effectList. The gun and the lamps are parented to this image, and
// AimSentryChar9 rotates it.
const int kSentry = 4;
// One lamp per kLampTable row and per extraSprites slot, from 0 to 3.
const int kLamps = 4;
// Slots in skillSprites. The gun is a child of the sentry, and the beam and tip are children of
// the gun.
enum Gun { kGun, kBeam, kTip };
// Slots in effectSprites, in the lasers table and in the places array of UpdateSkillChar9. kCore
// must stay before kHeadBeam, because the head beam is created as a child of the core.
enum HeadLaser { kCore, kHeadBeam, kCharge, kMuzzle, kFade };
// Coloured light layers carry tags from this one up; white ones below it.
const int kColouredLayer = 1000;

// Each lamp's position is in the sentry's local space. Its colour is also given to the coloured
// light layers stacked on it.
const struct {
    gx::GXPoint at;
    gx::_gxColor3B colour;
} kLampTable[kLamps] = {{{60.0f, 42.0f}, {255, 0, 0}},
                        {{30.0f, 74.0f}, {0, 0, 255}},
                        {{60.0f, 110.0f}, {0, 255, 0}},
                        {{86.0f, 78.0f}, {255, 127, 0}}};

// The cast is unchecked, so index must be within the list and the entry must be a sprite.
gx::GXSprite* SpriteAt(gx::GXArray* list, unsigned int index)
{
    return static_cast<gx::GXSprite*>(list->objectAtIndex(index));
}

// Anchored at the left edge, or at the right edge when the sprite is mirrored.
gx::GXPoint EdgeAnchor(bool flipped)
{
    // Anchor x is 0 or 1 and anchor y stays centred. A scaleX change therefore stretches the
    // sprite away from the anchored edge, toward the side the fighter faces.
    return gx::GXPoint(flipped ? 1.0f : 0.0f, 0.5f);
}

}  // namespace

// Builds every Char9 sprite once, and every one ends hidden. The marker is created first and is
// the only failure that sets m_bFrameMissing; a later missing frame returns early.
void SpecialForce::InitSkillChar9()
{
    // A fighter whose positionFlag is false mirrors every sprite, and the edge anchors switch to
    // the right edge.
    const bool flipped = !fighter->positionFlag;
    gx::GXSprite* marker = gx::GXSprite::create("Dot.png");
    if (!marker) {
        m_bFrameMissing = true;
        return;
    }
    addChild(marker);
    marker->setRotation(-90.0f);
    marker->setTag(kSkillTag);
    // The marker and its physics body are the collision object of the dash. ExecuteSkillChar9
    // moves the marker, and SkillCollisionChar9 parks the body back with it.
    skillObjects[0] = marker;
    skillObjectBodies[0] = CreateSkillBody(marker);
    HideSkillObject(marker);
    for (int i = 0; i < kAfterimages; ++i) {
        gx::GXSprite* image = SkillSprite("mk12_ef_1.png", this, 0);
        if (!image) {
            return;
        }
        image->setFlipX(flipped);
        effectList->addObject(image);
    }
    // Relies on the five images just added filling the slot at kSentry.
    gx::GXSprite* sentry = SpriteAt(effectList, kSentry);
    const gx::GXSize sentrySize = sentry->getContentSize();
    gx::GXSprite* gun = SkillSprite("mk12_ef_24.png", sentry, 1);
    if (!gun) {
        return;
    }
    gun->setAnchorPoint(EdgeAnchor(flipped));
    // The gun sits at about two thirds of the sentry's width and is pulled 40 points back when
    // mirrored. For a sentry 145 wide this gives x 100, or 60 when flipped.
    gun->setPosition(gx::GXPoint(sentrySize.width / 1.45f - (flipped ? 40.0f : 0.0f), sentrySize.height / 2.0f));
    const gx::GXSize gunSize = gun->getContentSize();
    gx::GXSprite* beam = SkillSprite("mk12_ef_28.png", gun, 1);
    // The tip is drawn above the beam (z 2 against 1), so the tip head covers the end of the beam.
    gx::GXSprite* tip = SkillSprite("mk12_ef_30.png", gun, 2);
    if (!beam || !tip) {
        return;
    }
    beam->setAnchorPoint(EdgeAnchor(flipped));
    // The beam starts 5 points inside the gun's muzzle edge. That is the right edge, or the left
    // when mirrored, so it reads as coming out of the barrel.
    beam->setPosition(gx::GXPoint(flipped ? 5.0f : gunSize.width - 5.0f, gunSize.height / 2.0f));
    // At zero width the beam is invisible. SpecialHitChar9 scales it out to the opponent's
    // distance.
    beam->setScaleX(0.0f);
    tip->setAnchorPoint(EdgeAnchor(flipped));
    tip->setPosition(gx::GXPoint(flipped ? 0.0f : gunSize.width, gunSize.height / 2.0f));
    skillSprites[kGun] = gun;
    skillSprites[kBeam] = beam;
    skillSprites[kTip] = tip;
    for (int i = 0; i < kLamps; ++i) {
        gx::GXSprite* lamp = SkillSprite("mk12_ef_110.png", sentry, 0);
        if (!lamp) {
            return;
        }
        lamp->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        lamp->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
        lamp->setOpacity(130);
        lamp->setScale(0.5f);
        lamp->setPosition(kLampTable[i].at);
        lamp->setColor(kLampTable[i].colour);
        // The lamp is rotated by 90 times direction.
        lamp->setRotation(90.0f * direction);
        lamp->setFlipX(flipped);
        extraSprites[i] = lamp;
        const gx::GXSize lampSize = lamp->getContentSize();
        const gx::_gxColor3B white{255, 255, 255};
        // Tags from 1000 up mark coloured layers and 100/101 mark white ones. SpecialStep3Char9
        // tests these tags against kColouredLayer to pick opacity 80 or 180, so these literals
        // must stay on the correct side of that constant.
        const struct {
            const char* frame;
            bool coloured;
            GLubyte opacity;
            float scaleX, scaleY;
            int rise;
            int tag;
        } layers[] = {{"mk12_ef_111.png", true, 255, 1.5f, 1.0f, 0, 1000},
                      {"mk12_ef_120.png", false, 130, 1.0f, 3.0f, 1, 100},
                      {"mk12_ef_121.png", true, 255, 1.5f, 3.0f, 1, 1001},
                      {"mk12_ef_130.png", false, 130, 1.0f, 1.0f, 2, 101},
                      {"mk12_ef_131.png", true, 255, 1.5f, 1.0f, 2, 1002}};
        // This holds the bounding-box height of the tag-100 layer, which is scaled 3 high. The
        // table lists that layer before any rise-2 layer, so it is set before it is read.
        float secondHeight = 0.0f;
        for (const auto& layer : layers) {
            gx::GXSprite* light = SkillSprite(layer.frame, lamp, 0);
            if (!light) {
                return;
            }
            light->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
            light->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
            light->setColor(layer.coloured ? kLampTable[i].colour : white);
            light->setOpacity(layer.opacity);
            light->setScaleX(layer.scaleX);
            light->setScaleY(layer.scaleY);
            light->setTag(layer.tag);
            // Each ring of layers stands on the one below it.
            const float y = layer.rise == 0   ? 0.0f
                            : layer.rise == 1 ? lampSize.height - 1.0f
                                              : lampSize.height + secondHeight - 2.0f;
            light->setPosition(gx::GXPoint(lampSize.width / 2.0f, y));
            // A worked example, with a lamp 20 high and a tag-100 layer 30 high. Rise-1 layers
            // start at y 19 and rise-2 layers at 20 + 30 - 2 = 48.
            if (layer.tag == 100) {
                secondHeight = light->getBoundingBox().size.height;
            }
        }
    }
    // The core and its beam keep the sprite's own blend; the glows add light.
    const struct {
        const char* frame;
        int z;
        bool edge;
        bool glow;
        gx::_gxBlendFunc blend;
    } lasers[] = {{"mk12_ef_70.png", 0, true, false, {}},
                  {"mk12_ef_80.png", 0, true, false, {}},
                  {"mk12_ef_50.png", 2, false, true, {GL_SRC_ALPHA, GL_ONE}},
                  {"mk12_ef_60.png", 1, true, true, {GL_ONE, GL_ONE}},
                  {"mk12_ef_90.png", 2, true, true, {GL_SRC_ALPHA, GL_ONE}}};
    // Builds the five entries in HeadLaser order. The core at index 0 must exist before the head
    // beam at index 1 is parented to it.
    for (int i = 0; i < 5; ++i) {
        // The head beam hangs off the end of the core.
        gx::GXNode* parent = i == kHeadBeam ? static_cast<gx::GXNode*>(effectSprites[kCore]) : this;
        gx::GXSprite* laser = SkillSprite(lasers[i].frame, parent, lasers[i].z);
        if (!laser) {
            return;
        }
        // Only the charge glow stays centred. Every other piece grows out from the edge facing the
        // opponent's side.
        if (lasers[i].edge) {
            laser->setAnchorPoint(EdgeAnchor(flipped));
        }
        if (lasers[i].glow) {
            laser->setBlendFunc(lasers[i].blend);
        }
        laser->setFlipX(flipped);
        effectSprites[i] = laser;
    }
    const gx::GXSize coreSize = effectSprites[kCore]->getContentSize();
    // The head beam sits 5 points inside the core's far end, vertically centred, so together they
    // form one continuous laser.
    effectSprites[kHeadBeam]->setPosition(gx::GXPoint(flipped ? 5.0f : coreSize.width - 5.0f, coreSize.height / 2.0f));
    // An on-screen prompt is placed at 1.2 times the window centre's height. DeploySentryChar9
    // flashes it.
    gx::GXSprite* attention = gx::GXSprite::create("ui_attention_jump.png");
    if (!attention) {
        m_bFrameMissing = true;
        return;
    }
    addChild(attention, 0);
    attention->setScale(1.5f);
    attention->setPosition(gx::GXPoint(gameInfo->m_obWinCenter.x, gameInfo->m_obWinCenter.y * 1.2f));
    auxNode1 = attention;
    // Every piece starts hidden. The special steps later make only the pieces they use visible.
    for (int i = 0; i < kAfterimages; ++i) {
        HideSkillSprite(SpriteAt(effectList, i));
    }
    for (gx::GXSprite* sprite : {skillSprites[kGun], skillSprites[kBeam], skillSprites[kTip]}) {
        HideSkillSprite(sprite);
    }
    for (int i = 0; i < kLamps; ++i) {
        HideSkillSprite(extraSprites[i]);
    }
    for (int i = 0; i < 5; ++i) {
        HideSkillSprite(effectSprites[i]);
    }
    HideSkillSprite(attention);
    specialOnBall = false;
}

// Runs each frame. It keeps the sentry aimed, and once specialState is 2 or more it makes the
// head-laser pieces follow the fighter's head.
void SpecialForce::UpdateSkillChar9(float)
{
    StartSpecialWithoutBall(true);
    AimSentryChar9();
    if (fighter->specialState < 2) {
        return;
    }
    // With head at (300, 400) and direction 1, the core goes to (300, 380), the charge to (350,
    // 380), the muzzle to (250, 380) and the fade to (300, 400).
    const gx::GXPoint head = convertToNodeSpace(fighter->GetHeadSkinPos());
    const gx::GXPoint places[5] = {gx::GXPoint(head.x, head.y - 20.0f), gx::GXPoint(),
                                   gx::GXPoint(head.x + 50.0f * direction, head.y - 20.0f),
                                   gx::GXPoint(head.x - 50.0f * direction, head.y - 20.0f), head};
    // The head beam is skipped because it rides on the core, so its entry in places is never used.
    // Pieces that are not visible are left where they are.
    for (int i : {kCore, kCharge, kMuzzle, kFade}) {
        if (effectSprites[i]->isVisible()) {
            effectSprites[i]->setPosition(places[i]);
        }
    }
}

// Turns the sentry toward the opponent and fires the sentry's hit while it is armed. This does
// nothing when the sentry is hidden or there is no opponent.
void SpecialForce::AimSentryChar9()
{
    gx::GXSprite* sentry = SpriteAt(effectList, kSentry);
    KZMonster* opponent = fighter->opponent;
    if (!sentry->isVisible() || !opponent) {
        return;
    }
    // The two arguments are swapped on the mirrored side, so the angle matches a sprite that is
    // flipped on X.
    const float aim = fighter->positionFlag ? GetAngleBetweenPoints(sentry->getPosition(), opponent->getPosition())
                                            : GetAngleBetweenPoints(opponent->getPosition(), sentry->getPosition());
    const float turn = sentry->getRotation();
    // Once the sentry is deployed (sub-state not 0), a gap larger than 2 degrees closes at 0.5
    // degrees per frame; for example, rotation 10 toward aim 20 becomes 10.5. Otherwise the
    // rotation snaps straight to the aim.
    if (std::fabs(turn - aim) > 2.0f && fighter->specialSubState != 0) {
        sentry->setRotation(turn + (aim - turn >= 0.0f ? 0.5f : -0.5f));
    } else {
        sentry->setRotation(aim);
    }
    // Fires only in sub-state 2, which SpecialStep3Char9 sets to arm the sentry. The opponent must
    // be in bodyState 2 during a live rally, and this side must be the one that controls the
    // opponent. The packet is sent before the hit is run.
    if (opponent->bodyState == 2 && !gameInfo->m_bRallyOver && fighter->specialSubState == 2 &&
        OpponentControlledHere()) {
        playLayer->SendNetworkData(PacketType::SkillHitFighter);
        ExecuteSpecialHit(false);
    }
}

// The dash. The fighter and the marker both run off the edge of the screen on the side they are
// heading to. They then jump to just off the opposite edge and ease back to the fighter's start
// position in 0.5 s.
void SpecialForce::ExecuteSkillChar9(gx::GXNode*)
{
    gx::GXSprite* marker = skillObjects[0];
    vibration();
    marker->setVisible(false);
    KZMonster* opponent = fighter->opponent;
    const float opponentWidth = opponent ? opponent->getBoundingBox().size.width : 0.0f;
    // The exit point is the opponent's width beyond the screen edge, so the fighter leaves the
    // view completely. With no opponent, that width is 0.
    const float far = gameInfo->m_obWinSize.width + opponentWidth;
    const float y0 = fighter->startPosition.y;
    const float x = fighter->getPositionX();
    // This is the distance left to the exit. For width 1000, opponent 100 and x 200 with
    // positionFlag set: far is 1100, distance 900 and exit 1100. Without positionFlag, distance is
    // 300 and the exit is at -100.
    const float distance = fighter->positionFlag ? far - x : x + opponentWidth;
    const float exitX = fighter->positionFlag ? far : -opponentWidth;
    const float entryX = fighter->positionFlag ? -opponentWidth : far;
    // The dash time is proportional to the distance. In the example above it is 900 × 1.3 / 1100 ≈
    // 1.06 s, or 0.35 s from the other side.
    const float dash = distance * 1.3f / far;
    // Builds a separate action chain on each call, so the marker and the fighter do not share
    // action objects. The zero-length MoveTo teleports the node to the entry edge at the start
    // row.
    const auto run = [&](gx::GXFiniteTimeAction* out) {
        return gx::GXSequence::create(SkillDelay(0.0f), out, gx::GXMoveTo::create(0.0f, gx::GXPoint(entryX, y0)),
                                      gx::GXEaseOut::create(gx::GXMoveTo::create(0.5f, fighter->startPosition), 2.0f),
                                      nullptr);
    };
    marker->setPosition(fighter->getPosition());
    // While the marker dashes it fades in. The collision code needs its actions running to move
    // it.
    marker->runAction(run(
        gx::GXSpawn::create(gx::GXFadeTo::create(0.2f, 255),
                            gx::GXEaseIn::create(gx::GXMoveTo::create(dash, gx::GXPoint(exitX, y0)), 2.0f), nullptr)));
    fighter->runAction(
        gx::GXSequence::create(run(gx::GXEaseIn::create(gx::GXMoveTo::create(dash, gx::GXPoint(exitX, y0)), 2.0f)),
                               SkillCallO(this, &SpecialForce::FinishSkillObject, marker), nullptr));
    // Pose 20 is queued only when the dash lasts at least 0.9 s, so it plays before pose 0 is set
    // at the dash's end.
    if (dash >= 0.9f) {
        runAction(gx::GXSequence::create(SkillDelay(0.9f), SkillCallInt(this, &SpecialForce::AnimateOnceCharacter, 20),
                                         nullptr));
    }
    runAction(
        gx::GXSequence::create(SkillDelay(dash), SkillCallInt(this, &SpecialForce::AnimateOnceCharacter, 0), nullptr));
}

// Runs when the dash marker touches something. It acts only on a registered skill object that hit
// the fighter's opponent.
void SpecialForce::SkillCollisionChar9(gx::GXNode* object, bool hitFighter)
{
    if (SkillObjectIndex(object) < 0) {
        gx::gxLogDetail("NO SKILL INDEX FOUNDED");
        return;
    }
    KZMonster* opponent = fighter->opponent;
    if (!hitFighter || !opponent) {
        return;
    }
    PlaySound("CS_BoomAirLight.mp3");
    playLayer->ShowCustomEffect(MidPoint(opponent->getPosition(), fighter->getPosition()), 9, false, nullptr);
    // The damage argument is the opponent's own bodyState, narrowed to short.
    opponent->HealthDamage(static_cast<short>(opponent->bodyState), false);
    // The marker leaves the court at once; the dash itself runs on.
    object->stopAllActions();
    // The parking spot is far off screen. The non-positionFlag side parks 100 lower, at (-1100,
    // -1100) instead of (-1100, -1000).
    gx::GXPoint parked(-1100.0f, -1000.0f);
    if (!fighter->positionFlag) {
        parked.y -= 100.0f;
    }
    object->setPosition(parked);
    object->setVisible(false);
    // The physics body is moved to the parked sprite, so the hit cannot register again.
    playLayer->B2BodyFollowSprite(object, skillObjectBodies[0], gx::GXPoint(0.5f, 0.5f));
}

// Called at the end of the fighter's dash chain. It also clears the fighter's skillState, so
// another skill can start.
void SpecialForce::FinishSkillObjectChar9(gx::GXNode* object)
{
    HideSkillObject(object);
    FinishSpecial();
    fighter->skillState = 0;
}

// One entry point serves both specials. Sub-state 0 means no sentry is up yet, so the sentry is
// deployed; any other sub-state fires the head laser.
void SpecialForce::SpecialStep1Char9()
{
    const gx::GXPoint head = playLayer->convertToNodeSpace(fighter->GetHeadSkinPos());
    if (fighter->specialSubState == 0) {
        DeploySentryChar9(head);
    } else {
        FireHeadLaserChar9();
    }
    ShowPowerBurst();
}

// Starts the sentry special. It unlocks and fills the boost, hides and lifts the ball out of play,
// dims the stage, and stacks the five images above the head. Sub-state 1 makes SpecialStep2Char9
// fly them to the corner.
void SpecialForce::DeploySentryChar9(gx::GXPoint head)
{
    fighter->boostLocked = false;
    fighter->UpdateBoost(77.7f);
    auto* attention = static_cast<gx::GXSprite*>(auxNode1);
    attention->setVisible(true);
    attention->setOpacity(0);
    // The prompt flashes three times at 0.9 s per cycle (0.3 in, 0.5 held, 0.1 out). That makes
    // about 2.7 s before it is hidden.
    attention->runAction(gx::GXSequence::create(
        gx::GXRepeat::create(gx::GXSequence::create(gx::GXFadeTo::create(0.3f, 255), SkillDelay(0.5f),
                                                    gx::GXFadeTo::create(0.1f, 0), nullptr),
                             3),
        SkillCallO(this, &SpecialForce::HideSkillSprite, attention), nullptr));
    playLayer->ballInPlay = 0;
    // The ball fades out in 0.2 s and is then moved to height 550, 10 points ahead of the fighter.
    ball->runAction(gx::GXSequence::create(
        gx::GXFadeTo::create(0.2f, 0),
        gx::GXMoveTo::create(0.01f, gx::GXPoint(fighter->getPositionX() + 10.0f * direction, 550.0f)), nullptr));
    fighter->specialSubState = 1;
    MakeStageTint(gx::GXInteger::create(100));
    // The sentry (i = 4) fades to 255. The afterimages fade to 215, 175, 135 and 95, tinted toward
    // blue at 165, 125, 85 and 45, so the trail dims with distance.
    int shade = 255;
    for (int i = kSentry; i >= 0; --i) {
        gx::GXSprite* image = SpriteAt(effectList, i);
        // Clears anything still running from a previous use, such as the endless bob that
        // SpecialStep2Char9 starts.
        image->stopAllActions();
        image->setVisible(true);
        image->setOpacity(0);
        image->setPosition(gx::GXPoint(head.x, head.y + 100.0f));
        image->setScale(0.35f);
        image->setRotation(-45.0f * direction);
        const auto fade = static_cast<GLubyte>(shade);
        if (i < kSentry) {
            const auto tint = static_cast<GLubyte>(shade - 50);
            image->runAction(gx::GXTintTo::create(0.1f, tint, tint, 255));
            // The afterimages show at 1.6 s, which is about when the sentry's delay ends and its
            // opening animation starts.
            image->runAction(gx::GXSequence::create(SkillDelay(1.6f), gx::GXFadeTo::create(0.1f, fade), nullptr));
        } else {
            image->runAction(
                gx::GXSequence::create(SkillCall(this, &SpecialForce::PowerSpikeCharacter), SkillDelay(1.6f),
                                       SkillCallInt(this, &SpecialForce::MakeDoneProgress, 0),
                                       SkillAnimate("CEv-Initial"), gx::GXFadeTo::create(0.1f, fade), nullptr));
            PlaySound("C9_PowerSpike.mp3");
        }
        shade -= 40;
    }
}

// Fires the laser from the fighter's head. A charge glow grows at 1.6 s. The muzzle flash, core,
// head beam and fade follow from 1.9 to 2.3 s, and EndHeadLaserChar9 runs at 2.1 s.
void SpecialForce::FireHeadLaserChar9()
{
    // A value of 2 makes UpdateSkillChar9 keep the laser pieces on the head.
    fighter->specialState = 2;
    playLayer->ballInPlay = 1;
    fighter->ResetBoost();
    runAction(SkillCall(this, &SpecialForce::AttackSpikeCharacter));
    PlaySound("C9_Attack0.mp3");
    PlaySound("C9_Attack1.mp3", 0.73f);
    vibration();
    gx::GXSprite* charge = effectSprites[kCharge];
    charge->setVisible(true);
    charge->setScale(0.0f);
    charge->setOpacity(0);
    charge->runAction(gx::GXSequence::create(
        SkillDelay(1.6f),
        gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, 220), gx::GXScaleTo::create(0.2f, 1.0f), nullptr), nullptr));
    // The ready animation repeats until EndHeadLaserChar9 fades and hides the charge. The cast
    // assumes SkillAnimate returns an interval action.
    charge->runAction(gx::GXRepeatForever::create(static_cast<gx::GXActionInterval*>(SkillAnimate("CEv-LLaserReady"))));
    // Each piece's delay is counted from this call. The fade piece shows last, at 220 opacity and
    // double scale.
    const struct {
        int piece;
        float delay;
        GLubyte opacity;
        const char* animation;
    } shots[] = {{kMuzzle, 1.9f, 255, "CEv-LLaserFire"},
                 {kCore, 2.0f, 255, "CEv-LLaserMain"},
                 {kHeadBeam, 2.0f, 255, "CEv-LLaserBody"},
                 {kFade, 2.3f, 220, "CEv-LLaserFade"}};
    for (const auto& shot : shots) {
        gx::GXSprite* sprite = effectSprites[shot.piece];
        sprite->setVisible(true);
        sprite->setOpacity(0);
        // Besides fading in and animating, the head beam stretches to seven times its width in
        // 0.15 s. That stretch makes the laser cross the court.
        gx::GXFiniteTimeAction* show =
            shot.piece == kHeadBeam
                ? gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, shot.opacity), SkillAnimate(shot.animation),
                                      gx::GXEaseSineInOut::create(gx::GXScaleTo::create(0.15f, 7.0f, 1.0f)), nullptr)
                : gx::GXSpawn::create(gx::GXFadeTo::create(0.05f, shot.opacity), SkillAnimate(shot.animation), nullptr);
        // The core blinks twice while it fades out, and the other pieces simply fade. Each piece
        // hides itself once it has faded.
        gx::GXFiniteTimeAction* out = shot.piece == kCore
                                          ? static_cast<gx::GXFiniteTimeAction*>(gx::GXSpawn::create(
                                                gx::GXFadeTo::create(0.1f, 0), gx::GXBlink::create(0.1f, 2), nullptr))
                                          : gx::GXFadeTo::create(0.1f, 0);
        if (shot.piece == kFade) {
            sprite->setScale(2.0f);
        }
        sprite->runAction(gx::GXSequence::create(SkillDelay(shot.delay), show, out,
                                                 SkillCallO(this, &SpecialForce::HideSkillSprite, sprite), nullptr));
    }
    // At 2.1 s, the laser's ground hit and the sentry withdrawal are resolved, even though the
    // fade piece has not yet shown.
    runAction(gx::GXSequence::create(SkillDelay(2.1f), SkillCall(this, &SpecialForce::EndHeadLaserChar9), nullptr));
    // The attack pose raises the state again next frame; steps 2 and 3 never follow.
    fighter->specialState = 0;
}

// Frees the fighter. When a sentry has just been deployed (sub-state 1), it flies the five images
// to the top corner of the fighter's own half. The gun is readied whatever the sub-state.
void SpecialForce::SpecialStep2Char9()
{
    fighter->SetLockType(KZMonster::kAllLocks, false);
    StandLocalFighter();
    if (fighter->specialSubState == 1) {
        const float height = gameInfo->m_obWinSize.height;
        // The corner is 100 points in from the side edge and 150 down from the top. With a 1000 ×
        // 600 window and positionFlag false, it is (900, 450).
        const gx::GXPoint corner(fighter->positionFlag ? 100.0f : gameInfo->m_obWinSize.width - 100.0f,
                                 height - 150.0f);
        // The sentry leaves first. Each afterimage after it starts 0.025 s later, up to 0.1 s for
        // the last, so they read as a trail.
        float wait = 0.0f;
        for (int i = kSentry; i >= 0; --i) {
            gx::GXSprite* image = SpriteAt(effectList, i);
            // Each image keeps bobbing 15 points down and back, with a 2 s period, for as long as
            // it exists. DeploySentryChar9 stops the bob on the next use.
            image->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
                gx::GXEaseSineInOut::create(gx::GXMoveBy::create(1.0f, gx::GXPoint(0.0f, -15.0f))),
                gx::GXEaseSineInOut::create(gx::GXMoveBy::create(1.0f, gx::GXPoint(0.0f, 15.0f))), nullptr)));
            gx::_gxBezierConfig path;
            path.controlPoint_1 = image->getPosition();
            // The curve rises toward the top, 550 points ahead of the image's current position,
            // before it settles in the corner.
            path.controlPoint_2 = gx::GXPoint(image->getPositionX() + 550.0f * direction, height - 100.0f);
            path.endPosition = corner;
            gx::GXFiniteTimeAction* flight = gx::GXSpawn::create(
                gx::GXRotateTo::create(0.5f, 0.0f), gx::GXEaseOut::create(gx::GXBezierTo::create(0.5f, path), 2.0f),
                gx::GXScaleTo::create(0.5f, 1.0f), nullptr);
            if (i == kSentry) {
                image->runAction(
                    gx::GXSequence::create(SkillDelay(wait), flight, SkillDelay(0.3f), SkillAnimate("CEv-Ready"),
                                           SkillCallInt(this, &SpecialForce::MakeDoneProgress, 1), nullptr));
                // The sentry's sound waits 0.8 s. It plays 0.5 s after the flight and its 0.3 s
                // pause end.
                PlaySound("C9_CentryAppear.mp3", 0.8f + wait);
            } else {
                // The afterimages fade out once they arrive, so only the sentry stays in the
                // corner.
                image->runAction(gx::GXSequence::create(SkillDelay(wait), flight, gx::GXFadeTo::create(0.3f, 0),
                                                        SkillCallO(this, &SpecialForce::HideSkillSprite, image),
                                                        nullptr));
            }
            wait += 0.025f;
        }
    }
    gx::GXSprite* gun = skillSprites[kGun];
    gun->setVisible(true);
    gun->setOpacity(0);
    gun->setScale(0.5f);
    gun->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
    // The gun fades to 220 after 1.2 s. It loops its wait animation and, every 0.3 s, its wait
    // sound until SpecialHitChar9 or EndHeadLaserChar9 stops it.
    gun->runAction(gx::GXSequence::create(SkillDelay(1.2f), gx::GXFadeTo::create(0.3f, 220), nullptr));
    gun->runAction(gx::GXRepeatForever::create(static_cast<gx::GXActionInterval*>(SkillAnimate("CEv-LaserWait"))));
    gun->runAction(gx::GXRepeatForever::create(
        gx::GXSequence::create(SkillDelay(0.3f), SkillCall(this, &SpecialForce::PlayMKCentryFireWaitSound), nullptr)));
    gx::GXSprite* beam = skillSprites[kBeam];
    beam->setVisible(true);
    beam->setOpacity(0);
    beam->setScaleX(0.0f);
    gx::GXSprite* tip = skillSprites[kTip];
    tip->setVisible(true);
    tip->setScale(1.0f);
    tip->setOpacity(0);
}

void SpecialForce::SpecialStep3Char9()
{
    // Nothing was deployed, so there is nothing to arm.
    if (fighter->specialSubState == 0) {
        return;
    }
    ball->runAction(gx::GXFadeTo::create(0.1f, 255));
    MakeStageTint(gx::GXInteger::create(255));
    playLayer->StopBall();
    playLayer->ballInPlay = 1;
    playLayer->ResetWorldBodies();
    // Sub-state 2 arms the sentry. From now on, AimSentryChar9 fires whenever the opponent reaches
    // bodyState 2.
    fighter->specialSubState = 2;
    fighter->specialState = 0;
    ResetProcess();
    for (int i = 0; i < kLamps; ++i) {
        gx::GXSprite* lamp = extraSprites[i];
        lamp->setVisible(true);
        lamp->setOpacity(0);
        lamp->setScale(0.0f);
        // Each lamp pops in over 0.3 s: it fades to 180, blinks three times and grows from 0 to
        // 0.5. A flicker between 0.55 and 0.45 every 0.06 s then runs with no end.
        lamp->runAction(gx::GXSpawn::create(gx::GXFadeTo::create(0.2f, 180), gx::GXBlink::create(0.2f, 3),
                                            gx::GXScaleTo::create(0.3f, 0.5f), nullptr));
        lamp->runAction(gx::GXRepeatForever::create(
            gx::GXSequence::create(gx::GXScaleTo::create(0.03f, 0.55f), gx::GXScaleTo::create(0.03f, 0.45f), nullptr)));
        gx::GXArray* layers = lamp->getChildren();
        for (unsigned int j = 0; layers && j < layers->count(); ++j) {
            auto* light = static_cast<gx::GXSprite*>(layers->objectAtIndex(j));
            light->setVisible(true);
            light->setOpacity(0);
            // Coloured layers come up to 80 and white layers to 180. Which is which is told by the
            // tags set in InitSkillChar9.
            light->runAction(gx::GXFadeTo::create(0.2f, light->getTag() >= kColouredLayer ? 80 : 180));
        }
    }
}

// Handles a special hit. On the court it only booms the ground. Otherwise the armed sentry fires
// its beam at the opponent and withdraws.
void SpecialForce::SpecialHitChar9(bool onCourt)
{
    fighter->GenerateSpecialAttackSeed();
    PlaySound("CS_BoomAirLight.mp3");
    fighter->SetLockType(KZMonster::kAllLocks, false);
    StandLocalFighter();
    fighter->specialState = 0;
    ResetProcess();
    if (onCourt) {
        BoomGround();
        return;
    }
    // The armed sentry fires at the airborne opponent and withdraws.
    fighter->ResetBoost();
    // Sub-state 1 stops AimSentryChar9 from firing again. It also makes EndHeadLaserChar9 skip its
    // own withdrawal.
    fighter->specialSubState = 1;
    ResetProcess();
    gx::GXSprite* gun = skillSprites[kGun];
    gun->setVisible(true);
    // Stops the endless wait animation and the wait sound loop from step 2.
    gun->stopAllActions();
    gun->runAction(
        gx::GXSequence::create(gx::GXSpawn::create(gx::GXScaleTo::create(0.05f, 1.0f), gx::GXFadeTo::create(0.05f, 255),
                                                   gx::GXRepeat::create(SkillAnimate("CEv-LaserWait"), 2), nullptr),
                               gx::GXRepeat::create(SkillAnimate("CEv-LaserMain"), 30), nullptr));
    gun->setBlendFunc({GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    // The ground boom comes at 0.24 s. The gun then collapses to zero height while it fades and
    // blinks, reports progress, and hides.
    gun->runAction(gx::GXSequence::create(
        SkillDelay(0.24f), SkillCall(this, &SpecialForce::BoomGround),
        gx::GXSpawn::create(gx::GXScaleTo::create(0.2f, 1.0f, 0.0f), gx::GXFadeTo::create(0.3f, 0),
                            gx::GXBlink::create(0.2f, 3), nullptr),
        SkillCallInt(this, &SpecialForce::MakeSpecial3ProgressForce, 0),
        SkillCallO(this, &SpecialForce::HideSkillSprite, gun), nullptr));
    gx::GXSprite* sentry = SpriteAt(effectList, kSentry);
    // The sentry leaves at 0.54 s, when its sound also plays. Its exit animation plays before it
    // fades and hides.
    sentry->runAction(gx::GXSequence::create(SkillDelay(0.54f), SkillAnimate("CEv-ReadyBack"),
                                             gx::GXFadeTo::create(0.1f, 0),
                                             SkillCallO(this, &SpecialForce::HideSkillSprite, sentry), nullptr));
    PlaySound("C9_CentryDisappear.mp3", 0.54f);
    WithdrawLampsChar9();
    KZMonster* opponent = fighter->opponent;
    if (!opponent) {
        return;
    }
    gx::GXSprite* beam = skillSprites[kBeam];
    // The beam's start is taken from the gun's local space to world space and then into this
    // node's space, so the gun's own rotation and position are included.
    const gx::GXPoint start = convertToNodeSpace(gun->convertToWorldSpace(beam->getPosition()));
    // The target is the opponent's position less half its width. For example, from (200, 300) to
    // (600, 600) the reach is 500. A 50-wide beam then scales to 10.
    const gx::GXPoint target(opponent->getPositionX() - opponent->getContentSize().width / 2.0f,
                             opponent->getPositionY());
    const float reach = std::hypot(target.x - start.x, target.y - start.y);
    const float stretch = reach / beam->getContentSize().width;
    beam->setVisible(true);
    beam->setOpacity(0);
    beam->setScaleX(0.0f);
    beam->runAction(gx::GXSequence::create(
        SkillDelay(0.14f),
        gx::GXSpawn::create(gx::GXRepeat::create(SkillAnimate("CEv-LaserBody"), 30),
                            gx::GXEaseSineInOut::create(gx::GXScaleTo::create(0.1f, stretch, 1.0f)),
                            gx::GXFadeTo::create(0.1f, 255), nullptr),
        nullptr));
    PlaySound("C9_CentryFire.mp3");
    gx::GXSprite* tip = skillSprites[kTip];
    const gx::GXSize gunSize = gun->getContentSize();
    tip->setVisible(true);
    tip->setOpacity(0);
    // The tip starts where the beam starts, 5 points inside the muzzle edge. It then travels along
    // the gun's local x axis for the reach less those 5 points.
    tip->setPosition(gx::GXPoint(fighter->positionFlag ? gunSize.width - 5.0f : 5.0f, gunSize.height / 2.0f));
    tip->runAction(gx::GXSequence::create(
        SkillDelay(0.14f),
        gx::GXSpawn::create(
            gx::GXRepeat::create(SkillAnimate("CEv-LaserHead"), 30), gx::GXFadeTo::create(0.1f, 255),
            gx::GXEaseSineInOut::create(gx::GXMoveBy::create(0.1f, gx::GXPoint((reach - 5.0f) * direction, 0.0f))),
            nullptr),
        nullptr));
}

// Fades and hides each lamp over 0.4 s. Its light layers also go back to 0 opacity, so the next
// arming fades them in from nothing.
void SpecialForce::WithdrawLampsChar9()
{
    for (int i = 0; i < kLamps; ++i) {
        gx::GXSprite* lamp = extraSprites[i];
        lamp->runAction(gx::GXSequence::create(
            gx::GXSpawn::create(gx::GXFadeTo::create(0.4f, 0), gx::GXBlink::create(0.4f, 3), nullptr),
            SkillCallO(this, &SpecialForce::HideSkillSprite, lamp), nullptr));
        gx::GXArray* layers = lamp->getChildren();
        for (unsigned int j = 0; layers && j < layers->count(); ++j) {
            static_cast<gx::GXNode*>(layers->objectAtIndex(j))->runAction(gx::GXFadeTo::create(0.4f, 0));
        }
    }
}

// Runs 2.1 s after the head laser fires. It unlocks the fighter, withdraws a sentry that is still
// armed, fades the charge glow and, if it applies, hits the ground under the opponent.
void SpecialForce::EndHeadLaserChar9()
{
    fighter->ResetBoost();
    fighter->SetLockType(KZMonster::kAllLocks, false);
    // Only sub-state 2, an armed sentry that has not yet fired, reaches this branch. The
    // withdrawal is then the same as in SpecialHitChar9, with progress reported before the sentry
    // hides.
    if (fighter->specialSubState != 0 && fighter->specialSubState != 1) {
        fighter->specialSubState = 1;
        gx::GXSprite* gun = skillSprites[kGun];
        gun->stopAllActions();
        gun->setVisible(false);
        gx::GXSprite* sentry = SpriteAt(effectList, kSentry);
        sentry->runAction(gx::GXSequence::create(SkillDelay(0.54f), SkillAnimate("CEv-ReadyBack"),
                                                 gx::GXFadeTo::create(0.1f, 0),
                                                 SkillCallInt(this, &SpecialForce::MakeSpecial3ProgressForce, 0),
                                                 SkillCallO(this, &SpecialForce::HideSkillSprite, sentry), nullptr));
        PlaySound("C9_CentryDisappear.mp3", 0.54f);
        WithdrawLampsChar9();
    }
    StandLocalFighter();
    fighter->specialState = 0;
    ResetProcess();
    gx::GXSprite* charge = effectSprites[kCharge];
    charge->runAction(gx::GXSequence::create(gx::GXFadeTo::create(0.1f, 0),
                                             SkillCallO(this, &SpecialForce::HideSkillSprite, charge), nullptr));
    KZMonster* opponent = fighter->opponent;
    // The opponent counts as grounded when it is less than 80 points above its start height. With
    // a start of 100, a y of 170 is hit and a y of 185 is not. Only the controlling side sends the
    // packet and runs the hit.
    if (opponent && opponent->getPositionY() < opponent->startPosition.y + 80.0f && OpponentControlledHere()) {
        playLayer->SendNetworkData(PacketType::GroundExplosion);
        SpecialHitChar9(true);
    }
}

// Raises specialState to at least 3, never lowers it, and plays pose 19.
void SpecialForce::AttackSpikeCharacter()
{
    if (fighter->specialState < 3) {
        fighter->specialState = 3;
    }
    fighter->PlayAnimation(19, 0);
}

// Called every 0.3 s by the gun's endless loop from SpecialStep2Char9, until the gun's actions are
// stopped.
void SpecialForce::PlayMKCentryFireWaitSound()
{
    PlaySound("C9_CentryFireWait.mp3");
}

// Strips the children built in InitSkillChar9 from their parents: the beam and tip from the gun,
// the light layers from the lamps, the gun and lamps from the sentry, and the head beam from the
// core. Null holders are skipped, and the sentry slot must exist in effectList.
void SpecialForce::ReleaseSkillChar9()
{
    std::vector<gx::GXNode*> holders = {skillSprites[kGun]};
    holders.insert(holders.end(), extraSprites, extraSprites + kLamps);
    holders.push_back(static_cast<gx::GXNode*>(effectList->objectAtIndex(kSentry)));
    holders.push_back(effectSprites[kCore]);
    for (gx::GXNode* holder : holders) {
        if (holder) {
            holder->removeAllChildrenWithCleanup(true);
        }
    }
}
