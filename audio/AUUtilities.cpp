#include "audio/AUUtilities.h"

#include <sys/stat.h>

#include "engine/platform/GXFileUtils.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"

namespace gxaudio {

std::string AUUtilities::fullPathFromRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/') {
        return path;
    }
    auto* pFileUtils = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    std::string full = pFileUtils->getResourceRootPath();
    if (full.empty()) {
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
