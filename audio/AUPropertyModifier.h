#pragma once

#include "audio/AUFloatInterpolator.h"
#include "engine/foundation/GXObject.h"

namespace gxaudio {

class AULongAudioSource;
class AUSoundEngine;
class AUSoundSource;

// Changes one float property of an audio object along an interpolator's
// curve: the caller drives it with the elapsed fraction of its duration, and
// at the end it sets the end value and, when asked, stops the target. It keeps
// no clock: the same fraction always gives the same value. The target is
// retained for the modifier's life.
class AUPropertyModifier : public gx::GXObject {
public:
    ~AUPropertyModifier() override;
    bool init(gx::GXObject* pTarget, int interpolationType, float startVal, float endVal);

    void modify(float t);

    float startValue() const { return startValue_; }
    void setStartValue(float value);
    float endValue() const { return endValue_; }
    void setEndValue(float value);
    int interpolationType() const { return interpolator_ ? interpolator_->interpolationType() : 0; }
    void setInterpolationType(int type);
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    void setStopTargetWhenComplete(bool bStop) { stopTargetWhenComplete_ = bStop; }

    // What each kind of modifier changes and how it stops its target.
    virtual void _setTargetProperty(float) {}
    virtual float _getTargetProperty() { return 0.0f; }
    virtual void _stopTarget() {}

protected:
    gx::GXObject* target_ = nullptr;

private:
    AUFloatInterpolator* interpolator_ = nullptr;
    float startValue_ = 0.0f;
    float endValue_ = 0.0f;
    bool stopTargetWhenComplete_ = false;
};

// Volume of a long audio source; stopping pauses it.
class AULongAudioSourceFader : public AUPropertyModifier {
public:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;

private:
    AULongAudioSource* source();
};

// Gain, pan and pitch of a sound source; stopping stops it.
class AUSoundSourceFader : public AUPropertyModifier {
public:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

class AUSoundSourcePanner : public AUSoundSourceFader {
public:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
};

class AUSoundSourcePitchBender : public AUSoundSourceFader {
public:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
};

// The engine's master gain; stopping stops every sound.
class AUSoundEngineFader : public AUPropertyModifier {
public:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

}  // namespace gxaudio
