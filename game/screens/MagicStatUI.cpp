/*
 * Builds and drives one fighter's magic gauge. init takes the shared game info and animation
 * tables, InitLayout hangs every part from a frame sprite (mirrored for the right-hand fighter),
 * and scheduleUpdate makes update run each frame. update eases the fill percentage towards the
 * fighter's boost, moves the wave to the surface, brightens the icon and launches bubbles. When
 * boost crosses 100 in either direction, update calls SetFullEffect once, which starts or fades
 * out the burst, glow, rings and star. PlayEfSound and StopSpriteActions are run from inside those
 * action sequences.
 */
#include "game/screens/MagicStatUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXAnimate.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXString.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZMonster.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonsterInfo.h"

namespace {

// Source and destination are added at full weight, so these parts only brighten what lies under
// them and their black areas vanish.
const gx::_gxBlendFunc kAdditive{GL_ONE, GL_ONE};
// Boost at or above this counts as full; it is also the top of the progress timer's 0–100 scale.
const float kFull = 100;
// Bubbles are launched only once boost reaches this value.
const float kBubbleStart = 20;

// A frame of the effect sheets; a missing one stands as an empty sprite so
// that the gauge still shows.
gx::GXSprite* frameSprite(KZAnimation* animation, const char* frame)
{
    gx::GXSprite* sprite = animation ? animation->CreateSprite(frame) : nullptr;
    return sprite ? sprite : gx::GXSprite::create();
}

// An animation of the effect table run once, or nothing when it is missing.
gx::GXFiniteTimeAction* animate(KZAnimation* animation, const char* name)
{
    gx::GXAnimate* action = animation ? animation->GetAnimate(name, 1) : nullptr;
    // A zero-length delay finishes at once, so SetFullEffect's spawn still gets an action when the
    // animation is absent.
    return action ? static_cast<gx::GXFiniteTimeAction*>(action) : gx::GXDelayTime::create(0);
}

}  // namespace

MagicStatUI* MagicStatUI::create(KZMonster* fighter)
{
    // Follows the engine's create pattern: a failed init releases the object and returns null,
    // otherwise it is autoreleased.
    auto* display = new MagicStatUI(fighter);
    if (!display->init()) {
        display->release();
        return nullptr;
    }
    display->autorelease();
    return display;
}

MagicStatUI::MagicStatUI(KZMonster* fighter) : m_pFighter(fighter) {}

MagicStatUI::~MagicStatUI()
{
    // Most gauge parts hang from the frame rather than from this node, so they are cleaned up
    // before the node's own children.
    if (m_pFrame) {
        m_pFrame->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
}

bool MagicStatUI::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    m_fFillLevel = 0;
    m_bFull = false;
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_pAnimation = KZAnimation::sharedInstance();
    InitLayout();
    scheduleUpdate();
    return true;
}

