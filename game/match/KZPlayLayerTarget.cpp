/*
 * Builds the attack practice course on KZPlayLayer and runs one round of it after another.
 * initAttackCourse creates the carrier and target, loads fourteen fragment sprites and then calls
 * RebuildTargetBodies to give the target and each fragment a Box2D body. Each round,
 * NextTargetMove chooses a flight by the first player's score: a straight move, a teleport to an
 * edge, a patrol or a wander, and it shrinks the target at scores 9 and 15. On a hit,
 * ShowPracticeScore turns on the fragment bodies and scatters them, and 1.6 s later AfterBurst
 * parks them and restarts the match. The methods share practiceObjectA (carrier), practiceObjectB
 * (target), practiceBody and the parallel fragmentSprites and fragmentBodies arrays of fourteen
 * slots.
 */
#include <cmath>
#include <string>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/AttackDummy.h"
#include "game/fighters/JippyGo.h"
#include "game/match/KZPlayLayer.h"
#include "game/shell/KZGameInfo.h"

// The attack course: a winged carrier flies a target about the right half in
// harder patterns as the score grows, and the target bursts when the ball
// hits it.

using gx::GXPoint;

namespace {

// Effect id handed to ShowCustomEffect when the target bursts.
const int kBoomEffect = 9;
// Vertical gap in pixels above which the target's m_bSwing is set for a flight: a climb from y 416
// to y 200 spans 216 and sets it, one from 300 to 200 does not.
const float kSwingHeight = 177.0f;
// Bounded so that bounds without a whole number between them cannot hold the course up.
const int kPlacementDraws = 1000;

// The target's body, eight vertices in metres around its centre, by scale.
const b2Vec2 kTargetFull[8] = {{0.459375f, -2.25625f},   {1.0375f, -0.565625f},  {1.021875f, 0.85f},
                               {0.428125f, 2.2875f},     {-0.40625f, 2.29375f},  {-1.0375f, 0.71875f},
                               {-1.028125f, -0.578125f}, {-0.44375f, -2.253125f}};
// Chosen by RebuildTargetBodies only when the sprite's scale equals 0.7.
const b2Vec2 kTargetSmaller[8] = {{0.378125f, -1.58125f},  {0.740625f, -0.58125f}, {0.740625f, 0.69375f},
                                  {0.33125f, 1.59375f},    {-0.26875f, 1.596875f}, {-0.70625f, 0.621875f},
                                  {-0.73125f, -0.521875f}, {-0.325f, -1.584375f}};
// Chosen for any scale other than 1.0 and 0.7, which here means the 0.5 set by NextTargetMove.
const b2Vec2 kTargetSmallest[8] = {{0.275f, -1.121875f},   {0.5f, -0.609375f},     {0.509375f, 0.521875f},
                                   {0.253125f, 1.1375f},   {-0.259375f, 1.14375f}, {-0.5125f, 0.49375f},
                                   {-0.5125f, -0.553125f}, {-0.24375f, -1.140625f}};

// Every move and turn in this course goes through this, so each one starts and stops gently.
gx::GXActionInterval* eased(gx::GXActionInterval* action)
{
    return gx::GXEaseSineInOut::create(action);
}

}  // namespace

// If either object cannot be made, only m_bImageMissing is set and nothing is added to the layer.
void KZPlayLayer::initAttackCourse()
{
    followFlag = 0;
    JippyGo* carrier = JippyGo::create();
    AttackDummy* target = carrier ? AttackDummy::create(carrier) : nullptr;
    if (!target) {
        m_bImageMissing = true;
        return;
    }
    practiceObjectA = carrier;
    addChild(carrier, 7);
    carrier->StartSwing();
    carrier->setPosition(GXPoint(480 * 1.5f, 320 * 1.3f));
    practiceObjectB = target;
    addChild(target, 6);
    target->SetDummyPosition(GXPoint(720, 320 / 1.3f));
    // Aims the carrier's beam at the target's tether dot, so both objects must exist before this
    // line.
    carrier->m_pBeamTarget = target->m_pTetherDot;
    // Slots 0 to 3 load prac_1_4 to prac_1_7, and slots 4 to 13 load prac_1_9_0 to prac_1_9_4
    // twice, because (i - 4) % 5 wraps after five.
    for (int i = 0; i < 14; ++i) {
        const std::string file =
            i < 4 ? "prac_1_" + std::to_string(4 + i) + ".png" : "prac_1_9_" + std::to_string((i - 4) % 5) + ".png";
        gx::GXSprite* fragment = LoadSprite(file.c_str());
        if (!fragment) {
            // A failed load leaves later slots unset and skips RebuildTargetBodies;
            // SetAttackFragScale and ShowPracticeScore check for null slots.
            return;
        }
        fragment->setAnchorPoint(GXPoint(0, 0));
        fragment->setOpacity(0);
        // Parked far off screen and fully transparent until a burst places and shows it.
        fragment->setPosition(GXPoint(-1000, -1000));
        addChild(fragment, 6);
        fragmentSprites[i] = fragment;
        fragmentBodies[i] = nullptr;
    }
    RebuildTargetBodies();
}

