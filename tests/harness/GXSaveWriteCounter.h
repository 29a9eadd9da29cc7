#pragma once

#include <string>

namespace gx::test {

// Counts the times the save file "GameData.plist" in a folder is replaced,
// each write being one rename into place.
class GXSaveWriteCounter {
public:
    explicit GXSaveWriteCounter(const std::string& folder);
    ~GXSaveWriteCounter();
    GXSaveWriteCounter(const GXSaveWriteCounter&) = delete;
    GXSaveWriteCounter& operator=(const GXSaveWriteCounter&) = delete;

    // The writes since the last call.
    int take();

private:
    int m_fd;
    int m_watch;
};

}  // namespace gx::test
