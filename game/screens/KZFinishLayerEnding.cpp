/*
 * Builds the extras of the finish overlay: the share button and its one-time bonus, the arcade
 * ending, and the replay-video panel. The share button starts off the left edge and
 * `AnimateShareButton` slides it in; `ShareCallback` shares and, at most once per program run,
 * pays the bonus through `GiveShareBonus` after the badge fades. `ShowArcadeEnding` lays out timed
 * sprites and seven drifting bubbles, and `bubbleCheck` restarts any bubble whose moves have all
 * ended. The video panel waits rotated off the right edge until `showShare` swings it in, which
 * happens only when the user's recording setting is 1.
 */
#include <algorithm>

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
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/match/KZPlayLayer.h"
#include "game/online/MXEntry.h"
#include "game/screens/KZFinishSteps.h"
#include "game/screens/MagicStone.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

using namespace gx;
using namespace finish;

namespace {

// Stones the share bonus badge pays when it is taken.
const int kShareBonus = 300;
const _gxColor3B kLabelColour{89, 51, 29};
// Source alpha with one as the destination factor adds the sprite's colour onto what lies below
// it, so bubbles and glows only brighten.
const _gxBlendFunc kAdditive{GL_SRC_ALPHA, GL_ONE};

// Returns `gxRandomInt() % range` as a float, so `range` must not be 0. For example,
// `randomBelow(960)` falls in 0 to 959.
float randomBelow(int range)
{
    return static_cast<float>(gxRandomInt() % range);
}

}  // namespace

void KZFinishLayer::CreateShareButton()
{
    // Without the item, no share menu is built and `AnimateShareButton` returns early.
    shareItem = MakeItem("ma_share_bn.png", 0.8f, static_cast<GXMenuHandler>(&KZFinishLayer::ShareCallback));
    if (!shareItem) {
        return;
    }
    shareItem->setScale(1.5f);
    // At x -70 inside a menu placed at x 0, the button starts off the left edge, and
    // `AnimateShareButton` moves it to 70.
    shareItem->setPosition(GXPoint(-70, 0));
    shareMenu = GXMenu::create(shareItem, nullptr);
    shareMenu->setPosition(GXPoint(0, 640 - 70));
    shareMenu->setTouchPriority(-130);
    addChild(shareMenu, 46);
    // The badge is offered only after a won arcade clear, when the bonus was not yet taken this
    // run, and on a coin flip. `shareBonusPending` is set only when the badge sprite exists, so
    // `ShareCallback` never pays without one.
    if (arcadeCleared && won && !s_bShareBonusTaken && gxRandomInt() % 2 == 0) {
        shareBonusBadge = GXSprite::create("ma_share_bonus_bn.png");
        if (shareBonusBadge) {
            shareBonusPending = true;
            shareBonusBadge->setAnchorPoint(GXPoint(0.5f, 1));
            shareBonusBadge->setPosition(GXPoint(70, 540));
            shareBonusBadge->setScale(0);
            addChild(shareBonusBadge, 45);
        }
    }
}

void KZFinishLayer::AnimateShareButton()
{
    if (!shareItem) {
        return;
    }
    // After an arcade clear, the button waits 2.7 s, the same delay the won result panel waits
    // before its wobble. Otherwise it slides in at once.
    const float delay = arcadeCleared ? 2.7f : 0.0f;
    shareItem->runAction(
        GXSequence::create(GXDelayTime::create(delay), GXMoveTo::create(0.3f, GXPoint(70, 0)), nullptr));
    if (shareBonusBadge) {
        shareBonusBadge->runAction(GXSequence::create(GXDelayTime::create(delay),
                                                      GXEaseBackIn::create(GXScaleTo::create(0.3f, 1.0f)), nullptr));
        // The badge keeps swinging between +10 and -10 degrees, 1.5 s each way.
        shareBonusBadge->runAction(GXRepeatForever::create(
            GXSequence::create(GXEaseSineInOut::create(GXRotateTo::create(1.5f, 10)),
                               GXEaseSineInOut::create(GXRotateTo::create(1.5f, -10)), nullptr)));
    }
}

void KZFinishLayer::ShareCallback(GXObject*)
{
    if (rateHint) {
        rateHint->setVisible(false);
    }
    // The pending flag and the static flag are set before the payment is scheduled, so a second
    // tap during the 0.5 s fade and delay shares again but does not pay twice.
    if (shareBonusPending && shareBonusBadge) {
        shareBonusPending = false;
        s_bShareBonusTaken = true;
        shareBonusBadge->runAction(GXSequence::create(GXFadeTo::create(0.3f, 0), GXDelayTime::create(0.2f),
                                                      step(this, &KZFinishLayer::GiveShareBonus), nullptr));
    }
    // The share kind is 2 after an arcade clear and 1 otherwise.
    MXEntry::shareGame(arcadeCleared ? 2 : 1);
}

