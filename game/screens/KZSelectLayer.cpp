/*
 * Builds the character selection screen and keeps it in step with the scroll. init clears the
 * session's match state, may offer a locked character on loan in a local arcade game, loads the
 * JSON layout and looks up its widgets, then adds the scroll, the shared stone and banner, and a
 * hidden random button placed over "ready". The scroll reports each centred entry through
 * SelectCharacterComplete, which updates the stone, the stats and the random button. The
 * transition hooks bind the confirm control to the ready spot on entry, release it on stop, and
 * drop the layout's widgets when the screen leaves.
 */
#include "game/screens/KZSelectLayer.h"

#include <cstdio>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/gxCreate.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/components/SceneReader.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/PacketRouter.h"
#include "game/screens/KZSelectScroll.h"
#include "game/screens/MagicStone.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TopMessage.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

const char kLayoutFile[] = "UI/brimvaleUI/CharSelect.json";
const int kModeArcade = 0;
const int kBoxCharacter = 10;
const int kSpareCharacter = 8;
const int kHiddenCharacter = 9;
// Caps the daily draw, so when every drawn character is unlocked or hidden the offer is skipped
// instead of looping on.
const int kTryOutDraws = 58;

// A character without a record counts as not locked here.
bool locked(KZUserInfo* user, int character)
{
    KZMonsterInfo* record = user->GetMonsterInfo(static_cast<short>(character));
    return record && !record->m_bUnlocked;
}

}  // namespace

gx::GXScene* KZSelectLayer::scene()
{
    return ScaledScene(create());
}

KZSelectLayer* KZSelectLayer::create()
{
    return gx::gxCreate<KZSelectLayer>([](KZSelectLayer* layer) { return layer->init(); });
}

