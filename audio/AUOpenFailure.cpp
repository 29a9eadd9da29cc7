#include "audio/AUOpenFailure.h"

#include <sndfile.h>
#include <sys/stat.h>

namespace gxaudio {

std::string AUOpenFailure(const std::string& path)
{
    const int error = sf_error(nullptr);
    const std::string said = sf_strerror(nullptr);
    struct stat info;
    // A file that is not there, or may not be read: the system's own reason.
    if (::stat(path.c_str(), &info) != 0 || error == SF_ERR_SYSTEM) {
        return said;
    }
    if (!S_ISREG(info.st_mode)) {
        return "it is not a regular file";
    }
    if (info.st_size == 0) {
        return "it is empty";
    }
    if (error == SF_ERR_UNRECOGNISED_FORMAT || error == SF_ERR_MALFORMED_FILE || error == SF_ERR_UNSUPPORTED_ENCODING) {
        return said;
    }
    return "no sound the decoders can read was found in it";
}

}  // namespace gxaudio