// Pays through the stone display when it exists, else into the user data directly, like the other
// payments of this layer.
void KZFinishLayer::GiveShareBonus()
{
    if (g_magicStone) {
        g_magicStone->UpdateCoin(kShareBonus);
    } else {
        userInfo->UpdateCoin(kShareBonus);
    }
}

// The timeline: the backdrop fades in over 0.5 s at the win centre. The title fades in, holds, and
// is gone by 2.3 s. The badge appears at 2.2 s and springs to scale 1.7. The board slides in from
// the left starting at 1.2 s.
void KZFinishLayer::ShowArcadeEnding()
{
    const GXPoint centre = gameInfo->m_obWinCenter;
    endingBack = GXSprite::create("arc_ending_0.png");
    if (endingBack) {
        endingBack->setPosition(centre);
        endingBack->setOpacity(0);
        addChild(endingBack, 1);
        endingBack->runAction(GXFadeTo::create(0.5f, 255));
    }
    endingTitle = GXSprite::create("arc_ending_3.png");
    if (endingTitle) {
        endingTitle->setPosition(GXPoint(480, 480));
        endingTitle->setScale(1.7f);
        endingTitle->setOpacity(0);
        addChild(endingTitle, 1);
        endingTitle->runAction(GXSequence::create(GXFadeTo::create(0.5f, 255), GXDelayTime::create(1.7f),
                                                  GXFadeTo::create(0.1f, 0), nullptr));
    }
    endingBadge = GXSprite::create("arc_ending_4.png");
    if (endingBadge) {
        endingBadge->setPosition(GXPoint(480, 480));
        endingBadge->setScale(0);
        endingBadge->setOpacity(0);
        addChild(endingBadge, 1);
        endingBadge->runAction(GXSequence::create(GXDelayTime::create(2.2f), GXFadeTo::create(0.1f, 255),
                                                  GXEaseBackOut::create(GXScaleTo::create(0.3f, 1.7f)), nullptr));
    }
    endingBoard = GXSprite::create("arc_ending_5.png");
    if (endingBoard) {
        const float width = endingBoard->getContentSize().width;
        // Starting `width + 100` left of the origin keeps the board fully off screen. 320 / 1.7
        // puts it near y 188.
        endingBoard->setPosition(GXPoint(-width - 100, 320 / 1.7f));
        endingBoard->setScale(0.78f);
        addChild(endingBoard, 1);
        endingBoard->runAction(GXSequence::create(
            GXDelayTime::create(1.2f),
            GXEaseSineInOut::create(GXMoveTo::create(0.37f, GXPoint(480 / 1.5f, 320 / 1.7f))), nullptr));
        // The lost and score totals are divided by 10 and shown with one decimal, so a total of
        // 123 reads 12.3.
        const GXString* texts[4] = {
            GXString::createWithFormat("%d", gameInfo->m_nContinueCount),
            GXString::createWithFormat("%.1f", gameInfo->m_fTotalLost / 10),
            GXString::createWithFormat("%.1f", gameInfo->m_fTotalScore / 10),
            GXString::createWithFormat("%d", gameInfo->m_nBestScore),
        };
        const float heights[4] = {27, 107, 190, 270};
        for (int i = 0; i < 4; ++i) {
            endingLabels[i] = GXLabelTTF::create(texts[i]->getCString(), "brimvale.ttf", 60);
            endingLabels[i]->setColor(kLabelColour);
            endingLabels[i]->setAnchorPoint(GXPoint(1, 0.5f));
            endingLabels[i]->setPosition(GXPoint(487, heights[i]));
            // Labels are right-aligned at x 487 on the board at four heights, so they move with
            // the board as it slides.
            endingBoard->addChild(endingLabels[i]);
        }
    }
    // Seven bubbles alternate between images 1 and 2 (`i % 2 + 1`). Each starts invisible at scale
    // 0 at a random point and gets its first random move at once.
    for (int i = 0; i < 7; ++i) {
        bubbles[i] = GXSprite::create(GXString::createWithFormat("arc_ending_%d.png", i % 2 + 1)->getCString());
        if (!bubbles[i]) {
            continue;
        }
        bubbles[i]->setScale(0);
        bubbles[i]->setOpacity(0);
        bubbles[i]->setBlendFunc(kAdditive);
        bubbles[i]->setPosition(GXPoint(randomBelow(960), randomBelow(640)));
        addChild(bubbles[i], 16);
        generateBubbleAction(bubbles[i]);
    }
    schedule(static_cast<GXScheduleSelector>(&KZFinishLayer::bubbleCheck), 0.027f);
}

