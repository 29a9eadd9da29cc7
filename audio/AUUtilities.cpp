/*
 * Resolves a relative resource path against the resource root, answering the input unchanged when
 * no regular file is found there.
 */
#include "audio/AUUtilities.h"

#include <sys/stat.h>

#include "engine/platform/GXFileUtils.h"

namespace gxaudio {

std::string AUUtilities::fullPathFromRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/') {
        return path;
    }
    std::string full = gx::GXFileUtils::sharedFileUtils()->getResourceRootPath();
    if (full.empty()) {
        // An empty root resolves against the current folder.
        full = ".";
    }
    if (full.back() != '/') {
        full += '/';
    }
    full += path;
    struct stat st;
    return stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? full : path;
}

}  // namespace gxaudio
