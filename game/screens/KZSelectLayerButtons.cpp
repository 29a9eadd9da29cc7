/*
 * Handles the selection screen's buttons and what they lead to. buttonClick acts on touch end
 * only, filtered by buttonsAccepted, and sends equip, ready and exit to their paths. Ready runs
 * StartMatch, which locks the screen and either hands off to the network path, sends a tournament
 * entrant to the bracket, or fills the first fighter's record and starts the match. Equip opens
 * the dressing screen and lends it the preview; the enable methods animate the buttons in and out.
 */
#include <algorithm>

#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/platform/GXCommon.h"
#include "engine/support/GXRandom.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/widgets/Button.h"
#include "game/online/PacketRouter.h"
#include "game/screens/ArcadeStart.h"
#include "game/screens/KZEquipLayer.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/KZSelectScroll.h"
#include "game/screens/MessageBox.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TourLayer.h"
#include "game/screens/UserAlert.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

const int kModeTournament = 4;
const int kModeArena = 5;
const char kReadyImage[] = "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/ma_ready_bn.png";
const char kTryOutImage[] = "ma_ready_try_bn.png";
const float kPreviewHeight = 215;
// Tag by which an open dressing screen is found.
const int kEquipmentTag = 1515;

// These two characters get set level 0 and no part when lent.
bool wearsNothing(int character)
{
    return character == 9 || character == 15;
}

}  // namespace

bool KZSelectLayer::buttonsAccepted(gx::GXObject* sender)
{
    // Exit is accepted even after the match started or while the scroll moves.
    if (sender == m_pExitButton) {
        return true;
    }
    // Equip and ready need an unstarted screen, a real character (not -1), touch enabled, and an
    // idle, enabled scroll.
    return !m_bStarted && m_nSelectedIndex != -1 && isTouchEnabled() && m_pScroll && m_pScroll->isIdle() &&
           m_pScroll->isEnabled();
}

void KZSelectLayer::buttonClick(gx::GXObject* sender, gx::ui::TouchEventType type)
{
    // Only the ready button clicks on touch began; actions wait for touch end.
    if (type == gx::ui::kTouchEventBegan && sender == m_pReadyButton) {
        HC::PlaySound("ButtonClick.mp3");
    }
    if (type != gx::ui::kTouchEventEnded || !buttonsAccepted(sender)) {
        return;
    }
    if (sender == m_pEquipButton && m_bEquipEnabled) {
        OpenEquipment();
        HC::PlaySound("ButtonSub.mp3");
    } else if (sender == m_pReadyButton && m_bReadyEnabled) {
        StartMatch();
    } else if (sender == m_pExitButton) {
        // A local game outside arena mode leaves at once; a network or arena game first asks in a
        // message box that calls GoSelect on yes.
        if (m_pGameInfo->m_nNetworkGame == 0 && m_pGameInfo->m_nGameMode != kModeArena) {
            GoSelect();
        } else {
            addChild(MessageBox::create(
                         gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&KZSelectLayer::GoSelect)),
                         nullptr, GameMessage(0, false)->getCString(), GameMessage(0, true)->getCString(), 0, nullptr),
                     16);
        }
        HC::PlaySound("ButtonSub.mp3");
    }
}

void KZSelectLayer::onKeyBack()
{
    // Goes through buttonClick so Escape gets the same confirmation as the exit button.
    if (m_pExitButton) {
        buttonClick(m_pExitButton, gx::ui::kTouchEventEnded);
    }
}

void KZSelectLayer::OpenEquipment()
{
    // One dressing screen at a time: it holds the preview while it is open.
    if (getChildByTag(kEquipmentTag)) {
        return;
    }
    KZEquipLayer* equipment = KZEquipLayer::create(m_pSelectedRecord);
    if (!equipment) {
        return;
    }
    addChild(equipment, 15, kEquipmentTag);
    if (IsNetworkGame()) {
        SendGameStatus(12, 0);
    }
    if (!m_pPreview) {
        return;
    }
    const float height = m_pPreview->getContentSize().height;
    // Shrinks the preview to 215 high but never enlarges it: 430 gives 0.5, 100 gives 1; a zero
    // height keeps 1, and character 0 always uses 0.8.
    float scale = height > 0 ? std::min(kPreviewHeight / height, 1.0f) : 1.0f;
    if (m_nSelectedIndex == 0) {
        scale = 0.8f;
    }
    m_pPreview->setScale(scale);
    // Retained across removal so the preview outlives this layer's hold until the dressing screen
    // takes it.
    m_pPreview->retain();
    removeChild(m_pPreview, false);
    equipment->TakePreview(m_pPreview);
    m_pPreview->release();
}