// The scroll's selectors and touches are stopped before the children go, and unused textures are
// purged last, once removing the children has let them go.
KZSelectLayer::~KZSelectLayer()
{
    if (m_pScroll) {
        m_pScroll->unscheduleAllSelectors();
        m_pScroll->StopTouches();
    }
    stopAllActions();
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool KZSelectLayer::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    // Frees textures left unused by the screen before, ahead of loading this one's.
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_pUserInfo = KZUserInfo::sharedInstance();
    if (!m_pGameInfo || !m_pUserInfo) {
        gx::gxLog("[[[ERROR]]]The selection has no session or user data");
        return false;
    }
    // m_bFirstSelection starts true so the scroll's first report in a network game sends no status
    // 13.
    m_bTryOutLook = false;
    m_bFirstSelection = true;
    m_bEquipEnabled = true;
    m_bReadyEnabled = true;
    m_bStarted = false;
    // A loan character is offered only in a local game in arcade mode.
    if (m_pGameInfo->m_nNetworkGame == 0 && m_pGameInfo->m_nGameMode == kModeArcade) {
        OfferTryOut();
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_pGameInfo->ResetGameInformation(false);
    // The match the session ran, if one is still going away, is no longer current.
    g_currentPlayLayer = nullptr;
    m_pGameInfo->m_nMatchCount = 0;
    m_pGameInfo->ResetMatchState();
    m_pGameInfo->ResetScore();
    // Both signs share one place and tilt and start invisible at opacity 0; the pointer comparison
    // picks each one's image.
    for (gx::GXSprite** sign : {&m_pHiddenStatsSign, &m_pNoCharacterSign}) {
        *sign = SpriteOrEmpty(sign == &m_pHiddenStatsSign ? "ma_stat_unk.png" : "ma_stat_cos.png");
        (*sign)->setPosition(gx::GXPoint(600, 147));
        (*sign)->setRotation(-30);
        (*sign)->setOpacity(0);
        addChild(*sign, 4);
    }
    // The layout comes before the random button, which copies the ready button's position.
    LoadLayout();
    MakeScroll();
    // The stone and the banner are shared objects from the session and are added only when it has
    // them.
    if (MagicStone* stone = static_cast<MagicStone*>(m_pGameInfo->GetMagicStone())) {
        addChild(stone, 24);
        stone->MakeInitialPos();
        stone->MakeMoveIn(true);
    }
    if (TopMessage* banner = static_cast<TopMessage*>(m_pGameInfo->GetTopMessage())) {
        addChild(banner, 46);
        banner->MakeInitialPos();
    }
    // The select theme starts in onTransitionInFinished, and only when g_musicOn is set.
    HC::StopMusic();
    MakeRandomButton();
    if (IsNetworkGame()) {
        EnterNetworkGame();
    }
    return true;
}

void KZSelectLayer::OfferTryOut()
{
    int offer = -1;
    // When m_nLastTime is zero, a coin flip tries the box character first; tails, or an already
    // unlocked box character, falls through to the spare one, and no offer is made if both are
    // unlocked.
    if (m_pUserInfo->m_nLastTime == 0) {
        if (gx::gxRandomInt() % 2 == 0 && locked(m_pUserInfo, kBoxCharacter)) {
            offer = kBoxCharacter;
        } else if (locked(m_pUserInfo, kSpareCharacter)) {
            offer = kSpareCharacter;
        }
    } else if (m_pUserInfo->IsHoursPassed(24)) {
        for (int draw = 0; draw < kTryOutDraws && offer < 0; ++draw) {
            const int character = static_cast<int>(gx::gxRandomInt() % KZMonStd::kCharacterCount);
            if (character != kHiddenCharacter && locked(m_pUserInfo, character)) {
                offer = character;
            }
        }
    }
    // With no offer found, the session's try-out fields are left as they were.
    if (offer >= 0) {
        m_pGameInfo->m_bTryOut = true;
        m_pGameInfo->m_nTryOutChar = offer;
    }
}

void KZSelectLayer::LoadLayout()
{
    // The touch group is added even when the layout fails, leaving every widget pointer null; the
    // other methods check those pointers before use.
    m_pTouchGroup = gx::ui::TouchGroup::create();
    m_pTouchGroup->scheduleUpdate();
    addChild(m_pTouchGroup, 3);
    // The dynamic_cast gives null when the file's root is not a Layout.
    m_pRoot =
        dynamic_cast<gx::ui::Layout*>(gx::extension::GUIReader::sharedReader()->createWidgetFromJsonFile(kLayoutFile));
    if (!m_pRoot) {
        gx::gxLog("[[[ERROR]]]The selection layout %s cannot be read: the screen has no buttons", kLayoutFile);
        return;
    }
    TranslateLabels(m_pRoot);
    m_pTouchGroup->addWidget(m_pRoot);
    // The equip button's home is kept for EquipButtonEnable, which slides it away from and back to
    // this point.
    m_pEquipButton = FindWidget(m_pRoot, "Button_eq", kLayoutFile);
    if (m_pEquipButton) {
        m_obEquipHome = m_pEquipButton->getPosition();
    }
    m_pReadyButton = FindWidget(m_pRoot, "Button_ready", kLayoutFile);
    m_pExitButton = FindWidget(m_pRoot, "Button_exit", kLayoutFile);
    m_pPatternBackground = FindWidget(m_pRoot, "Image_patbg", kLayoutFile);
    m_pStoneSlot = FindWidget(m_pRoot, "Image_elementsinput", kLayoutFile);
    // Bars are named ProgressBar_0 to ProgressBar_5; a widget that is not a LoadingBar leaves its
    // slot null.
    for (int i = 0; i < kStatBars; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "ProgressBar_%d", i);
        m_pStatBars[i] = dynamic_cast<gx::ui::LoadingBar*>(FindWidget(m_pRoot, name, kLayoutFile));
    }
    m_pStonePanel = FindWidget(m_pRoot, "Panel_elements", kLayoutFile);
    // Stones Image_0 to Image_15 are looked up inside the stone panel, not the root.
    for (int i = 0; i < kStones; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Image_%d", i);
        m_pStones[i] = FindWidget(m_pStonePanel, name, kLayoutFile);
    }
    // Only the buttons that were found get the listener.
    for (gx::ui::Widget* button : {m_pEquipButton, m_pReadyButton, m_pExitButton}) {
        if (button) {
            button->setTouchEventListener(this, static_cast<gx::ui::TouchEventSelector>(&KZSelectLayer::buttonClick));
        }
    }
}