// Must run again after any change of the target's scale, since the polygon and the fragment box
// sizes both depend on it.
void KZPlayLayer::RebuildTargetBodies()
{
    gx::GXSprite* target = practiceObjectB->m_pBodySprite;
    if (practiceBody) {
        world->DestroyBody(practiceBody);
    }
    const float scale = target->getScale();
    // Exact float comparison: 1.0 picks the full shape, 0.7 the smaller one, and anything else the
    // smallest.
    const b2Vec2* polygon = scale == 1.0f ? kTargetFull : scale == 0.7f ? kTargetSmaller : kTargetSmallest;
    practiceBody = CreateVertexBody(target, polygon, 8, false, true, false, practiceObjectB->getRotation());
    practiceBody->ResetMassData();
    for (int i = 0; i < 14; ++i) {
        if (fragmentBodies[i]) {
            world->DestroyBody(fragmentBodies[i]);
        }
        // Each rebuild replaces every fragment body, sized from the sprite's current scaled
        // bounding box.
        fragmentBodies[i] = CreateFragmentBody(fragmentSprites[i]);
        B2BodyFollowSprite(fragmentSprites[i], fragmentBodies[i], GXPoint(0.5f, 0.5f));
        // Kept disabled so the parked pieces neither fall nor collide until ShowPracticeScore
        // enables them.
        fragmentBodies[i]->SetEnabled(false);
    }
}

// Dynamic box from the sprite's scaled bounding box, with its corner at the body origin. For
// example, a 40x20 texture at pixel (300, 200) puts the origin at (280, 190) before division by
// kPixelsPerMetre.
b2Body* KZPlayLayer::CreateFragmentBody(gx::GXSprite* fragment)
{
    const gx::GXSize texture = fragment->getTextureRect().size;
    const GXPoint at = fragment->getPosition();
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position.Set((at.x - texture.width / 2) / kPixelsPerMetre, (at.y - texture.height / 2) / kPixelsPerMetre);
    bodyDef.angle = fragment->getRotation() * kDegreesToRadians;
    // Stores the sprite in the body's user data so physics code can find its sprite.
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(fragment);
    b2Body* body = world->CreateBody(&bodyDef);
    const gx::GXSize box = fragment->getBoundingBox().size;
    const float w = box.width / kPixelsPerMetre;
    const float h = box.height / kPixelsPerMetre;
    const b2Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    b2PolygonShape shape;
    shape.Set(corners, 4);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f;
    fixture.friction = 0.7f;
    fixture.restitution = 0.1f;
    body->CreateFixture(&fixture);
    return body;
}

// Draws whole x values from 480 to 959 and accepts one strictly between low and high. With low 570
// and high 920, x = 570 is rejected and x = 571 is accepted. After kPlacementDraws misses it falls
// back to the midpoint.
float KZPlayLayer::GetDummyXPosition(float low, float high)
{
    for (int draw = 0; draw < kPlacementDraws; ++draw) {
        const float x = static_cast<float>(480 + gx::gxRandomInt() % 480);
        if (low < x && x < high) {
            return x;
        }
    }
    gx::gxLogDetail("No place for the target between x %f and %f: it takes the middle", low, high);
    return (low + high) / 2.0f;
}

