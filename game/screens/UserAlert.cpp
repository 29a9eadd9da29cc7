/*
 * Shows a scroll-style popup layer whose content depends on m_nKind: 0 is a character unlock, 1 is
 * an achievement with its stone reward, and any other value is a mission with a fixed 200-stone
 * reward. init builds the parts at opacity 0, and onTransitionInFinished drops the roll, shows the
 * panel and fades the parts in. With autoPlay set, an unlock closes after 2 s, while the other
 * kinds call ShowReward after 1 s. ShowReward flies stone sprites toward the global stone counter,
 * credits through UpdateCoin, and then CloseAlert rolls the scroll up, runs the optional follow-up
 * action and removes the layer. m_bCredited keeps the payment to one, whichever path reaches
 * UpdateCoin first.
 */
#include "game/screens/UserAlert.h"

#include <algorithm>
#include <cstdint>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXAnimate.h"
#include "engine/actions/GXBezierActions.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXArray.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/support/GXRandom.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/screens/MagicStone.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/AchievementStd.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonStd.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

const char kStoneImage[] = "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/st_stone.png";
const char kEffectSheet[] = "CommonEffects.plist";
const gx::_gxColor3B kBrown{89, 51, 29};
const gx::_gxColor3B kTitleBrown{129, 51, 29};
// The value of g_language that selects the larger English font sizes.
const int kEnglish = 0;
const int kMissionReward = 200;
// The user statistic that counts missions done.
const int kMissionStat = 9;

// A draw of the range 0 to n - 1 from the game's seeded source.
int randomBelow(int n)
{
    // Casting to unsigned before the modulo keeps the result in 0 to n - 1 even for a negative
    // draw. n must be positive. Example: n = 4 gives 0 to 3.
    return static_cast<int>(static_cast<uint32_t>(gx::gxRandomInt()) % static_cast<uint32_t>(n));
}

// The shared stone glint, "CEMS-Bling", from the effects sheet.
gx::GXAnimate* blingAnimate()
{
    gx::GXSpriteFrameCache* frames = gx::GXSpriteFrameCache::sharedSpriteFrameCache();
    gx::GXArray* list = gx::GXArray::create();
    // Only frames ce_ms_0 to ce_ms_5 that are already cached are collected; missing ones are
    // skipped, so the glint may have fewer than six frames.
    for (int i = 0; i < 6; ++i) {
        char name[24];
        std::snprintf(name, sizeof(name), "ce_ms_%d.png", i);
        if (gx::GXSpriteFrame* frame = frames->spriteFrameByName(name)) {
            list->addObject(frame);
        }
    }
    // When no frame is cached this returns null, and ShowReward uses a zero-length delay in its
    // place.
    if (list->count() == 0) {
        return nullptr;
    }
    // At 0.06 s per frame, a full six-frame glint lasts 0.36 s.
    return gx::GXAnimate::create(gx::GXAnimation::createWithSpriteFrames(list, 0.06f));
}

}  // namespace

UserAlert* UserAlert::create(short kind, short index, bool autoPlay, gx::GXFiniteTimeAction* action)
{
    // If init fails, the new object is released and null is returned. On success it is
    // autoreleased, so the caller must add it to a parent or retain it.
    auto* alert = new UserAlert(kind, index, autoPlay, action);
    if (!alert->init()) {
        alert->release();
        return nullptr;
    }
    alert->autorelease();
    return alert;
}

UserAlert::UserAlert(short kind, short index, bool autoPlay, gx::GXFiniteTimeAction* action)
    : m_bAutoPlay(autoPlay), m_nKind(kind), m_nIndex(index), m_pAction(action)
{
    // The follow-up action may run long after construction, from CloseAlert or EndFuncRelease, so
    // the alert keeps its own hold. onStopRunning, EndFuncRelease, FreeMe and the destructor each
    // drop that hold.
    GX_SAFE_RETAIN(m_pAction);
}

