/*
 * Fills a loading bar from a layout file in JSON or binary form, after the base widget pass. JSON
 * reads the texture, the nine-slice switch, insets and size, direction and percent, each with a
 * default. Binary sets the texture, switch and direction as their keys arrive. It gathers percent
 * and cap insets to apply after the staged properties. Percent defaults to 100 in JSON but stays 0
 * in binary when the key is missing.
 */
#include "extensions/studio/readers/LoadingBarReader.h"

#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/LoadingBar.h"

namespace gx::extension {

namespace {

const ObjectFactory::TInfo s_registration("LoadingBarReader", LoadingBarReader::createInstance);

}  // namespace

LoadingBarReader* LoadingBarReader::getInstance()
{
    return readerInstance<LoadingBarReader>();
}

GXObject* LoadingBarReader::createInstance()
{
    return getInstance();
}

void LoadingBarReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJson(widget, options);
    auto* loadingBar = static_cast<ui::LoadingBar*>(widget);
    JsonHelper* h = JsonHelper::sharedHelper();
    const JsonImage image = readJsonImage(options, "textureData");
    // A picture is loaded when its type is known and it has a name, or when it is of type 1 even
    // without a name.
    if (image.isKnownType() && (image.hasName || image.resourceType == 1)) {
        loadingBar->loadTexture(image.nameOrNull(), image.resourceType);
    }
    const bool scale9 = h->getBoolValue(options, "scale9Enable");
    loadingBar->setScale9Enabled(scale9);
    // Cap insets and the explicit width and height are read only for a nine-slice bar.
    if (scale9) {
        loadingBar->setCapInsets(capInsetsFromJson(options, 1.0f));
        loadingBar->setSize(GXSize(h->getFloatValue(options, "width"), h->getFloatValue(options, "height")));
    }
    loadingBar->setDirection(h->getIntValue(options, "direction"));
    loadingBar->setPercent(h->getIntValue(options, "percent", 100));
    setColorPropsFromJson(widget, options);
}

void LoadingBarReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    WidgetReader::setPropsFromBinary(widget, pLoader, pNode);
    auto* loadingBar = static_cast<ui::LoadingBar*>(widget);
    prepareStagedProperties(widget);
    GXRect capInsets;
    int percent = 0;
    walkStagedProperties(widget, pLoader, pNode, [&](const char* key, const std::string& value, BinNode* attribute) {
        if (std::strcmp(key, "scale9Enable") == 0) {
            loadingBar->setScale9Enabled(valueToBool(value));
        } else if (std::strcmp(key, "textureData") == 0) {
            std::string name;
            int resourceType = 0;
            if (readBinaryImageName(pLoader, attribute, name, resourceType)) {
                loadingBar->loadTexture(name.c_str(), resourceType);
            }
        } else if (std::strcmp(key, "direction") == 0) {
            loadingBar->setDirection(valueToInt(value));
        } else if (std::strcmp(key, "percent") == 0) {
            percent = valueToInt(value);
        } else {
            // Any key not matched above is offered to readCapInset, and its result is ignored.
            readCapInset(key, value, capInsets);
        }
    });
    applyStagedProperties(widget);
    loadingBar->setPercent(percent);
    // Checks the widget's flag after the walk, so a scale9Enable key anywhere in the node counts.
    if (loadingBar->isScale9Enabled()) {
        loadingBar->setCapInsets(capInsets);
    }
}

}  // namespace gx::extension