// Candidates run from the truncated low up to 639 above it, and both ends are exclusive. With low
// 131 and high 606, about 474 of the 640 draws fall inside.
float KZPlayLayer::GetDummyYPosition(float low, float high)
{
    for (int draw = 0; draw < kPlacementDraws; ++draw) {
        const float y = static_cast<float>(static_cast<int>(low) + static_cast<int>(gx::gxRandomInt() % 640));
        if (low < y && y < high) {
            return y;
        }
    }
    gx::gxLogDetail("No place for the target between y %f and %f: it takes the middle", low, high);
    return (low + high) / 2.0f;
}

// Truncates each edge to a whole number. A 60x100 target gives x from 570 to 920 and y from 131 to
// 606. NextTargetMove passes the unscaled texture size and WanderCarrier the scaled bounding box.
gx::GXRect KZPlayLayer::TargetBounds(gx::GXSize target)
{
    const float xMin = static_cast<float>(static_cast<int>(480 + 1.5f * target.width));
    const float xMax = static_cast<float>(static_cast<int>(960 - target.width / 1.5f));
    const float yMin = static_cast<float>(static_cast<int>(65 + target.height / 1.5f));
    const float yMax = static_cast<float>(static_cast<int>(640 - target.height / 3.0f));
    return gx::GXRect(xMin, yMin, xMax - xMin, yMax - yMin);
}

// x and y are drawn independently, x first.
GXPoint KZPlayLayer::RandomTargetPoint(const gx::GXRect& bounds)
{
    const float x = GetDummyXPosition(bounds.getMinX(), bounds.getMaxX());
    return GXPoint(x, GetDummyYPosition(bounds.getMinY(), bounds.getMaxY()));
}

// For example, a 100 px tall target under an 80 px tall carrier keeps the carrier at y 245 or
// above.
float KZPlayLayer::CarrierLowest(float carrierHeight)
{
    // The target hangs below the carrier: the carrier stays high enough to keep it off the floor.
    return practiceObjectB->m_pBodySprite->getBoundingBox().size.height + 65.0f + carrierHeight;
}

// Keeps the burst pieces at the target's size; null slots come from a failed load.
void KZPlayLayer::SetAttackFragScale(float scale)
{
    for (gx::GXSprite* fragment : fragmentSprites) {
        if (fragment) {
            fragment->setScale(scale);
        }
    }
}

// Moves the bodies to a fixed point outside the course as well as disabling them; the sprites keep
// their place but have already faded out.
void KZPlayLayer::UnvisibleBody()
{
    for (b2Body* body : fragmentBodies) {
        if (body) {
            body->SetEnabled(false);
            body->SetTransform(b2Vec2(-3.125f, -3.125f), 0.0f);
        }
    }
}

// Returning early skips a rebuild of all fifteen bodies on each round once the scale is reached,
// since NextTargetMove calls this every round from score 9 on.
void KZPlayLayer::ShrinkTarget(float scale)
{
    if (practiceObjectB->m_pBodySprite->getScale() == scale) {
        return;
    }
    practiceObjectB->m_pBodySprite->setScale(scale);
    SetAttackFragScale(scale);
    RebuildTargetBodies();
}