UserAlert::~UserAlert()
{
    GX_SAFE_RELEASE(m_pAction);
    if (m_pPanel) {
        m_pPanel->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
}

bool UserAlert::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    // Enabling touch leads to registerWithTouchDispatcher, which makes the alert claim touches.
    setTouchEnabled(true);
    m_pUserInfo = KZUserInfo::sharedInstance();
    InitBack();
    // Any kind other than 0 or 1 is built as a mission.
    if (m_nKind == 0) {
        InitUnlock();
    } else if (m_nKind == 1) {
        InitAchievement();
    } else {
        InitMission();
    }
    if (m_bAutoPlay) {
        HC::PlaySound("CS_Mission.mp3");
        if (m_nKind == 0) {
            // An unlock has no reward, so it skips ShowReward and simply closes after 2 s.
            scheduleOnce(static_cast<gx::GXScheduleSelector>(&UserAlert::CloseAlertLater), 2.0f);
            HC::PlaySound("CS_Unlock.mp3");
        } else {
            if (m_nKind == 1) {
                HC::PlaySound("CS_Achieve.mp3");
            }
            // Achievements and missions reveal their stones 1 s after creation.
            scheduleOnce(static_cast<gx::GXScheduleSelector>(&UserAlert::ShowReward), 1.0f);
        }
    }
    return true;
}

void UserAlert::InitBack()
{
    m_pDimmer = AddDimmer(this, 0);
    // Auto-played alerts leave the screen undimmed. onTransitionInFinished darkens the dimmer only
    // when it is visible.
    m_pDimmer->setVisible(!m_bAutoPlay);
    const gx::GXSize size = getContentSize();
    m_pPanel = SpriteOrEmpty("re_scroll.png");
    m_pPanel->setAnchorPoint(gx::GXPoint(0.5f, 1));
    m_pPanel->setOpacity(0);
    addChild(m_pPanel, 1);
    // With a top-centre anchor the panel hangs from its top edge, placed 10 points above the
    // layer's top.
    m_pPanel->setPosition(gx::GXPoint(size.width / 2, size.height + 10));
    m_pRoll = SpriteOrEmpty("re_scroll_m.png");
    m_pRoll->setAnchorPoint(gx::GXPoint(0.5f, 1));
    addChild(m_pRoll, 1);
    // The roll starts one full roll height above the top edge. Example: an 80-high roll on a
    // 640-high layer starts at y = 720, then drops to 640.
    m_pRoll->setPosition(gx::GXPoint(size.width / 2, size.height + m_pRoll->getContentSize().height));
}

gx::GXLabelTTF* UserAlert::addPanelLabel(const char* text, float width, float height, int hAlign, int vAlign,
                                         gx::GXPoint anchor, gx::GXPoint position, gx::_gxColor3B colour, float size,
                                         const char* font)
{
    gx::GXLabelTTF* label = gx::GXLabelTTF::create(text, font, size, gx::GXSize(width, height), hAlign, vAlign);
    label->setAnchorPoint(anchor);
    label->setColor(colour);
    label->setPosition(position);
    // Every panel label starts invisible so that MakeFadeInAll can reveal it with the other parts.
    label->setOpacity(0);
    m_pPanel->addChild(label, 14);
    return label;
}

void UserAlert::InitUnlock()
{
    const gx::GXSize size = getContentSize();
    m_pTitleImage = SpriteOrEmpty("re_ul_tx.png");
    m_pTitleImage->setAnchorPoint(gx::GXPoint(0.5f, 1));
    m_pTitleImage->setOpacity(0);
    addChild(m_pTitleImage, 3);
    m_pTitleImage->setPosition(gx::GXPoint(size.width / 2, size.height - 20));
    m_pLight = SpriteOrEmpty("eq_pt_ic.png");
    m_pLight->setAnchorPoint(gx::GXPoint(0.46f, 0.48f));
    m_pLight->setOpacity(0);
    addChild(m_pLight, 1);
    m_pLight->setPosition(gx::GXPoint(size.width / 2, size.height - 235));
    // The light behind the character turns 180 degrees every 2 s for as long as it exists.
    m_pLight->runAction(gx::GXRepeatForever::create(gx::GXRotateBy::create(2.0f, 180)));
    // Example: index 3 loads "CharSd3.png".
    m_pCharImage = SpriteOrEmpty(gx::GXString::createWithFormat("CharSd%d.png", m_nIndex)->getCString());
    m_pCharImage->setScale(0.5f);
    m_pCharImage->setOpacity(0);
    addChild(m_pCharImage, 2);
    m_pCharImage->setPosition(gx::GXPoint(size.width / 2, size.height - 235));
    auto* table = new KZMonStd();
    gx::GXString* name = table->GetCharName(m_nIndex);
    delete table;
    // A missing character name leaves the title label empty.
    m_pTitleLabel = gx::GXLabelTTF::create(name ? name->getCString() : "", "brimvale.ttf", 35);
    m_pTitleLabel->setColor(kBrown);
    m_pTitleLabel->setOpacity(0);
    addChild(m_pTitleLabel, 14);
    m_pTitleLabel->setPosition(gx::GXPoint(size.width / 2, size.height - 320));
}

