/*
 * Runs the overlay shown when a match ends: it dims the screen, poses the fighters, plays the win
 * and lose animations, then walks a staged flow before sliding in a bottom menu. init books
 * scores, total and best score, decides which panels and buttons exist, and pays the reward at
 * once when none is owed; onStopRunning pays on leaving. update() drives flowState: 1 queues
 * CheckMission, MissionComplete sets 3, 3 queues CheckAchievements or calls AchievementComplete,
 * which sets 5, 5 queues CheckUnlock, and UnlockComplete closes at kFlowDone. The layer swallows
 * all touches at priority 0; the menu registers at kMenuPriority.
 */
#include "game/screens/KZFinishLayer.h"

#include <cmath>

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/foundation/gxCreate.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/animation/GXArmatureAnimation.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZMonster.h"
#include "game/fighters/KZSheetFormat.h"
#include "game/fighters/MagicDummy.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/KZLeaderBoard.h"
#include "game/screens/KZFinishSteps.h"
#include "game/screens/MagicStone.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

using namespace gx;
using namespace finish;

namespace {

// Touch priority given to the bottom menu; the layer's own delegate is registered at 0.
const int kMenuPriority = -130;
// Home, rematch and third-button images; CreateBottomMenu swaps the third for network matches and
// arcade clears.
const char kBottomImages[3][20] = {"ing_home_bn.png", "ing_rematch_bn.png", "ing_news_bn.png"};
// Animation indices for KZMonster::PlayAnimation: idle pose, win and lose.
const int kActionIdle = 10;
const int kActionWin = 14;
const int kActionLose = 15;

// Fighter in slot 0 or 1 of the current match, or null when no match layer is set.
KZMonster* fighterInSlot(int slot)
{
    KZPlayLayer* match = g_currentPlayLayer;
    return match ? match->monsters[slot] : nullptr;
}

}  // namespace

bool KZFinishLayer::s_bShareBonusTaken = false;

KZFinishLayer* KZFinishLayer::create()
{
    return gxCreate<KZFinishLayer>([](KZFinishLayer* layer) { return layer->init(); });
}

// Withdraws the buttons, empties the holder nodes and reward icons, stops every schedule, drops
// the touch delegate and releases textures no longer in use.
KZFinishLayer::~KZFinishLayer()
{
    WithdrawButtons();
    for (GXNode* holder :
         {static_cast<GXNode*>(videoPanel), static_cast<GXNode*>(resultPanel), static_cast<GXNode*>(endingBoard)}) {
        if (holder) {
            holder->removeAllChildrenWithCleanup(true);
        }
    }
    for (GXSprite* icon : rewardIcons) {
        if (icon) {
            icon->removeAllChildrenWithCleanup(true);
        }
    }
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    unscheduleUpdate();
    GXDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    GXTextureCache::sharedTextureCache()->removeUnusedTextures();
    gxLogDetail("Terminate Finish layer");
}

