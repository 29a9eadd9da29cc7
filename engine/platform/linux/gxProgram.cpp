/*
 * Start-up helpers for the Linux programs. One checks the resource bundle before anything runs.
 * The other runs a program body under its name and turns any exception into a stderr line and
 * status 1.
 */
#include "engine/platform/linux/gxProgram.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "engine/platform/linux/GXFileUtilsLinux.h"

namespace gx {

bool gxCheckBundle(const char* pszProgram, const std::string& folder, const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        // Each name is taken relative to the folder. A directory or a missing path counts as
        // lacking, and checking stops at the first.
        if (!std::filesystem::is_regular_file(folder + "/" + file)) {
            std::fprintf(stderr, "%s: the resource bundle in %s lacks %s (the build writes it: make run)\n", pszProgram,
                         folder.c_str(), file.c_str());
            return false;
        }
    }
    return true;
}

int gxRunProgram(const char* pszProgram, int (*body)(int, char**), int argc, char** argv)
{
    // The cast assumes the shared file utilities on this host are the Linux ones.
    static_cast<GXFileUtilsLinux*>(GXFileUtils::sharedFileUtils())->setProgramName(pszProgram);
    try {
        return body(argc, argv);
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "%s: %s\n", pszProgram, exception.what());
        return 1;
    }
}

}  // namespace gx
