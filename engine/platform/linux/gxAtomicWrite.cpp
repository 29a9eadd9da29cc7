#include "engine/platform/linux/gxAtomicWrite.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/GXCommon.h"

namespace gx {

namespace {

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The replacement keeps the permissions of the file it replaces.
mode_t modeFor(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return info.st_mode & 07777;
    }
    return 0644;
}

// Makes the rename itself durable; a failure here loses nothing already written.
void syncFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool gxWriteFileAtomically(const std::string& path, const void* data, size_t size)
{
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        gxLog("GXFileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok =
        writeAll(fd, static_cast<const char*>(data), size) && ::fchmod(fd, modeFor(path)) == 0 && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tempName.data(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tempName.data());
        gxLog("GXFileUtils: cannot write %s: %s", path.c_str(), std::strerror(error));
        return false;
    }
    syncFolderOf(path);
    return true;
}

}  // namespace gx