void KZSelectLayer::MakeScroll()
{
    m_pScroll = KZSelectScroll::create();
    addChild(m_pScroll, 13);
    const gx::GXSize size = m_pScroll->getContentSize();
    // Centres the scroll on x = 960: a width of 800 puts its left edge at 560, at height 420.
    m_pScroll->setPosition(gx::GXPoint(960 - size.width / 2, 320 + 100));
    gx::GXSprite* hide = SpriteOrEmpty("Select_Hide.png");
    // The hide sprite sits 1 pixel left of centre at height 353, drawn above the scroll (14 over
    // 13).
    hide->setPosition(gx::GXPoint(960 - hide->getContentSize().width / 2 - 1, 320 + 33));
    addChild(hide, 14);
    m_pScroll->SnapFinished();
}

void KZSelectLayer::MakeRandomButton()
{
    // Without the item no menu is made; ShowRandom and HideRandom check the menu first.
    m_pRandomItem = MakeScreenButton("ma_ready_ran_bn.png", 0.95f, 0.025f, this,
                                     static_cast<gx::GXMenuHandler>(&KZSelectLayer::RandomButtonCallback));
    if (!m_pRandomItem) {
        return;
    }
    // The menu sits at the origin so the item's position reads in layer space, on the ready
    // button's spot.
    m_pRandomMenu = gx::GXMenu::create(m_pRandomItem, nullptr);
    m_pRandomMenu->setPosition(gx::GXPoint(0, 0));
    if (m_pReadyButton) {
        m_pRandomItem->setPosition(m_pReadyButton->getPosition());
    }
    addChild(m_pRandomMenu, 5);
    // Stays hidden and disabled until the random entry is centred.
    m_pRandomMenu->setVisible(false);
    m_pRandomMenu->setEnabled(false);
}

void KZSelectLayer::RandomButtonCallback(gx::GXObject*)
{
    m_pGameInfo->m_bRandomCharacter = true;
    int character = 0;
    // Redraws until the character is not locked.
    do {
        character = static_cast<int>(gx::gxRandomInt() % KZMonStd::kCharacterCount);
    } while (locked(m_pUserInfo, character));
    ReadyWithCharacter(character);
    HC::PlaySound("ButtonClick.mp3");
}

void KZSelectLayer::ReadyWithCharacter(int character)
{
    KZMonsterInfo* record = m_pUserInfo->GetMonsterInfo(static_cast<short>(character));
    if (!record) {
        gx::gxLog("[[[ERROR]]]Character %d has no record to play", character);
        return;
    }
    // m_bReadyEnabled is forced on and the index set first, because buttonClick's ready branch
    // needs the flag and buttonsAccepted rejects an index of -1, which the random entry leaves.
    m_pRandomMenu->setEnabled(false);
    m_bReadyEnabled = true;
    m_pSelectedRecord = record;
    m_nSelectedIndex = character;
    buttonClick(m_pReadyButton, gx::ui::kTouchEventEnded);
}

void KZSelectLayer::SelectCharacterComplete(KZMonsterInfo* record)
{
    // The record is stored first because UpdateElementStone and UpdateStatus read
    // m_pSelectedRecord.
    m_pSelectedRecord = record;
    ClearMemory();
    UpdateElementStone();
    UpdateStatus();
    // A null record is the random entry: no index, and the random button appears over "ready".
    if (!record) {
        m_nSelectedIndex = -1;
        ShowRandom();
        return;
    }
    HideRandom();
    m_nSelectedIndex = record->m_nCharIndex;
    RecallCharacter();
    // In a network game every selection after the first is sent to the peer as status 13.
    if (IsNetworkGame() && !m_bFirstSelection) {
        SendGameStatus(13, 0);
    }
    m_bFirstSelection = false;
}

