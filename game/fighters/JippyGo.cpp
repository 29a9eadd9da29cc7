/*
 * Builds and drives the hovering carrier. init loads a body image, a hidden dot and three sprites
 * from the 'b' animation set, stacks them, and schedules update. Each frame, update counts down a
 * random idle timer to replay the blink face and copies the body's opacity onto the face. While a
 * beam target is set, update also turns and stretches the beam from the dot to that target.
 * UpdateBeam reads the face's opacity to tell whether the carrier is fading.
 */
#include "game/fighters/JippyGo.h"

#include <cmath>

#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/shell/KZUtils.h"

namespace {

// Source added onto destination, so the beam and the wings brighten whatever lies beneath them.
const gx::_gxBlendFunc kAdditive{GL_ONE, GL_ONE};

// A missing animation leaves the sprite on its still frame instead of running a null action.
void loopAnimation(KZSpecificAnimation* set, gx::GXSprite* sprite, const char* name)
{
    if (gx::GXAnimate* animate = set->GetAnimate(name, 1.0f)) {
        sprite->runAction(gx::GXRepeatForever::create(animate));
    }
}

}  // namespace

JippyGo* JippyGo::create()
{
    auto* carrier = new JippyGo();
    if (carrier->init()) {
        carrier->autorelease();
        return carrier;
    }
    delete carrier;
    return nullptr;
}

JippyGo::~JippyGo()
{
    // The body's children (dot, face, wing) go first, then the update is unscheduled before the
    // node's own children are removed; the set retained in init is released last.
    if (m_pBodySprite) {
        m_pBodySprite->removeAllChildrenWithCleanup(true);
    }
    unscheduleUpdate();
    removeAllChildrenWithCleanup(true);
    if (m_pAnimation) {
        m_pAnimation->release();
    }
}

bool JippyGo::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    // The first blink comes three seconds after init; update then re-arms the timer.
    m_fIdleTimer = 3.0f;
    // The set is retained only after all three of its sprites exist, so an early return keeps no
    // reference to it.
    KZSpecificAnimation* set = KZSpecificAnimation::create('b', true);
    m_pBodySprite = gx::GXSprite::create("prac_1_1.png");
    m_pBeamDot = gx::GXSprite::create("Dot.png");
    if (!set || !m_pBodySprite || !m_pBeamDot) {
        gx::gxLog("The practice carrier is missing an image or its animation set");
        return false;
    }
    m_pBeamSprite = set->CreateSprite("prac_1_0_8.png");
    m_pFaceSprite = set->CreateSprite("prac_1_0_15.png");
    m_pWingSprite = set->CreateSprite("prac_1_0_0.png");
    if (!m_pBeamSprite || !m_pFaceSprite || !m_pWingSprite) {
        return false;
    }
    m_pAnimation = set;
    m_pAnimation->retain();
    if (m_pAnimation->m_pBatchNode) {
        addChild(m_pAnimation->m_pBatchNode);
    }
    const gx::GXSize body = m_pBodySprite->getContentSize();
    // StartSwing's rocking turns the body about this point, left of centre and above the middle.
    m_pBodySprite->setAnchorPoint(gx::GXPoint(0.4f, 0.7f));
    setContentSize(body);
    addChild(m_pBodySprite, 1);

    m_pBeamDot->setVisible(false);
    // The dot sits centred at the body's bottom, 3 units lower than half its own height. Hidden
    // and behind the body (z -1), it only marks where the beam starts.
    m_pBeamDot->setPosition(gx::GXPoint(body.width / 2, m_pBeamDot->getContentSize().height / 2 - 3));
    m_pBeamDot->setScale(0.5f);
    m_pBodySprite->addChild(m_pBeamDot, -1);

    // Top-middle anchor: the beam hangs from its position, so scaling Y lengthens it away from
    // that end.
    m_pBeamSprite->setAnchorPoint(gx::GXPoint(0.5f, 1.0f));
    m_pBeamSprite->setPosition(gx::GXPoint(0, -body.height / 2));
    m_pBeamSprite->setBlendFunc(kAdditive);
    addChild(m_pBeamSprite);
    loopAnimation(m_pAnimation, m_pBeamSprite, "BGEb-Connect");

    m_pFaceSprite->setPosition(gx::GXPoint(body.width / 2 - 2, body.height / 2 - 2));
    m_pBodySprite->addChild(m_pFaceSprite);

    m_pWingSprite->setBlendFunc(kAdditive);
    m_pWingSprite->setPosition(gx::GXPoint(body.width / 2 - 3, body.height - 3));
    m_pBodySprite->addChild(m_pWingSprite);
    loopAnimation(m_pAnimation, m_pWingSprite, "BGEb-Wing");
    scheduleUpdate();
    return true;
}

