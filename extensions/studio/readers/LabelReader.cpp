/*
 * Fills a text label from a layout file in JSON or binary form, and registers with the object
 * factory like the other readers. The JSON setter applies the common widget keys first, then text,
 * size, font, area and alignment, and last the colour keys. The binary setter handles the same
 * keys one at a time as the staged walk hands them over. In JSON a font name gets the layout's
 * path prepended only when it ends in .ttf; in binary every font name gets it.
 */
#include "extensions/studio/readers/LabelReader.h"

#include <cctype>
#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/Label.h"

namespace gx::extension {

namespace {

const ObjectFactory::TInfo s_registration("LabelReader", LabelReader::createInstance);

}  // namespace

LabelReader* LabelReader::getInstance()
{
    return readerInstance<LabelReader>();
}

GXObject* LabelReader::createInstance()
{
    return getInstance();
}

namespace {

// A font named by a TrueType file lies beside the layout file; any other name
// is a system font.
bool isFontFile(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    // The extension, dot included, must be exactly four characters. "arial.ttf" (size 9, dot at 5)
    // passes, while "font.ttf2" (size 9, dot at 4) and "Arial" (no dot) do not.
    if (dot == std::string::npos || name.size() - dot != 4) {
        return false;
    }
    std::string extension = name.substr(dot);
    // Upper-casing makes the test blind to case, so ".ttf" and ".Ttf" both match.
    for (char& c : extension) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return extension == ".TTF";
}

}  // namespace

void LabelReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJson(widget, options);
    auto* label = static_cast<ui::Label*>(widget);
    JsonHelper* h = JsonHelper::sharedHelper();
    label->setTouchScaleEnabled(h->getBoolValue(options, "touchScaleEnable"));
    label->setText(h->getStringValue(options, "text", "Text Label"));
    // Without a fontSize key the label gets size 20, and without fontName it gets
    // kDefaultFontName.
    label->setFontSize(h->getIntValue(options, "fontSize", 20));
    const std::string fontName = h->getStringValue(options, "fontName", kDefaultFontName);
    label->setFontName(isFontFile(fontName) ? filePath() + fontName : fontName);
    if (h->hasMember(options, "areaWidth") && h->hasMember(options, "areaHeight")) {
        label->setTextAreaSize(GXSize(h->getFloatValue(options, "areaWidth"), h->getFloatValue(options, "areaHeight")));
    }
    if (h->hasMember(options, "hAlignment")) {
        label->setTextHorizontalAlignment(h->getIntValue(options, "hAlignment"));
    }
    if (h->hasMember(options, "vAlignment")) {
        label->setTextVerticalAlignment(h->getIntValue(options, "vAlignment"));
    }
    setColorPropsFromJson(widget, options);
}

void LabelReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    auto* label = static_cast<ui::Label*>(widget);
    prepareStagedProperties(widget);
    walkStagedProperties(widget, pLoader, pNode, [&](const char* key, const std::string& value, BinNode*) {
        if (std::strcmp(key, "touchScaleEnable") == 0) {
            label->setTouchScaleEnabled(valueToBool(value));
        } else if (std::strcmp(key, "text") == 0) {
            label->setText(value);
        } else if (std::strcmp(key, "fontSize") == 0) {
            label->setFontSize(valueToInt(value));
        } else if (std::strcmp(key, "fontName") == 0) {
            label->setFontName(filePath() + value);
        } else if (std::strcmp(key, "areaWidth") == 0) {
            // Width and height arrive as separate keys, so each keeps the other dimension from the
            // current area; either order ends with both set.
            label->setTextAreaSize(GXSize(valueToFloat(value), label->getTextAreaSize().height));
        } else if (std::strcmp(key, "areaHeight") == 0) {
            label->setTextAreaSize(GXSize(label->getTextAreaSize().width, valueToFloat(value)));
        } else if (std::strcmp(key, "hAlignment") == 0) {
            label->setTextHorizontalAlignment(valueToInt(value));
        } else if (std::strcmp(key, "vAlignment") == 0) {
            label->setTextVerticalAlignment(valueToInt(value));
        }
    });
    applyStagedProperties(widget);
}

}  // namespace gx::extension