void UserAlert::InitAchievement()
{
    // The rank is read only for an index inside the statistics table; otherwise rank 0 is used.
    const int rank =
        m_pUserInfo && m_nIndex >= 0 && m_nIndex < KZUserInfo::kStatCount ? m_pUserInfo->m_nAchievement[m_nIndex] : 0;
    AchievementStd table;
    // The reward and the target both come from the current rank, so a higher rank shows that
    // rank's values.
    m_nReward = table.GetAchievementReward(m_nIndex, rank);
    const int target = table.GetAchievementCondition(m_nIndex, rank);
    const bool english = g_language == kEnglish;
    const char* font = GetFontName()->getCString();
    const gx::GXSize size = getContentSize();
    const gx::GXSize panel = m_pPanel->getContentSize();
    m_pTitleImage = SpriteOrEmpty("re_ach_tx.png");
    m_pTitleImage->setAnchorPoint(gx::GXPoint(0.5f, 1));
    m_pTitleImage->setOpacity(0);
    addChild(m_pTitleImage, 3);
    m_pTitleImage->setPosition(gx::GXPoint(size.width / 2, size.height - 20));
    char key[32];
    // The title uses the key "userStat" plus the index, and the description uses the same key with
    // a trailing "d".
    std::snprintf(key, sizeof(key), "%s%d", "userStat", m_nIndex);
    m_pTitleLabel = addPanelLabel(GetLocalizedString("userstat", key)->getCString(), panel.width - 30, 140, 1, 1,
                                  gx::GXPoint(0.5f, 0.5f), gx::GXPoint(panel.width / 2, panel.height - 150),
                                  kTitleBrown, english ? 35 : 30, font);
    std::snprintf(key, sizeof(key), "%s%dd", "userStat", m_nIndex);
    gx::GXString* text =
        gx::GXString::createWithFormat("%s\n[Target : %d]", GetLocalizedString("userstat", key)->getCString(), target);
    m_pTextLabel = addPanelLabel(text->getCString(), panel.width - 50, 100, 1, 1, gx::GXPoint(0, 1),
                                 gx::GXPoint(30, panel.height - 190), kBrown, english ? 25 : 20, font);
    m_pStoneIcon = SpriteOrEmpty(kStoneImage);
    m_pStoneIcon->setOpacity(0);
    m_pPanel->addChild(m_pStoneIcon, 14);
    m_pStoneIcon->setPosition(gx::GXPoint(120, panel.height - 300));
    // The reward's box runs from its place to the panel's right margin, not
    // a panel's width past it.
    m_pRewardLabel =
        addPanelLabel(gx::GXString::createWithFormat("x %d", m_nReward)->getCString(), panel.width - 160 - 25, 100, 0,
                      1, gx::GXPoint(0, 0.5f), gx::GXPoint(160, panel.height - 300), kBrown, 45, "brimvale.ttf");
}

