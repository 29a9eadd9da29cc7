/*
 * Keeps a retained list of targets and fans mute and enabled changes out to them, ignoring calls
 * that change nothing.
 */
#include "audio/AUAudioInterruptTargetGroup.h"

#include <algorithm>

namespace gxaudio {

AUAudioInterruptTargetGroup::AUAudioInterruptTargetGroup() : mute_(false), enabled_(true)
{
    // Only a capacity hint; more than 32 targets still fit.
    children_.reserve(32);
}

AUAudioInterruptTargetGroup::~AUAudioInterruptTargetGroup()
{
    for (AUAudioInterruptProtocol* pChild : children_) {
        pChild->release();
    }
}

void AUAudioInterruptTargetGroup::addAudioInterruptTarget(AUAudioInterruptProtocol* pTarget)
{
    // The target is brought to the group's current values before joining, so it never misses a
    // switch made earlier.
    pTarget->setMute(mute_);
    pTarget->setEnabled(enabled_);
    pTarget->retain();
    children_.push_back(pTarget);
}

void AUAudioInterruptTargetGroup::removeAudioInterruptTarget(AUAudioInterruptProtocol* pTarget)
{
    auto it = std::find(children_.begin(), children_.end(), pTarget);
    if (it != children_.end()) {
        children_.erase(it);
        // Only a found target is released, so removing an absent one does nothing; with
        // duplicates, only the first entry goes.
        pTarget->release();
    }
}

void AUAudioInterruptTargetGroup::setMute(bool bMute)
{
    if (bMute == mute_) {
        return;
    }
    mute_ = bMute;
    for (AUAudioInterruptProtocol* pChild : children_) {
        pChild->setMute(bMute);
    }
}

void AUAudioInterruptTargetGroup::setEnabled(bool bEnabled)
{
    if (bEnabled == enabled_) {
        return;
    }
    enabled_ = bEnabled;
    for (AUAudioInterruptProtocol* pChild : children_) {
        pChild->setEnabled(bEnabled);
    }
}

}  // namespace gxaudio
