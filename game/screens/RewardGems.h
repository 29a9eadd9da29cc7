#pragma once

#include <functional>

#include "engine/foundation/GXGeometry.h"

namespace gx {
class GXNode;
}  // namespace gx

class KZAnimation;

// When the gems of a reward land, counted from their start.
struct RewardGemTimes {
    float first = 0;
    float last = 0;
};

// A reward's stones as gems that gather at the centre of the screen and fly
// into the counter's stone icon: one gem for 20 stones, 3 to 20 of them.
// `landing` hears each gem's landing delay, for its sound.
RewardGemTimes FlyRewardGems(gx::GXNode* layer, KZAnimation* animation, int amount,
                             const std::function<void(float delay)>& landing);
// As many gems as asked, whatever the amount they stand for.
RewardGemTimes FlyGems(gx::GXNode* layer, KZAnimation* animation, int count,
                       const std::function<void(float delay)>& landing);
