/*
 * Plays the tutorial's closing extras on the TutorialMaster screen. ShowEquipHint makes the
 * equipment image fade in, bump and wiggle three times, then fade out. ShowReward adds the stone
 * counter and a reward effect, then starts a chain of timers: after 0.2 s FlyRewardStones plays
 * the effect for 3000 and flies 25 gems, and 0.3 s after that GrantReward adds the stones to the
 * counter. ShowReward sets stoneCounter and rewardEffect, and the timed steps read them, so it
 * must run first.
 */
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "game/fighters/MagicDummy.h"
#include "game/screens/MagicStone.h"
#include "game/screens/RewardGems.h"
#include "game/screens/TutorialMaster.h"
#include "game/shell/KZGameInfo.h"

// The two closing extras: the equipment button's hint and the reward of
// 3000 magic stones.

namespace {

const int kReward = 3000;
const int kFlyingStones = 25;

gx::GXFiniteTimeAction* wiggle()
{
    // Each wiggle lasts 0.02 + 0.03 + 0.02 + 0.02 = 0.09 s and ends at rotation 0, so repeating it
    // three times leaves the image upright.
    return gx::GXSequence::create(gx::GXRotateTo::create(0.02f, 10), gx::GXRotateTo::create(0.03f, 0),
                                  gx::GXRotateTo::create(0.02f, -10), gx::GXRotateTo::create(0.02f, 0), nullptr);
}

}  // namespace

void TutorialMaster::ShowEquipHint()
{
    // One knock is a 1 s pause, then a 0.2 s bump to 1.1 and back while wiggling for 0.27 s, then
    // a 0.1 s shrink to 0.7. The spawn lasts as long as its longer part.
    gx::GXFiniteTimeAction* knock = gx::GXSequence::create(
        gx::GXDelayTime::create(1.0f),
        gx::GXSpawn::create(
            gx::GXSequence::create(gx::GXScaleTo::create(0.1f, 1.1f), gx::GXScaleTo::create(0.1f, 1.0f), nullptr),
            gx::GXRepeat::create(wiggle(), 3), nullptr),
        gx::GXScaleTo::create(0.1f, 0.7f), nullptr);
    // This stops any earlier hint, so a second call does not stack another fade and knock on the
    // image.
    equipImage->stopAllActions();
    equipImage->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(gx::GXFadeTo::create(0.2f, 255), gx::GXRepeat::create(knock, 3), nullptr),
        gx::GXFadeTo::create(0.2f, 0), nullptr));
}

void TutorialMaster::ShowReward()
{
    stoneCounter = static_cast<MagicStone*>(gameInfo->GetMagicStone());
    // If GetMagicStone gives no counter, nothing is shown and GrantReward later credits nothing.
    if (stoneCounter) {
        addChild(stoneCounter, 16);
        stoneCounter->MakeInitialPos();
        stoneCounter->MakeMoveIn(false);
    }
    rewardEffect = MagicDummy::create();
    if (rewardEffect) {
        rewardEffect->setPosition(gx::GXPoint(480, 320));
        addChild(rewardEffect, 14);
    }
    RunAfter(this, 0.2f, &TutorialMaster::FlyRewardStones);
}

void TutorialMaster::FlyRewardStones()
{
    if (rewardEffect) {
        rewardEffect->MakeMagicEffect(kReward);
    }
    // The empty callback ignores each gem's progress, because crediting happens on GrantReward's
    // own timer.
    FlyGems(this, animation, kFlyingStones, [](float) {});
    RunAfter(this, 0.3f, &TutorialMaster::GrantReward);
}

void TutorialMaster::GrantReward()
{
    if (stoneCounter) {
        stoneCounter->UpdateCoin(kReward);
    }
}
