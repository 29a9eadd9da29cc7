/*
 * Runs the tournament screen. init rebuilds up to eight TourCards from the shared KZGameInfo
 * record, lays them out as a page or as the bracket, and builds the bottom menu that slides up at
 * the end. A fresh layer brings in the round title and the cards after the scene transition, then
 * starts pairing. A layer returning with a slot marked 2 in m_nTourFirst shows everything in place
 * and pairs those cards again. The per-slot m_nTourFirst and m_nTourSecond entries carry the
 * page's state between layers. PlaceHomeButton and PublishHome keep the confirm binding on the
 * home button, and WithdrawHome drops it.
 */
#include "game/screens/TourLayer.h"

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/fighters/KZAnimation.h"
#include "game/online/KZLeaderBoard.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/MagicStone.h"
#include "game/screens/MessageBox.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TourCard.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

using namespace gx;

namespace {

// Written into the session's game mode on init.
const int kModeTournament = 4;
// Page spots: slots 0 to 3 on the left half, 4 to 7 on the right, each pair side by side. Odd
// slots face left, so partners face each other.
const GXPoint kPagePositions[8] = {{120, 400}, {320, 400}, {120, 150}, {320, 150},
                                   {640, 400}, {840, 400}, {640, 150}, {840, 150}};

GXCallFunc* call(TourLayer* layer, void (TourLayer::*member)())
{
    return GXCallFunc::create(layer, static_cast<GXCallFuncSelector>(member));
}

// The round's title: the rounds of 8 and fewer share the bracket's.
GXSprite* roundTitle(int round)
{
    // Round 16 gives tour_b16.png; round 4 gives tour_b8.png.
    return SpriteOrEmpty(GXString::createWithFormat("tour_b%d.png", round <= 8 ? 8 : round)->getCString());
}

}  // namespace

GXScene* TourLayer::scene()
{
    return ScaledScene(TourLayer::create());
}

