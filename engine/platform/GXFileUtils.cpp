/*
 * Resolves resource names to full paths, and reads files and zip entries into blocks the caller
 * frees with array delete. fullPathForFilename renames through an optional lookup dictionary, then
 * tries each search path with each resolution directory in order, testing existence through the
 * subclass, and caches the first hit. Every setter that replaces the paths, the resolution order
 * or the lookup clears that cache. init must run first, because it seeds the default root and the
 * empty resolution directory that plain lookups depend on. Zip reads check the entry's declared
 * sizes against the archive size and a caller's limit before allocating anything.
 */
#include "engine/platform/GXFileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <typeinfo>

#include <minizip/unzip.h>
#include <sys/stat.h>

#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"

namespace gx {

// Deleted and reset to null by purgeFileUtils.
GXFileUtils* GXFileUtils::s_sharedFileUtils = nullptr;

namespace {

// Process-wide: set and read here, shared by every instance.
bool s_bPopupNotify = true;

struct FileCloser {
    // The deleter for unique_ptr, so the file is closed on every return path of getFileData.
    void operator()(FILE* file) const { std::fclose(file); }
};

// Deflate never expands its input by more than this factor when inflated.
constexpr unsigned long long kDeflateMaxRatio = 1032;

// Reads the whole of the entry that is open; null, logged, for anything less.
unsigned char* readOpenEntry(unzFile zip, uLong size, const char* pszFileName, const char* pszZipFilePath,
                             unsigned long* pSize)
{
    // With nothrow, a failed allocation gives null and a logged failure instead of an exception. A
    // zero-size entry reads 0 of 0 bytes and succeeds.
    auto* buffer = new (std::nothrow) unsigned char[size];
    // A short read would hand back a partly unfilled block; anything but
    // the whole entry is a failure.
    const int read = buffer ? unzReadCurrentFile(zip, buffer, static_cast<unsigned>(size)) : -1;
    // The entry is closed whatever the read did. Its result counts too, because after a full read
    // minizip reports a CRC mismatch here.
    const int closed = unzCloseCurrentFile(zip);
    if (read >= 0 && static_cast<uLong>(read) == size && closed == UNZ_OK) {
        *pSize = size;
        return buffer;
    }
    gxLog("GXFileUtils: cannot read %s from %s", pszFileName, pszZipFilePath);
    delete[] buffer;
    return nullptr;
}

}  // namespace

void GXFileUtils::purgeFileUtils()
{
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

GXFileUtils::GXFileUtils() : m_pLookupDictionary(nullptr) {}

GXFileUtils::~GXFileUtils()
{
    GX_SAFE_RELEASE(m_pLookupDictionary);
}

long GXFileUtils::getClassTypeInfo()
{
    // Hashed once, on the first call, and then kept in the function-local static.
    static const uint32_t id = gxHashTypeName(typeid(GXFileUtils).name());
    return id;
}

bool GXFileUtils::init()
{
    // Copies the default root as it stands at this call; the empty resolution directory makes each
    // search path be tried with no resolution folder.
    m_searchPaths.push_back(m_defaultResRootPath);
    m_searchResolutionsOrder.push_back("");
    return true;
}

void GXFileUtils::purgeCachedEntries()
{
    m_fullPathCache.clear();
}

unsigned char* GXFileUtils::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize)
{
    GXAssert(pszFileName != nullptr && pSize != nullptr && pszMode != nullptr, "Invalid parameters.");
    *pSize = 0;
    // A relative name that matches no search path comes back unchanged, so it is opened relative
    // to the current folder.
    const std::string fullPath = fullPathForFilename(pszFileName);
    std::unique_ptr<FILE, FileCloser> file(std::fopen(fullPath.c_str(), pszMode));
    long length = -1;
    struct stat info;
    // The system's reason, so that a missing file reads apart from one the
    // user may not read.
    int error = file ? 0 : errno;
    if (!error && ::fstat(::fileno(file.get()), &info) != 0) {
        error = errno;
    }
    // A folder opens and seeks to an absurd length; it is no file to read.
    if (!error && S_ISDIR(info.st_mode)) {
        error = EISDIR;
    }
    // The length comes from seeking to the end. An ftell of -1 or a failed seek is reported with
    // the system's reason.
    if (!error && (std::fseek(file.get(), 0, SEEK_END) != 0 || (length = std::ftell(file.get())) < 0 ||
                   std::fseek(file.get(), 0, SEEK_SET) != 0)) {
        error = errno;
    }
    if (error) {
        gxLog("Get data from file(%s) failed! %s", pszFileName, std::strerror(error));
        return nullptr;
    }
    // An empty file yields a non-null block with size 0. The reported size is the count fread
    // returns, which can be smaller than the block.
    auto* buffer = new unsigned char[static_cast<size_t>(length)];
    *pSize = std::fread(buffer, 1, static_cast<size_t>(length), file.get());
    return buffer;
}

unsigned char* GXFileUtils::getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                               unsigned long* pSize, unsigned long maxSize)
{
    *pSize = 0;
    // A null or empty archive path, or a null entry name, returns null without logging.
    if (!pszZipFilePath || !*pszZipFilePath || !pszFileName) {
        return nullptr;
    }
    struct stat archive;
    // stat both confirms the archive exists and supplies its size for the header check below.
    unzFile zip = ::stat(pszZipFilePath, &archive) == 0 ? unzOpen(pszZipFilePath) : nullptr;
    if (!zip) {
        return nullptr;
    }
    unsigned char* buffer = nullptr;
    char entryName[260];
    unz_file_info info;
    // With 1 as the third argument, the entry name must match case-sensitively.
    if (unzLocateFile(zip, pszFileName, 1) == UNZ_OK &&
        unzGetCurrentFileInfo(zip, &info, entryName, sizeof(entryName), nullptr, 0, nullptr, 0) == UNZ_OK) {
        // The entry's header states its sizes. Its stored bytes lie inside the
        // archive, and deflate never expands them by more than kDeflateMaxRatio:
        // a header promising more is not worth the memory.
        const unsigned long long stored = info.compressed_size;
        // Example: 1000 stored bytes allow at most 1001 x 1032 = 1033032 inflated bytes, so a
        // header claiming 2 MB is refused. The +1 lets an entry with nothing stored declare up to
        // 1032 bytes.
        if (stored > static_cast<unsigned long long>(archive.st_size) ||
            info.uncompressed_size > (stored + 1) * kDeflateMaxRatio) {
            gxLog("GXFileUtils: %s in %s declares more bytes than the archive can hold", pszFileName, pszZipFilePath);
        } else if (info.uncompressed_size > maxSize) {
            gxLog("GXFileUtils: %s in %s inflates to %lu bytes, more than the %lu its reader takes: refused",
                  pszFileName, pszZipFilePath, static_cast<unsigned long>(info.uncompressed_size), maxSize);
        } else if (unzOpenCurrentFile(zip) == UNZ_OK) {
            buffer = readOpenEntry(zip, info.uncompressed_size, pszFileName, pszZipFilePath, pSize);
        }
    }
    // Reached on every path after a successful open, so the archive is always closed.
    unzClose(zip);
    return buffer;
}

