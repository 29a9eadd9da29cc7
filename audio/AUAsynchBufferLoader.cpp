/*
 * Runs a batch of buffer loads for the sound engine in list order, raising the engine's shared
 * load progress by an equal share after each load and posting the completion notification once all
 * are done.
 */
#include "audio/AUAsynchBufferLoader.h"

#include "audio/AUAudioTypes.h"
#include "audio/AUSoundEngine.h"
#include "engine/platform/GXNotificationCenter.h"

namespace gxaudio {

AUBufferLoadRequest* AUBufferLoadRequest::create(int soundId, const std::string& filePath)
{
    auto* pRequest = new AUBufferLoadRequest();
    pRequest->init(soundId, filePath);
    pRequest->autorelease();
    return pRequest;
}

bool AUBufferLoadRequest::init(int soundId, const std::string& filePath)
{
    m_soundId = soundId;
    m_filePath = filePath;
    return true;
}

void AUAsynchBufferLoader::main()
{
    _soundEngine->setAsynchLoadProgress(0.0f);
    if (!_loadRequests.empty()) {
        // With 4 requests the step is 0.25, and each load adds one step whether it succeeded or
        // not; float rounding is why the final value is set to 1 afterwards.
        float step = 1.0f / static_cast<float>(_loadRequests.size());
        for (const Request& request : _loadRequests) {
            _soundEngine->loadBuffer(request.soundId, request.filePath);
            _soundEngine->setAsynchLoadProgress(_soundEngine->asynchLoadProgress() + step);
        }
    }
    // Exactly 1 whatever the steps added up to.
    _soundEngine->setAsynchLoadProgress(1.0f);
    // Posted on whichever thread ran main(), so observers must not assume the main thread.
    gx::GXNotificationCenter::sharedNotificationCenter()->postNotification(kCDN_AsynchLoadComplete);
}

}  // namespace gxaudio
