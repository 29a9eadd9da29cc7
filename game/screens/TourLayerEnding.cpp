/*
 * Runs the tournament's closing ceremony. ShowEnding builds the podium, the portraits of the
 * entrants placed first to third, the player's place badge and the share widgets, then hands over
 * to RunEndingAction, which times their entrance with delayed actions on the nodes and on the
 * layer. Those delays call back StartEndingEffect, RewardAction and ShowEndMenu; RewardAction
 * flies gems, and once they land UpdateCoin credits m_nReward through PayReward. m_pPodium doubles
 * as the marker that the ending has been built. m_nMyPlace, set while the portraits are placed,
 * decides whether the badge, reward and share steps happen.
 */
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/MagicDummy.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/MXEntry.h"
#include "game/screens/MagicStone.h"
#include "game/screens/RewardGems.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/TourLayer.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

using namespace gx;

namespace {

// Bottom-centre anchor points of the podium steps, indexed by place minus one: first place is the
// middle and highest step.
const GXPoint kPodiumPoints[3] = {{480, 302}, {343, 211}, {626, 155}};
// The table value of places 1 to 3; the player is paid twice as much.
const int kPlaceRewards[3] = {1000, 600, 300};
// Leaderboard slot handed to SubmitScore together with the player's running count of tournament
// wins.
const int kTourWinBoard = 5;
// Share sheet index passed to MXEntry::shareGame by the share button.
const int kShareSheet = 3;

// Wraps a no-argument TourLayer member as an action, so it can sit in a GXSequence after a delay.
GXCallFunc* call(TourLayer* layer, void (TourLayer::*member)())
{
    return GXCallFunc::create(layer, static_cast<GXCallFuncSelector>(member));
}

// Action that plays an effect sound by file name through PlayEfSound when its sequence reaches it.
GXCallFuncO* sound(TourLayer* layer, const char* file)
{
    return GXCallFuncO::create(layer, static_cast<GXCallFuncOSelector>(&TourLayer::PlayEfSound),
                               GXString::create(file));
}

}  // namespace

