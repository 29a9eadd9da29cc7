/*
 * Animates reward gems. Each gem appears at the window's centre, scatters a little, waits in the
 * heap, then flies along a curve to the stone counter's icon and fades out. Two actions run on
 * each gem at once: one for the scatter and sparkle, one for the fade-in, growth and flight. The
 * caller hears each gem's landing delay through a callback and gets back the first and last
 * landing times.
 */
#include "game/screens/RewardGems.h"

#include <algorithm>

#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXAnimate.h"
#include "engine/actions/GXBezierActions.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/fighters/KZAnimation.h"
#include "game/screens/MagicStone.h"
#include "game/shell/KZGameInfo.h"

using namespace gx;

namespace {

// The gems wait this long in a heap before they fly.
const float kGatherTime = 0.9f;

// range must be above zero; the result is the engine's random integer modulo range.
int randomBelow(int range)
{
    return gxRandomInt() % range;
}

// The counter's stone icon in design coordinates; the centre without one.
GXPoint counterTarget(const KZGameInfo* gameInfo)
{
    if (!g_magicStone || !g_magicStone->getStoneIcon() || !g_magicStone->getStoneIcon()->getParent()) {
        return gameInfo->m_obWinCenter;
    }
    GXSprite* icon = g_magicStone->getStoneIcon();
    const GXPoint world = icon->getParent()->convertToWorldSpace(icon->getPosition());
    return GXPoint(world.x / gameInfo->m_fScaleX, world.y / gameInfo->m_fScaleY);
}

}  // namespace

RewardGemTimes FlyRewardGems(GXNode* layer, KZAnimation* animation, int amount,
                             const std::function<void(float delay)>& landing)
{
    // One gem per 20 stones, kept between 3 and 20: 100 stones give 5 gems, 30 give 3, and 1000
    // give 20.
    return FlyGems(layer, animation, std::clamp(amount / 20, 3, 20), landing);
}

RewardGemTimes FlyGems(GXNode* layer, KZAnimation* animation, int count,
                       const std::function<void(float delay)>& landing)
{
    const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    const GXPoint centre = gameInfo->m_obWinCenter;
    const GXPoint target = counterTarget(gameInfo);
    float smallest = 1.0f;
    float largest = 0.0f;
    for (int i = 0; i < count; ++i) {
        GXSprite* stone = animation ? animation->CreateSprite("ce_ms_0.png") : nullptr;
        // Without an animation, or when its sprite cannot be made, the gem is skipped, and neither
        // landing nor the returned times count it. A call where no gem is made returns a first
        // time of 1.9 and a last time of 0.9.
        if (!stone) {
            continue;
        }
        stone->setOpacity(0);
        stone->setPosition(centre);
        layer->addChild(stone, 16);
        stone->setRotation(static_cast<float>(randomBelow(50) - 25));
        // Scale runs from 0.3 to 0.6 in steps of 0.1. The scatter offset is an even number from
        // -30 to 28 on each axis, the wait is 0 to 0.2 seconds and the flight 0.3 to 0.5 seconds.
        const float scale = 0.3f + static_cast<float>(randomBelow(4)) / 10;
        stone->setScale(scale);
        const GXPoint offset(static_cast<float>((randomBelow(30) - 15) * 2),
                             static_cast<float>((randomBelow(30) - 15) * 2));
        const float wait = static_cast<float>(randomBelow(3)) / 10;
        const float flight = 0.3f + static_cast<float>(randomBelow(3)) / 10;
        const _gxBezierConfig path{target, GXPoint(centre.x + offset.x, centre.y + offset.y),
                                   GXPoint(centre.x + 77, centre.y + static_cast<float>(randomBelow(450)) - 150)};
        stone->runAction(GXSequence::create(
            GXDelayTime::create(kGatherTime),
            GXSpawn::create(
                GXSequence::create(GXDelayTime::create(wait), GXEaseSineIn::create(GXBezierTo::create(flight, path)),
                                   GXFadeOut::create(0.1f), nullptr),
                GXFadeIn::create(0.05f), GXScaleTo::create(2.0f, scale + 0.2f), nullptr),
            nullptr));
        GXFiniteTimeAction* bling = animation->GetAnimate("CEMS-Bling", 1);
        stone->runAction(GXSequence::create(
            GXDelayTime::create(kGatherTime),
            GXSpawn::create(
                GXEaseSineInOut::create(GXMoveTo::create(0.3f, GXPoint(centre.x + offset.x, centre.y + offset.y))),
                bling ? bling : GXDelayTime::create(0), nullptr),
            nullptr));
        // The landing delay counts from the call: for example, a wait of 0.1 and a flight of 0.4
        // give 1.4 seconds, before the 0.1-second fade-out.
        landing(kGatherTime + wait + flight);
        smallest = std::min(smallest, wait + flight);
        largest = std::max(largest, wait + flight);
    }
    return {kGatherTime + smallest, kGatherTime + largest};
}
