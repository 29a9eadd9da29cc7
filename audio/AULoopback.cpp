/*
 * Switches between sound-card and in-memory output through one process-wide atomic flag. It looks
 * up the loopback extension functions by name through OpenAL, caching each pointer on first use.
 * render mixes the current context's device into an interleaved float buffer and returns nothing
 * when the device will not render.
 */
#include "audio/AULoopback.h"

#include <AL/alext.h>

#include <atomic>

namespace gxaudio {

namespace {

std::atomic<bool> s_enabled{false};

template <typename Function>
Function procAddress(const char* name)
{
    return reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

}  // namespace

void AULoopback::setEnabled(bool bEnabled)
{
    s_enabled = bEnabled;
}

bool AULoopback::isEnabled()
{
    return s_enabled;
}

ALCdevice* AULoopback::openDevice()
{
    // Looked up once; a null pointer means the library offers no loopback device.
    static auto s_open = procAddress<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
    return s_open ? s_open(nullptr) : nullptr;
}

std::vector<ALCint> AULoopback::contextAttributes(int sampleRate)
{
    // Plain stereo panning, no limiter: the mix is what the sources ask for.
    return {ALC_FORMAT_CHANNELS_SOFT,
            ALC_STEREO_SOFT,
            ALC_FORMAT_TYPE_SOFT,
            ALC_FLOAT_SOFT,
            ALC_FREQUENCY,
            sampleRate,
            ALC_HRTF_SOFT,
            ALC_FALSE,
            ALC_OUTPUT_LIMITER_SOFT,
            ALC_FALSE,
            0};
}

std::vector<float> AULoopback::render(int frames)
{
    static auto s_render = procAddress<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
    ALCcontext* pContext = alcGetCurrentContext();
    ALCdevice* pDevice = pContext ? alcGetContextsDevice(pContext) : nullptr;
    if (!pDevice || !s_render || frames <= 0) {
        return {};
    }
    // Reading the error once clears any stale one, so the check after rendering sees only this
    // call's.
    alcGetError(pDevice);
    // Two floats per frame: 480 frames give 960 samples, left then right.
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    s_render(pDevice, samples.data(), frames);
    // A device that is not a loopback device refuses to render.
    if (alcGetError(pDevice) != ALC_NO_ERROR) {
        return {};
    }
    return samples;
}

}  // namespace gxaudio