void UserAlert::InitMission()
{
    // A mission always pays the fixed amount, never a rank-based one.
    m_nReward = kMissionReward;
    const bool english = g_language == kEnglish;
    const char* font = GetFontName()->getCString();
    const gx::GXSize panel = m_pPanel->getContentSize();
    m_pTitleImage = SpriteOrEmpty("sm_tx.png");
    m_pTitleImage->setAnchorPoint(gx::GXPoint(0.5f, 1));
    m_pTitleImage->setOpacity(0);
    // Unlike the other kinds, the mission title image is a child of the panel and is placed in
    // panel coordinates.
    m_pPanel->addChild(m_pTitleImage, 3);
    m_pTitleImage->setPosition(gx::GXPoint(panel.width / 2, panel.height - 20));
    char key[32];
    std::snprintf(key, sizeof(key), "%s%d", "userStat", m_nIndex);
    // Vertical alignment 0 here, unlike 1 for the achievement title, changes where the text sits
    // inside its 100-high box.
    m_pTitleLabel = addPanelLabel(GetLocalizedString("userstat", key)->getCString(), panel.width - 50, 100, 1, 0,
                                  gx::GXPoint(0.5f, 0.5f), gx::GXPoint(panel.width / 2, panel.height - 180),
                                  kTitleBrown, english ? 35 : 30, font);
    std::snprintf(key, sizeof(key), "%s%dd", "userStat", m_nIndex);
    m_pTextLabel =
        addPanelLabel(GetLocalizedString("userstat", key)->getCString(), panel.width - 60, 100, 1, 1, gx::GXPoint(0, 1),
                      gx::GXPoint(30, panel.height - 160), kBrown, english ? 25 : 20, font);
    m_pStoneIcon = SpriteOrEmpty(kStoneImage);
    m_pStoneIcon->setScale(0.7f);
    m_pStoneIcon->setOpacity(0);
    m_pPanel->addChild(m_pStoneIcon, 14);
    m_pStoneIcon->setPosition(gx::GXPoint(220, panel.height - 315));
    m_pRewardLabel =
        addPanelLabel(gx::GXString::createWithFormat("x%d", m_nReward)->getCString(), panel.width - 240 - 25, 100, 0, 1,
                      gx::GXPoint(0, 0.5f), gx::GXPoint(240, panel.height - 315), kBrown, 45, "brimvale.ttf");
}

void UserAlert::registerWithTouchDispatcher()
{
    // Together with gxTouchBegan returning true, the swallow flag claims each touch that reaches
    // this delegate.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -129, true);
}

bool UserAlert::gxTouchBegan(gx::GXTouch*, gx::GXEvent*)
{
    // Claiming every touch keeps input from reaching anything under the alert while it is open.
    return true;
}

void UserAlert::onTransitionInFinished()
{
    MakeInitialPos();
    const gx::GXSize size = getContentSize();
    // The roll drops for 0.1 s and then vanishes. The panel appears after the same 0.1 s, so the
    // panel seems to unroll from it, and then the parts fade in over 0.3 s.
    m_pRoll->runAction(gx::GXSequence::create(
        gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.1f, gx::GXPoint(size.width / 2, size.height))),
        gx::GXFadeOut::create(0.01f), nullptr));
    PlaySound("CS_Scroll.mp3");
    m_pPanel->runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(0.1f), gx::GXFadeIn::create(0.01f),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&UserAlert::MakeFadeInAll)), nullptr));
    if (m_pDimmer->isVisible()) {
        // The dimmer rises to 150 of 255, which darkens the screen without hiding it.
        m_pDimmer->runAction(gx::GXFadeTo::create(0.1f, 150));
    }
    // A manual mission does not close itself. After 2 s, EndFuncRelease runs the follow-up action
    // on this layer.
    if (m_nKind == 2 && !m_bAutoPlay) {
        runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(2.0f),
            gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&UserAlert::EndFuncRelease)), nullptr));
    }
}

// An alert that leaves before its stones land still pays them, once; its
// follow-up goes with it, and so does the hold its target has on the screen.
void UserAlert::onStopRunning()
{
    // Unlocks pay nothing, so only reward kinds credit here. The m_bCredited flag turns this into
    // a no-op if the stones were already paid.
    if (m_bAutoPlay && m_nKind != 0) {
        UpdateCoin();
    }
    // Nulling the action means that a later CloseAlert or EndFuncRelease will not run it.
    GX_SAFE_RELEASE_NULL(m_pAction);
    gx::GXLayer::onStopRunning();
}

void UserAlert::MakeInitialPos()
{
    setPosition(PopupCoverPosition(this));
}