bool KZFinishLayer::init()
{
    if (!GXLayer::init()) {
        return false;
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    gameInfo = KZGameInfo::sharedInstance();
    userInfo = KZUserInfo::sharedInstance();
    animation = KZAnimation::sharedInstance();
    leaderBoard = IOS_TO_CPP::KZLeaderBoard::sharedInstance();
    if (!gameInfo || !userInfo) {
        gxLog("[[[ERROR]]]The finish layer needs the session and the user data");
        return false;
    }
    magicDummy = MagicDummy::create();
    if (magicDummy) {
        addChild(magicDummy, 14);
        magicDummy->setPosition(GXPoint(480, 320));
    }
    elapsed = 0;
    soloPractice = gameInfo->IsSoloPractice();
    networkMatch = gameInfo->m_nNetworkGame != 0;
    actionComplete = false;
    statChanged = false;
    arcadeCleared = false;

    // Slot 0 is this player; a tie does not count as won, because won needs a strict lead.
    const int own = gameInfo->m_nScore[0];
    const int opponent = gameInfo->m_nScore[1];
    won = own > opponent;
    if (won) {
        // Only a win calls RecordRunFacts; arcadeCleared stays false otherwise, and the share test
        // and the bottom menu read it.
        RecordRunFacts();
    }
    gameInfo->m_fTotalScore += static_cast<float>(own);
    gameInfo->m_fTotalLost += static_cast<float>(opponent);
    if (own > gameInfo->m_nBestScore) {
        gameInfo->m_nBestScore = own;
    }
    const int mode = gameInfo->m_nGameMode;
    // Share button for a won arcade clear, any practice, or a lost survival run, never in a
    // network match.
    if (((arcadeCleared && won) || mode == kModePractice || (mode == kModeSurvival && !won)) && !networkMatch) {
        CreateShareButton();
    }
    InitBack();
    CreateBottomMenu();
    if (MagicStone* stone = static_cast<MagicStone*>(gameInfo->GetMagicStone())) {
        addChild(stone, 14);
        stone->MakeInitialPos();
        stone->MakeMoveIn(false);
    }
    scheduleUpdate();
    flowState = 0;
    introDone = false;
    busy = false;
    if (mode == kModeSurvival || mode == kModeArena || networkMatch || soloPractice) {
        CreateResultPanel();
    }
    gameInfo->m_bReady[0] = gameInfo->m_bReady[1] = false;
    CreateRewardIcons();
    if (userInfo->m_nRecording == 1 && !networkMatch) {
        CreateVideoPanel();
    }
    rewardStones = ComputeReward();
    if (rewardStones <= 0) {
        // Nothing to pay: the records need not wait for the stones.
        UpdateCoin();
    }
    return true;
}

void KZFinishLayer::onStopRunning()
{
    // Leaving before the stones landed still pays them, with the records, once.
    UpdateCoin();
    GXLayer::onStopRunning();
}

void KZFinishLayer::InitBack()
{
    {
        // One flat colour over the whole screen: four bits a channel hold it.
        const GXAlphaPixelFormatScope sheetFormat(kKZSheetPixelFormat);
        dimSprite = GXSprite::create("UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/fadeout.png");
    }
    if (!dimSprite) {
        gxLog("[[[ERROR]]]The finish layer has no dimming sheet");
        return;
    }
    addChild(dimSprite, 0);
    dimSprite->setOpacity(0);
    // The layer takes the sheet's size and centres it; the sheet starts transparent and fades to
    // 150 in onTransitionInFinished.
    const GXSize size = dimSprite->getContentSize();
    setContentSize(size);
    dimSprite->setPosition(GXPoint(size.width / 2, size.height / 2));
}

// Normal and pressed states are separate sprites of one file; if either fails to load, the error
// is logged and null returned.
GXMenuItemSprite* KZFinishLayer::MakeItem(const char* file, float selectedScale, GXMenuHandler handler)
{
    // Every finish shows its buttons: they stay loaded for the next match's.
    GXTextureCache::sharedTextureCache()->keepWhileUnused(file);
    GXSprite* normal = GXSprite::create(file);
    GXSprite* selected = GXSprite::create(file);
    if (!normal || !selected) {
        gxLog("[[[ERROR]]]The finish button %s is missing", file);
        return nullptr;
    }
    // The pressed look of every overlay button: grey and a little smaller, centred.
    const GXSize size = selected->getContentSize();
    selected->setColor(_gxColor3B{166, 166, 166});
    selected->setScale(selectedScale);
    // The offset keeps the shrunk image centred: at scale 0.9 and width 200, x = 200 × 0.1 / 2 =
    // 10.
    selected->setPosition(GXPoint(size.width * (1 - selectedScale) / 2, size.height * (1 - selectedScale) / 2));
    return GXMenuItemSprite::create(normal, selected, this, handler);
}

// Three buttons, anchored left, centre and right at x 0, 480 and 960; the menu starts at y -300
// and UnlockComplete slides it to 0.
void KZFinishLayer::CreateBottomMenu()
{
    const char* images[3] = {kBottomImages[0], kBottomImages[1], kBottomImages[2]};
    if (networkMatch) {
        images[kThirdButton] = "ing_changec_bn.png";
    } else if (arcadeCleared && won) {
        images[kThirdButton] = "option_rate_bn.png";
        rateHint = GXSprite::create("arc_ending_rate.png");
        if (rateHint) {
            const GXSize hint = rateHint->getContentSize();
            rateHint->setPosition(GXPoint(960 - hint.width * 1.77f, hint.height / 1.77f));
            rateHint->setOpacity(0);
            addChild(rateHint, 2);
        }
    }
    const GXPoint anchors[3] = {GXPoint(0, 0), GXPoint(0.5f, 0), GXPoint(1, 0)};
    GXArray* items = GXArray::create();
    for (int i = 0; i < 3; ++i) {
        bottomItems[i] = MakeItem(images[i], 0.9f, static_cast<GXMenuHandler>(&KZFinishLayer::BottomMenuCallback));
        if (!bottomItems[i]) {
            continue;
        }
        bottomItems[i]->setTag(i);
        bottomItems[i]->setAnchorPoint(anchors[i]);
        bottomItems[i]->setPosition(GXPoint(480.0f * i, 0));
        GXNode* selected = bottomItems[i]->getSelectedImage();
        // The pressed image moves by a tenth of its width times the x anchor: for a right button
        // 300 wide, 30.
        selected->setPosition(GXPoint(selected->getContentSize().width * anchors[i].x / 10, 0));
        items->addObject(bottomItems[i]);
    }
    // The third button is hidden after a loss outside network play and always in solo practice;
    // rematch is hidden in survival and arena.
    if ((!won && !networkMatch) || soloPractice) {
        HideButton(kThirdButton);
    }
    const int mode = gameInfo->m_nGameMode;
    if (mode == kModeSurvival || mode == kModeArena) {
        HideButton(kRematchButton);
    }
    bottomMenu = GXMenu::createWithArray(items);
    bottomMenu->setPosition(GXPoint(0, -300));
    bottomMenu->setTouchPriority(kMenuPriority);
    addChild(bottomMenu, 2);
}

// Disables and hides the button; a slot whose image failed to load is left alone.
void KZFinishLayer::HideButton(int index)
{
    if (bottomItems[index]) {
        bottomItems[index]->setEnabled(false);
        bottomItems[index]->setVisible(false);
    }
}

// Cancels the parent's world offset, divided by the scale factors: origin x 100 at scale 2 gives x
// -50.
void KZFinishLayer::MakeInitialPos()
{
    const GXPoint origin = getParent() ? getParent()->convertToWorldSpace(GXPoint(0, 0)) : GXPoint(0, 0);
    setPosition(GXPoint(-origin.x / gameInfo->m_fScaleX, -origin.y / gameInfo->m_fScaleY));
}

float KZFinishLayer::ClearOfResultPanel(float x, bool left) const
{
    // A fighter that ended the match by the net would stand, grown, over
    // the result panel's title and figures: it poses in the middle of the
    // free strip on its side of the panel.
    if (!resultPanel) {
        return x;
    }
    const float half = resultPanel->getContentSize().width / 2;
    const float panelLeft = resultPanel->getPositionX() - half;
    const float panelRight = resultPanel->getPositionX() + half;
    // Left: halfway between 0 and the panel's left edge; right: halfway between its right edge and
    // the screen width. A panel 400 wide at x 480 on a 960 screen gives 140 and 820.
    return left ? panelLeft / 2 : (panelRight + gameInfo->m_obWinSize.width) / 2;
}

void KZFinishLayer::onTransitionInFinished()
{
    GXLayer::onTransitionInFinished();
    if (!soloPractice && !networkMatch && OpponentCharacter() == 9 && won) {
        HideButton(kRematchButton);
    }
    if (dimSprite) {
        dimSprite->runAction(GXFadeTo::create(0.5f, 150));
    }
    if (KZPlayLayer* match = g_currentPlayLayer) {
        for (GXSprite* shadow : match->shadowSprites) {
            if (shadow) {
                shadow->runAction(GXFadeOut::create(0.5f));
            }
        }
    }
    KZMonster* ownFighter = fighterInSlot(0);
    KZMonster* otherFighter = fighterInSlot(1);
    // Normal finish: both fighters halt, grow by 0.3 with their facing kept, and move 100 up, and
    // 77 outward unless a result panel sets x instead.
    if (!arcadeCleared) {
        for (KZMonster* fighter : {ownFighter, otherFighter}) {
            if (!fighter) {
                continue;
            }
            PrepareFighter(fighter);
            if (fighter->armature) {
                const float sign = fighter->armature->getScaleX() < 0 ? -1.0f : 1.0f;
                const float grown = fighter->standardScale + 0.3f;
                fighter->armature->runAction(GXScaleTo::create(0.5f, sign * grown, grown));
            }
            const GXPoint at = fighter->getPosition();
            const bool left = at.x <= gameInfo->m_obWinCenter.x;
            const float x = ClearOfResultPanel(at.x + (left ? -77.0f : 77.0f), left);
            fighter->runAction(GXMoveTo::create(0.5f, GXPoint(x, at.y + 100)));
        }
    } else {
        if (ownFighter) {
            PrepareFighter(ownFighter);
            if (ownFighter->armature) {
                // The x scale is forced negative; subtracting 0.3 grows its size, so a standard
                // scale of 1 ends at -1.3 by 1.3.
                const float facing = -std::fabs(ownFighter->standardScale);
                ownFighter->armature->setScaleX(facing);
                ownFighter->armature->runAction(
                    GXScaleTo::create(0.5f, facing - 0.3f, ownFighter->standardScale + 0.3f));
                const float width = ownFighter->armature->getContentSize().width;
                ownFighter->runAction(GXMoveTo::create(0.5f, GXPoint(960 - width / 2, 320 / 1.7f)));
            }
        }
        if (otherFighter) {
            otherFighter->stopAllActions();
            otherFighter->ClearAllStatAndEffect();
            otherFighter->unscheduleUpdate();
            if (otherFighter->armature) {
                otherFighter->armature->getAnimation()->stop();
                otherFighter->armature->runAction(GXFadeOut::create(0.2f));
            }
        }
    }
    // Win and lose animations start one second after the posing begins.
    runAction(GXSequence::create(GXDelayTime::create(1.0f), step(this, &KZFinishLayer::PlayWinLose), nullptr));
    if (g_musicOn) {
        HC::StopMusic();
        if (arcadeCleared) {
            HC::PlayMusic("CM_Ending.mp3", true);
        } else {
            HC::PlayMusic("CM_Finish.mp3", false);
        }
    }
}

// Stops everything the match left running, raises the fighter to z 17, restores its direction,
// plays the idle pose and zeroes each head bone's rotation.
void KZFinishLayer::PrepareFighter(KZMonster* fighter)
{
    fighter->stopAllActions();
    fighter->ClearAllStatAndEffect();
    fighter->unscheduleUpdate();
    fighter->setZOrder(17);
    fighter->makeOriginalDirection();
    if (fighter->armature) {
        fighter->armature->getAnimation()->stop();
    }
    fighter->PlayAnimation(kActionIdle, 1);
    if (fighter->headBones) {
        for (unsigned i = 0; i < fighter->headBones->count(); ++i) {
            static_cast<GXNode*>(fighter->headBones->objectAtIndex(i))->setRotation(0);
        }
    }
}

void KZFinishLayer::PlayWinLose()
{
    KZMonster* ownFighter = fighterInSlot(0);
    KZMonster* otherFighter = fighterInSlot(1);
    // Solo practice plays only this player's win; the other slot gets no animation.
    if (soloPractice) {
        if (ownFighter) {
            ownFighter->PlayAnimation(kActionWin, 0);
        }
    } else {
        if (ownFighter) {
            ownFighter->PlayAnimation(won ? kActionWin : kActionLose, 0);
        }
        if (otherFighter) {
            otherFighter->PlayAnimation(won ? kActionLose : kActionWin, 0);
        }
    }
    WinLoseTextEffect();
}

// Practice ends its flow here; other modes wait for update.
void KZFinishLayer::WinLoseTextEffectFinished()
{
    introDone = true;
    if (gameInfo->m_nGameMode == kModePractice) {
        UnlockComplete();
    }
}

// elapsed counts from init, so the 4 s limit lets a fighter that never reports finishDone still
// end the wait.
void KZFinishLayer::update(float dt)
{
    elapsed += dt;
    if (introDone && !actionComplete) {
        KZMonster* ownFighter = fighterInSlot(0);
        KZMonster* otherFighter = fighterInSlot(1);
        const bool ownDone = !ownFighter || ownFighter->finishDone;
        const bool otherDone = soloPractice || !otherFighter || otherFighter->finishDone;
        if ((ownDone && otherDone) || elapsed >= 4.0f) {
            actionComplete = true;
            KZMonster* loser = won ? otherFighter : ownFighter;
            if (loser && loser->armature && !soloPractice) {
                loser->armature->runAction(GXTintTo::create(1.0f, 0, 0, 0));
            }
            // Network matches and lost matches skip the missions, achievements and unlocks and go
            // straight to the menu.
            if (networkMatch || gameInfo->m_nScore[0] < gameInfo->m_nScore[1]) {
                UnlockComplete();
                return;
            }
            flowState = gameInfo->m_nMission != 0 ? 1 : 3;
        }
    }
    // Each pending state moves to the next waiting value before its delayed step runs, so each
    // step is queued once.
    switch (flowState) {
    case 1:
        flowState = 2;
        runAction(GXSequence::create(GXDelayTime::create(0.3f), step(this, &KZFinishLayer::CheckMission), nullptr));
        break;
    case 3: {
        const int mode = gameInfo->m_nGameMode;
        // Achievements are checked only for wins in arcade, survival and tournament.
        if (won && (mode == kModeArcade || mode == kModeSurvival || mode == kModeTournament)) {
            flowState = 4;
            runAction(
                GXSequence::create(GXDelayTime::create(0.3f), step(this, &KZFinishLayer::CheckAchievements), nullptr));
        } else {
            AchievementComplete();
        }
        break;
    }
    case 5:
        flowState = 6;
        runAction(GXSequence::create(GXDelayTime::create(0.3f), step(this, &KZFinishLayer::CheckUnlock), nullptr));
        break;
    default:
        break;
    }
}

void KZFinishLayer::MissionComplete()
{
    flowState = 3;
}

void KZFinishLayer::AchievementComplete()
{
    if (gameInfo->m_nGameMode == kModeTournament) {
        ShowRewardIcons();
    }
    flowState = 5;
}

// The kFlowDone guard makes repeat calls do nothing.
void KZFinishLayer::UnlockComplete()
{
    if (flowState == kFlowDone) {
        return;
    }
    flowState = kFlowDone;
    // Tournament leaves after 0.37 s and never shows the menu.
    if (gameInfo->m_nGameMode == kModeTournament) {
        unscheduleAllSelectors();
        unscheduleUpdate();
        runAction(GXSequence::create(GXDelayTime::create(0.37f), step(this, &KZFinishLayer::GoToTournament), nullptr));
        return;
    }
    // Brings the menu from y -300 to 0 in 0.3 s.
    GXFiniteTimeAction* slideIn = GXEaseSineIn::create(GXMoveTo::create(0.3f, GXPoint(0, 0)));
    if (arcadeCleared) {
        // After an arcade clear the ending comes first and share waits 2.7 s; the rate hint fades
        // in at that time, unless the app is rated, which hides the third button instead.
        bottomMenu->runAction(GXSequence::create(step(this, &KZFinishLayer::ShowArcadeEnding),
                                                 GXDelayTime::create(2.7f),
                                                 step(this, &KZFinishLayer::ShowShareAfterRecord), slideIn,
                                                 step(this, &KZFinishLayer::PublishButtons), nullptr));
        if (!rateHint || userInfo->IsAppRated() != 0) {
            HideButton(kThirdButton);
        } else {
            rateHint->runAction(GXSequence::create(GXDelayTime::create(2.7f), GXFadeTo::create(0.3f, 255), nullptr));
        }
    } else {
        bottomMenu->runAction(GXSequence::create(step(this, &KZFinishLayer::ShowShareAfterRecord), slideIn,
                                                 step(this, &KZFinishLayer::PublishButtons), nullptr));
    }
    if (won && OpponentCharacter() == 15) {
        HideButton(kRematchButton);
    }
    AnimateShareButton();
    HC::PlaySound("PageMove.mp3");
    unscheduleUpdate();
    ShowRewardIcons();
}

// Claims every touch; with swallowing on, nothing beneath the overlay reacts.
bool KZFinishLayer::gxTouchBegan(GXTouch*, GXEvent*)
{
    return true;
}

void KZFinishLayer::registerWithTouchDispatcher()
{
    GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void KZFinishLayer::PlaySound(const char* file)
{
    gxaudio::AudioEngine::sharedEngine()->playEffect(file);
}

// The file name travels in a GXString so the delayed action can hand it to PlayEfSound.
void KZFinishLayer::PlaySound(const char* file, float delay)
{
    runAction(
        GXSequence::create(GXDelayTime::create(delay),
                           GXCallFuncO::create(this, static_cast<GXCallFuncOSelector>(&KZFinishLayer::PlayEfSound),
                                               GXString::create(file)),
                           nullptr));
}

// Anything other than a GXString is ignored.
void KZFinishLayer::PlayEfSound(GXObject* name)
{
    if (auto* text = dynamic_cast<GXString*>(name)) {
        PlaySound(text->getCString());
    }
}

int KZFinishLayer::OwnCharacter() const
{
    return gameInfo->m_aMonsterInfo[0].m_nCharIndex;
}

int KZFinishLayer::OpponentCharacter() const
{
    return gameInfo->m_aMonsterInfo[1].m_nCharIndex;
}

bool KZFinishLayer::IsArcadeFinal() const
{
    return gameInfo->m_nGameMode == kModeArcade && won && OpponentCharacter() == 9;
}