std::string GXFileUtils::fullPathForFilename(const char* pszFileName)
{
    GXAssert(pszFileName != nullptr, "GXFileUtils: Invalid path");
    const std::string requested(pszFileName);
    // A leading '/' bypasses the lookup, the search and the cache; the name is returned even if no
    // file exists there.
    if (isAbsolutePath(requested)) {
        return requested;
    }
    // The cache is keyed by the requested name before renaming, which is why changing the lookup
    // dictionary clears it.
    auto cached = m_fullPathCache.find(requested);
    if (cached != m_fullPathCache.end()) {
        return cached->second;
    }
    const std::string newFilename = getNewFilename(pszFileName);
    // Search paths form the outer loop and resolutions the inner one. With paths A and B and order
    // "hd/" then "", the tries are A+hd, A, B+hd, B. "ui/btn.png" under "/res/" with "hd/" becomes
    // "/res/ui/hd/btn.png".
    for (const auto& searchPath : m_searchPaths) {
        for (const auto& resolution : m_searchResolutionsOrder) {
            std::string fullPath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullPath.empty()) {
                m_fullPathCache.emplace(requested, fullPath);
                return fullPath;
            }
        }
    }
    // Misses are not cached, so a file that appears later is found on the next call.
    return requested;
}

std::string GXFileUtils::getNewFilename(const char* pszFileName)
{
    if (m_pLookupDictionary) {
        // A lookup entry that is not a string renames nothing.
        auto* newName = dynamic_cast<GXString*>(m_pLookupDictionary->objectForKey(pszFileName));
        if (newName && newName->length() > 0) {
            // An empty replacement keeps the original name.
            return newName->m_sString;
        }
    }
    return pszFileName;
}

void GXFileUtils::setFilenameLookupDictionary(GXDictionary* pFilenameLookupDict)
{
    m_fullPathCache.clear();
    // Retaining before releasing keeps the dictionary alive when the current one is passed again;
    // null removes the renaming.
    GX_SAFE_RETAIN(pFilenameLookupDict);
    GX_SAFE_RELEASE(m_pLookupDictionary);
    m_pLookupDictionary = pFilenameLookupDict;
}

void GXFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename)
{
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) {
        return;
    }
    GXDictionary* dict = GXDictionary::createWithContentsOfFile(fullPath.c_str());
    if (!dict) {
        return;
    }
    long version = 0;
    // Without a metadata dictionary the version stays 0 and the file is refused.
    if (auto* metadata = dynamic_cast<GXDictionary*>(dict->objectForKey("metadata"))) {
        version = metadata->stringForKey("version")->intValue();
    }
    if (version != 1) {
        gxLog("gx: ERROR: Invalid filenameLookup dictionary version: %ld. Filename: %s", version, filename);
        return;
    }
    // A "filenames" entry that is not a dictionary arrives as null and clears any earlier lookup.
    setFilenameLookupDictionary(dynamic_cast<GXDictionary*>(dict->objectForKey("filenames")));
}

const char* GXFileUtils::fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile)
{
    const std::string relativeFile(pszRelativeFile);
    const size_t slash = relativeFile.find_last_of('/');
    // Keeps the relative file's folder with its trailing slash: "maps/level1.tmx" and "tiles.png"
    // give "maps/tiles.png". Without a slash, only the renamed name remains.
    std::string path = slash == std::string::npos ? std::string() : relativeFile.substr(0, slash + 1);
    path += getNewFilename(pszFilename);
    return GXString::create(path)->getCString();
}

std::string GXFileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                            const std::string& searchPath)
{
    std::string directory;
    std::string file = filename;
    // Splitting at the last slash puts the resolution directory between the name's own folder and
    // the file.
    const size_t slash = filename.find_last_of('/');
    if (slash != std::string::npos) {
        directory = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    return getFullPathForDirectoryAndFilename(searchPath + directory + resolutionDirectory, file);
}

std::string GXFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename)
{
    std::string path = strDirectory + strFilename;
    // The empty string is how a miss reaches fullPathForFilename's loop.
    return isFileExist(path) ? path : std::string();
}

std::string GXFileUtils::normalizeSearchPath(const std::string& path)
{
    // Example: with root "/app/res/", "fonts" becomes "/app/res/fonts/". An empty path under an
    // empty root stays empty and gets no slash.
    std::string result = isAbsolutePath(path) ? path : m_defaultResRootPath + path;
    if (!result.empty() && result.back() != '/') {
        result += '/';
    }
    return result;
}

void GXFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    m_fullPathCache.clear();
    m_searchResolutionsOrder.clear();
    bool hasEmpty = false;
    // Each entry is taken by value so a '/' can be appended. An empty entry keeps its place; if
    // there is none, "" goes last so the plain path is tried after every resolution directory.
    for (std::string directory : searchResolutionsOrder) {
        if (directory.empty()) {
            hasEmpty = true;
        } else if (directory.back() != '/') {
            directory += '/';
        }
        m_searchResolutionsOrder.push_back(directory);
    }
    if (!hasEmpty) {
        m_searchResolutionsOrder.push_back("");
    }
}

void GXFileUtils::addSearchResolutionsOrder(const char* order)
{
    // Appended as given, with no '/' added and the cache left in place.
    m_searchResolutionsOrder.push_back(order);
}

const std::vector<std::string>& GXFileUtils::getSearchResolutionsOrder()
{
    return m_searchResolutionsOrder;
}

void GXFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    m_fullPathCache.clear();
    m_searchPaths.clear();
    bool hasDefaultRoot = false;
    for (const auto& path : searchPaths) {
        std::string normalized = normalizeSearchPath(path);
        // Compared after normalization. When the root is absent it is appended last, so it is
        // always searched, after the given paths.
        hasDefaultRoot = hasDefaultRoot || normalized == m_defaultResRootPath;
        m_searchPaths.push_back(normalized);
    }
    if (!hasDefaultRoot) {
        m_searchPaths.push_back(m_defaultResRootPath);
    }
}

void GXFileUtils::addSearchPath(const char* path)
{
    m_searchPaths.push_back(normalizeSearchPath(path));
}

void GXFileUtils::removeSearchPath(const char* path)
{
    // Normalized the same way as when added, so "fonts" finds "/app/res/fonts/"; only the first
    // match is removed.
    auto found = std::find(m_searchPaths.begin(), m_searchPaths.end(), normalizeSearchPath(path));
    if (found != m_searchPaths.end()) {
        m_searchPaths.erase(found);
    }
}

const std::vector<std::string>& GXFileUtils::getSearchPaths()
{
    return m_searchPaths;
}

bool GXFileUtils::isAbsolutePath(const std::string& strPath)
{
    // Only a leading '/' counts as absolute; an empty path is relative.
    return !strPath.empty() && strPath[0] == '/';
}

void GXFileUtils::setNotifyOnMissingFile(bool bNotify)
{
    s_bPopupNotify = bNotify;
}

bool GXFileUtils::isNotifyOnMissingFile()
{
    return s_bPopupNotify;
}

GXDictionary* GXFileUtils::createGXDictionaryWithContentsOfFile(const std::string&)
{
    return nullptr;
}

bool GXFileUtils::writeToFile(GXDictionary*, const std::string&)
{
    return false;
}

GXArray* GXFileUtils::createGXArrayWithContentsOfFile(const std::string&)
{
    return nullptr;
}

}  // namespace gx