void JippyGo::StartSwing()
{
    // The rock goes to 15 degrees and back in 1.2 s, while the bobs run two 0.6 s rounds of up 3,
    // down 3, down 2, up 2. Each round ends where it began and both halves of the spawn last 1.2
    // s, so the loop never drifts.
    gx::GXFiniteTimeAction* rock =
        gx::GXSequence::create(gx::GXRotateTo::create(0.6f, 15.0f), gx::GXRotateTo::create(0.6f, 0.0f), nullptr);
    gx::GXFiniteTimeAction* bobs = gx::GXRepeat::create(
        gx::GXSequence::create(
            gx::GXMoveBy::create(0.15f, gx::GXPoint(0, 3)), gx::GXMoveBy::create(0.15f, gx::GXPoint(0, -3)),
            gx::GXMoveBy::create(0.15f, gx::GXPoint(0, -2)), gx::GXMoveBy::create(0.15f, gx::GXPoint(0, 2)), nullptr),
        2);
    m_pBodySprite->runAction(gx::GXRepeatForever::create(gx::GXSpawn::create(rock, bobs, nullptr)));
}

void JippyGo::PlayFace(const char* animationName)
{
    // Stopping first lets a new face cut in. The face runs once, so when it ends the
    // running-action count drops to zero, which update takes as free for a blink.
    m_pFaceSprite->stopAllActions();
    if (gx::GXAnimate* face = m_pAnimation->GetAnimate(animationName, 1.0f)) {
        m_pFaceSprite->runAction(face);
    }
}

void JippyGo::IdleFace()
{
    PlayFace("BGEb-Idle");
}

void JippyGo::WinFace()
{
    PlayFace("BGEb-Win");
}

void JippyGo::LoseFace()
{
    PlayFace("BGEb-Lose");
}

void JippyGo::update(float dt)
{
    m_fIdleTimer -= dt;
    if (m_fIdleTimer <= 0.0f) {
        // 2 plus the draw modulo 3 gives 2, 3 or 4 seconds for a non-negative draw.
        m_fIdleTimer = static_cast<float>(2 + gx::gxRandomInt() % 3);
        // A win or lose face still playing is not cut short by a blink.
        if (m_pFaceSprite->numberOfRunningActions() == 0) {
            IdleFace();
        }
    }
    // The face follows the body, so a fade of the body shows up as a face opacity below 255, which
    // is what UpdateBeam tests.
    m_pFaceSprite->setOpacity(m_pBodySprite->getOpacity());
    if (m_pBeamTarget) {
        UpdateBeam();
    }
}

void JippyGo::UpdateBeam()
{
    // Both ends pass through world space into this node's space, where the beam sprite lives.
    const gx::GXPoint from = convertToNodeSpace(m_pBeamDot->convertToWorldSpaceAR(gx::GXPoint(0, 0)));
    const gx::GXPoint to = convertToNodeSpace(m_pBeamTarget->convertToWorldSpaceAR(gx::GXPoint(0, 0)));
    m_pBeamSprite->setRotation(GetAngleBetweenPoints(from, to) - 90.0f);
    m_pBeamSprite->setPosition(from);
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    // Stretch is the distance over the sprite's unscaled height; 1 means the beam's natural
    // length.
    const float stretch = length / m_pBeamSprite->getContentSize().height;
    m_pBeamSprite->setScaleY(stretch);
    GLubyte opacity = 0;
    // When fading, the beam gets a fifth of the body's opacity (255 gives 51). Otherwise it is
    // full up to its natural length, then drops by 85 per unit of stretch: 2.5 gives 127. It
    // reaches 0 at 4 and stays 0 beyond.
    if (m_pFaceSprite->getOpacity() != 255) {
        // The carrier is fading: the beam goes with it, fainter.
        opacity = static_cast<GLubyte>(m_pBodySprite->getOpacity() / 5);
    } else if (stretch <= 1.0f) {
        opacity = 255;
    } else if (stretch < 4.0f) {
        opacity = static_cast<GLubyte>(255.0f - (stretch - 1.0f) * 85.0f);
    }
    m_pBeamSprite->setOpacity(opacity);
}