void KZSelectLayer::ShowRandom()
{
    if (!m_pRandomMenu) {
        return;
    }
    m_pRandomMenu->stopAllActions();
    m_pRandomMenu->setVisible(true);
    m_pRandomMenu->setEnabled(true);
    m_pRandomItem->setScale(0);
    m_pRandomItem->setOpacity(0);
    // Pops the item from scale 0 to 1.1 in 0.3 s, settles to 1.0 in 0.1 s, and fades in over 0.2
    // s.
    m_pRandomItem->runAction(gx::GXSpawn::create(
        gx::GXSequence::create(gx::GXScaleTo::create(0.3f, 1.1f), gx::GXScaleTo::create(0.1f, 1.0f), nullptr),
        gx::GXFadeTo::create(0.2f, 255), nullptr));
}

void KZSelectLayer::HideRandom()
{
    if (!m_pRandomMenu) {
        return;
    }
    // Stopping the item's actions keeps a pop under way from carrying on while hidden.
    m_pRandomItem->stopAllActions();
    m_pRandomMenu->setVisible(false);
    m_pRandomMenu->setEnabled(false);
}

void KZSelectLayer::UpdateElementStone()
{
    // Any stone in the slot goes back to the panel first; retain and release keep it alive between
    // removal and re-adding.
    if (m_pStoneSlot && m_pStoneSlot->getChildrenCount() > 0 && m_pStonePanel) {
        auto* stone = static_cast<gx::GXNode*>(m_pStoneSlot->getChildren()->objectAtIndex(0));
        stone->retain();
        m_pStoneSlot->removeChild(stone, false);
        m_pStonePanel->addChild(stone);
        stone->release();
    }
    if (!m_pSelectedRecord || !m_pStoneSlot) {
        return;
    }
    // An index outside 0 to 15, or a missing stone, leaves the slot empty, as the random entry
    // does.
    const int index = m_pSelectedRecord->m_nCharIndex;
    if (index < 0 || index >= kStones || !m_pStones[index]) {
        return;
    }
    gx::ui::Widget* stone = m_pStones[index];
    stone->retain();
    stone->removeFromParentAndCleanup(false);
    m_pStoneSlot->addChild(stone);
    stone->setPosition(gx::GXPoint(0, 0));
    stone->release();
}

void KZSelectLayer::onTransitionInFinished()
{
    gx::GXLayer::onTransitionInFinished();
    if (g_musicOn) {
        HC::PlayMusic("CM_Select.mp3", true);
    }
    // Enter or Start presses where "ready" (or the random button) stands.
    if (m_pReadyButton) {
        gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
        // Clearing and claiming the bindings lets onStopRunning tell whether they are still this
        // screen's.
        bindings->clear();
        bindings->setOwner(this);
        bindings->publish(gx::GXTouchControl::kConfirm, convertToWorldSpace(m_pReadyButton->getPosition()));
    }
}

void KZSelectLayer::onStopRunning()
{
    // The dispatcher holds the scroll until it lets it go.
    if (m_pScroll) {
        m_pScroll->StopTouches();
    }
    gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
    // Bindings another screen has taken since are left alone.
    if (bindings->owner() == this) {
        bindings->clear();
        bindings->setOwner(nullptr);
    }
    gx::GXLayer::onStopRunning();
}

void KZSelectLayer::onTransitionOutStarted()
{
    if (m_pScroll) {
        m_pScroll->StopTouches();
    }
    // The widgets go with the touch group, so their pointers are nulled right after to keep later
    // calls from reaching them.
    DropTouchGroup(m_pTouchGroup, m_pRoot);
    m_pRoot = nullptr;
    forgetWidgets();
    gx::extension::SceneReader::sharedReader();
    // The shared readers and the action manager are purged only after the layout has been dropped.
    gx::extension::SceneReader::purgeSharedReader();
    gx::extension::GUIReader::purgeSharedReader();
    gx::extension::ActionManager::purgeSharedManager();
    gx::GXLayer::onTransitionOutStarted();
}
