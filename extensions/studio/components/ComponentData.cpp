/*
 * Reads the fields every scene component shares from its entry in either JSON or binary scene
 * data, and loads a component's file. readComponentFields picks the form by which pointers are
 * set. The binary reader walks children by position, with the positions of the optional values
 * supplied per component kind. Paths are resolved to full paths as they are read, and empty text
 * reads as absent.
 */
#include "extensions/studio/components/ComponentData.h"

#include <cstdlib>

#include "engine/platform/GXFileUtils.h"
#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"

namespace gx::extension {
namespace {

std::string fullPath(const char* pName)
{
    // Null and empty names give an empty path, which callers test for.
    if (!pName || !*pName) {
        return std::string();
    }
    return GXFileUtils::sharedFileUtils()->fullPathForFilename(pName);
}

// The child at a position, or null when the node has fewer children.
BinNode* childAt(BinNode* pNode, const BinLoader* pLoader, int position)
{
    if (!pNode || position < 0 || position >= pNode->GetChildNum()) {
        return nullptr;
    }
    // Children lie in one array, so a position indexes it directly.
    return pNode->GetChildArray(pLoader) + position;
}

// A scalar child's text; null for a missing child and for an object or array.
const char* textAt(BinNode* pNode, const BinLoader* pLoader, int position)
{
    BinNode* pChild = childAt(pNode, pLoader, position);
    if (!pChild) {
        return nullptr;
    }
    int type = pChild->GetType(pLoader);
    if (type == 3 || type == 4) {
        return nullptr;
    }
    const char* pValue = pChild->GetValue(pLoader);
    // An empty value counts as missing, so an empty name falls back to the class name.
    return pValue && *pValue ? pValue : nullptr;
}

int numberAt(BinNode* pNode, const BinLoader* pLoader, int position, int def)
{
    const char* pValue = textAt(pNode, pLoader, position);
    // atoi gives 0 for text that is not a number; the default applies only to missing text.
    return pValue ? std::atoi(pValue) : def;
}

bool readJson(const rapidjson::Value& value, const ComponentPositions& positions, ComponentFields& fields)
{
    JsonHelper* pHelper = JsonHelper::sharedHelper();
    const char* pClassName = pHelper->getStringValue(value, "classname");
    const rapidjson::Value& fileData = pHelper->getSubValue(value, "fileData");
    // Without a class name or an object of file data, the entry is refused before any field is
    // set.
    if (!pClassName || !fileData.IsObject()) {
        return false;
    }
    fields.className = pClassName;
    const char* pName = pHelper->getStringValue(value, "name");
    fields.name = pName ? pName : pClassName;
    fields.path = fullPath(pHelper->getStringValue(fileData, "path"));
    fields.plistFile = fullPath(pHelper->getStringValue(fileData, "plistFile"));
    fields.resourceType = pHelper->getIntValue(fileData, "resourceType", -1);
    // In JSON the keys are fixed; the positions only say whether the kind has a loop or a
    // movement, and fields it lacks keep the caller's values.
    if (positions.loop >= 0) {
        fields.loop = pHelper->getIntValue(value, "loop", 0);
    }
    if (positions.movement >= 0) {
        const char* pMovement = pHelper->getStringValue(value, "selectedactionname");
        fields.movement = pMovement ? pMovement : "";
    }
    return true;
}

bool readBinary(BinNode* pNode, const BinLoader* pLoader, const ComponentPositions& positions, ComponentFields& fields)
{
    const char* pClassName = textAt(pNode, pLoader, 1);
    BinNode* pFileData = childAt(pNode, pLoader, positions.fileData);
    if (!pClassName || !pFileData || pFileData->GetType(pLoader) != 3) {
        return false;
    }
    fields.className = pClassName;
    const char* pName = textAt(pNode, pLoader, 2);
    fields.name = pName ? pName : pClassName;
    fields.path = fullPath(textAt(pFileData, pLoader, 0));
    fields.plistFile = fullPath(textAt(pFileData, pLoader, 1));
    fields.resourceType = numberAt(pFileData, pLoader, 2, -1);
    // A position of -1 finds no child, so loop reads 0 and movement reads empty, as if absent.
    fields.loop = numberAt(pNode, pLoader, positions.loop, 0);
    const char* pMovement = textAt(pNode, pLoader, positions.movement);
    fields.movement = pMovement ? pMovement : "";
    return true;
}

}  // namespace

bool readComponentFields(const ComponentData& data, const ComponentPositions& positions, ComponentFields& fields)
{
    // The JSON form wins when both are set; the binary form needs both the node and its loader.
    if (data.pJsonValue) {
        return readJson(*data.pJsonValue, positions, fields);
    }
    if (data.pBinNode && data.pBinLoader) {
        return readBinary(data.pBinNode, data.pBinLoader, positions, fields);
    }
    return false;
}

bool readComponentFile(const std::string& path, const char* mode, std::string& contents)
{
    unsigned long size = 0;
    unsigned char* pBytes = GXFileUtils::sharedFileUtils()->getFileData(path.c_str(), mode, &size);
    if (!pBytes) {
        return false;
    }
    // The bytes are copied into contents before the buffer is freed, so contents owns its text; an
    // empty file leaves contents empty and answers false.
    contents.assign(reinterpret_cast<const char*>(pBytes), size);
    delete[] pBytes;
    return size > 0;
}

}  // namespace gx::extension