// Each move lasts 1 s plus 1 s per 20 points of distance; a target 400 points away takes 21 s.
// Scale heads for 1.0 to 1.9. Opacity goes to 50 to 149 in the first half and to 50 to 199 in the
// second. All three actions end together, so the bubble falls idle at one moment.
void KZFinishLayer::generateBubbleAction(GXObject* bubble)
{
    auto* sprite = dynamic_cast<GXSprite*>(bubble);
    if (!sprite) {
        return;
    }
    const GXPoint target(randomBelow(960), randomBelow(640));
    const float duration = 1 + sprite->getPosition().getDistance(target) / 20;
    sprite->runAction(GXEaseSineInOut::create(GXMoveTo::create(duration, target)));
    sprite->runAction(GXEaseSineInOut::create(GXScaleTo::create(duration, 1 + randomBelow(10) / 10)));
    sprite->runAction(GXSequence::create(GXFadeTo::create(duration / 2, static_cast<GLubyte>(50 + randomBelow(100))),
                                         GXFadeTo::create(duration / 2, static_cast<GLubyte>(50 + randomBelow(150))),
                                         nullptr));
}

// Every 0.027 s, any bubble with no running action gets a fresh random move, so the drift never
// stops while the layer runs.
void KZFinishLayer::bubbleCheck(float)
{
    for (GXSprite* bubble : bubbles) {
        if (bubble && bubble->numberOfRunningActions() == 0) {
            generateBubbleAction(bubble);
        }
    }
}

// The panel sits at z 14 with its menu inside it. The glow, a child at z -1, draws beneath the
// panel's own image. The panel waits at x 1220, rotated -280, beyond the right edge until
// `showShare`.
void KZFinishLayer::CreateVideoPanel()
{
    videoPanel = GXSprite::create("every_sharebase.png");
    if (!videoPanel) {
        gxLog("[[[ERROR]]]The video panel is missing");
        return;
    }
    addChild(videoPanel, 14);
    const GXSize size = videoPanel->getContentSize();
    videoItem = MakeItem("every_share_bn.png", 1.0f, static_cast<GXMenuHandler>(&KZFinishLayer::PlayVideo));
    if (videoItem) {
        videoMenu = GXMenu::create(videoItem, nullptr);
        videoMenu->setPosition(GXPoint(0, 0));
        videoMenu->setTouchPriority(-130);
        videoPanel->addChild(videoMenu, 2);
        videoItem->setPosition(GXPoint(size.width / 2, size.height / 2 + 20));
    }
    videoGlow = GXSprite::create("every_sharelight.png");
    if (videoGlow) {
        videoGlow->setPosition(GXPoint(size.width / 2, size.height / 2));
        videoGlow->setBlendFunc(kAdditive);
        videoGlow->setOpacity(50);
        videoPanel->addChild(videoGlow, -1);
    }
    videoPanel->setPosition(GXPoint(1220, 490));
    videoPanel->setRotation(-280);
    AddRecordingThumbnail(videoPanel);
}

void KZFinishLayer::PlayVideo(GXObject*)
{
    PlayLastRecording();
}

// The match's recording is stopped before the panel is offered, so the replay shows a finished
// recording.
void KZFinishLayer::ShowShareAfterRecord()
{
    if (KZPlayLayer* match = g_currentPlayLayer) {
        match->StopRecord();
    }
    showShare();
}

void KZFinishLayer::showShare()
{
    // With no panel or with recording not 1, nothing is shown. The panel overshoots into place at
    // (820, 490), rotated 20. The glow pulses between 180 and 90 three times, 7.8 s in all, then
    // settles back at 50.
    if (!videoPanel || userInfo->m_nRecording != 1) {
        return;
    }
    videoPanel->runAction(GXEaseBackOut::create(
        GXSpawn::create(GXMoveTo::create(0.3f, GXPoint(820, 490)), GXRotateTo::create(0.35f, 20), nullptr)));
    if (videoGlow) {
        videoGlow->runAction(GXSequence::create(
            GXRepeat::create(GXSequence::create(GXFadeTo::create(1.3f, 180), GXFadeTo::create(1.3f, 90), nullptr), 3),
            GXFadeTo::create(1.5f, 50), nullptr));
    }
}
