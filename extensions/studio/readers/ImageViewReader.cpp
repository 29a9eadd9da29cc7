/*
 * Fills an image view's picture, nine-slice switch, size and cap insets from parsed JSON options
 * or from a binary tree node. Both paths start with WidgetReader's common properties; the binary
 * path applies most keys as it meets them and keeps only the cap insets for after the walk.
 */
#include "extensions/studio/readers/ImageViewReader.h"

#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/ImageView.h"

namespace gx::extension {

namespace {

const ObjectFactory::TInfo s_registration("ImageViewReader", ImageViewReader::createInstance);

}  // namespace

ImageViewReader* ImageViewReader::getInstance()
{
    return readerInstance<ImageViewReader>();
}

GXObject* ImageViewReader::createInstance()
{
    return getInstance();
}

void ImageViewReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJson(widget, options);
    auto* imageView = static_cast<ui::ImageView*>(widget);
    JsonHelper* h = JsonHelper::sharedHelper();
    const JsonImage image = readJsonImage(options, "fileNameData");
    // A recognised picture loads when it has a name or when its resource type is 1, in which case
    // nameOrNull may give null.
    if (image.isKnownType() && (image.hasName || image.resourceType == 1)) {
        imageView->loadTexture(image.nameOrNull(), image.resourceType);
    }
    const bool scale9 = h->getBoolValue(options, "scale9Enable");
    imageView->setScale9Enabled(scale9);
    if (scale9) {
        // With nine-slice on, a missing width or height reads 80; capInsetsFromJson is given 1
        // here where ButtonReader gives 0.
        imageView->setSize(
            GXSize(h->getFloatValue(options, "scale9Width", 80.0f), h->getFloatValue(options, "scale9Height", 80.0f)));
        imageView->setCapInsets(capInsetsFromJson(options, 1.0f));
    }
    setColorPropsFromJson(widget, options);
}

void ImageViewReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    WidgetReader::setPropsFromBinary(widget, pLoader, pNode);
    auto* imageView = static_cast<ui::ImageView*>(widget);
    prepareStagedProperties(widget);
    GXRect capInsets;
    walkStagedProperties(widget, pLoader, pNode, [&](const char* key, const std::string& value, BinNode* attribute) {
        if (std::strcmp(key, "scale9Enable") == 0) {
            imageView->setScale9Enabled(valueToBool(value));
        } else if (std::strcmp(key, "fileNameData") == 0) {
            std::string name;
            int resourceType = 0;
            if (readBinaryImageName(pLoader, attribute, name, resourceType)) {
                imageView->loadTexture(name.c_str(), resourceType);
            }
        } else if (std::strcmp(key, "scale9Width") == 0) {
            // Each dimension keeps the other one as it currently stands, so width and height can
            // arrive in either order.
            imageView->setSize(GXSize(valueToFloat(value), imageView->getSize().height));
        } else if (std::strcmp(key, "scale9Height") == 0) {
            imageView->setSize(GXSize(imageView->getSize().width, valueToFloat(value)));
        } else {
            readCapInset(key, value, capInsets);
        }
    });
    // Insets gathered in the walk are applied only if the switch is on by then, and before the
    // staged properties are applied.
    if (imageView->isScale9Enabled()) {
        imageView->setCapInsets(capInsets);
    }
    applyStagedProperties(widget);
}

}  // namespace gx::extension
