#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/foundation/GXObject.h"

namespace gxaudio {

class AUSoundEngine;

// Chooses the sound engine's buffer ids for files: a file is loaded on first
// use and keeps its id until released; ids of failed and released files are
// reused, the last freed first. Main thread only.
class AUBufferManager : public gx::GXObject {
public:
    bool initWithEngine(AUSoundEngine* pSoundEngine);

    // The file's buffer id, loading it when create is true; -1 when there is none.
    int bufferForFile(const std::string& filePath, bool create);
    void releaseBufferForFile(const std::string& filePath);

private:
    std::map<std::string, int> loadedBuffers;
    std::vector<int> freedBuffers;
    AUSoundEngine* soundEngine = nullptr;
    int nextBufferId = 0;
};

}  // namespace gxaudio
