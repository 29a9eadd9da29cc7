#pragma once

#include "engine/foundation/GXObject.h"

namespace gxaudio {

// What answers mute and enabled, so that one switch can mute or disable a
// whole set of audio objects (the target group, the manager, the facade).
class AUAudioInterruptProtocol : public gx::GXObject {
public:
    virtual bool mute() = 0;
    virtual void setMute(bool bMute) = 0;
    virtual bool enabled() = 0;
    virtual void setEnabled(bool bEnabled) = 0;
};

}  // namespace gxaudio