// Tiers by score: 0-2 fly straight, 3-5 teleport, 6-8 patrol vertically or horizontally, 9-11
// shrink to 0.7 and teleport, 12-14 patrol, and 15 or more shrink to 0.5 and pick any move.
void KZPlayLayer::NextTargetMove()
{
    JippyGo* carrier = practiceObjectA;
    AttackDummy* target = practiceObjectB;
    if (!carrier || !target) {
        return;
    }
    followFlag = 0;
    const gx::GXRect bounds = TargetBounds(target->m_pBodySprite->getTextureRect().size);
    // A carrier at opacity 100 or less, as TeleportTarget leaves it, sends the target back to
    // (720, 320); otherwise the target rejoins the carrier.
    target->setPosition(carrier->m_pBodySprite->getOpacity() <= 100 ? GXPoint(720, 320) : target->GetFriendsPosition());
    target->m_pBodySprite->runAction(gx::GXFadeTo::create(0.5f, 255));
    carrier->IdleFace();
    target->InitialAngle();
    const int score = gameInfo->m_nScore[0];
    if (score < 3) {
        MoveCarrierTo(RandomTargetPoint(bounds));
    } else if (score < 6) {
        Teleport(false, bounds);
    } else if (score < 9) {
        if (gx::gxRandomInt() % 2 == 0) {
            PatrolVertically(bounds);
        } else {
            PatrolHorizontally(bounds);
        }
    } else if (score < 12) {
        ShrinkTarget(0.7f);
        Teleport(false, bounds);
    } else if (score < 15) {
        // Each test draws a fresh number, so vertical, diagonal and horizontal each get about one
        // third.
        if (gx::gxRandomInt() % 3 == 0) {
            PatrolVertically(bounds);
        } else if (gx::gxRandomInt() % 2 == 0) {
            PatrolDiagonally(bounds);
        } else {
            PatrolHorizontally(bounds);
        }
    } else {
        ShrinkTarget(0.5f);
        // Fresh draws chain the odds: about 1/5 straight move, 4/15 teleport, 4/15 wander, 4/45
        // diagonal, 2/45 vertical and 2/15 horizontal.
        if (gx::gxRandomInt() % 5 == 0) {
            MoveCarrierTo(RandomTargetPoint(bounds));
        } else if (gx::gxRandomInt() % 3 == 0) {
            Teleport(true, bounds);
        } else if (gx::gxRandomInt() % 2 == 0) {
            WanderCarrier();
        } else if (gx::gxRandomInt() % 3 == 0) {
            PatrolDiagonally(bounds);
        } else if ((gx::gxRandomInt() & 3) == 0) {
            PatrolVertically(bounds);
        } else {
            PatrolHorizontally(bounds);
        }
    }
}

// Kind 1 is the top edge at a random x, kind 2 the right edge at a random y, and kind 0 the bottom
// edge. With rightFirst each has about 1/3; without it the odds are about 1/4 top, 1/4 right and
// 1/2 bottom.
void KZPlayLayer::Teleport(bool rightFirst, const gx::GXRect& bounds)
{
    const GXPoint point = RandomTargetPoint(bounds);
    const bool top = rightFirst ? gx::gxRandomInt() % 3 == 0 : (gx::gxRandomInt() & 3) == 0;
    if (top) {
        TeleportTarget(GXPoint(point.x, bounds.getMaxY()), 1);
        return;
    }
    const bool right = rightFirst ? gx::gxRandomInt() % 2 == 0 : gx::gxRandomInt() % 3 == 0;
    if (right) {
        TeleportTarget(GXPoint(bounds.getMaxX(), point.y), 2);
    } else {
        TeleportTarget(GXPoint(point.x, bounds.getMinY()), 0);
    }
}

void KZPlayLayer::PatrolVertically(const gx::GXRect& bounds)
{
    // Only the drawn x is used; the patrol spans the full height of the bounds.
    const float x = RandomTargetPoint(bounds).x;
    PatrolCarrier(GXPoint(x, bounds.getMinY()), GXPoint(x, bounds.getMaxY()));
}

void KZPlayLayer::PatrolHorizontally(const gx::GXRect& bounds)
{
    const float y = RandomTargetPoint(bounds).y;
    PatrolCarrier(GXPoint(bounds.getMinX(), y), GXPoint(bounds.getMaxX(), y));
}

void KZPlayLayer::PatrolDiagonally(const gx::GXRect& bounds)
{
    PatrolCarrier(GXPoint(bounds.getMinX(), bounds.getMinY()), GXPoint(bounds.getMaxX(), bounds.getMaxY()));
}

// Stopping first cancels any running patrol or wander loop before the next flight is queued. The
// fades undo the fade-out from TeleportTarget, and m_bFollow is set here and cleared by
// TeleportTarget and ShowPracticeScore.
void KZPlayLayer::StartCarrierFlight()
{
    practiceObjectA->stopAllActions();
    practiceObjectA->m_pBodySprite->runAction(gx::GXFadeTo::create(0.5f, 255));
    practiceObjectA->m_pWingSprite->runAction(gx::GXFadeTo::create(0.5f, 255));
    practiceObjectB->m_bFollow = true;
}