void KZSelectLayer::StartMatch()
{
    // Set first so buttonsAccepted rejects any further equip or ready touch.
    m_bStarted = true;
    m_pScroll->StopTouches();
    EquipButtonEnable(false);
    ReadyButtonEnable(false);
    if (IsNetworkGame()) {
        StartNetworkMatch();
        return;
    }
    m_pGameInfo->m_nPosition = 1;
    // The tournament path skips FillOwnRecord, so no loan outfit and no saved choice.
    if (m_pGameInfo->m_nGameMode == kModeTournament) {
        // The entrant plays as the stored character stands; the bracket draws its opponents.
        m_pGameInfo->m_aMonsterInfo[0].SetMonsterInfo(static_cast<short>(m_nSelectedIndex),
                                                      m_pSelectedRecord->GetMonsterInfo(), false);
        ReplaceSceneWithFade(TourLayer::scene());
        return;
    }
    FillOwnRecord();
    StartNextMatch();
}

void KZSelectLayer::FillOwnRecord()
{
    const short character = static_cast<short>(m_nSelectedIndex);
    KZMonsterInfo& own = m_pGameInfo->m_aMonsterInfo[0];
    own.SetMonsterInfo(character, m_pSelectedRecord->GetMonsterInfo(), false);
    if (m_pGameInfo->IsTryOutChar(character)) {
        // A loan is dressed at random: heads gives set level 4 with item 5, tails level 3 with
        // item 3, replacing the stored outfit.
        const bool best = gx::gxRandomInt() % 2 == 0;
        short setLevel = best ? 4 : 3;
        short item = best ? 5 : 3;
        if (wearsNothing(character)) {
            setLevel = 0;
            item = KZMonStd::kNoPart;
        }
        own.GenerateAIMonsterInfo(character, setLevel, item);
        return;
    }
    // Only a character of one's own is saved as the last choice; the batch spans the field write
    // and SaveEnv.
    KZUserInfo::WriteBatch batch(m_pUserInfo);
    m_pUserInfo->m_nSelectedChar = character;
    m_pUserInfo->SaveEnv();
}

void KZSelectLayer::GoSelect()
{
    if (IsNetworkGame()) {
        // Tells the peer and ends the connection.
        SendGameStatus(14, 0);
    }
    // Leaves for the main screen.
    ReplaceSceneWithFade(KZMainLayer::scene());
}

void KZSelectLayer::EquipButtonEnable(bool enable)
{
    m_bEquipEnabled = enable;
    if (!m_pEquipButton) {
        return;
    }
    m_pEquipButton->stopAllActions();
    // Disabled, the button slides 200 to the right of its home over 0.3 s; enabled, it slides
    // back.
    const gx::GXPoint target = enable ? m_obEquipHome : m_obEquipHome + gx::GXPoint(200, 0);
    m_pEquipButton->runAction(gx::GXMoveTo::create(0.3f, target));
}

void KZSelectLayer::ReadyButtonEnable(bool enable)
{
    auto* ready = dynamic_cast<gx::ui::Button*>(m_pReadyButton);
    if (m_pSelectedRecord && ready) {
        // Swaps the ready image only when the loan state changes, tracked by m_bTryOutLook.
        const bool offer = m_pGameInfo->IsTryOutChar(m_pSelectedRecord->m_nCharIndex);
        if (offer && !m_bTryOutLook) {
            ready->loadNormalTexture(kTryOutImage, 0);
            m_bTryOutLook = true;
        } else if (!offer && m_bTryOutLook) {
            ready->loadNormalTexture(kReadyImage, 0);
            m_bTryOutLook = false;
        }
    }
    // The animation runs only when the enabled state actually changes.
    if (enable == m_bReadyEnabled) {
        return;
    }
    m_bReadyEnabled = enable;
    if (!m_pReadyButton) {
        return;
    }
    m_pReadyButton->stopAllActions();
    // Enabling grows to 1.1 in 0.3 s then settles to 1.0 in 0.1 s; disabling grows in 0.1 s then
    // shrinks to 0 in 0.3 s; both fade over 0.2 s.
    m_pReadyButton->runAction(gx::GXSpawn::create(
        gx::GXSequence::create(gx::GXScaleTo::create(enable ? 0.3f : 0.1f, 1.1f),
                               gx::GXScaleTo::create(enable ? 0.1f : 0.3f, enable ? 1.0f : 0.0f), nullptr),
        gx::GXFadeTo::create(0.2f, enable ? 255 : 0), nullptr));
}

void KZSelectLayer::CharUnlocked()
{
    addChild(UserAlert::create(0, static_cast<short>(m_nSelectedIndex), true, nullptr), 16);
}

void KZSelectLayer::forgetWidgets()
{
    m_pEquipButton = m_pReadyButton = m_pExitButton = m_pPatternBackground = nullptr;
    m_pStoneSlot = m_pStonePanel = nullptr;
    std::fill(std::begin(m_pStones), std::end(m_pStones), nullptr);
    std::fill(std::begin(m_pStatBars), std::end(m_pStatBars), nullptr);
}
