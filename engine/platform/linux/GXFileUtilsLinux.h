#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <cstddef>

#include "engine/platform/GXFileUtils.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace gx {

class GXObject;
class GXPlistPrinter;

// The file utilities on Linux. The resource folder plays the part of the
// application bundle: relative names resolve inside it. The writable area is
// $XDG_DATA_HOME/<program>/ (~/.local/share/<program>/ without that variable;
// without HOME, the home folder the user database gives, said in the log),
// where the program is the one that runs ("brimvale" until one says otherwise).
// Hosts point both elsewhere (the bundle location, --data-dir), and so do
// tests; GXFileUtils::sharedFileUtils() always makes one of these, so they
// reach the setters through a static_cast of the shared instance.
class GXFileUtilsLinux : public GXFileUtils {
public:
    GXFileUtilsLinux();
    ~GXFileUtilsLinux() override;

    // The resource folder; by default the folder that holds the running
    // program. An empty path means the current folder.
    void setResourceRootPath(const std::string& path);
    const std::string& getResourceRootPath() const override;
    // The writable area; an empty path restores the default, and a relative
    // one is made absolute from the current folder as it is set.
    void setWritablePath(const std::string& path);
    // The program whose name the default writable area takes.
    void setProgramName(const std::string& name);

    // The writable area without making it: the folder set, or the default.
    // A default chosen without HOME is said in the log, once.
    std::string writableFolder();
    std::string getWritablePath() override;
    bool isFileExist(const std::string& strFilePath) override;

    // Property lists in the XML format. Scalars arrive as strings (integers
    // and reals as their decimal text, booleans as "1" and "0"); dates and data
    // are left out. A file that cannot be read or is not a well-formed property
    // list of the expected kind gives null, or an empty array, and so does
    // one of more than kMaxPlistElements elements, refused before it is parsed.
    static constexpr std::size_t kMaxPlistElements = 200000;
    GXDictionary* createGXDictionaryWithContentsOfFile(const std::string& filename) override;
    // The same for a caller that tells a faulty file in its own words: why
    // the file gives no dictionary is then only a detail of the log.
    GXDictionary* createGXDictionaryWithContentsOfFileQuietly(const std::string& filename);
    GXArray* createGXArrayWithContentsOfFile(const std::string& filename) override;
    // Writes strings, arrays and dictionaries (other values are left out) to
    // the full path as it is, atomically; false when the file could not be
    // written, which then keeps its old contents.
    bool writeToFile(GXDictionary* dict, const std::string& fullPath) override;

protected:
    std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                   const std::string& strFilename) override;

private:
    // Reads and parses a property-list file; its top value element, or null.
    const tinyxml2::XMLElement* readPlistValue(const std::string& filename, tinyxml2::XMLDocument& document);

    // Each converts one value of the file and stores it; false when the value
    // is not well-formed. Dates and data store nothing.
    static bool addValueToGXDict(const std::string& key, const tinyxml2::XMLElement* value, GXDictionary* dict);
    static bool addItemToGXArray(const tinyxml2::XMLElement* item, GXArray* array);
    // A new object (owned by the caller) for one value element. Null with ok
    // kept for the kinds that are left out, null with ok false for anything
    // that is not a property-list value.
    static GXObject* newObjectFromValue(const tinyxml2::XMLElement* value, bool& ok);
    static bool fillGXDict(const tinyxml2::XMLElement* plistDict, GXDictionary* dict);
    static bool fillGXArray(const tinyxml2::XMLElement* plistArray, GXArray* array);

    // Each writes one engine value; values other than strings, arrays and
    // dictionaries, and null, write nothing.
    static void addGXObjectToPlistDict(const char* key, GXObject* object, GXPlistPrinter& printer);
    static void addGXObjectToPlistArray(GXObject* object, GXPlistPrinter& printer);

    // Full path of a resource in a subdirectory of the resource folder, or empty.
    std::string pathForResource(const std::string& subdirectory, const std::string& filename);

    std::string m_resourceRootPath;
    std::string m_writablePath;
    std::string m_programName = "brimvale";
    bool m_bToldWritableFallback = false;
};

}  // namespace gx
