/*
 * Drives one float property of an audio object from an interpolator. init retains the target and
 * builds an interpolator over the start and end values. Each call to modify maps a fraction of the
 * duration to a value, which the subclass's _setTargetProperty writes to its target. The
 * subclasses differ only in which property they set and read and in what _stopTarget does, and
 * each casts target_ to the type it expects.
 */
#include "audio/AUPropertyModifier.h"

#include "audio/AULongAudioSource.h"
#include "audio/AUSoundEngine.h"
#include "audio/AUSoundSource.h"

namespace gxaudio {

// Undoes init: the target retained there and the interpolator made there are both released.
AUPropertyModifier::~AUPropertyModifier()
{
    if (target_) {
        target_->release();
    }
    if (interpolator_) {
        interpolator_->release();
    }
}

bool AUPropertyModifier::init(gx::GXObject* pTarget, int interpolationType, float startVal, float endVal)
{
    target_ = pTarget;
    if (target_) {
        target_->retain();
    }
    startValue_ = startVal;
    endValue_ = endVal;
    interpolator_ = new AUFloatInterpolator();
    interpolator_->init(interpolationType, startVal, endVal);
    stopTargetWhenComplete_ = false;
    return true;
}

void AUPropertyModifier::modify(float t)
{
    // Below 1 the curve gives the value. At 1 or more the exact end value is set, so the last step
    // lands on it whatever the curve returns, and each such call stops the target again if asked.
    if (static_cast<double>(t) < 1.0) {
        _setTargetProperty(interpolator_->interpolate(t));
        return;
    }
    _setTargetProperty(endValue_);
    if (stopTargetWhenComplete_) {
        _stopTarget();
    }
}

void AUPropertyModifier::setStartValue(float value)
{
    startValue_ = value;
    interpolator_->setStart(value);
}

void AUPropertyModifier::setEndValue(float value)
{
    // The stored value and the interpolator are kept in step, since modify uses endValue_ directly
    // at completion but the interpolator before it.
    endValue_ = value;
    interpolator_->setEnd(value);
}

void AUPropertyModifier::setInterpolationType(int type)
{
    interpolator_->setInterpolationType(type);
}

AULongAudioSource* AULongAudioSourceFader::source()
{
    // target_ must be the AULongAudioSource given to init; like every modifier below, it is cast
    // without a check.
    return static_cast<AULongAudioSource*>(target_);
}

void AULongAudioSourceFader::_setTargetProperty(float value)
{
    source()->setVolume(value);
}

float AULongAudioSourceFader::_getTargetProperty()
{
    return source()->volume();
}

void AULongAudioSourceFader::_stopTarget()
{
    source()->pause();
}

void AUSoundSourceFader::_setTargetProperty(float value)
{
    static_cast<AUSoundSource*>(target_)->setGain(value);
}

float AUSoundSourceFader::_getTargetProperty()
{
    return static_cast<AUSoundSource*>(target_)->gain();
}

void AUSoundSourceFader::_stopTarget()
{
    static_cast<AUSoundSource*>(target_)->stop();
}

void AUSoundSourcePanner::_setTargetProperty(float value)
{
    static_cast<AUSoundSource*>(target_)->setPan(value);
}

float AUSoundSourcePanner::_getTargetProperty()
{
    return static_cast<AUSoundSource*>(target_)->pan();
}

void AUSoundSourcePitchBender::_setTargetProperty(float value)
{
    static_cast<AUSoundSource*>(target_)->setPitch(value);
}

float AUSoundSourcePitchBender::_getTargetProperty()
{
    return static_cast<AUSoundSource*>(target_)->pitch();
}

void AUSoundEngineFader::_setTargetProperty(float value)
{
    static_cast<AUSoundEngine*>(target_)->setMasterGain(value);
}

float AUSoundEngineFader::_getTargetProperty()
{
    return static_cast<AUSoundEngine*>(target_)->masterGain();
}

void AUSoundEngineFader::_stopTarget()
{
    static_cast<AUSoundEngine*>(target_)->stopAllSounds();
}

}  // namespace gxaudio
