#pragma once

#include <string>

namespace gx::test {

// A fresh, empty folder for one test, removed with everything in it when the
// object goes.
class GXTempDir {
public:
    GXTempDir();
    ~GXTempDir();
    GXTempDir(const GXTempDir&) = delete;
    GXTempDir& operator=(const GXTempDir&) = delete;

    // The folder, without a trailing "/".
    const std::string& path() const { return m_path; }
    // The full path of a name inside the folder.
    std::string file(const std::string& name) const;
    // Writes a file (making its folders), returning its full path.
    std::string write(const std::string& name, const std::string& contents) const;
    // Writes a file at a full path, making its folders.
    static void writeAt(const std::string& path, const std::string& contents);

private:
    std::string m_path;
};

// A writable folder of this test process's own under GX_TEST_OUTPUT (else
// /tmp), emptied when made: programs running side by side, and parts of one
// program run at once, never share one. Without a trailing "/".
std::string programDataFolder(const std::string& name);

// The whole contents of a file, or an empty text when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace gx::test
