/*
 * Keeps a tagged body sprite, with a hidden tether dot, hanging below a JippyGo carrier. init
 * builds the sprites from animation set 'b' and schedules update. On each frame, while m_bFollow
 * is set and the carrier's body is visible, update moves the node toward GetFriendsPosition once
 * the gap passes a randomized threshold. It then turns the node to face the carrier and picks one
 * of three tilt poses from the resulting rotation. Other code sets m_bSwing, which allows the
 * tilted poses; m_nTilt records the pose last started, so each pose runs only when the tilt
 * changes.
 */
#include "game/fighters/AttackDummy.h"

#include <cmath>

#include "engine/actions/GXMoveActions.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/JippyGo.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"

namespace {

// Tag given to the body sprite in init.
const int kPracticeTag = 1114;

}  // namespace

AttackDummy* AttackDummy::create(JippyGo* carrier)
{
    auto* dummy = new AttackDummy(carrier);
    // If init fails, the object is deleted rather than autoreleased, and the caller gets nullptr.
    if (dummy->init()) {
        dummy->autorelease();
        return dummy;
    }
    delete dummy;
    return nullptr;
}

AttackDummy::AttackDummy(JippyGo* carrier) : m_pCarrier(carrier) {}

AttackDummy::~AttackDummy()
{
    // The body sprite's own children (the tether dot) are cleared before this node's children. The
    // animation set is released only when init stored and retained it.
    if (m_pBodySprite) {
        m_pBodySprite->removeAllChildrenWithCleanup(true);
    }
    unscheduleUpdate();
    removeAllChildrenWithCleanup(true);
    if (m_pAnimation) {
        m_pAnimation->release();
    }
}

bool AttackDummy::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    if (!m_pCarrier) {
        gx::gxLog("The practice target needs its carrier");
        return false;
    }
    m_pGameInfo = KZGameInfo::sharedInstance();
    // When the set is null, the body is null too, so init fails before the set is ever retained.
    KZSpecificAnimation* set = KZSpecificAnimation::create('b', true);
    m_pTetherDot = gx::GXSprite::create("Dot.png");
    m_pBodySprite = set ? set->CreateSprite("prac_1_0_20.png") : nullptr;
    if (!m_pBodySprite || !m_pTetherDot) {
        gx::gxLog("The practice target is missing an image or its animation set");
        return false;
    }
    m_pAnimation = set;
    m_pAnimation->retain();
    const gx::GXSize body = m_pBodySprite->getContentSize();
    setContentSize(body);
    setAnchorPoint(gx::GXPoint(0.5f, 0.5f));
    m_pBodySprite->setTag(kPracticeTag);
    m_pBodySprite->setAnchorPoint(gx::GXPoint(0.5f, 0.5f));
    // The node takes the body's size and a centred anchor, and the body sits at its middle, so the
    // rotation in update pivots on the body's centre.
    m_pBodySprite->setPosition(gx::GXPoint(body.width / 2, body.height / 2));
    m_pTetherDot->setScale(0.5f);
    m_pTetherDot->setVisible(false);
    // The position uses the dot's unscaled height. Example: a body of 100x120 and a dot 16 high
    // give (53, 117) in body coordinates.
    m_pTetherDot->setPosition(
        gx::GXPoint(body.width / 2 + 3, body.height - m_pTetherDot->getContentSize().height / 2 + 5));
    m_pBodySprite->addChild(m_pTetherDot);
    addChild(m_pBodySprite, 0);
    m_bFollow = true;
    m_bSwing = false;
    m_nTilt = 0;
    scheduleUpdate();
    return true;
}

void AttackDummy::SetDummyPosition(const gx::GXPoint& position)
{
    setPosition(position);
    gx::gxLogDetail("set pos ; %f,%f", position.x, position.y);
}

gx::GXPoint AttackDummy::GetFriendsPosition()
{
    // x is the carrier body's world origin divided by m_fScaleX, plus half the carrier's width. y
    // is the carrier's position minus its height minus half this node's box height. Example: 500 -
    // 80 - 60/2 = 390.
    const gx::GXPoint origin = m_pCarrier->m_pBodySprite->convertToWorldSpace(gx::GXPoint(0, 0));
    const float x = origin.x / m_pGameInfo->m_fScaleX + m_pCarrier->getContentSize().width / 2;
    const float y = m_pCarrier->getPositionY() - m_pCarrier->getContentSize().height - getBoundingBox().size.height / 2;
    return gx::GXPoint(x, y);
}

void AttackDummy::Tilt(int tilt, const char* animationName)
{
    m_nTilt = tilt;
    // m_nTilt changes even when no animate is found, so update will not ask for that pose again
    // until the tilt changes.
    if (gx::GXAnimate* pose = m_pAnimation->GetAnimate(animationName, 1.0f)) {
        m_pBodySprite->runAction(pose);
    }
}

void AttackDummy::InitialAngle()
{
    Tilt(0, "BGEb-Rot0");
}

void AttackDummy::update(float)
{
    // Neither the move nor the rotation runs while following is off or the carrier's body is fully
    // transparent.
    if (!m_bFollow || m_pCarrier->m_pBodySprite->getOpacity() == 0) {
        return;
    }
    const gx::GXPoint at = getPosition();
    const gx::GXPoint friends = GetFriendsPosition();
    const float dx = std::fabs(at.x - friends.x);
    const float dy = std::fabs(at.y - friends.y);
    // Thresholds drawn afresh each frame keep the dummy from moving in lockstep.
    bool moves = dx > static_cast<float>(3 + gx::gxRandomInt() % 3);
    // The y threshold is drawn only when x did not already trigger a move.
    if (!moves) {
        moves = dy > static_cast<float>(2 + gx::gxRandomInt() % 3);
    }
    // Tilt poses run on the body sprite, not on this node, so only a move that is still running
    // here blocks a new one.
    if (moves && numberOfRunningActions() == 0) {
        // If either gap is under 10, the move is slow. Example: dx 12 and dy 4 give 0.4 s; both
        // gaps at 10 or more give 0.2 s.
        const float duration = dx < 10.0f || dy < 10.0f ? 0.4f : 0.2f;
        runAction(gx::GXMoveTo::create(duration, friends));
    }
    // The angle is taken from the position before any new move, toward the carrier's own position
    // rather than the hanging point.
    const float rotation = GetAngleBetweenPoints(at, m_pCarrier->getPosition()) + 90.0f;
    setRotation(rotation);
    // Examples: a rotation of 0 gives away 180, which is upright; 20 gives 160, which is tilt 1;
    // 170 gives 10, which is tilt 2 while swinging.
    const float away = std::fabs(rotation - 180.0f);
    if (m_nTilt != 0 && (away > 160.0f || !m_bSwing)) {
        InitialAngle();
    } else if (away > 140.0f && away <= 160.0f && m_nTilt != 1 && m_bSwing) {
        Tilt(1, "BGEb-Rot1");
    } else if (away <= 140.0f && m_nTilt != 2 && m_bSwing) {
        Tilt(2, "BGEb-Rot2");
    }
}