void TourLayer::ShowEnding()
{
    // The podium exists only once the ending has been built, so a second call returns at once and
    // nothing is added twice.
    if (m_pPodium) {
        return;
    }
    // The two bursts sit near the left and right screen edges. Each is stopped at once and only
    // starts emitting when StartEndingEffect resets it.
    const float sides[2] = {85, 875};
    for (int i = 0; i < 2; ++i) {
        m_pParticles[i] = GXParticleSystemQuad::create(GXString::createWithFormat("Particle%d.plist", i)->getCString());
        if (!m_pParticles[i]) {
            gxLog("[[[ERROR]]]No podium burst Particle%d.plist", i);
            // A missing plist leaves that slot null, and StartEndingEffect skips null slots.
            continue;
        }
        m_pParticles[i]->setPosition(GXPoint(sides[i], 285));
        m_pParticles[i]->stopSystem();
        // A screen-like blend: the result is source × (1 − destination) + destination, so the
        // bursts only brighten what they cross.
        m_pParticles[i]->setBlendFunc(_gxBlendFunc{GL_ONE_MINUS_DST_COLOR, GL_ONE});
        addChild(m_pParticles[i], 5);
    }
    m_pPodium = SpriteOrEmpty("tour_win_base.png");
    m_pPodium->setAnchorPoint(GXPoint(0.5f, 0));
    // Starts with its top at the screen's bottom edge, its bottom-centre anchor at minus its
    // height; RunEndingAction slides it up to y 0.
    m_pPodium->setPosition(GXPoint(480, -m_pPodium->getContentSize().height));
    addChild(m_pPodium, 5);
    // A player out in the bracket has had the home button in the middle.
    PlaceHomeButton();

    const int mine = m_pGameInfo->m_nTourMySlot;
    // Places are read from m_nTourValue, where ApplyMatchResult stores each entrant's finishing
    // value; only values 1 to 3 get a portrait.
    for (int place = 1; place <= 3; ++place) {
        for (int entrant = 0; entrant < KZGameInfo::kTourSlots; ++entrant) {
            if (m_pGameInfo->m_nTourValue[entrant] != place) {
                continue;
            }
            const bool player = entrant == mine;
            // A player who picked a random character is shown with portrait 122 rather than the
            // index stored in their tour slot.
            const int character =
                player && m_pGameInfo->m_bRandomCharacter ? 122 : m_pGameInfo->m_aTourInfo[entrant].m_nCharIndex;
            GXSprite* portrait = SpriteOrEmpty(GXString::createWithFormat("CharSd%d.png", character)->getCString());
            portrait->setScale(0.7f);
            portrait->setAnchorPoint(GXPoint(0.5f, 0));
            portrait->setPosition(kPodiumPoints[place - 1]);
            // Portraits start invisible, and the winner's is drawn on top: z order 10 − place
            // gives 9, 8 and 7.
            portrait->setOpacity(0);
            addChild(portrait, 10 - place);
            m_pPodiumPortraits[place - 1] = portrait;
            if (player) {
                m_nMyPlace = place;
            }
        }
    }
    // Only a player who finished in the top three gets the badge, the stone, the reward, the win
    // count and the share widgets.
    if (m_nMyPlace >= 1 && m_nMyPlace <= 3) {
        m_pPlaceBadge = SpriteOrEmpty(GXString::createWithFormat("tour_win_%d.png", m_nMyPlace)->getCString());
        m_pPlaceBadge->setAnchorPoint(GXPoint(0.5f, 0));
        GXSprite* portrait = m_pPodiumPortraits[m_nMyPlace - 1];
        // The badge sits on the portrait's head. The bounding box includes the 0.7 scale, so a
        // 200-point-tall image raises it by 140; with no portrait for the place it sits on the
        // step itself.
        const float raised = portrait ? portrait->getBoundingBox().size.height : 0;
        m_pPlaceBadge->setPosition(kPodiumPoints[m_nMyPlace - 1] + GXPoint(0, raised));
        m_pPlaceBadge->setOpacity(0);
        addChild(m_pPlaceBadge, 10);

        // The stone comes from the game info and is placed above the portraits at z 14 before it
        // slides in.
        if (MagicStone* stone = static_cast<MagicStone*>(m_pGameInfo->GetMagicStone())) {
            addChild(stone, 14);
            stone->MakeInitialPos();
            stone->MakeMoveIn(true);
        }
        m_pMagicDummy = MagicDummy::create();
        if (m_pMagicDummy) {
            m_pMagicDummy->setPosition(m_pGameInfo->m_obWinCenter);
            addChild(m_pMagicDummy, 14);
        }
        m_nReward = kPlaceRewards[m_nMyPlace - 1];
        // Only a tournament win counts toward the leaderboard. The count is raised before it is
        // submitted, so the new total is sent.
        if (m_nMyPlace == 1) {
            m_pUserInfo->AddTourWinCount(1);
            m_pLeaderBoard->SubmitScore(m_pUserInfo->m_nTourWinCount, kTourWinBoard);
        }
        InitShareButton();
        // The replay panel needs recording on and an offline game.
        if (m_pUserInfo->m_nRecording == 1 && m_pGameInfo->m_nNetworkGame == 0) {
            InitRecordShare();
        }
    }
    // Second place, for example, pays 600 × 2 = 1200.
    m_nReward *= 2;
    RunEndingAction();
}

