#include "engine/platform/linux/GXHostOptions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <string>

#include "engine/support/gxShownText.h"

namespace gx {

namespace {

// A whole number from lMin to lMax, written in digits only: a sign, a space
// before or after, or anything else is refused alike.
bool parseCount(const char* pszOption, const std::string& text, long lMin, long lMax, long* pValue, std::string* pError)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        *pError = std::string(pszOption) + " takes a whole number, not \"" + gxShownText(text) + "\"";
        return false;
    }
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > lMax) {
        *pError = std::string(pszOption) + " " + gxShownText(text) + " is past the largest, " + std::to_string(lMax);
        return false;
    }
    if (value < lMin) {
        *pError = std::string(pszOption) + " takes " + std::to_string(lMin) + " or more, not " + gxShownText(text);
        return false;
    }
    *pValue = value;
    return true;
}

// The picture replaces a file or makes a new one. Anything else there (a
// pipe that would hold the run until a reader came, a device, a folder) is
// refused before the first frame, as is a name the system cannot take.
bool checkScreenshotTarget(const std::string& path, std::string* pError)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            *pError = "--screenshot " + gxShownText(path) + " is not a regular file";
            return false;
        }
        return true;
    }
    // A folder on the way that is missing or not a folder is the host's to
    // say, as for any file it cannot make.
    if (errno == ENAMETOOLONG) {
        *pError = "--screenshot " + gxShownText(path) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool gxCheckOptionValue(const std::string& option, const std::string& value, std::string* pError)
{
    if (!value.empty() && value[0] == '-') {
        *pError = option + " takes a value, not \"" + gxShownText(value) + "\" (a value may not start with -)";
        return false;
    }
    return true;
}

bool gxParseHostOptions(int argc, const char* const* argv, GXHostOptions* pOptions, std::vector<std::string>* pRest,
                        std::string* pError, const std::vector<std::string>& programValueOptions)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool programsOwn =
            std::find(programValueOptions.begin(), programValueOptions.end(), argument) != programValueOptions.end();
        const bool takesValue =
            programsOwn || argument == "--frames" || argument == "--screenshot" || argument == "--seed";
        if (takesValue && i + 1 >= argc) {
            *pError = argument + " needs a value";
            return false;
        }
        if (takesValue && !gxCheckOptionValue(argument, argv[i + 1], pError)) {
            return false;
        }
        long value = 0;
        if (programsOwn) {
            pRest->push_back(argument);
            pRest->push_back(argv[++i]);
        } else if (argument == "--headless") {
            pOptions->headless = true;
        } else if (argument == "--quiet") {
            pOptions->quiet = true;
        } else if (argument == "--verbose") {
            pOptions->verbose = true;
        } else if (argument == "--help" || argument == "-h") {
            pOptions->help = true;
        } else if (argument == "--frames") {
            // A run of no frames would draw nothing and write no screenshot.
            if (!parseCount("--frames", argv[++i], 1, INT_MAX, &value, pError)) {
                return false;
            }
            pOptions->frames = static_cast<int>(value);
        } else if (argument == "--screenshot") {
            pOptions->screenshot = argv[++i];
            if (pOptions->screenshot.empty()) {
                *pError = "--screenshot needs a file name";
                return false;
            }
            if (!checkScreenshotTarget(pOptions->screenshot, pError)) {
                return false;
            }
        } else if (argument == "--seed") {
            if (!parseCount("--seed", argv[++i], 0, UINT_MAX, &value, pError)) {
                return false;
            }
            pOptions->seeded = true;
            pOptions->seed = static_cast<unsigned>(value);
        } else {
            pRest->push_back(argument);
        }
    }
    return true;
}

}  // namespace gx