void MagicStatUI::InitLayout()
{
    m_pFrame = SpriteOrEmpty("ing_skillg_5.png");
    addChild(m_pFrame, 0);
    const gx::GXSize frame = m_pFrame->getContentSize();
    // A set positionFlag keeps the gauge unmirrored, with the frame's top-left corner at this
    // node's origin.
    if (m_pFighter && m_pFighter->positionFlag) {
        m_pFrame->setAnchorPoint(gx::GXPoint(0, 1));
    } else {
        // The right-hand gauge is the left one mirrored: it hangs down and
        // to the left of its corner.
        m_pFrame->setScaleX(-1);
        m_pFrame->setAnchorPoint(gx::GXPoint(1, 1));
        m_pFrame->setPositionX(-frame.width);
    }
    m_pSlot = SpriteOrEmpty("ing_skillg_0.png");
    // The socket centre sits 17 left of and 9 above the frame's middle; for a 200×100 frame it is
    // (83, 59). Slot, icons, fill, rings, glow, cover, star and burst all share it.
    const gx::GXPoint centre(frame.width / 2 - 17, frame.height / 2 + 9);
    m_pSlot->setPosition(centre);
    m_pFrame->addChild(m_pSlot, -10);

    // The character index picks the element icon; 0 is used when there is no fighter or stat
    // record.
    const int character = m_pFighter && m_pFighter->statRecord ? m_pFighter->statRecord->m_nCharIndex : 0;
    char icon[80];
    // Character 3 gives ".../ma_el_3.png"; the same file is loaded twice, once as the dark empty
    // icon and once as the fill.
    std::snprintf(icon, sizeof(icon), "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/ma_el_%d.png", character);
    m_pEmptyIcon = SpriteOrEmpty(icon);
    m_pEmptyIcon->setColor(gx::_gxColor3B{85, 85, 85});
    m_pEmptyIcon->setPosition(centre);
    m_pFrame->addChild(m_pEmptyIcon, -9);

    // Midpoint (0.5, 0) with change rate (0, 1) reveals the icon from the bottom edge upwards
    // only, so percentage reads as fill height.
    m_pFill = gx::GXProgressTimer::create(SpriteOrEmpty(icon));
    m_pFill->setType(gx::kGXProgressTimerTypeBar);
    m_pFill->setMidpoint(gx::GXPoint(0.5f, 0));
    m_pFill->setBarChangeRate(gx::GXPoint(0, 1));
    m_pFill->setPercentage(0);
    m_pFill->setColor(gx::_gxColor3B{150, 150, 150});
    m_pFill->setPosition(centre);
    m_pFrame->addChild(m_pFill, -2);

    // Two rings start invisible and only fade in while the gauge is full.
    for (int i = 0; i < 2; ++i) {
        char ring[32];
        std::snprintf(ring, sizeof(ring), "ing_skillg_9_%d.png", i);
        m_pRings[i] = SpriteOrEmpty(ring);
        m_pRings[i]->setPosition(centre);
        m_pRings[i]->setBlendFunc(kAdditive);
        m_pRings[i]->setOpacity(0);
        m_pFrame->addChild(m_pRings[i], -1);
    }
    m_pGlow = frameSprite(m_pAnimation, "ing_skillg_6_0.png");
    m_pGlow->setPosition(centre);
    m_pGlow->setOpacity(0);
    m_pGlow->setBlendFunc(kAdditive);
    m_pFrame->addChild(m_pGlow, 0);

    const gx::GXSize fill = m_pFill->getContentSize();
    m_pWave = frameSprite(m_pAnimation, "ing_skillg_3_0.png");
    // The wave is a child of the fill, centred across it; update moves its y to the surface each
    // frame.
    m_pWave->setPosition(gx::GXPoint(fill.width / 2, 10));
    if (gx::GXAnimate* wave = m_pAnimation ? m_pAnimation->GetAnimate("MagicUI-Wave", 1) : nullptr) {
        m_pWave->runAction(gx::GXRepeatForever::create(wave));
    }
    m_pWave->setOpacity(170);
    // Source alpha with destination at full weight adds the wave's colour in proportion to its
    // opacity of 170.
    m_pWave->setBlendFunc(gx::_gxBlendFunc{GL_SRC_ALPHA, GL_ONE});
    m_pFill->addChild(m_pWave);

    m_pCover = SpriteOrEmpty("ing_skillg_4.png");
    m_pCover->setPosition(centre);
    m_pFrame->addChild(m_pCover, 2);

    // Bubbles are children of the fill, so their positions are in the fill's own box, below the
    // surface height.
    for (gx::GXSprite*& bubble : m_pBubbles) {
        bubble = SpriteOrEmpty("ing_skillg_2_0.png");
        bubble->setBlendFunc(kAdditive);
        bubble->setOpacity(0);
        m_pFill->addChild(bubble, 1);
    }
    // Scale 0 hides the star until SetFullEffect starts its loop.
    m_pStar = SpriteOrEmpty("ing_skillg_8_0.png");
    m_pStar->setPosition(centre);
    m_pStar->setScale(0);
    m_pStar->setBlendFunc(kAdditive);
    m_pFrame->addChild(m_pStar, 2);

    m_pBurst = frameSprite(m_pAnimation, "ing_skillg_11_0.png");
    m_pBurst->setPosition(centre);
    // The burst waits invisible; SetFullEffect resets it to scale 1 and grows it back to 4.3.
    m_pBurst->setScale(4);
    m_pBurst->setBlendFunc(kAdditive);
    m_pBurst->setOpacity(0);
    m_pFrame->addChild(m_pBurst, 0);
}