void KZPlayLayer::MoveCarrierTo(GXPoint point)
{
    JippyGo* carrier = practiceObjectA;
    // The goal y is raised to CarrierLowest so the hanging target stays off the floor.
    point.y = std::max(point.y, CarrierLowest(carrier->getBoundingBox().size.height));
    StartCarrierFlight();
    carrier->runAction(eased(gx::GXMoveTo::create(1.0f, point)));
    // Compares the carrier's current y with the goal, which gives the climb or drop against
    // kSwingHeight.
    practiceObjectB->m_bSwing = std::fabs(carrier->getPositionY() - point.y) > kSwingHeight;
    PlaySound("CF_JPMoveStart.mp3");
    PlaySound("CF_JPMove.mp3", 0.27f);
}

// The carrier fades to 0, which is why NextTargetMove later finds it at 100 or less. The target
// turns 90 degrees at the bottom edge and is lowered by its height / 1.3, turns -90 degrees at the
// top and 0 at the right. The start sound plays, then the 0.5 s move and turn run together, then
// the set sound plays.
void KZPlayLayer::TeleportTarget(GXPoint point, int kind)
{
    practiceObjectA->m_pBodySprite->runAction(gx::GXFadeTo::create(0.5f, 0));
    practiceObjectA->m_pWingSprite->runAction(gx::GXFadeTo::create(0.5f, 0));
    gx::gxLogDetail("TP : %d", kind);
    AttackDummy* target = practiceObjectB;
    target->m_bFollow = false;
    float angle = 0.0f;
    if (kind == 0) {
        angle = 90.0f;
        point.y -= target->getContentSize().height / 1.3f;
    } else if (kind == 1) {
        angle = -90.0f;
    }
    // Wraps the file name in a GXString so PlayEfSound can receive it through the action callback.
    auto sound = [this](const char* file) {
        return gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::PlayEfSound),
                                       gx::GXString::create(file));
    };
    target->runAction(gx::GXSequence::create(sound("CF_JPMoveStart.mp3"),
                                             gx::GXSpawn::create(eased(gx::GXMoveTo::create(0.5f, point)),
                                                                 eased(gx::GXRotateTo::create(0.5f, angle)), nullptr),
                                             sound("CF_JPTargetSet.mp3"), nullptr));
}

namespace {

// The carrier's engine as it sets off: a start, then a hum 0.27 s later, and
// another a second after that on the long patrol legs.
gx::GXFiniteTimeAction* flightSounds(KZPlayLayer* layer, bool longLeg)
{
    auto sound = [layer](const char* file) {
        return gx::GXCallFuncO::create(layer, static_cast<gx::GXCallFuncOSelector>(&KZPlayLayer::PlayEfSound),
                                       gx::GXString::create(file));
    };
    // The short form lasts 0.27 s and suits WanderCarrier's 2 s legs; the long form adds a hum at
    // 1.27 s within the 3 s patrol legs.
    if (!longLeg) {
        return gx::GXSequence::create(sound("CF_JPMoveStart.mp3"), gx::GXDelayTime::create(0.27f),
                                      sound("CF_JPMove.mp3"), nullptr);
    }
    return gx::GXSequence::create(sound("CF_JPMoveStart.mp3"), gx::GXDelayTime::create(0.27f), sound("CF_JPMove.mp3"),
                                  gx::GXDelayTime::create(1.0f), sound("CF_JPMove.mp3"), nullptr);
}

}  // namespace

// Both ends are raised to CarrierLowest. For example, with a floor of 245 and bounds starting at y
// 131, a bottom end at 131 becomes 245. The 3 s legs repeat until StartCarrierFlight or
// ShowPracticeScore stops the carrier.
void KZPlayLayer::PatrolCarrier(GXPoint a, GXPoint b)
{
    JippyGo* carrier = practiceObjectA;
    const float lowest = CarrierLowest(carrier->m_pBodySprite->getBoundingBox().size.height);
    a.y = std::max(a.y, lowest);
    b.y = std::max(b.y, lowest);
    StartCarrierFlight();
    carrier->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        gx::GXSpawn::create(eased(gx::GXMoveTo::create(3.0f, a)), flightSounds(this, true), nullptr),
        gx::GXSpawn::create(eased(gx::GXMoveTo::create(3.0f, b)), flightSounds(this, true), nullptr), nullptr)));
    // Judged on the leg toward b only, from where the carrier is now.
    practiceObjectB->m_bSwing = std::fabs(carrier->getPositionY() - b.y) > kSwingHeight;
}

