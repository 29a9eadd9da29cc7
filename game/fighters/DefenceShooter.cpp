/*
 * Assembles a cannon node from five sprites plus a muzzle flash taken from animation set 'a'. The
 * invisible frame parents the wheel, cover and cannon, and the barrel and flash hang under the
 * cannon, so effects run on the cannon carry them along. ShowMe and HideMe change only the four
 * visible parts. ShootBall plays the recoil, the flash and the sounds, and clears m_bMoveSound.
 * Other code sets m_bMoveSound; while it is set, update plays a rolling sound each time the node
 * has moved far enough from where that sound last played.
 */
#include "game/fighters/DefenceShooter.h"

#include <cmath>

#include "audio/AudioEngine.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteBatchNode.h"
#include "game/fighters/KZSpecificAnimation.h"
#include "game/shell/KZGameInfo.h"

namespace {

// The squash of the cannon as it appears and as it fires.
gx::GXFiniteTimeAction* squash()
{
    // Widens for 0.2 s, stretches tall for 0.1 s, then settles to scale 1 over 0.1 s, 0.4 s in
    // all. A new sequence is built on each call, so every runAction gets its own action object.
    return gx::GXSequence::create(gx::GXScaleTo::create(0.2f, 1.1f, 0.9f), gx::GXScaleTo::create(0.1f, 0.9f, 1.1f),
                                  gx::GXScaleTo::create(0.1f, 1.0f), nullptr);
}

}  // namespace

DefenceShooter* DefenceShooter::create()
{
    auto* shooter = new DefenceShooter();
    if (shooter->init()) {
        shooter->autorelease();
        return shooter;
    }
    delete shooter;
    return nullptr;
}

DefenceShooter::~DefenceShooter()
{
    // The cannon's children (barrel and flash) and the frame's children are cleared before this
    // node's own; then the set retained in init is released.
    if (m_pCannonSprite) {
        m_pCannonSprite->removeAllChildrenWithCleanup(true);
    }
    if (m_pFrameSprite) {
        m_pFrameSprite->removeAllChildrenWithCleanup(true);
    }
    unscheduleUpdate();
    removeAllChildrenWithCleanup(true);
    if (m_pAnimation) {
        m_pAnimation->release();
    }
}

bool DefenceShooter::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    m_bArmed = false;
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_pFrameSprite = gx::GXSprite::create("DefenceBody.png");
    m_pWheelSprite = gx::GXSprite::create("prac_00_2.png");
    m_pCoverSprite = gx::GXSprite::create("prac_00_3.png");
    m_pCannonSprite = gx::GXSprite::create("prac_00_1.png");
    m_pBarrelSprite = gx::GXSprite::create("prac_00_0.png");
    m_pAnimation = KZSpecificAnimation::create('a', true);
    // Clearing m_pAnimation stops the destructor from releasing a set that was never retained.
    if (!m_pFrameSprite || !m_pWheelSprite || !m_pCoverSprite || !m_pCannonSprite || !m_pBarrelSprite ||
        !m_pAnimation) {
        gx::gxLog("The practice cannon is missing an image or its animation set");
        m_pAnimation = nullptr;
        return false;
    }
    m_pAnimation->retain();
    const gx::GXSize frame = m_pFrameSprite->getContentSize();
    // The frame stays at opacity 0 and only gives the node its size; neither HideMe nor ShowMe
    // touches it.
    m_pFrameSprite->setOpacity(0);
    addChild(m_pFrameSprite);
    setContentSize(frame);
    m_pWheelSprite->setPosition(gx::GXPoint(frame.width / 2, frame.height / 2));
    m_pFrameSprite->addChild(m_pWheelSprite, 1);
    m_pCoverSprite->setPosition(gx::GXPoint(frame.width / 2.5f - 3, frame.height / 2 + 27));
    m_pFrameSprite->addChild(m_pCoverSprite, 2);
    m_pCannonSprite->setPosition(gx::GXPoint(frame.width / 2, frame.height));
    m_pFrameSprite->addChild(m_pCannonSprite, 0);
    const float cannonWidth = m_pCannonSprite->getContentSize().width;
    // The muzzle point is in the cannon's coordinates and is shared by the barrel and the flash.
    // Example: a frame 100 high and a barrel 40 high give y = 130.
    const gx::GXPoint muzzle(cannonWidth / 2, frame.height + m_pBarrelSprite->getContentSize().height - 10);
    m_pBarrelSprite->setPosition(muzzle);
    m_pCannonSprite->addChild(m_pBarrelSprite, -1);
    // The set's batch node, if it has one, is attached to this node.
    if (m_pAnimation->m_pBatchNode) {
        addChild(m_pAnimation->m_pBatchNode);
    }
    // The flash is optional; ShootBall checks for it before running the effect.
    m_pFlashSprite = m_pAnimation->CreateSprite("p_c_0.png");
    if (m_pFlashSprite) {
        m_pFlashSprite->setPosition(muzzle);
        m_pFlashSprite->setScale(2.0f);
        // A bottom-centre anchor makes the scaled flash grow upward from the muzzle.
        m_pFlashSprite->setAnchorPoint(gx::GXPoint(0.5f, 0.0f));
        m_pFlashSprite->setOpacity(0);
        m_pCannonSprite->addChild(m_pFlashSprite);
    }
    // No rolling sound plays until other code turns this flag on.
    m_bMoveSound = false;
    scheduleUpdate();
    return true;
}

