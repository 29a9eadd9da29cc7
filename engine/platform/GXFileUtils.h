#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/GXTypeInfo.h"

namespace gx {

class GXDictionary;
class GXArray;

// The one process-wide way to files: resolves resource names over the search
// paths and resolution directories (with an optional renaming lookup and a
// cache of every successful resolution), reads whole files and zip entries,
// and knows the writable area. The platform subclass supplies existence tests,
// the resource folder, the writable path and property-list files.
class GXFileUtils : public TypeInfo {
public:
    static GXFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    long getClassTypeInfo() override;
    virtual ~GXFileUtils();

    virtual void purgeCachedEntries();

    // A new block (array new, freed by the caller with array delete) holding
    // the whole file, with its size; null and size 0 when it cannot be read.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);
    // The most bytes an entry read from a zip archive may hold unless its
    // reader says otherwise: the largest file a bundle carries (an image of
    // the largest texture size, with room for its headers) and more.
    static constexpr unsigned long kMaxZipEntrySize = 4096ul * 4096 * 4 + 1024 * 1024;

    // One entry of a zip archive (the archive path is used as given); null and
    // size 0 when the archive, the entry or its full contents cannot be read,
    // or when it inflates to more than maxSize bytes, which the reader gives
    // as what it needs the entry for: such an entry is refused, with a log
    // line, before anything is allocated.
    virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName, unsigned long* pSize,
                                              unsigned long maxSize = kMaxZipEntrySize);

    virtual std::string fullPathForFilename(const char* pszFileName);
    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    virtual void setFilenameLookupDictionary(GXDictionary* pFilenameLookupDict);
    virtual const char* fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual void addSearchPath(const char* path);
    virtual void removeSearchPath(const char* path);
    virtual const std::vector<std::string>& getSearchPaths();

    // The folder that stands for the application's bundle; empty means the
    // current folder.
    virtual const std::string& getResourceRootPath() const = 0;
    // The writable area, ending with "/".
    virtual std::string getWritablePath() = 0;
    virtual bool isFileExist(const std::string& strFilePath) = 0;
    virtual bool isAbsolutePath(const std::string& strPath);

    virtual void setNotifyOnMissingFile(bool bNotify);
    virtual bool isNotifyOnMissingFile();

    // Property-list files; this base class reads and writes none.
    virtual GXDictionary* createGXDictionaryWithContentsOfFile(const std::string& filename);
    virtual bool writeToFile(GXDictionary* dict, const std::string& fullPath);
    virtual GXArray* createGXArrayWithContentsOfFile(const std::string& filename);

protected:
    GXFileUtils();

    virtual bool init();
    virtual std::string getNewFilename(const char* pszFileName);
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);

    // Puts the default root before a relative path and ends a non-empty one with "/".
    std::string normalizeSearchPath(const std::string& path);

    GXDictionary* m_pLookupDictionary;
    std::vector<std::string> m_searchResolutionsOrder;
    std::vector<std::string> m_searchPaths;
    std::string m_defaultResRootPath;
    std::map<std::string, std::string> m_fullPathCache;

    static GXFileUtils* s_sharedFileUtils;
};

}  // namespace gx
