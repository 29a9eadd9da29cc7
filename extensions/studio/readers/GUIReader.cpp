/*
 * Reads a layout file into a widget tree. Each create call resolves the name to a full path,
 * records the file's folder in m_strFilePath, reads the bytes, finds the format version and hands
 * the content to the property reader for that version: JSON text is parsed with rapidjson, binary
 * bytes are attached to a BinLoader. The shared reader, built on first use, also keeps a
 * dictionary of design sizes by file name.
 */
#include "extensions/studio/readers/GUIReader.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/foundation/GXGeometryStrings.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/WidgetPropertiesReader0250.h"
#include "extensions/studio/readers/WidgetPropertiesReader0300.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::extension {

namespace {

GUIReader* s_pSharedReader = nullptr;

// Files before version 250, and files without a version, are of the old format.
constexpr int kFirstVersionOf0300 = 250;

std::unique_ptr<WidgetPropertiesReader> readerForVersion(int version)
{
    if (version >= kFirstVersionOf0300) {
        return std::make_unique<WidgetPropertiesReader0300>();
    }
    return std::make_unique<WidgetPropertiesReader0250>();
}

}  // namespace

// The retain is paired with the release in the destructor.
GUIReader::GUIReader() : m_pFileDesignSizes(GXDictionary::create())
{
    m_pFileDesignSizes->retain();
}

GUIReader::~GUIReader()
{
    m_pFileDesignSizes->removeAllObjects();
    m_pFileDesignSizes->release();
}

GUIReader* GUIReader::sharedReader()
{
    if (!s_pSharedReader) {
        s_pSharedReader = new GUIReader();
    }
    return s_pSharedReader;
}

void GUIReader::purgeSharedReader()
{
    delete s_pSharedReader;
    s_pSharedReader = nullptr;
}

int GUIReader::parseVersion(const char* version)
{
    // A null or short text, such as "1.0", gives 0 and so the older reader.
    if (!version || std::strlen(version) < 7) {
        return 0;
    }
    // Each part ends at the next ".", the last at the end of the text.
    int parts[4] = {};
    const char* start = version;
    for (int i = 0; i < 4; ++i) {
        // atoi stops at the dot, and a part is not limited to one digit, so "1.22.33" gives 1000 +
        // 2200 + 330 = 3530.
        parts[i] = std::atoi(start);
        const char* dot = i < 3 ? std::strchr(start, '.') : nullptr;
        if (!dot) {
            break;
        }
        start = dot + 1;
    }
    return parts[0] * 1000 + parts[1] * 100 + parts[2] * 10 + parts[3];
}

void GUIReader::setFileDesignSize(const char* fileName, const GXSize& size)
{
    if (!m_pFileDesignSizes) {
        return;
    }
    // A 480 by 320 size is kept as "{480.000000,320.000000}" and read back by GXSizeFromString.
    GXString* text = GXString::createWithFormat("{%f,%f}", size.width, size.height);
    m_pFileDesignSizes->setObject(text, fileName);
}

GXSize GUIReader::getFileDesignSize(const char* fileName) const
{
    auto* text = static_cast<GXString*>(m_pFileDesignSizes->objectForKey(fileName));
    return text ? GXSizeFromString(text->getCString()) : GXSizeZero;
}

std::string GUIReader::resolve(const char* fileName)
{
    const std::string fullPath = GXFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
    const size_t slash = fullPath.find_last_of('/');
    // A full path of "/res/ui/main.json" leaves "/res/ui/"; a path without a slash leaves the
    // folder empty.
    m_strFilePath = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    return fullPath;
}

ui::Widget* GUIReader::createWidgetFromJsonFile(const char* fileName)
{
    const std::string fullPath = resolve(fileName);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(GXFileUtils::sharedFileUtils()->getFileData(fullPath.c_str(), "r", &size));
    if (!data || size == 0 || data[0] == '\0') {
        gxLog("read json file[%s] error!", fileName);
        return nullptr;
    }
    // The copy takes the size explicitly, so the file bytes need no terminating NUL.
    const std::string text(reinterpret_cast<const char*>(data.get()), size);
    data.reset();
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        // A parse error leaves a null document, on which every lookup gives its default, so the
        // version reads as 0.
        document.SetNull();
    }
    const char* version = JsonHelper::sharedHelper()->getStringValue(document, "version");
    std::unique_ptr<WidgetPropertiesReader> reader = readerForVersion(version ? parseVersion(version) : 0);
    return reader ? reader->createWidgetTree(document, m_strFilePath.c_str(), fileName) : nullptr;
}

ui::Widget* GUIReader::createWidgetFromBinaryFile(const char* fileName)
{
    const std::string fullPath = resolve(fileName);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(GXFileUtils::sharedFileUtils()->getFileData(fullPath.c_str(), "rb", &size));
    if (!data || size == 0) {
        return nullptr;
    }
    // Declared after data so it is destroyed first: the loader reads the file bytes in place and
    // needs them alive.
    BinLoader loader;
    if (!loader.ReadBinaryBuffer(reinterpret_cast<char*>(data.get()), size)) {
        return nullptr;
    }
    BinNode* root = loader.GetRootBinNode();
    const int rootType = root->GetType(&loader);
    // Only an object or array root (types 3 and 4) has the children that the version search and
    // the readers walk.
    if (rootType != 3 && rootType != 4) {
        return nullptr;
    }
    std::string version;
    BinNode* children = root->GetChildArray(&loader);
    for (int i = 0; i < root->GetChildNum(); ++i) {
        if (std::strcmp(children[i].GetName(&loader), "version") == 0) {
            version = children[i].GetValue(&loader);
            break;
        }
    }
    std::unique_ptr<WidgetPropertiesReader> reader = readerForVersion(parseVersion(version.c_str()));
    return reader ? reader->createWidgetTreeFromBinary(&loader, root, fileName) : nullptr;
}

}  // namespace gx::extension