void DefenceShooter::update(float)
{
    if (!m_bMoveSound) {
        return;
    }
    const gx::GXPoint at = getPosition();
    // Example: moving from (100, 200) to (135, 200) gives dx 35 > 30, so the sound plays and (135,
    // 200) becomes the new reference.
    if (std::fabs(at.x - m_oLastSoundPos.x) > 30.0f || std::fabs(at.y - m_oLastSoundPos.y) > 47.0f) {
        PlaySound("CF_AFMove.mp3");
        m_oLastSoundPos = at;
    }
}

void DefenceShooter::ShootBall()
{
    // Firing turns the rolling sound off until other code sets the flag again.
    m_bMoveSound = false;
    m_pCannonSprite->runAction(squash());
    // The barrel drops 30 in 0.1 s and returns 30 over 0.2 s, so it ends where it started.
    m_pBarrelSprite->runAction(gx::GXSequence::create(gx::GXMoveBy::create(0.1f, gx::GXPoint(0, -30)),
                                                      gx::GXMoveBy::create(0.2f, gx::GXPoint(0, 30)), nullptr));
    if (m_pFlashSprite) {
        if (gx::GXFiniteTimeAction* flash = m_pAnimation->GetEffectAction("BGEa-Boom", 2.2f, 2.2f, 1.0f, 0.1f, 0.15f)) {
            m_pFlashSprite->runAction(flash);
        }
    }
    PlaySound("CF_AFFire.mp3");
    PlaySound("CF_AFReload.mp3");
}

void DefenceShooter::HideMe()
{
    // Hiding is instant: opacity is set directly, with no fade.
    for (gx::GXSprite* part : {m_pWheelSprite, m_pCoverSprite, m_pCannonSprite, m_pBarrelSprite}) {
        part->setOpacity(0);
    }
    m_bShown = false;
}

void DefenceShooter::ShowMe()
{
    // The 0.2 s sound delay matches the delay before the squash below, so the sound lands with the
    // bounce.
    PlaySound("CF_AFAppear.mp3", 0.2f);
    for (gx::GXSprite* part : {m_pWheelSprite, m_pCoverSprite, m_pCannonSprite, m_pBarrelSprite}) {
        part->runAction(gx::GXFadeIn::create(0.3f));
    }
    m_pCannonSprite->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.2f), squash(), nullptr));
    m_bShown = true;
}

gx::GXPoint DefenceShooter::GetShootingPosition()
{
    // Converting (0,0) with convertToWorldSpaceAR gives the cannon's anchor point in world space;
    // each axis is then divided by its own game scale.
    const gx::GXPoint world = m_pCannonSprite->convertToWorldSpaceAR(gx::GXPoint(0, 0));
    return gx::GXPoint(world.x / m_pGameInfo->m_fScaleX, world.y / m_pGameInfo->m_fScaleY);
}

void DefenceShooter::PlaySound(const char* file)
{
    gxaudio::AudioEngine::sharedEngine()->playEffect(file);
}

void DefenceShooter::PlaySound(const char* file, float delay)
{
    // An action of the shooter, so stopping the shooter's actions cancels it.
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(delay),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&DefenceShooter::PlayEfSound),
                                gx::GXString::createWithFormat("%s", file)),
        nullptr));
}

void DefenceShooter::PlayEfSound(gx::GXObject* text)
{
    // Objects that are not GXString are ignored without sound.
    if (auto* file = dynamic_cast<gx::GXString*>(text)) {
        PlaySound(file->getCString());
    }
}
