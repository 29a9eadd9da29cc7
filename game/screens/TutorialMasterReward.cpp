#include "engine/actions/GXActionEase.h"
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
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/MagicDummy.h"
#include "game/screens/MagicStone.h"
#include "game/screens/TutorialMaster.h"
#include "game/shell/KZGameInfo.h"

// The two closing extras: the equipment button's hint and the reward of
// 3000 magic stones.

namespace {

const int kReward = 3000;
const int kFlyingStones = 25;

int randomBelow(int modulus)
{
    return static_cast<int>(gx::gxRandomInt() % static_cast<unsigned>(modulus));
}

gx::GXFiniteTimeAction* wiggle()
{
    return gx::GXSequence::create(gx::GXRotateTo::create(0.02f, 10), gx::GXRotateTo::create(0.03f, 0),
                                  gx::GXRotateTo::create(0.02f, -10), gx::GXRotateTo::create(0.02f, 0), nullptr);
}

}  // namespace

void TutorialMaster::ShowEquipHint()
{
    gx::GXFiniteTimeAction* knock = gx::GXSequence::create(
        gx::GXDelayTime::create(1.0f),
        gx::GXSpawn::create(
            gx::GXSequence::create(gx::GXScaleTo::create(0.1f, 1.1f), gx::GXScaleTo::create(0.1f, 1.0f), nullptr),
            gx::GXRepeat::create(wiggle(), 3), nullptr),
        gx::GXScaleTo::create(0.1f, 0.7f), nullptr);
    equipImage->stopAllActions();
    equipImage->runAction(gx::GXSequence::create(
        gx::GXSpawn::create(gx::GXFadeTo::create(0.2f, 255), gx::GXRepeat::create(knock, 3), nullptr),
        gx::GXFadeTo::create(0.2f, 0), nullptr));
}

void TutorialMaster::ShowReward()
{
    stoneCounter = gameInfo->GetMagicStone();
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
    gx::GXPoint target(480, 320);
    if (stoneCounter && stoneCounter->getStoneIcon()) {
        gx::GXSprite* icon = stoneCounter->getStoneIcon();
        const gx::GXPoint world = icon->getParent()->convertToWorldSpace(icon->getPosition());
        target = gx::GXPoint(world.x / gameInfo->m_fScaleX, world.y / gameInfo->m_fScaleY);
    }
    const gx::GXPoint start(480, 320);
    for (int i = 0; i < kFlyingStones; ++i) {
        gx::GXSprite* stone = animation->CreateSprite("ce_ms_0.png");
        if (!stone) {
            continue;
        }
        stone->setPosition(start);
        stone->setOpacity(0);
        addChild(stone, 16);
        stone->setRotation(static_cast<float>(randomBelow(50) - 25));
        const float scale = 0.3f + static_cast<float>(gx::gxRandomInt() & 3) / 10;
        stone->setScale(scale);
        const float dx = static_cast<float>((randomBelow(30) - 15) * 2);
        const float dy = static_cast<float>((randomBelow(30) - 15) * 2);
        const float lag = static_cast<float>(randomBelow(3)) / 10;
        const float flight = 0.3f + static_cast<float>(randomBelow(3)) / 10;
        gx::_gxBezierConfig curve;
        curve.controlPoint_1 = gx::GXPoint(start.x + dx, start.y + dy);
        curve.controlPoint_2 = gx::GXPoint(start.x + 77, start.y + static_cast<float>(randomBelow(450) - 150));
        curve.endPosition = target;
        gx::GXFiniteTimeAction* fly = gx::GXSequence::create(
            gx::GXDelayTime::create(lag), gx::GXEaseSineIn::create(gx::GXBezierTo::create(flight, curve)),
            gx::GXFadeTo::create(0.1f, 0), nullptr);
        stone->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.9f),
                                                gx::GXSpawn::create(fly, gx::GXScaleTo::create(2.0f, scale + 0.2f),
                                                                    gx::GXFadeTo::create(0.05f, 255), nullptr),
                                                nullptr));
        stone->runAction(gx::GXSequence::create(gx::GXDelayTime::create(0.9f),
                                                gx::GXSpawn::create(gx::GXEaseSineInOut::create(gx::GXMoveTo::create(
                                                                        0.3f, gx::GXPoint(start.x + dx, start.y + dy))),
                                                                    animation->GetAnimate("CEMS-Bling", 1.0f), nullptr),
                                                nullptr));
    }
    RunAfter(this, 0.3f, &TutorialMaster::GrantReward);
}

void TutorialMaster::GrantReward()
{
    if (stoneCounter) {
        stoneCounter->UpdateCoin(kReward);
    }
}
