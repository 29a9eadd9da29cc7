#pragma once

#include <vector>

#include "audio/AUAudioInterruptProtocol.h"

namespace gxaudio {

// Mutes or disables a whole set of audio objects with one switch. A target
// takes the group's current values when it joins; targets are retained.
class AUAudioInterruptTargetGroup : public AUAudioInterruptProtocol {
public:
    AUAudioInterruptTargetGroup();
    ~AUAudioInterruptTargetGroup() override;

    void addAudioInterruptTarget(AUAudioInterruptProtocol* pTarget);
    // Removes that very object.
    void removeAudioInterruptTarget(AUAudioInterruptProtocol* pTarget);

    bool mute() override { return mute_; }
    void setMute(bool bMute) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool bEnabled) override;

private:
    bool mute_;
    bool enabled_;
    std::vector<AUAudioInterruptProtocol*> children_;
};

}  // namespace gxaudio
