#include "engine/platform/linux/gxAtomicWrite.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/GXCommon.h"

namespace gx {

namespace {

// mkstemp's six replaced characters.
constexpr size_t kTemporarySuffixLength = 6;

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

// The process's umask, read without changing it (setting it to read it back
// would race with files made meanwhile on other threads).
mode_t currentUmask()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    unsigned int mask = 022;
    if (status) {
        char line[256];
        while (std::fgets(line, sizeof(line), status)) {
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                break;
            }
        }
        std::fclose(status);
    }
    return static_cast<mode_t>(mask);
}

// The replacement keeps the permissions of the file it replaces; a new file
// gets the normal ones, as any file the user makes would.
mode_t modeFor(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return info.st_mode & 07777;
    }
    return 0644 & ~currentUmask();
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Makes the rename itself durable; a failure here loses nothing already written.
void syncFolderOf(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The temporary of a write names the process that makes it:
// "<target>.tmp-<pid>-XXXXXX". The pid, when the name carries one; 0 for a
// name of the older form, without it.
bool temporaryWriter(const std::string& name, const std::string& prefix, long* pPid)
{
    if (name.size() < prefix.size() + kTemporarySuffixLength || name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - kTemporarySuffixLength);
    *pPid = 0;
    if (middle.empty()) {
        return true;
    }
    char* end = nullptr;
    *pPid = std::strtol(middle.c_str(), &end, 10);
    return *pPid > 0 && middle.back() == '-' && end == middle.c_str() + middle.size() - 1;
}

bool processIsAlive(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// When this process began, in seconds since 1970: the boot time and the
// process's start in clock ticks after it, as the kernel reports them.
time_t processStartTime()
{
    long long bootTime = 0;
    unsigned long long startTicks = 0;
    if (FILE* stat = std::fopen("/proc/stat", "r")) {
        char line[256];
        while (std::fgets(line, sizeof(line), stat) && std::sscanf(line, "btime %lld", &bootTime) != 1) {
        }
        std::fclose(stat);
    }
    if (FILE* self = std::fopen("/proc/self/stat", "r")) {
        char line[1024] = "";
        const bool read = std::fgets(line, sizeof(line), self) != nullptr;
        std::fclose(self);
        // The fields after the program's name, which may hold spaces; the
        // start time is the 20th of them.
        const char* rest = read ? std::strrchr(line, ')') : nullptr;
        if (rest) {
            std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                        &startTicks);
        }
    }
    const long ticks = ::sysconf(_SC_CLK_TCK);
    return static_cast<time_t>(bootTime + static_cast<long long>(startTicks / (ticks > 0 ? ticks : 100)));
}

std::string temporaryPrefix(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
}

}  // namespace

std::string gxWriteTarget(const std::string& path)
{
    // Each step reads one link; a loop of links ends at the limit the system
    // itself keeps to, and the write then fails on the loop as any open would.
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t length = ::readlink(target.c_str(), buffer.data(), buffer.size() - 1);
        if (length <= 0) {
            break;
        }
        const std::string link(buffer.data(), static_cast<size_t>(length));
        const size_t slash = target.find_last_of('/');
        target = link[0] == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
    }
    return target;
}

void gxRemoveStaleTemporaries(const std::string& path)
{
    const std::string target = gxWriteTarget(path);
    const std::string prefix = temporaryPrefix(target);
    DIR* dir = ::opendir(folderOf(target).c_str());
    if (!dir) {
        return;
    }
    const long self = static_cast<long>(::getpid());
    const time_t started = processStartTime();
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        long pid = 0;
        if (!temporaryWriter(name, prefix, &pid)) {
            continue;
        }
        // Another game on the same folder may be writing its own at this
        // moment: only this process's leftovers and those of processes gone
        // are removed, and an unnamed one only when it was made before this
        // process began.
        bool stale = pid == self || (pid > 0 && !processIsAlive(pid));
        struct stat info;
        if (pid == 0 && ::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            // A writer stamps its temporary with the clock as it writes: one
            // dated later than now was left before the clock was set back,
            // by a writer that has not touched it since.
            stale = info.st_mtime < started || info.st_mtime > now;
        }
        if (stale) {
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

namespace {

// Writes the bytes to a new temporary beside target and renames it over
// target itself; path is what the log lines name.
bool replaceAtomically(const std::string& path, const std::string& target, const void* data, size_t size)
{
    std::string pattern = target + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        gxLog("GXFileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok =
        writeAll(fd, static_cast<const char*>(data), size) && ::fchmod(fd, modeFor(target)) == 0 && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tempName.data(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tempName.data());
        gxLog("GXFileUtils: cannot write %s: %s", path.c_str(), std::strerror(error));
        return false;
    }
    gxRemoveStaleTemporaries(target);
    syncFolderOf(target);
    return true;
}

}  // namespace

bool gxWriteFileAtomically(const std::string& path, const void* data, size_t size)
{
    // A save that is a link (into a synced folder, say) stays one: the new
    // bytes replace the file it points to, from beside that file.
    return replaceAtomically(path, gxWriteTarget(path), data, size);
}

bool gxReplaceFileAtomically(const std::string& path, const void* data, size_t size)
{
    return replaceAtomically(path, path, data, size);
}

}  // namespace gx
