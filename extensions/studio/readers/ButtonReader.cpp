/*
 * Fills a button's pictures, nine-slice settings and title from a layout, either parsed JSON
 * options or a node of a binary tree. Both paths first let WidgetReader apply the common widget
 * properties. The JSON path reads each key with a default, while the binary path walks the staged
 * properties, applying some keys at once and gathering insets, nine-slice size and title colour to
 * apply afterwards. kImages drives the picture loading on both paths.
 */
#include "extensions/studio/readers/ButtonReader.h"

#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/Button.h"

namespace gx::extension {

namespace {

// createInstance hands back the pointer getInstance returns, not a new reader.
const ObjectFactory::TInfo s_registration("ButtonReader", ButtonReader::createInstance);

using ImageLoader = void (ui::Button::*)(const char*, int);

// The three pictures, in the order a file gives them.
const struct {
    const char* key;
    ImageLoader load;
} kImages[] = {
    {"normalData", &ui::Button::loadNormalTexture},
    {"pressedData", &ui::Button::loadPressedTexture},
    {"disabledData", &ui::Button::loadDisabledTexture},
};

}  // namespace

ButtonReader* ButtonReader::getInstance()
{
    return readerInstance<ButtonReader>();
}

GXObject* ButtonReader::createInstance()
{
    return getInstance();
}

void ButtonReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJson(widget, options);
    auto* button = static_cast<ui::Button*>(widget);
    JsonHelper* h = JsonHelper::sharedHelper();
    const bool scale9 = h->getBoolValue(options, "scale9Enable");
    button->setScale9Enabled(scale9);
    // A picture whose resource type readJsonImage does not recognise is skipped; the others load
    // in kImages order.
    for (const auto& image : kImages) {
        const JsonImage read = readJsonImage(options, image.key);
        if (read.isKnownType()) {
            (button->*image.load)(read.nameOrNull(), read.resourceType);
        }
    }
    if (scale9) {
        button->setCapInsets(capInsetsFromJson(options, 0.0f));
        // The size is set only when both keys exist; one alone leaves the button's size as it was.
        if (h->hasMember(options, "scale9Width") && h->hasMember(options, "scale9Height")) {
            button->setSize(
                GXSize(h->getFloatValue(options, "scale9Width"), h->getFloatValue(options, "scale9Height")));
        }
    }
    if (h->hasMember(options, "text")) {
        // getStringValue gives null for a text that is not a string, so a number or JSON null
        // leaves the title unchanged.
        if (const char* text = h->getStringValue(options, "text")) {
            button->setTitleText(text);
        }
    }
    // A channel that is missing or not an integer reads 255; the cast keeps the low 8 bits, so 300
    // becomes 44.
    button->setTitleColor(_gxColor3B{static_cast<uint8_t>(h->getIntValue(options, "textColorR", 255)),
                                     static_cast<uint8_t>(h->getIntValue(options, "textColorG", 255)),
                                     static_cast<uint8_t>(h->getIntValue(options, "textColorB", 255))});
    button->setTitleFontSize(h->getFloatValue(options, "fontSize", 14.0f));
    button->setTitleFontName(h->getStringValue(options, "fontName", kDefaultFontName));
    setColorPropsFromJson(widget, options);
}

void ButtonReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    WidgetReader::setPropsFromBinary(widget, pLoader, pNode);
    auto* button = static_cast<ui::Button*>(widget);
    prepareStagedProperties(widget);
    GXRect capInsets;
    GXSize scale9Size;
    // Starts white so a file that omits a channel keeps 255 there, as the JSON path does.
    _gxColor3B titleColor{255, 255, 255};
    // Cap insets, nine-slice size and colour are only gathered here because each key arrives on
    // its own; they are applied once after the walk.
    walkStagedProperties(widget, pLoader, pNode, [&](const char* key, const std::string& value, BinNode* attribute) {
        if (std::strcmp(key, "scale9Enable") == 0) {
            button->setScale9Enabled(valueToBool(value));
        } else if (std::strcmp(key, "text") == 0) {
            button->setTitleText(value);
        } else if (std::strcmp(key, "scale9Width") == 0) {
            scale9Size.width = valueToFloat(value);
        } else if (std::strcmp(key, "scale9Height") == 0) {
            scale9Size.height = valueToFloat(value);
        } else if (std::strcmp(key, "textColorR") == 0) {
            titleColor.r = static_cast<uint8_t>(valueToInt(value));
        } else if (std::strcmp(key, "textColorG") == 0) {
            titleColor.g = static_cast<uint8_t>(valueToInt(value));
        } else if (std::strcmp(key, "textColorB") == 0) {
            titleColor.b = static_cast<uint8_t>(valueToInt(value));
        } else if (std::strcmp(key, "fontSize") == 0) {
            button->setTitleFontSize(valueToFloat(value));
        } else if (std::strcmp(key, "fontName") == 0) {
            button->setTitleFontName(value.c_str());
        } else if (!readCapInset(key, value, capInsets)) {
            for (const auto& image : kImages) {
                std::string name;
                int resourceType = 0;
                if (std::strcmp(key, image.key) == 0 && readBinaryImageName(pLoader, attribute, name, resourceType)) {
                    (button->*image.load)(name.c_str(), resourceType);
                }
            }
        }
    });
    applyStagedProperties(widget);
    // Insets and size are applied only when the nine-slice switch is on after the walk; a width or
    // height the file never gave stays at GXSize's default.
    if (button->isScale9Enabled()) {
        button->setCapInsets(capInsets);
        button->setSize(scale9Size);
    }
    button->setTitleColor(titleColor);
}

}  // namespace gx::extension
