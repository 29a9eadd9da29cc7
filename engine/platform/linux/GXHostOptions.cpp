#include "engine/platform/linux/GXHostOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace gx {

namespace {

bool parseCount(const std::string& text, long lMax, long* pValue)
{
    if (text.empty() || text[0] == '-' || text[0] == '+') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value > lMax) {
        return false;
    }
    *pValue = value;
    return true;
}

}  // namespace

bool gxParseHostOptions(int argc, const char* const* argv, GXHostOptions* pOptions, std::vector<std::string>* pRest,
                        std::string* pError)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool takesValue = argument == "--frames" || argument == "--screenshot" || argument == "--seed";
        if (takesValue && i + 1 >= argc) {
            *pError = argument + " needs a value";
            return false;
        }
        long value = 0;
        if (argument == "--headless") {
            pOptions->headless = true;
        } else if (argument == "--frames") {
            if (!parseCount(argv[++i], INT_MAX, &value)) {
                *pError = "--frames takes a whole number of frames, not \"" + std::string(argv[i]) + "\"";
                return false;
            }
            pOptions->frames = static_cast<int>(value);
        } else if (argument == "--screenshot") {
            pOptions->screenshot = argv[++i];
            if (pOptions->screenshot.empty()) {
                *pError = "--screenshot needs a file name";
                return false;
            }
        } else if (argument == "--seed") {
            if (!parseCount(argv[++i], UINT_MAX, &value)) {
                *pError = "--seed takes a whole number, not \"" + std::string(argv[i]) + "\"";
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
