/*
 * Finds xdg-open in the PATH folders, starts it with posix_spawn and the path as its single
 * argument, and reaps the child on a detached thread so the game need not wait.
 */
#include "game/online/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "engine/platform/GXCommon.h"

extern char** environ;

namespace {

constexpr const char* kOpener = "xdg-open";

std::string findOnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry stands for the current folder: "/usr/bin::/bin" tries "./xdg-open"
        // second.
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

}  // namespace

bool DesktopOpener::open(const std::string& path)
{
    const std::string opener = findOnPath(kOpener);
    if (opener.empty()) {
        gx::gxLog("Cannot open %s: no %s on PATH", path.c_str(), kOpener);
        return false;
    }
    // argv needs non-const strings, so these modifiable copies stay alive until posix_spawn
    // returns.
    std::string name = kOpener;
    std::string argument = path;
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, opener.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        gx::gxLog("Cannot open %s: %s does not start: %s", path.c_str(), opener.c_str(), std::strerror(error));
        return false;
    }
    // The game goes on at once; the child is reaped when it ends, whenever that is.
    std::thread([child] {
        int status = 0;
        // waitpid is retried only when a signal interrupts it; any other failure ends the thread.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
