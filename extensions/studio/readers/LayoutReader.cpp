/*
 * Applies panel properties to a layout or any container built on it, from JSON or binary files.
 * The JSON setter reads every key with a default, chooses the background colour defaults by the
 * widget's concrete kind, and applies them in a fixed order. The binary setter runs the base
 * widget pass first. During the staged walk it gathers colours, vector, opacity, colour type, cap
 * insets and layout type into locals, then applies them together afterwards. Switches and the
 * background image are set as their keys arrive.
 */
#include "extensions/studio/readers/LayoutReader.h"

#include <cstring>

#include "engine/GXDirector.h"
#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/ListView.h"
#include "extensions/studio/widgets/PageView.h"
#include "extensions/studio/widgets/ScrollView.h"

namespace gx::extension {

namespace {

const ObjectFactory::TInfo s_registration("LayoutReader", LayoutReader::createInstance);

// The background colours a container of each kind gets when its file names none.
struct BackGroundDefaults {
    _gxColor3B color;
    _gxColor3B start;
    _gxColor3B end;
};

BackGroundDefaults backGroundDefaults(ui::Widget* widget)
{
    // The first matching cast wins, so the order of these checks decides the set for a widget that
    // is more than one of these kinds. A widget matching none gets the plain layout set.
    if (dynamic_cast<ui::PageView*>(widget)) {
        return {{150, 150, 100}, {255, 255, 255}, {255, 150, 100}};
    }
    if (dynamic_cast<ui::ListView*>(widget)) {
        return {{150, 150, 255}, {255, 255, 255}, {150, 150, 255}};
    }
    if (dynamic_cast<ui::ScrollView*>(widget)) {
        return {{255, 150, 100}, {255, 255, 255}, {255, 150, 100}};
    }
    return {{150, 200, 255}, {255, 255, 255}, {150, 200, 255}};
}

_gxColor3B readColor(const rapidjson::Value& options, const char* r, const char* g, const char* b,
                     const _gxColor3B& defaults)
{
    JsonHelper* h = JsonHelper::sharedHelper();
    // Each channel falls back to its own default. The cast keeps only the low 8 bits, so a value
    // of 256 would become 0.
    return _gxColor3B{static_cast<uint8_t>(h->getIntValue(options, r, defaults.r)),
                      static_cast<uint8_t>(h->getIntValue(options, g, defaults.g)),
                      static_cast<uint8_t>(h->getIntValue(options, b, defaults.b))};
}

// Sets one channel of a colour when key names it ("...R", "...G", "...B"
// after prefix); false when key is no channel of that colour.
bool setChannel(const char* key, const char* prefix, _gxColor3B& color, int value)
{
    const size_t length = std::strlen(prefix);
    // The key must be the prefix plus exactly one character. With prefix "bgColor", "bgColorR"
    // sets red, "bgColorOpacity" fails because key[8] is 'p', and "bgStartColorR" fails the prefix
    // compare. Testing key[length] first keeps key[length + 1] from reading past the terminator.
    if (std::strncmp(key, prefix, length) != 0 || key[length] == '\0' || key[length + 1] != '\0') {
        return false;
    }
    uint8_t* channel = key[length] == 'R'   ? &color.r
                       : key[length] == 'G' ? &color.g
                       : key[length] == 'B' ? &color.b
                                            : nullptr;
    if (!channel) {
        return false;
    }
    *channel = static_cast<uint8_t>(value);
    return true;
}

}  // namespace

LayoutReader* LayoutReader::getInstance()
{
    return readerInstance<LayoutReader>();
}

GXObject* LayoutReader::createInstance()
{
    return getInstance();
}

void LayoutReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJson(widget, options);
    auto* layout = static_cast<ui::Layout*>(widget);
    JsonHelper* h = JsonHelper::sharedHelper();
    // adaptScreen makes the panel fill the window, and the width and height keys are then ignored.
    if (h->getBoolValue(options, "adaptScreen")) {
        layout->setSize(GXDirector::sharedDirector()->getWinSize());
    } else {
        layout->setSize(GXSize(h->getFloatValue(options, "width"), h->getFloatValue(options, "height")));
    }
    layout->setClippingEnabled(h->getBoolValue(options, "clipAble"));
    const bool scale9 = h->getBoolValue(options, "backGroundScale9Enable");
    layout->setBackGroundImageScale9Enabled(scale9);
    const BackGroundDefaults defaults = backGroundDefaults(widget);
    const _gxColor3B color = readColor(options, "bgColorR", "bgColorG", "bgColorB", defaults.color);
    const _gxColor3B start = readColor(options, "bgStartColorR", "bgStartColorG", "bgStartColorB", defaults.start);
    const _gxColor3B end = readColor(options, "bgEndColorR", "bgEndColorG", "bgEndColorB", defaults.end);
    layout->setBackGroundColorVector(
        GXPoint(h->getFloatValue(options, "vectorX"), h->getFloatValue(options, "vectorY", -0.5f)));
    const int colorOpacity = h->getIntValue(options, "bgColorOpacity", 100);
    layout->setBackGroundColorType(h->getIntValue(options, "colorType", 1));
    layout->setBackGroundGradientColors(start, end);
    layout->setBackGroundColor(color);
    layout->setBackGroundColorOpacity(static_cast<uint8_t>(colorOpacity));
    const JsonImage image = readJsonImage(options, "backGroundImageData");
    // Only an image of a known resource type is set; any other type leaves the background image as
    // it was.
    if (image.isKnownType()) {
        layout->setBackGroundImage(image.nameOrNull(), image.resourceType);
    }
    layout->setBackGroundImageColor(readColor(options, "colorR", "colorG", "colorB", _gxColor3B{255, 255, 255}));
    layout->setBackGroundImageOpacity(static_cast<uint8_t>(h->getIntValue(options, "opacity", 255)));
    // Cap insets are read only for a nine-slice background; otherwise their keys are ignored.
    if (scale9) {
        layout->setBackGroundImageCapInsets(capInsetsFromJson(options, 1.0f));
    }
    layout->setLayoutType(h->getIntValue(options, "layoutType"));
    setColorPropsFromJson(widget, options);
}

void LayoutReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    WidgetReader::setPropsFromBinary(widget, pLoader, pNode);
    auto* layout = static_cast<ui::Layout*>(widget);
    prepareStagedProperties(widget);
    // These start at zero and are filled during the walk. A key missing from the file leaves its
    // zero rather than the per-kind JSON default, and applying them after the walk makes the
    // result independent of key order.
    _gxColor3B color{0, 0, 0};
    _gxColor3B start{0, 0, 0};
    _gxColor3B end{0, 0, 0};
    GXPoint vector;
    int colorOpacity = 0;
    int colorType = 0;
    GXRect capInsets;
    int layoutType = 0;
    walkStagedProperties(widget, pLoader, pNode, [&](const char* key, const std::string& value, BinNode* attribute) {
        if (std::strcmp(key, "clipAble") == 0) {
            layout->setClippingEnabled(valueToBool(value));
        } else if (std::strcmp(key, "backGroundScale9Enable") == 0) {
            layout->setBackGroundImageScale9Enabled(valueToBool(value));
        } else if (setChannel(key, "bgColor", color, valueToInt(value)) ||
                   setChannel(key, "bgStartColor", start, valueToInt(value)) ||
                   setChannel(key, "bgEndColor", end, valueToInt(value))) {
            return;
        } else if (std::strcmp(key, "vectorX") == 0) {
            vector.x = valueToFloat(value);
        } else if (std::strcmp(key, "vectorY") == 0) {
            vector.y = valueToFloat(value);
        } else if (std::strcmp(key, "bgColorOpacity") == 0) {
            colorOpacity = valueToInt(value);
        } else if (std::strcmp(key, "colorType") == 0) {
            colorType = valueToInt(value);
        } else if (std::strcmp(key, "backGroundImageData") == 0) {
            std::string name;
            int resourceType = 0;
            if (readBinaryImageName(pLoader, attribute, name, resourceType)) {
                layout->setBackGroundImage(name.c_str(), resourceType);
            }
        } else if (readCapInset(key, value, capInsets)) {
            return;
        } else if (std::strcmp(key, "layoutType") == 0) {
            layoutType = valueToInt(value);
        }
    });
    layout->setBackGroundColorVector(vector);
    layout->setBackGroundColorType(colorType);
    layout->setBackGroundGradientColors(start, end);
    layout->setBackGroundColor(color);
    layout->setBackGroundColorOpacity(static_cast<uint8_t>(colorOpacity));
    // The image tint and opacity come from the reader's m_color and m_nOpacity members, not from
    // keys met in this walk.
    layout->setBackGroundImageColor(m_color);
    layout->setBackGroundImageOpacity(static_cast<uint8_t>(m_nOpacity));
    // The flag is read back from the widget, so it reflects a backGroundScale9Enable key met
    // anywhere in the walk.
    if (layout->isBackGroundImageScale9Enabled()) {
        layout->setBackGroundImageCapInsets(capInsets);
    }
    applyStagedProperties(widget);
    layout->setLayoutType(layoutType);
}

}  // namespace gx::extension
