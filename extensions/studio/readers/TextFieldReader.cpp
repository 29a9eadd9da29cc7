/*
 * Reads a text field from JSON or binary layout data, on top of the common widget keys. The JSON
 * path supplies defaults for missing keys and reads a dependent value only when its switch is on.
 * The binary path sets each key as it meets it, with no defaults, between prepareStagedProperties
 * and applyStagedProperties.
 */
#include "extensions/studio/readers/TextFieldReader.h"

#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/TextField.h"

namespace gx::extension {

namespace {

const ObjectFactory::TInfo s_registration("TextFieldReader", TextFieldReader::createInstance);

}  // namespace

TextFieldReader* TextFieldReader::getInstance()
{
    return readerInstance<TextFieldReader>();
}

GXObject* TextFieldReader::createInstance()
{
    return getInstance();
}

void TextFieldReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    // Common widget keys first, colour keys last.
    WidgetReader::setPropsFromJson(widget, options);
    auto* textField = static_cast<ui::TextField*>(widget);
    JsonHelper* h = JsonHelper::sharedHelper();
    // Missing keys fall back to these defaults: place holder, text, size 20 and kDefaultFontName.
    textField->setPlaceHolder(h->getStringValue(options, "placeHolder", "inputs words here"));
    textField->setText(h->getStringValue(options, "text", "Text Field"));
    textField->setFontSize(h->getIntValue(options, "fontSize", 20));
    textField->setFontName(h->getStringValue(options, "fontName", kDefaultFontName));
    // Touch size is set only when both sides are given; one side alone is ignored.
    if (h->hasMember(options, "touchSizeWidth") && h->hasMember(options, "touchSizeHeight")) {
        textField->setTouchSize(
            GXSize(h->getFloatValue(options, "touchSizeWidth"), h->getFloatValue(options, "touchSizeHeight")));
    }
    const bool maxLengthEnabled = h->getBoolValue(options, "maxLengthEnable");
    textField->setMaxLengthEnabled(maxLengthEnabled);
    // maxLength is read only when enabled, defaulting to 10; when disabled the field's limit is
    // left untouched.
    if (maxLengthEnabled) {
        textField->setMaxLength(h->getIntValue(options, "maxLength", 10));
    }
    const bool passwordEnabled = h->getBoolValue(options, "passwordEnable");
    textField->setPasswordEnabled(passwordEnabled);
    // The masking text defaults to "*" and is read only when password mode is on.
    if (passwordEnabled) {
        textField->setPasswordStyleText(h->getStringValue(options, "passwordStyleText", "*"));
    }
    if (h->hasMember(options, "areaWidth") && h->hasMember(options, "areaHeight")) {
        textField->setTextAreaSize(
            GXSize(h->getFloatValue(options, "areaWidth"), h->getFloatValue(options, "areaHeight")));
    }
    // Each alignment is set only when its key is present, so an absent one keeps the field's own.
    if (h->hasMember(options, "hAlignment")) {
        textField->setTextHorizontalAlignment(h->getIntValue(options, "hAlignment"));
    }
    if (h->hasMember(options, "vAlignment")) {
        textField->setTextVerticalAlignment(h->getIntValue(options, "vAlignment"));
    }
    setColorPropsFromJson(widget, options);
}

void TextFieldReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    auto* textField = static_cast<ui::TextField*>(widget);
    prepareStagedProperties(widget);
    walkStagedProperties(widget, pLoader, pNode, [&](const char* key, const std::string& value, BinNode*) {
        if (std::strcmp(key, "placeHolder") == 0) {
            textField->setPlaceHolder(value);
        } else if (std::strcmp(key, "text") == 0) {
            textField->setText(value);
        } else if (std::strcmp(key, "fontSize") == 0) {
            textField->setFontSize(valueToInt(value));
        } else if (std::strcmp(key, "fontName") == 0) {
            textField->setFontName(value);
        } else if (std::strcmp(key, "touchSizeWidth") == 0) {
            // Each touch key replaces one side and keeps the other from the current touch size, so
            // width 80 and height 40 give 80 by 40 in either order.
            textField->setTouchSize(GXSize(valueToFloat(value), textField->getTouchSize().height));
        } else if (std::strcmp(key, "touchSizeHeight") == 0) {
            textField->setTouchSize(GXSize(textField->getTouchSize().width, valueToFloat(value)));
        } else if (std::strcmp(key, "maxLengthEnable") == 0) {
            // Unlike the JSON path, maxLength and passwordStyleText are applied whatever their
            // switch says and wherever it comes among the keys.
            textField->setMaxLengthEnabled(valueToBool(value));
        } else if (std::strcmp(key, "maxLength") == 0) {
            textField->setMaxLength(valueToInt(value));
        } else if (std::strcmp(key, "passwordEnable") == 0) {
            textField->setPasswordEnabled(valueToBool(value));
        } else if (std::strcmp(key, "passwordStyleText") == 0) {
            textField->setPasswordStyleText(value.c_str());
        }
    });
    applyStagedProperties(widget);
}

}  // namespace gx::extension