void MagicStatUI::update(float)
{
    // The gauge freezes while there is no fighter or game info or the match is not playing.
    if (!m_pFighter || !m_pGameInfo || !m_pGameInfo->m_bPlaying) {
        return;
    }
    float shown = m_pFill->getPercentage();
    const float value = m_pFighter->boost;
    // The shown level moves 1 point a frame while more than 2 away, then snaps: shown 40, boost 50
    // gives 41 next frame; shown 49 gives 50.
    if (std::fabs(shown - value) > 2) {
        shown += shown > value ? -1 : 1;
    } else {
        shown = value;
    }
    // m_bFull makes each crossing of 100 act once rather than every frame; running tints are
    // stopped before the new one starts.
    if (value >= kFull && !m_bFull) {
        m_pFill->stopAllActions();
        m_pCover->stopAllActions();
        m_pFill->runAction(gx::GXTintTo::create(0.3f, 255, 255, 255));
        SetFullEffect(true);
        m_bFull = true;
        m_pCover->runAction(gx::GXFadeTo::create(0.3f, 100));
    } else if (value < kFull && m_bFull) {
        m_pFill->stopAllActions();
        m_pCover->stopAllActions();
        m_pFill->runAction(gx::GXTintTo::create(2.0f, 150, 150, 150));
        SetFullEffect(false);
        m_bFull = false;
        m_pCover->runAction(gx::GXFadeTo::create(0.3f, 255));
    }
    m_pFill->setPercentage(shown);
    // The level is read back from the timer, so the wave and bubbles follow the value it actually
    // holds.
    shown = m_pFill->getPercentage();
    // With a fill 80 high at 50 percent the surface is at 80 × 50 / 100 − 1 = 39.
    m_fFillLevel = m_pFill->getContentSize().height * shown / 100 - 1;
    m_pWave->setPositionY(m_fFillLevel);
    if (value >= kBubbleStart) {
        UpdateBubble();
    }
    // The wave starts at half size and grows 1/40 per boost point, reaching full size at boost 20.
    m_pWave->setScale(std::min(1.0f, 0.5f + value / 40));
    // Brightness runs from 150 when empty to 150 + 0.8 × 100 = 230 when full.
    const int colour = std::min(255, static_cast<int>(150 + 0.8f * shown));
    m_pFill->setColor(
        gx::_gxColor3B{static_cast<uint8_t>(colour), static_cast<uint8_t>(colour), static_cast<uint8_t>(colour)});
}

void MagicStatUI::SetFullEffect(bool on)
{
    if (!on) {
        // Each part fades over 0.2 s, then StopSpriteActions ends its endless rotations and loops
        // so they do not keep running unseen.
        for (gx::GXSprite* part : {m_pGlow, m_pRings[0], m_pRings[1], m_pStar}) {
            part->runAction(gx::GXSequence::create(
                gx::GXFadeTo::create(0.2f, 0),
                gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&MagicStatUI::StopSpriteActions),
                                        part),
                nullptr));
        }
        return;
    }
    PlaySound("PUS_MagicStatFull.mp3");
    // The burst fades in, plays its frames and grows from 1 to 4.3 over one second together, then
    // fades out over 0.1 s.
    m_pBurst->setScale(1);
    m_pBurst->runAction(
        gx::GXSequence::create(gx::GXSpawn::create(gx::GXFadeIn::create(0.1f), animate(m_pAnimation, "CEMS-Burst2"),
                                                   gx::GXScaleTo::create(1.0f, 4.3f), nullptr),
                               gx::GXFadeOut::create(0.1f), nullptr));
    m_pGlow->runAction(gx::GXFadeTo::create(0.2f, 210));
    if (gx::GXAnimate* wrap = m_pAnimation ? m_pAnimation->GetAnimate("CEMS-Wrap", 1) : nullptr) {
        m_pGlow->runAction(gx::GXRepeatForever::create(wrap));
    }
    // The rings turn endlessly at 10 and 45 degrees a second, so they drift against each other.
    const float speeds[2] = {10, 45};
    for (int i = 0; i < 2; ++i) {
        m_pRings[i]->runAction(gx::GXRepeatForever::create(gx::GXRotateBy::create(1.0f, speeds[i])));
        m_pRings[i]->runAction(gx::GXFadeIn::create(0.5f));
    }
    m_pStar->setScale(0);
    // Each pass plays the loop sound, fades in while easing to full size over 1 s, fades out from
    // 0.8 s, then drops to scale 0 in 0.001 s, so the star pulses about once a second.
    m_pStar->runAction(gx::GXRepeatForever::create(gx::GXSequence::create(
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&MagicStatUI::PlayEfSound),
                                gx::GXString::create("PUS_MagicStatLoop.mp3")),
        gx::GXSpawn::create(gx::GXFadeIn::create(0.1f), gx::GXEaseOut::create(gx::GXScaleTo::create(1.0f, 1.0f), 4),
                            gx::GXSequence::create(gx::GXDelayTime::create(0.8f), gx::GXFadeOut::create(0.2f), nullptr),
                            nullptr),
        gx::GXSpawn::create(gx::GXFadeOut::create(0.001f), gx::GXScaleTo::create(0.001f, 0), nullptr), nullptr)));
}

