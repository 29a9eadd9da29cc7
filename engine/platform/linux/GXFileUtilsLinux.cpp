#include "engine/platform/linux/GXFileUtilsLinux.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/GXCommon.h"

namespace gx {

namespace {

bool pathExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string folderOfRunningProgram()
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return ".";
    }
    return program.parent_path().string();
}

// A folder by the XDG rules: $XDG_DATA_HOME, else $HOME/.local/share. They
// say nothing of a missing HOME (a service, `env -i`); the user database
// still knows the home folder then, and only without that does the current
// folder take its place. pFallback says what was chosen in place of HOME.
std::string defaultWritablePath(const std::string& programName, std::string* pFallback)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and are ignored.
    if (dataHome && dataHome[0] == '/') {
        return std::string(dataHome) + "/" + programName;
    }
    const std::string underHome = "/.local/share/" + programName;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return home + underHome;
    }
    std::string path;
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        path = found->pw_dir + underHome;
        *pFallback = "the home folder of the user database";
    } else {
        std::error_code error;
        path = (std::filesystem::current_path(error) / underHome.substr(1)).string();
        *pFallback = "the current folder, as the user has no home folder";
    }
    return path;
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

// Defined with the platform class, which is the one it makes.
GXFileUtils* GXFileUtils::sharedFileUtils()
{
    if (!s_sharedFileUtils) {
        s_sharedFileUtils = new GXFileUtilsLinux();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

GXFileUtilsLinux::GXFileUtilsLinux() : m_resourceRootPath(folderOfRunningProgram()) {}

GXFileUtilsLinux::~GXFileUtilsLinux() = default;

void GXFileUtilsLinux::setResourceRootPath(const std::string& path)
{
    m_resourceRootPath = path.empty() ? "." : withoutTrailingSlashes(path);
    // Paths found in the old folder are not valid for the new one.
    purgeCachedEntries();
}

const std::string& GXFileUtilsLinux::getResourceRootPath() const
{
    return m_resourceRootPath;
}

void GXFileUtilsLinux::setWritablePath(const std::string& path)
{
    // A relative folder is taken from the current one, now: relative names
    // are resources of the bundle to the rest of the file utilities, and a
    // save looked up there would never be found.
    std::error_code error;
    const std::filesystem::path absolute =
        path.empty() || path[0] == '/' ? std::filesystem::path(path) : std::filesystem::absolute(path, error);
    m_writablePath = withoutTrailingSlashes(error ? path : absolute.lexically_normal().string());
}

void GXFileUtilsLinux::setProgramName(const std::string& name)
{
    m_programName = name;
}

std::string GXFileUtilsLinux::writableFolder()
{
    if (!m_writablePath.empty()) {
        return m_writablePath;
    }
    std::string fallback;
    const std::string path = defaultWritablePath(m_programName, &fallback);
    // Said once: the user should know where their files go when HOME did not say.
    if (!fallback.empty() && !m_bToldWritableFallback) {
        gxLog("GXFileUtils: HOME is not set, so writable files go to %s (%s)", path.c_str(), fallback.c_str());
        m_bToldWritableFallback = true;
    }
    return path;
}

std::string GXFileUtilsLinux::getWritablePath()
{
    const std::string path = writableFolder();
    // The area must exist before anything can be saved in it.
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        gxLog("GXFileUtils: cannot create the writable folder %s: %s", path.c_str(), error.message().c_str());
    }
    return path.back() == '/' ? path : path + "/";
}

bool GXFileUtilsLinux::isFileExist(const std::string& strFilePath)
{
    if (strFilePath.empty()) {
        return false;
    }
    if (strFilePath[0] == '/') {
        return pathExists(strFilePath);
    }
    const size_t slash = strFilePath.find_last_of('/');
    if (slash == std::string::npos) {
        return !pathForResource("", strFilePath).empty();
    }
    return !pathForResource(strFilePath.substr(0, slash + 1), strFilePath.substr(slash + 1)).empty();
}

std::string GXFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename)
{
    if (!strDirectory.empty() && strDirectory[0] == '/') {
        std::string path = strDirectory + strFilename;
        return pathExists(path) ? path : std::string();
    }
    return pathForResource(strDirectory, strFilename);
}

std::string GXFileUtilsLinux::pathForResource(const std::string& subdirectory, const std::string& filename)
{
    if (filename.empty()) {
        return std::string();
    }
    std::string path = m_resourceRootPath;
    if (path.back() != '/') {
        path += '/';
    }
    path += subdirectory;
    if (path.back() != '/') {
        path += '/';
    }
    path += filename;
    return pathExists(path) ? path : std::string();
}

}  // namespace gx
