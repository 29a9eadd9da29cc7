/*
 * Maps file paths to sound-engine buffer ids. A lookup returns the id already loaded; otherwise it
 * takes an id from the freed list or the counter and asks the engine to load the file. Releasing
 * unloads the buffer and returns its id for reuse.
 */
#include "audio/AUBufferManager.h"

#include "audio/AUSoundEngine.h"

namespace gxaudio {

bool AUBufferManager::initWithEngine(AUSoundEngine* pSoundEngine)
{
    soundEngine = pSoundEngine;
    loadedBuffers.clear();
    freedBuffers.clear();
    nextBufferId = 0;
    return true;
}

int AUBufferManager::bufferForFile(const std::string& filePath, bool create)
{
    auto it = loadedBuffers.find(filePath);
    if (it != loadedBuffers.end()) {
        return it->second;
    }
    if (!create) {
        return -1;
    }
    int soundId;
    if (!freedBuffers.empty()) {
        soundId = freedBuffers.back();
        freedBuffers.pop_back();
    } else {
        soundId = nextBufferId++;
    }
    if (!soundEngine->loadBuffer(soundId, filePath)) {
        // The id goes back to the free list, so a failed load leaves no gap. For example, with ids
        // 0 and 1 loaded, a failing file tries 2, and the next file gets 2 again.
        freedBuffers.push_back(soundId);
        return -1;
    }
    loadedBuffers[filePath] = soundId;
    return soundId;
}

void AUBufferManager::releaseBufferForFile(const std::string& filePath)
{
    int soundId = bufferForFile(filePath, false);
    if (soundId == -1) {
        return;
    }
    soundEngine->unloadBuffer(soundId);
    loadedBuffers.erase(filePath);
    freedBuffers.push_back(soundId);
}

}  // namespace gxaudio
