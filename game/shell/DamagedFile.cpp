#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/DamagedFile.h"

namespace {

const char kDamagedInfix[] = ".damaged-";
const std::size_t kDamagedCopiesKept = 3;

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "20261214-043000" in UTC: copies sort by the time they were made.
std::string stampOf(int64_t seconds)
{
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm utc{};
    char text[32] = "0";
    if (gmtime_r(&when, &utc)) {
        std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &utc);
    }
    return text;
}

// When a copy was kept: the rename that made it changed the file's status
// time, which the system's clock sets and no name can fake. A clock set back
// can still misorder copies, which is why the newest is never a candidate.
struct timespec keptTime(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
        return {0, 0};
    }
    return info.st_ctim;
}

bool earlier(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Keeps the copy just made and the newest others, three in all.
void pruneDamagedCopies(const std::string& path, const std::string& justKept)
{
    const std::string folder = folderOf(path);
    const std::string prefix = nameOf(path) + kDamagedInfix;
    const std::string keptName = nameOf(justKept);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return;
    }
    std::vector<std::pair<struct timespec, std::string>> others;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0 && name != keptName) {
            others.emplace_back(keptTime(folder + name), name);
        }
    }
    ::closedir(dir);
    if (others.size() < kDamagedCopiesKept) {
        return;
    }
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) {
        return earlier(a.first, b.first) || (!earlier(b.first, a.first) && a.second < b.second);
    });
    for (std::size_t i = 0; i + kDamagedCopiesKept - 1 < others.size(); ++i) {
        ::unlink((folder + others[i].second).c_str());
    }
}

std::string tooLarge(long long size)
{
    return "it is " + std::to_string(size) + " bytes, far more than any such file";
}

}  // namespace

std::string UnreadableReason(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        return std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return "it is a folder";
    }
    if (!S_ISREG(info.st_mode)) {
        return "it is not a regular file";
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    return std::string();
}

std::string OversizedReason(const std::string& path, long long maxBytes)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || info.st_size <= maxBytes) {
        return std::string();
    }
    return tooLarge(info.st_size);
}

bool ReadSmallFile(const std::string& path, long long maxBytes, std::string& bytes, std::string& why)
{
    bytes.clear();
    // Not blocking: a pipe in the file's place would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "it is not a plain file";
    } else if (info.st_size > maxBytes) {
        why = tooLarge(info.st_size);
    } else {
        // A file that grows while it is read is read up to the cap and refused.
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof(buffer))) > 0 && static_cast<long long>(bytes.size()) <= maxBytes) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        if (got < 0) {
            why = std::strerror(errno);
        } else if (static_cast<long long>(bytes.size()) > maxBytes) {
            why = tooLarge(static_cast<long long>(bytes.size()));
        }
    }
    ::close(fd);
    if (!why.empty()) {
        bytes.clear();
        return false;
    }
    return true;
}

bool KeepDamagedFile(const std::string& path, int64_t nowSeconds, std::string& keptAs, std::string& failure)
{
    const std::string base = path + kDamagedInfix + stampOf(nowSeconds);
    keptAs = base;
    for (int n = 2; ::access(keptAs.c_str(), F_OK) == 0; ++n) {
        keptAs = base + "-" + std::to_string(n);
    }
    // A rename keeps every byte and the file's own mode; the new save is
    // then made afresh, with the normal mode.
    if (::rename(path.c_str(), keptAs.c_str()) != 0) {
        failure = std::strerror(errno);
        return false;
    }
    pruneDamagedCopies(path, keptAs);
    return true;
}
