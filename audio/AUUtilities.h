#pragma once

#include <string>

namespace gxaudio {

class AUUtilities {
public:
    // A path inside the resource folder, which stands for the application
    // bundle: an absolute path is answered as it is; a relative one becomes
    // the resource's full path when the folder holds it, else stays as given.
    static std::string fullPathFromRelativePath(const std::string& path);
};

}  // namespace gxaudio