void MagicStatUI::UpdateBubble()
{
    // Width and height below 1 become 2, so the random modulos below never divide by zero; a
    // surface at 0.4 gives height 2.
    const int fillWidth = static_cast<int>(m_pFill->getContentSize().width);
    const int width = fillWidth < 1 ? 2 : fillWidth;
    const int height = static_cast<int>(m_fFillLevel) < 1 ? 2 : static_cast<int>(m_fFillLevel);
    // One bubble per 20 percent plus one, clamped to 1..5: 45 percent gives 3, 100 gives 6 clamped
    // to 5.
    const int count = std::clamp(static_cast<int>(m_pFill->getPercentage() / 20 + 1), 1, kBubbles);
    for (int i = 0; i < count; ++i) {
        gx::GXSprite* bubble = m_pBubbles[i];
        // Only idle bubbles are relaunched, so each runs one path at a time.
        if (bubble->numberOfRunningActions() != 0) {
            continue;
        }
        const int x0 = static_cast<int>(gx::gxRandomInt() % width);
        const int y0 = static_cast<int>(gx::gxRandomInt() % height);
        const int x1 = static_cast<int>(gx::gxRandomInt() % width);
        const int y1 = static_cast<int>(gx::gxRandomInt() % height);
        // Integer division turns 0..19 into 0 or 1, so a bubble travels for 3 or 4 seconds.
        const int seconds = static_cast<int>(gx::gxRandomInt() % 20) / 10 + 3;
        // Peak opacity falls between 50 and 249.
        const int opacity = static_cast<int>(gx::gxRandomInt() % 200) + 50;
        bubble->setPosition(gx::GXPoint(static_cast<float>(x0), static_cast<float>(y0)));
        const float d = static_cast<float>(seconds);
        gx::GXSequence* swell =
            gx::GXSequence::create(gx::GXScaleTo::create(1.0f, 1.5f), gx::GXScaleTo::create(1.0f, 0.8f), nullptr);
        // The fade lasts 1.5 + (d − 2.5) + 1.5 = d + 0.5 s and the swell 2 × 2 s = 4 s, so the
        // spawn lasts 4 s when d is 3 and 4.5 s when d is 4; only then is the bubble idle again.
        bubble->runAction(gx::GXSpawn::create(
            gx::GXSequence::create(gx::GXFadeTo::create(1.5f, static_cast<uint8_t>(opacity)),
                                   gx::GXDelayTime::create(d - 2.5f), gx::GXFadeTo::create(1.5f, 0), nullptr),
            gx::GXMoveTo::create(d, gx::GXPoint(static_cast<float>(x1), static_cast<float>(y1))),
            gx::GXRepeat::create(swell, 2), nullptr));
    }
}

void MagicStatUI::PlaySound(const char* file)
{
    HC::PlaySound(file);
}

// GXCallFuncO hands over a GXObject, so the name is played only when it is a GXString.
void MagicStatUI::PlayEfSound(gx::GXObject* file)
{
    if (auto* name = dynamic_cast<gx::GXString*>(file)) {
        PlaySound(name->getCString());
    }
}

void MagicStatUI::StopSpriteActions(gx::GXObject* node)
{
    if (auto* target = dynamic_cast<gx::GXNode*>(node)) {
        target->stopAllActions();
    }
}
