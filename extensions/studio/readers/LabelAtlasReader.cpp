/*
 * Sets up a label atlas, which draws text from a character map picture, from parsed JSON options
 * or from a binary tree node. setProperties takes the text, map file, item size and first
 * character together, so the binary path gathers all five during the walk and calls it once
 * afterwards.
 */
#include "extensions/studio/readers/LabelAtlasReader.h"

#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/LabelAtlas.h"

namespace gx::extension {

namespace {

const ObjectFactory::TInfo s_registration("LabelAtlasReader", LabelAtlasReader::createInstance);

}  // namespace

LabelAtlasReader* LabelAtlasReader::getInstance()
{
    return readerInstance<LabelAtlasReader>();
}

GXObject* LabelAtlasReader::createInstance()
{
    return getInstance();
}

void LabelAtlasReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJson(widget, options);
    auto* labelAtlas = static_cast<ui::LabelAtlas*>(widget);
    JsonHelper* h = JsonHelper::sharedHelper();
    // Only a char map in a file can be read; a sprite frame gives none.
    const JsonImage charMap = readJsonImage(options, "charMapFileData");
    // A map of resource type 0 with a name is needed; otherwise the label keeps its current
    // properties.
    if (charMap.resourceType == 0 && charMap.hasName) {
        // Missing values fall back to the digits, 24 by 32 items and an empty start character.
        labelAtlas->setProperties(h->getStringValue(options, "stringValue", "0123456789"), charMap.name,
                                  h->getIntValue(options, "itemWidth", 24), h->getIntValue(options, "itemHeight", 32),
                                  h->getStringValue(options, "startCharMap", ""));
    }
    setColorPropsFromJson(widget, options);
}

void LabelAtlasReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    auto* labelAtlas = static_cast<ui::LabelAtlas*>(widget);
    prepareStagedProperties(widget);
    std::string stringValue;
    std::string charMapFile;
    std::string startCharMap;
    float itemWidth = 0.0f;
    float itemHeight = 0.0f;
    // Starts at 0 so that, without a charMapFileData key, setProperties still runs with an empty
    // map file name.
    int resourceType = 0;
    walkStagedProperties(widget, pLoader, pNode, [&](const char* key, const std::string& value, BinNode* attribute) {
        if (std::strcmp(key, "stringValue") == 0) {
            stringValue = value;
        } else if (std::strcmp(key, "charMapFileData") == 0) {
            // The result is not checked; whatever name and type it leaves are used below.
            readBinaryImageName(pLoader, attribute, charMapFile, resourceType);
        } else if (std::strcmp(key, "itemWidth") == 0) {
            itemWidth = valueToFloat(value);
        } else if (std::strcmp(key, "itemHeight") == 0) {
            itemHeight = valueToFloat(value);
        } else if (std::strcmp(key, "startCharMap") == 0) {
            startCharMap = value;
        }
    });
    // A map read with any other resource type leaves the label's properties unset.
    if (resourceType == 0) {
        labelAtlas->setProperties(stringValue, charMapFile, truncateToInt(itemWidth), truncateToInt(itemHeight),
                                  startCharMap);
    }
    applyStagedProperties(widget);
}

}  // namespace gx::extension