void UserAlert::ShowReward(float)
{
    // With no reward there is nothing to fly: this still records the achievement or mission
    // through UpdateCoin, then closes after 0.5 s.
    if (m_nReward == 0) {
        UpdateCoin();
        scheduleOnce(static_cast<gx::GXScheduleSelector>(&UserAlert::CloseAlertLater), 0.5f);
        return;
    }
    // One stone flies per 20 of reward, up to 20 stones. Example: 200 gives 10 and 1000 gives 20.
    // A reward below 20 flies none, and the two timers below then run from their starting values.
    const int count = std::min(m_nReward / 20, 20);
    HC::PlaySound("MS_Chime.mp3");
    gx::GXPoint target = m_pStoneIcon->getPosition();
    // Without a global counter, the stones fly back to their own icon. With one, the counter
    // icon's world origin is converted into panel space as the target.
    if (g_magicStone && g_magicStone->getStoneIcon()) {
        target = m_pPanel->convertToNodeSpace(g_magicStone->getStoneIcon()->convertToWorldSpace(gx::GXPoint(0, 0)));
    }
    // Loading the sheet makes the ce_ms frames available for the stones and the glint.
    gx::GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kEffectSheet);
    // earliest and latest track the first and last landing times. Each stone's delay is 0 to 0.2 s
    // and its flight 0.3 to 0.5 s, so each lands between 0.3 and 0.7 s.
    float earliest = 1.0f;
    float latest = 0.1f;
    const gx::GXPoint from = m_pStoneIcon->getPosition();
    for (int i = 0; i < count; ++i) {
        gx::GXSprite* stone = gx::GXSprite::createWithSpriteFrameName("ce_ms_0.png");
        if (!stone) {
            stone = SpriteOrEmpty(kStoneImage);
        }
        m_pPanel->addChild(stone, 16);
        stone->setPosition(from);
        // The start scale is 0.3 to 0.6, and it grows by 0.2 over 2 s.
        const float scale = 0.3f + static_cast<float>(randomBelow(4)) / 10;
        stone->setRotation(static_cast<float>(randomBelow(50) - 25));
        // Scatter offsets are even numbers from -30 to 28 on each axis.
        const float dx = static_cast<float>(2 * (randomBelow(30) - 15));
        const float dy = static_cast<float>(2 * (randomBelow(30) - 15));
        const float delay = static_cast<float>(randomBelow(3)) / 10;
        const float flight = 0.3f + static_cast<float>(randomBelow(3)) / 10;
        earliest = std::min(earliest, delay + flight);
        latest = std::max(latest, delay + flight);
        // The curve ends at the target and is shaped by the scattered point and by a point at x
        // 150 with y from -200 to 399.
        gx::_gxBezierConfig curve{target, gx::GXPoint(from.x + dx, from.y + dy),
                                  gx::GXPoint(150, static_cast<float>(-200 + randomBelow(600)))};
        stone->runAction(gx::GXSpawn::create(
            gx::GXSequence::create(gx::GXDelayTime::create(delay),
                                   gx::GXEaseSineInOut::create(gx::GXBezierTo::create(flight, curve)),
                                   gx::GXFadeOut::create(0.1f), nullptr),
            gx::GXFadeIn::create(0.05f), gx::GXScaleTo::create(2.0f, scale + 0.2f), nullptr));
        gx::GXFiniteTimeAction* glint = blingAnimate();
        // The quick burst to the scattered point and the glint run alongside the delayed flight
        // above.
        stone->runAction(gx::GXSpawn::create(
            gx::GXEaseSineInOut::create(gx::GXMoveTo::create(0.3f, gx::GXPoint(from.x + dx, from.y + dy))),
            glint ? glint : gx::GXDelayTime::create(0), nullptr));
        // Each stone's arrival sound is timed to its own landing.
        PlaySound("MS_Arrive.mp3", delay + flight);
    }
    // The alert closes half a second after the last stone lands.
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(latest + 0.5f),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&UserAlert::CloseAlert)), nullptr));
    // Credit comes when the first stone lands.
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(earliest),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&UserAlert::UpdateCoin)), nullptr));
}

void UserAlert::CloseAlertLater(float)
{
    // Matches the schedule selector's signature so scheduleOnce can call CloseAlert.
    CloseAlert();
}