TourLayer* TourLayer::create()
{
    auto* layer = new TourLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

TourLayer::~TourLayer()
{
    if (m_pVideoPanel) {
        // The kept recording thumbnail lives on in the session.
        m_pVideoPanel->removeAllChildrenWithCleanup(true);
    }
    unscheduleAllSelectors();
    unscheduleUpdate();
    GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool TourLayer::init()
{
    if (!GXLayer::init()) {
        return false;
    }
    m_nMyPlace = 32;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_pUserInfo = KZUserInfo::sharedInstance();
    m_pAnimation = KZAnimation::sharedInstance();
    m_pGameInfo->m_nGameMode = kModeTournament;
    m_pGameInfo->m_nSubMode = -1;

    // The flash is an animation's first frame, kept invisible at opacity 0, drawn with additive
    // blending at five times size over the centre. Without KZAnimation there is no flash.
    m_pFlash = m_pAnimation ? m_pAnimation->CreateFirstFrameSprite("CE-BoomAirLight") : nullptr;
    if (m_pFlash) {
        m_pFlash->setOpacity(0);
        m_pFlash->setScale(5.0f);
        m_pFlash->setBlendFunc(_gxBlendFunc{GL_ONE, GL_ONE});
        m_pFlash->setPosition(m_pGameInfo->m_obWinCenter);
        addChild(m_pFlash, 10);
    }
    m_pLeaderBoard = IOS_TO_CPP::KZLeaderBoard::sharedInstance();
    // A round of −1 means no tournament is under way, so a new one is set up.
    if (m_pGameInfo->m_nTourState == -1) {
        m_pGameInfo->InitTourInformation();
    }
    // Any slot marked 2 sets m_bReturning. It must be known before the background and the cards
    // are built, since both read it.
    for (int slot = 0; slot < 8; ++slot) {
        m_bReturning = m_bReturning || m_pGameInfo->m_nTourFirst[slot] == 2;
    }
    InitBackground();
    InitCards();
    InitMenu();
    return true;
}

void TourLayer::InitBackground()
{
    const GXPoint centre = m_pGameInfo->m_obWinCenter;
    m_pBackground = SpriteOrEmpty("tour_bg.png");
    m_pBackground->setPosition(centre);
    addChild(m_pBackground, 0);

    m_pRoundTitle = roundTitle(m_pGameInfo->m_nTourState);
    // Its resting spot below the top edge. RunTitleEntrance computes the same point, so both must
    // change together.
    m_pRoundTitle->setPosition(GXPoint(480, 640 - m_pRoundTitle->getContentSize().height / 1.5f));
    m_pRoundTitle->setOpacity(m_bReturning ? 255 : 0);
    addChild(m_pRoundTitle, 0);

    if (m_pGameInfo->m_nTourState <= 8) {
        m_pBracketFrame = SpriteOrEmpty("tour_8set.png");
        m_pBracketFrame->setPosition(centre);
        addChild(m_pBracketFrame, 0);
    }
}

void TourLayer::InitCards()
{
    KZGameInfo* info = m_pGameInfo;
    const int round = info->m_nTourState;
    int slot = 0;
    // Entrants are read in order and fill slots from 0 until eight are taken.
    for (int entrant = 0; entrant < KZGameInfo::kTourSlots && slot < 8; ++entrant) {
        const int result = info->m_nTourValue[entrant];
        // An entrant is shown if it has no result yet, if it is alive with this round as its
        // result, if the round is 8 and its result is 1 to 8, or, on return, if this slot held it
        // before. m_nTourSecond[slot] is read before this pass writes it.
        const bool takes = result == 0 || (result == round && info->m_bTourAlive[entrant]) ||
                           (round == 8 && result >= 1 && result <= 8) ||
                           (m_bReturning && entrant == info->m_nTourSecond[slot]);
        if (!takes) {
            continue;
        }
        // ShowNextPage calls this again, so the previous page's card in the slot is removed first.
        if (m_pCards[slot]) {
            m_pCards[slot]->removeFromParentAndCleanup(true);
        }
        TourCard* card = TourCard::create(&info->m_aTourInfo[entrant], entrant == info->m_nTourMySlot);
        // Bracket cards are smaller than page cards, 0.28 against 0.4. Facing is set only after
        // create because init resets it, and FaceLeft needs the scale already set.
        const float scale = round > 8 ? 0.4f : 0.28f;
        card->setScale(scale);
        card->m_fBaseScale = scale;
        card->m_bFaceRight = true;
        // On pages odd slots turn left toward their partner; in the bracket the right column,
        // slots 4 to 7, turns left.
        if ((round > 8 && slot % 2 == 1) || (round <= 8 && slot >= 4)) {
            card->FaceLeft();
        }
        card->m_nSlot = slot;
        card->m_nResult = result;
        card->m_nEntrant = entrant;
        // A fresh page ends with every slot at 1. A returning layer keeps the stored states,
        // except that an out entrant's slot becomes 0.
        if (!info->m_bTourAlive[entrant]) {
            info->m_nTourFirst[slot] = 0;
        }
        // The slot remembers its entrant, so a returning layer can rebuild the same page.
        info->m_nTourSecond[slot] = entrant;
        if (!m_bReturning) {
            info->m_nTourFirst[slot] = 1;
        }
        addChild(card, 3);
        if (!info->m_bTourAlive[entrant]) {
            card->SetLoseColor(false);
        }
        m_pCards[slot] = card;
        ++slot;
    }
    // On return the two slots marked 2 become the pair again.
    if (m_bReturning) {
        PairCardsIn(2);
    }
    PlaceCards();
}

void TourLayer::PlaceCards()
{
    const int round = m_pGameInfo->m_nTourState;
    for (TourCard* card : m_pCards) {
        if (!card) {
            continue;
        }
        if (round <= 8) {
            card->MakeBracketPos(true);
        } else {
            card->m_obHome = kPagePositions[card->m_nSlot];
            card->setPosition(card->m_obHome);
        }
        // A fresh page starts off-screen, with home kept, for ShowCards to slide in.
        if (!m_bReturning) {
            card->MoveOut(false);
        }
    }
}

void TourLayer::InitMenu()
{
    m_pHomeButton =
        MakeScreenButton("ing_home_bn.png", 0.9f, 0.05f, this, static_cast<GXMenuHandler>(&TourLayer::menuCallback));
    m_pRateButton =
        MakeScreenButton("option_rate_bn.png", 0.9f, 0.1f, this, static_cast<GXMenuHandler>(&TourLayer::menuCallback));
    // The menu starts empty and takes only the buttons that were built.
    m_pBottomMenu = GXMenu::create(nullptr);
    if (m_pHomeButton) {
        m_pHomeButton->setAnchorPoint(GXPoint(0, 0));
        m_pHomeButton->setPosition(GXPoint(0, 0));
        m_pBottomMenu->addChild(m_pHomeButton);
    }
    if (m_pRateButton) {
        m_pRateButton->setAnchorPoint(GXPoint(1, 0));
        m_pRateButton->setPosition(GXPoint(960, 0));
        // The rate button stays hidden and disabled until ShowEndMenu offers it.
        m_pRateButton->setVisible(false);
        m_pRateButton->setEnabled(false);
        m_pBottomMenu->addChild(m_pRateButton);
    }
    m_pRateLabel = GXSprite::create("arc_ending_rate.png");
    if (m_pRateLabel) {
        const GXSize size = m_pRateLabel->getContentSize();
        m_pRateLabel->setPosition(GXPoint(960 - 1.77f * size.width, size.height / 1.77f));
        m_pRateLabel->setOpacity(0);
        addChild(m_pRateLabel, 10);
    }
    // The menu waits 300 points below the screen; ShowEndMenu slides it up to y 0.
    m_pBottomMenu->setPosition(GXPoint(0, -300));
    addChild(m_pBottomMenu, 10);
}

void TourLayer::onTransitionInFinished()
{
    GXLayer::onTransitionInFinished();
    run();
    if (!m_bReturning) {
        RunTitleEntrance();
        // Cards slide in after 1 s and pairing begins at 1.5 s. m_bBusy stays set until
        // StartPairing clears it.
        runAction(GXSequence::create(GXDelayTime::create(1.0f), call(this, &TourLayer::ShowCards), nullptr));
        m_bBusy = true;
        runAction(GXSequence::create(GXDelayTime::create(1.5f), call(this, &TourLayer::StartPairing), nullptr));
    }
    HC::PlayMusic("CM_PlayFull.mp3", true);
    // The track starts even with music off and is paused at once.
    if (!g_musicOn) {
        HC::PauseMusic();
    } else {
        gxaudio::AudioEngine::sharedEngine()->setBackgroundMusicVolume(0.17f);
    }
}

void TourLayer::RunTitleEntrance()
{
    const GXPoint home(480, 640 - m_pRoundTitle->getContentSize().height / 1.5f);
    m_pRoundTitle->setPosition(m_pGameInfo->m_obWinCenter);
    m_pRoundTitle->setOpacity(0);
    m_pRoundTitle->setScale(2.0f);
    // After 0.1 s the go sound plays and the title fades in over 0.2 s. After a 0.2 s wait it
    // shrinks from 2 to 1 in 0.2 s, turns a full circle in two halves and moves to its spot.
    m_pRoundTitle->runAction(GXSequence::create(
        GXDelayTime::create(0.1f),
        GXCallFuncO::create(this, static_cast<GXCallFuncOSelector>(&TourLayer::PlayEfSound),
                            GXString::create("CS_GoSound.mp3")),
        GXFadeTo::create(0.2f, 255), GXDelayTime::create(0.2f),
        GXSpawn::create(GXScaleTo::create(0.2f, 1.0f),
                        GXSequence::create(GXRotateBy::create(0.1f, 180), GXRotateBy::create(0.1f, 180), nullptr),
                        GXMoveTo::create(0.2f, home), nullptr),
        nullptr));
}

void TourLayer::onStopRunning()
{
    // The binding is dropped first, so no later screen keeps this layer's confirm point.
    WithdrawHome();
    PayReward();
    GXLayer::onStopRunning();
}

bool TourLayer::gxTouchBegan(GXTouch*, GXEvent*)
{
    // Claiming every touch on a swallowing delegate keeps touches from passing on to delegates
    // behind this layer.
    return true;
}

void TourLayer::registerWithTouchDispatcher()
{
    GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void TourLayer::PlaySound(const char* file)
{
    HC::PlaySound(file);
}

void TourLayer::PlaySound(const char* file, float delay)
{
    // The callback takes a GXObject, so the name travels as a GXString.
    runAction(GXSequence::create(GXDelayTime::create(delay),
                                 GXCallFuncO::create(this, static_cast<GXCallFuncOSelector>(&TourLayer::PlayEfSound),
                                                     GXString::createWithFormat("%s", file)),
                                 nullptr));
}

void TourLayer::PlayEfSound(GXObject* name)
{
    // Any object other than a GXString is ignored.
    if (auto* text = dynamic_cast<GXString*>(name)) {
        PlaySound(text->getCString());
    }
}

void TourLayer::run()
{
    // Unscheduling first means a repeated call only restarts the update.
    unscheduleUpdate();
    scheduleUpdate();
}

void TourLayer::ShowCards()
{
    for (TourCard* card : m_pCards) {
        if (card) {
            card->MoveIn();
        }
    }
    PlaySound("CS_Scroll.mp3");
}

void TourLayer::HideCards()
{
    for (TourCard* card : m_pCards) {
        if (card) {
            card->MoveOut(true);
        }
    }
}

void TourLayer::ShowNextPage()
{
    // Rebuilds the slots from the round now in the record.
    InitCards();
    // The page may be the bracket, whose cards reach down into the corner
    // where the home button of a player already out has stood.
    PlaceHomeButton();
    ShowCards();
    // Pairing waits 0.3 s, the length of MoveIn.
    runAction(GXSequence::create(GXDelayTime::create(0.3f), call(this, &TourLayer::StartPairing), nullptr));
}

void TourLayer::StartPairing()
{
    SelectNextPair();
    // m_bBusy clears only after the first pair is chosen.
    m_bBusy = false;
}

void TourLayer::ShowEndMenu()
{
    if (m_bEndShown) {
        return;
    }
    m_bEndShown = true;
    PlaceHomeButton();
    // The rate offer appears only when the app is unrated, m_nMyPlace is below 2, and both the
    // label and the button exist.
    if (m_pRateLabel && m_pUserInfo->IsAppRated() == 0 && m_nMyPlace < 2 && m_pRateButton) {
        m_pRateLabel->runAction(GXSequence::create(GXDelayTime::create(0.1f), GXFadeTo::create(0.2f, 255), nullptr));
        m_pRateButton->setEnabled(true);
        m_pRateButton->setVisible(true);
    }
    // The binding is published only when the slide ends. HomePoint reads the button's world
    // position, which until then is still below the screen.
    m_pBottomMenu->runAction(GXSequence::create(GXEaseSineIn::create(GXMoveTo::create(0.3f, GXPoint(0, 0))),
                                                call(this, &TourLayer::PublishHome), nullptr));
    HC::PlaySound("PageMove.mp3");
}

void TourLayer::onKeyBack()
{
    // The home button comes up with the end menu; before, the tournament
    // goes on and Escape is kept from the screens under it.
    if (m_bEndShown && m_pHomeButton && m_pHomeButton->isEnabled()) {
        menuCallback(m_pHomeButton);
    }
}

void TourLayer::menuCallback(GXObject* sender)
{
    if (m_bButtonLock) {
        return;
    }
    if (auto* node = dynamic_cast<GXNode*>(sender)) {
        // Any node sender pulses to 1.2 and back in 0.2 s.
        node->runAction(GXSequence::create(GXScaleTo::create(0.1f, 1.2f), GXScaleTo::create(0.1f, 1.0f), nullptr));
    }
    if (sender == m_pHomeButton) {
        // Nothing is given up by a player who is out or a tournament that is over.
        if (m_pGameInfo->m_nTourState < 2 || IsKnockedOut()) {
            runAction(GXSequence::create(GXDelayTime::create(0.3f), call(this, &TourLayer::GoToMainMenu), nullptr));
        } else {
            addChild(
                MessageBox::create(call(this, &TourLayer::GoToMainMenu), call(this, &TourLayer::ReleaseButtonLock),
                                   GameMessage(0, false)->getCString(), GameMessage(0, true)->getCString(), 0, nullptr),
                46);
        }
        HC::PlaySound("ButtonSub.mp3");
        // Only cancelling the box clears the lock; while it is set, every click is ignored.
        m_bButtonLock = true;
        return;
    }
    if (sender != m_pRateButton) {
        return;
    }
    if (m_pUserInfo->IsAppRated() == 0) {
        // An unrated app pays 3000 coins once, through the magic stone when one exists and
        // otherwise straight to the user's balance. Then the flag is set and the button removed.
        if (g_magicStone) {
            g_magicStone->UpdateCoin(3000);
        } else {
            m_pUserInfo->UpdateCoin(3000);
        }
        m_pUserInfo->SetAppRated();
        if (g_magicStone) {
            g_magicStone->MakeMoveIn(false);
        }
        m_pLeaderBoard->RateThisApp();
        m_pRateButton->setEnabled(false);
        m_pRateButton->setVisible(false);
        m_bButtonLock = false;
    }
    // The rate label fades even when the app was already rated.
    if (m_pRateLabel) {
        m_pRateLabel->runAction(GXFadeTo::create(0.3f, 0));
    }
    HC::PlaySound("ButtonSub.mp3");
}

void TourLayer::ReleaseButtonLock()
{
    m_bButtonLock = false;
}

void TourLayer::GoToMainMenu()
{
    // Pending sequences and schedules are stopped so none fires during the fade, and the reward is
    // paid before the scene changes.
    stopAllActions();
    unscheduleAllSelectors();
    unscheduleUpdate();
    PayReward();
    ReplaceSceneWithFade(KZMainLayer::scene());
}

void TourLayer::PairCardsIn(int state)
{
    // The pair is cleared first. With fewer than two matching cards it stays empty, and matching
    // cards after the second are ignored. The two found cards point at each other as opponents.
    m_pCardA = m_pCardB = nullptr;
    for (TourCard* card : m_pCards) {
        if (!card || m_pGameInfo->m_nTourFirst[card->m_nSlot] != state) {
            continue;
        }
        if (!m_pCardA) {
            m_pCardA = card;
        } else if (!m_pCardB) {
            m_pCardB = card;
        }
    }
    if (m_pCardA && m_pCardB) {
        m_pCardA->m_pOpponent = m_pCardB;
        m_pCardB->m_pOpponent = m_pCardA;
    } else {
        m_pCardA = m_pCardB = nullptr;
    }
}

void TourLayer::PlaceHomeButton()
{
    if (!m_pHomeButton) {
        return;
    }
    // While the bracket stands its cards fill the screen's sides down to the
    // foot: the home button comes up between them, in the middle. The podium
    // takes the middle, and the button its corner.
    const bool bracket = !m_pPodium && m_pGameInfo->m_nTourState <= 8;
    // Taken before the move, to tell whether the binding was published at the old spot.
    const GXPoint pressedAt = HomePoint();
    m_pHomeButton->setAnchorPoint(bracket ? GXPoint(0.5f, 0) : GXPoint(0, 0));
    m_pHomeButton->setPosition(bracket ? GXPoint(480, 0) : GXPoint(0, 0));
    // Enter follows the button; a notice over the screen that holds Enter
    // gives it back to the button where it stands now.
    GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    // Only bindings this layer owns, and only with a confirm entry, are touched.
    if (bindings->owner() != this || !bindings->has(GXTouchControl::kConfirm)) {
        return;
    }
    // If confirm still points at the old spot it is published again at the new one. Otherwise each
    // message box on the screen is told the button's old and new point.
    if (bindings->pointOf(GXTouchControl::kConfirm).equals(pressedAt)) {
        PublishHome();
        return;
    }
    for (GXObject* child : *getChildren()) {
        if (auto* notice = dynamic_cast<MessageBox*>(child)) {
            notice->FormerConfirmMoved(pressedAt, HomePoint());
        }
    }
}

GXPoint TourLayer::HomePoint() const
{
    const GXSize size = m_pHomeButton->getContentSize();
    // The centre of the button's content, in world points.
    return m_pHomeButton->convertToWorldSpace(GXPoint(size.width / 2, size.height / 2));
}

void TourLayer::PublishHome()
{
    if (!m_pHomeButton) {
        return;
    }
    // Enter or Start goes home, as a click on the button would.
    GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    // All other bindings are cleared and this layer becomes their owner.
    bindings->clear();
    bindings->setOwner(this);
    bindings->publish(GXTouchControl::kConfirm, HomePoint());
}

void TourLayer::WithdrawHome()
{
    GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    // Only this layer's own bindings are cleared, so another screen's stay intact.
    if (bindings->owner() == this) {
        bindings->clear();
        bindings->setOwner(nullptr);
    }
}

bool TourLayer::IsKnockedOut() const
{
    const int mine = m_pGameInfo->m_nTourMySlot;
    // The slot is range-checked before indexing. A player still alive, or out with a place below
    // 8, is not knocked out.
    return mine >= 0 && mine < KZGameInfo::kTourSlots && !m_pGameInfo->m_bTourAlive[mine] &&
           m_nMyPlace >= kKnockedOutPlace;
}

void TourLayer::TellKnockedOut()
{
    // A notice with no callbacks, shown at the same depth as the home confirmation.
    MessageBox* notice = MessageBox::create(nullptr, nullptr, GetLocalizedString("gameplay", "tourout")->getCString(),
                                            GetLocalizedString("gameplay", "touroutd")->getCString(), 0, nullptr);
    if (notice) {
        addChild(notice, 46);
    }
}

bool TourLayer::IsPlayerCard(const TourCard* card) const
{
    // A null card is never the player's.
    return card && card->m_nEntrant == m_pGameInfo->m_nTourMySlot;
}
