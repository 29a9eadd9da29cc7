#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/GXObject.h"

namespace gxaudio {

class AUSoundEngine;

// One entry of an asynchronous load: the file to load into a buffer id.
class AUBufferLoadRequest : public gx::GXObject {
public:
    static AUBufferLoadRequest* create(int soundId, const std::string& filePath);
    bool init(int soundId, const std::string& filePath);

    const std::string& filePath() const { return m_filePath; }
    int soundId() const { return m_soundId; }

private:
    std::string m_filePath;
    int m_soundId = 0;
};

// Loads a list of (buffer id, path) pairs one after the other on its own
// thread, moving the engine's progress from 0 to exactly 1 and posting
// "kCDN_AsynchLoadComplete" from that thread at the end. Failed loads are not
// looked at: they leave their buffers failed and still count as progress. The
// engine outlives the loader: it waits for its loaders when it goes.
class AUAsynchBufferLoader {
public:
    struct Request {
        int soundId;
        std::string filePath;
    };

    AUAsynchBufferLoader(std::vector<Request> loadRequests, AUSoundEngine* pSoundEngine)
        : _loadRequests(std::move(loadRequests)), _soundEngine(pSoundEngine)
    {
    }

    void main();

private:
    std::vector<Request> _loadRequests;
    AUSoundEngine* _soundEngine;
};

}  // namespace gxaudio
