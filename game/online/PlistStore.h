#pragma once

#include <string>

namespace gx {
class GXDictionary;
}

// One property-list file of the local services. A file that exists but cannot
// be opened, or is far larger than the save is allowed to be, is left as it is, with a log line, and the owner plays
// the run without it, writing nothing. One that is not what its owner expects is moved aside (kept, never overwritten)
// with a log line, and the owner starts empty; when it cannot even be moved, writing stays off for the run so it is
// never replaced blindly.
class PlistStore {
public:
    explicit PlistStore(const std::string& path);
    // The full path of a file of that name in the writable area.
    static std::string InWritableArea(const char* name);

    const std::string& path() const { return m_sPath; }

    // The file's top dictionary (autoreleased), or null when there is no file
    // or it was unreadable and has been dealt with. The file is read once:
    // false, and nothing read, on every later call.
    bool readOnce(gx::GXDictionary*& dict);
    // The owner found the content it read unusable: keep the file aside.
    void reject(const std::string& what);
    // Writes the dictionary; the error is empty on success.
    std::string write(gx::GXDictionary* dict);

private:
    std::string m_sPath;
    bool m_bRead = false;
    bool m_bWritingOff = false;
};