void TourLayer::RunEndingAction()
{
    if (m_pRoundTitle) {
        // The round title and the bracket leave in the same 0.3 s as the podium rises, clearing
        // the stage.
        m_pRoundTitle->runAction(GXEaseSineInOut::create(GXMoveBy::create(0.3f, GXPoint(0, 300))));
    }
    if (m_pBracketFrame) {
        m_pBracketFrame->runAction(GXFadeTo::create(0.3f, 0));
    }
    HideCards();
    m_pPodium->runAction(GXEaseSineInOut::create(GXMoveTo::create(0.3f, GXPoint(480, 0))));
    PlaySound("PageMove.mp3");
    MoveInShareButton();
    showShare();

    // Portraits appear from third place to first, half a second apart, at 0.5, 1.0 and 1.5 s. Each
    // one fades in with a short squash and stretch that ends back at its 0.7 scale, then plays a
    // footstep sound. The badge fades in on its own place's beat, and the loop leaves t at 2.0.
    float t = 0.5f;
    for (int place = 3; place >= 1; --place) {
        if (GXSprite* portrait = m_pPodiumPortraits[place - 1]) {
            portrait->runAction(GXSequence::create(
                GXDelayTime::create(t),
                GXSpawn::create(
                    GXFadeTo::create(0.07f, 255),
                    GXSequence::create(GXScaleTo::create(0.1f, 0.6f, 0.8f), GXScaleTo::create(0.1f, 0.8f, 0.6f),
                                       GXScaleTo::create(0.1f, 0.7f), nullptr),
                    nullptr),
                sound(this, "CF_3SnowManWalk.mp3"), nullptr));
        }
        if (place == m_nMyPlace && m_pPlaceBadge) {
            m_pPlaceBadge->runAction(GXSequence::create(GXDelayTime::create(t), GXFadeTo::create(0.3f, 255), nullptr));
        }
        t += 0.5f;
    }
    // The bursts and the ending music start at 2.0 − 0.7 = 1.3 s, just before the winner's
    // portrait appears at 1.5 s.
    runAction(GXSequence::create(GXDelayTime::create(t - 0.7f), call(this, &TourLayer::StartEndingEffect),
                                 sound(this, "PUS_MagicStatFull.mp3"), nullptr));
    // A placed player's reward runs at 2.0 s and pushes the end menu one second later.
    if (m_nMyPlace >= 1 && m_nMyPlace <= 3) {
        runAction(GXSequence::create(GXDelayTime::create(t), call(this, &TourLayer::RewardAction), nullptr));
        t += 1.0f;
    }
    // The end menu comes at 2.73 s for a placed player and at 1.73 s otherwise.
    runAction(GXSequence::create(GXDelayTime::create(t - 0.27f), call(this, &TourLayer::ShowEndMenu), nullptr));
}

void TourLayer::StartEndingEffect()
{
    // Restarts the emitters that ShowEnding stopped; slots whose plist failed to load are skipped.
    for (GXParticleSystemQuad* particles : m_pParticles) {
        if (particles) {
            particles->resetSystem();
        }
    }
    // The looping ending track replaces the current music only when music is on.
    if (g_musicOn) {
        HC::StopMusic();
        HC::PlayMusic("CM_Ending.mp3", true);
    }
}

void TourLayer::RewardAction()
{
    PlaySound("MS_Chime.mp3");
    if (m_pMagicDummy) {
        m_pMagicDummy->MakeMagicEffect(m_nReward);
    }
    // The sound callback is handed a delay and plays the arrival chime after it. landed.first is
    // the wait before the coins are credited.
    const RewardGemTimes landed =
        FlyRewardGems(this, m_pAnimation, m_nReward, [this](float delay) { PlaySound("MS_Arrive.mp3", delay); });
    runAction(GXSequence::create(GXDelayTime::create(landed.first), call(this, &TourLayer::UpdateCoin), nullptr));
}

void TourLayer::UpdateCoin()
{
    PayReward();
}

void TourLayer::PayReward()
{
    // Pays at most once per ending: the flag is set before crediting. A zero or negative reward
    // returns without setting the flag.
    if (m_bRewardPaid || m_nReward <= 0) {
        return;
    }
    m_bRewardPaid = true;
    // When a magic stone object exists the coins go through it; otherwise they go straight to the
    // user info.
    if (g_magicStone) {
        g_magicStone->UpdateCoin(m_nReward);
    } else {
        m_pUserInfo->UpdateCoin(m_nReward);
    }
}