void UserAlert::CloseAlert()
{
    HC::PlaySound("CS_Page.mp3");
    const gx::GXSize size = getContentSize();
    gx::GXArray* steps = gx::GXArray::create();
    // The roll faded out after dropping, so it is shown again before it moves back up off the top.
    // The follow-up action then runs inside this sequence, and FreeMe runs only after it ends.
    steps->addObject(gx::GXFadeIn::create(0.01f));
    steps->addObject(gx::GXEaseSineInOut::create(
        gx::GXMoveTo::create(0.1f, gx::GXPoint(size.width / 2, size.height + m_pRoll->getContentSize().height))));
    if (m_pAction) {
        steps->addObject(m_pAction);
    }
    steps->addObject(gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&UserAlert::FreeMe)));
    m_pRoll->runAction(gx::GXSequence::create(steps));
    // The panel vanishes at once while MakeFadeOutAll fades each part over 0.05 s.
    m_pPanel->runAction(gx::GXSpawn::create(
        gx::GXFadeOut::create(0.01f),
        gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&UserAlert::MakeFadeOutAll)), nullptr));
    m_pDimmer->runAction(gx::GXFadeOut::create(0.1f));
}

void UserAlert::MakeFadeInAll()
{
    MakeFadeAll(0);
}

void UserAlert::MakeFadeOutAll()
{
    MakeFadeAll(1);
}

void UserAlert::MakeFadeAll(short mode)
{
    for (gx::GXNode* node : {static_cast<gx::GXNode*>(m_pTitleImage), static_cast<gx::GXNode*>(m_pCharImage),
                             static_cast<gx::GXNode*>(m_pLight), static_cast<gx::GXNode*>(m_pTitleLabel),
                             static_cast<gx::GXNode*>(m_pTextLabel), static_cast<gx::GXNode*>(m_pStoneIcon),
                             static_cast<gx::GXNode*>(m_pRewardLabel)}) {
        // Parts that are null are skipped.
        if (node) {
            MakeFade(mode, node);
        }
    }
}

void UserAlert::MakeFade(short mode, gx::GXNode* node)
{
    // Mode 0 fades in over 0.3 s, and any other mode fades out over 0.05 s.
    if (mode == 0) {
        node->runAction(gx::GXFadeIn::create(0.3f));
    } else {
        node->runAction(gx::GXFadeOut::create(0.05f));
    }
}

void UserAlert::PlaySound(const char* file)
{
    HC::PlaySound(file);
}

void UserAlert::PlaySound(const char* file, float delay)
{
    // The file name is wrapped in a GXString so it can travel through GXCallFuncO to PlayEfSound.
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(delay),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&UserAlert::PlayEfSound),
                                gx::GXString::create(file)),
        nullptr));
}

void UserAlert::PlayEfSound(gx::GXObject* file)
{
    // An object that is not a GXString plays nothing.
    if (auto* name = dynamic_cast<gx::GXString*>(file)) {
        PlaySound(name->getCString());
    }
}

void UserAlert::UpdateCoin()
{
    // The timer, the zero-reward path and onStopRunning can all reach this method, and only the
    // first call pays.
    if (m_bCredited) {
        return;
    }
    // The flag is set before the user-info check, so a call without user info also counts as done.
    m_bCredited = true;
    if (!m_pUserInfo) {
        return;
    }
    // The writes below are made while this batch object is alive.
    KZUserInfo::WriteBatch batch(m_pUserInfo);
    if (m_nKind == 1) {
        m_pUserInfo->UpdateAchievement(m_nIndex);
    } else if (m_nKind == 2) {
        // The mission is counted with its stones, so it is never paid twice.
        m_pUserInfo->UpdateUserStat(kMissionStat, 1);
    }
    // Paying through the global counter updates the shown stones. Without the counter, the amount
    // goes straight into user info.
    if (g_magicStone) {
        g_magicStone->UpdateCoin(m_nReward);
    } else {
        m_pUserInfo->UpdateCoin(m_nReward);
    }
}

void UserAlert::EndFuncRelease()
{
    if (m_pAction) {
        runAction(m_pAction);
        // After the action starts, the alert's hold is dropped and nulled, so CloseAlert and
        // FreeMe do not use it again.
        GX_SAFE_RELEASE_NULL(m_pAction);
    }
}

void UserAlert::FreeMe()
{
    GX_SAFE_RELEASE_NULL(m_pAction);
    // The follow-up hold is dropped before the layer removes itself and its children.
    removeFromParentAndCleanup(true);
}