// Routes: two random points (about 1/2), corner to corner (about 1/4), or a vertical line at one
// random x (about 1/4). After both 2 s legs the sequence calls this method again, so wandering
// loops with a new route each time until the carrier's actions are stopped.
void KZPlayLayer::WanderCarrier()
{
    JippyGo* carrier = practiceObjectA;
    AttackDummy* target = practiceObjectB;
    if (!carrier || !target) {
        return;
    }
    const gx::GXRect bounds = TargetBounds(target->m_pBodySprite->getBoundingBox().size);
    GXPoint a = RandomTargetPoint(bounds);
    GXPoint b;
    if (gx::gxRandomInt() % 2 == 0) {
        b = RandomTargetPoint(bounds);
    } else if (gx::gxRandomInt() % 2 == 0) {
        a = GXPoint(bounds.getMinX(), bounds.getMinY());
        b = GXPoint(bounds.getMaxX(), bounds.getMaxY());
    } else {
        a.y = bounds.getMinY();
        b = GXPoint(a.x, bounds.getMaxY());
    }
    const float lowest = CarrierLowest(carrier->getBoundingBox().size.height);
    a.y = std::max(a.y, lowest);
    b.y = std::max(b.y, lowest);
    StartCarrierFlight();
    carrier->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(eased(gx::GXMoveTo::create(2.0f, a)), flightSounds(this, false), nullptr),
        gx::GXSpawn::create(eased(gx::GXMoveTo::create(2.0f, b)), flightSounds(this, false), nullptr),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZPlayLayer::WanderCarrier)), nullptr));
    target->m_bSwing = std::fabs(carrier->getPositionY() - b.y) > kSwingHeight;
}

void KZPlayLayer::ShowPracticeScore()
{
    AttackDummy* target = practiceObjectB;
    if (!target || !practiceObjectA) {
        return;
    }
    // The effect is centred on the midpoint between the target and the ball.
    ShowCustomEffect(MidPoint(target->getPosition(), ballSprite->getPosition()), kBoomEffect, false, nullptr);
    PlaySound("CS_BoomAirLight.mp3");
    target->m_bFollow = false;
    // Ends any patrol or wander loop so the carrier halts at the burst.
    practiceObjectA->stopAllActions();
    for (int i = 0; i < 14; ++i) {
        gx::GXSprite* fragment = fragmentSprites[i];
        b2Body* body = fragmentBodies[i];
        if (!fragment || !body) {
            continue;
        }
        fragment->setPosition(target->getPosition());
        fragment->setRotation(target->getRotation());
        fragment->setOpacity(255);
        B2BodyFollowSprite(fragment, body, GXPoint(0.5f, 0.5f));
        body->SetEnabled(true);
        body->ResetMassData();
        // Uses the same value on both axes, from -49 to 50, so each piece flies along the
        // diagonal. A draw of 70 gives an impulse of (-20, -20).
        const float push = 50.0f - static_cast<float>(gx::gxRandomInt() % 100);
        body->ApplyLinearImpulse(b2Vec2(push, push), body->GetWorldCenter(), true);
        // Spin in Box2D's radians per second, drawn from -179 to 180.
        body->SetAngularVelocity(180.0f - static_cast<float>(gx::gxRandomInt() % 360));
        // 0.6 s delay plus a 1 s fade ends with the 1.6 s wait before AfterBurst.
        fragment->runAction(
            gx::GXSequence::create(gx::GXDelayTime::create(0.6f), gx::GXFadeOut::create(1.0f), nullptr));
    }
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(1.6f),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZPlayLayer::AfterBurst)), nullptr));
    // The target leaves the course and its physics body is synced to the new spot.
    target->setPosition(GXPoint(-1000, -1000));
    B2BodyFollowSprite(target, practiceBody, GXPoint(0.5f, 0.5f));
}

// Runs 1.6 s after a burst, when the pieces are no longer visible.
void KZPlayLayer::AfterBurst()
{
    // The pieces first: the next step stops every action of the layer.
    UnvisibleBody();
    StartMatch();
}