void TourLayer::InitShareButton()
{
    m_pShareButton =
        MakeScreenButton("ma_share_bn.png", 0.8f, 0.1f, this, static_cast<GXMenuHandler>(&TourLayer::shareCallback));
    if (!m_pShareButton) {
        return;
    }
    // The button starts at x −70 inside a menu at (0, 570), left of the screen, and
    // MoveInShareButton brings it to x 70.
    m_pShareButton->setScale(1.5f);
    m_pShareButton->setPosition(GXPoint(-70, 0));
    m_pShareMenu = GXMenu::create(m_pShareButton, nullptr);
    m_pShareMenu->setPosition(GXPoint(0, 570));
    addChild(m_pShareMenu, 46);
}

void TourLayer::MoveInShareButton()
{
    if (m_pShareButton) {
        m_pShareButton->runAction(GXMoveTo::create(0.3f, GXPoint(70, 0)));
    }
}

void TourLayer::shareCallback(GXObject*)
{
    // The rate label is hidden before the share sheet opens.
    if (m_pRateLabel) {
        m_pRateLabel->setVisible(false);
    }
    MXEntry::shareGame(kShareSheet);
}

void TourLayer::InitRecordShare()
{
    m_pVideoPanel = GXSprite::create("every_sharebase.png");
    if (!m_pVideoPanel) {
        gxLog("[[[ERROR]]]The video panel is missing");
        return;
    }
    const GXSize size = m_pVideoPanel->getContentSize();
    // The panel waits off the right edge, turned −280°. showShare swings it to (820, 490) at 20°
    // with a back-out overshoot.
    m_pVideoPanel->setPosition(GXPoint(1220, 490));
    m_pVideoPanel->setRotation(-280);
    addChild(m_pVideoPanel, 17);
    m_pVideoButton = MakeScreenButton("every_share_bn.png", 1.0f, 0.0f, this,
                                      static_cast<GXMenuHandler>(&TourLayer::recordShareCallback));
    if (m_pVideoButton) {
        // The button and the light are children of the panel, so their positions are in the
        // panel's own space, around its centre.
        m_pVideoButton->setPosition(GXPoint(size.width / 2, size.height / 2 + 20));
        m_pVideoMenu = GXMenu::create(m_pVideoButton, nullptr);
        m_pVideoMenu->setPosition(GXPoint(0, 0));
        m_pVideoPanel->addChild(m_pVideoMenu, 2);
    }
    m_pVideoLight = GXSprite::create("every_sharelight.png");
    if (m_pVideoLight) {
        m_pVideoLight->setPosition(GXPoint(size.width / 2, size.height / 2));
        // Additive blending at low opacity turns the light into a glow behind the button, at z −1.
        m_pVideoLight->setBlendFunc(_gxBlendFunc{GL_ONE, GL_ONE});
        m_pVideoLight->setOpacity(50);
        m_pVideoPanel->addChild(m_pVideoLight, -1);
    }
    AddRecordingThumbnail(m_pVideoPanel);
}

void TourLayer::showShare()
{
    // Does nothing unless InitRecordShare built the panel and recording is still on.
    if (!m_pVideoPanel || m_pUserInfo->m_nRecording == 0) {
        return;
    }
    m_pVideoPanel->runAction(GXEaseBackOut::create(
        GXSpawn::create(GXMoveTo::create(0.3f, GXPoint(820, 490)), GXRotateTo::create(0.35f, 20), nullptr)));
    if (m_pVideoLight) {
        // Three 2.6 s pulses between opacity 180 and 90, about 7.8 s in all, then a 1.5 s settle
        // back to the resting 50.
        m_pVideoLight->runAction(GXSequence::create(
            GXRepeat::create(GXSequence::create(GXFadeTo::create(1.3f, 180), GXFadeTo::create(1.3f, 90), nullptr), 3),
            GXFadeTo::create(1.5f, 50), nullptr));
    }
}

void TourLayer::recordShareCallback(GXObject*)
{
    PlayLastRecording();
}
