/*
 * Reads a slider from JSON or binary layout data, loading its track, thumb and filled-part
 * pictures. Both paths use the kBallImages table, and both apply track length only when scale9 is
 * on, after the track picture has set the content height. The binary path runs its key walk
 * between prepareStagedProperties and applyStagedProperties.
 */
#include "extensions/studio/readers/SliderReader.h"

#include <cstring>

#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"
#include "extensions/studio/widgets/Slider.h"

namespace gx::extension {

namespace {

const ObjectFactory::TInfo s_registration("SliderReader", SliderReader::createInstance);

using ImageLoader = void (ui::Slider::*)(const char*, int);

// Thumb picture keys, one per state, each paired with the Slider member that loads it; both paths
// look keys up here.
const struct {
    const char* key;
    ImageLoader load;
} kBallImages[] = {
    {"ballNormalData", &ui::Slider::loadBallNormalTexture},
    {"ballPressedData", &ui::Slider::loadBallPressedTexture},
    {"ballDisabledData", &ui::Slider::loadBallDisabledTexture},
};

// Loads one picture only when readJsonImage reports a known type; otherwise no loader is called.
void loadJsonImage(ui::Slider* slider, const rapidjson::Value& options, const char* key, ImageLoader load)
{
    const WidgetReader::JsonImage image = WidgetReader::readJsonImage(options, key);
    if (image.isKnownType()) {
        (slider->*load)(image.nameOrNull(), image.resourceType);
    }
}

}  // namespace

SliderReader* SliderReader::getInstance()
{
    return readerInstance<SliderReader>();
}

GXObject* SliderReader::createInstance()
{
    return getInstance();
}

void SliderReader::setPropsFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJson(widget, options);
    auto* slider = static_cast<ui::Slider*>(widget);
    JsonHelper* h = JsonHelper::sharedHelper();
    const bool scale9 = h->getBoolValue(options, "scale9Enable");
    slider->setScale9Enabled(scale9);
    // Default 290 when the key is missing; used only when scale9 is on.
    const float length = h->getFloatValue(options, "length", 290.0f);
    loadJsonImage(slider, options, "barFileNameData", &ui::Slider::loadBarTexture);
    // After the track picture, so getContentSize gives its height: with length 290 and a track 12
    // high, the size becomes 290 by 12.
    if (scale9) {
        slider->setSize(GXSize(length, slider->getContentSize().height));
    }
    for (const auto& image : kBallImages) {
        loadJsonImage(slider, options, image.key, image.load);
    }
    slider->setPercent(h->getIntValue(options, "percent"));
    loadJsonImage(slider, options, "progressBarData", &ui::Slider::loadProgressBarTexture);
    setColorPropsFromJson(widget, options);
}

void SliderReader::setPropsFromBinary(ui::Widget* widget, BinLoader* pLoader, BinNode* pNode)
{
    auto* slider = static_cast<ui::Slider*>(widget);
    prepareStagedProperties(widget);
    int percent = 0;
    float length = 0.0f;
    // Percent and length are only collected here and applied after the walk, so their place among
    // the keys doesn't matter.
    walkStagedProperties(widget, pLoader, pNode, [&](const char* key, const std::string& value, BinNode* attribute) {
        ImageLoader load = nullptr;
        if (std::strcmp(key, "scale9Enable") == 0) {
            slider->setScale9Enabled(valueToBool(value));
        } else if (std::strcmp(key, "percent") == 0) {
            percent = valueToInt(value);
        } else if (std::strcmp(key, "length") == 0) {
            length = valueToFloat(value);
        } else if (std::strcmp(key, "barFileNameData") == 0) {
            load = &ui::Slider::loadBarTexture;
        } else if (std::strcmp(key, "progressBarData") == 0) {
            load = &ui::Slider::loadProgressBarTexture;
        }
        // Checked even after a match above; the keys all differ, so at most one entry sets load.
        for (const auto& image : kBallImages) {
            if (std::strcmp(key, image.key) == 0) {
                load = image.load;
            }
        }
        std::string name;
        int resourceType = 0;
        // A key with no loader, or whose picture name can't be read, loads nothing.
        if (load && readBinaryImageName(pLoader, attribute, name, resourceType)) {
            (slider->*load)(name.c_str(), resourceType);
        }
    });
    applyStagedProperties(widget);
    slider->setPercent(percent);
    // Asked of the slider, since scale9Enable may come after length; a missing length leaves 0,
    // giving a width of 0.
    if (slider->isScale9Enabled()) {
        slider->setSize(GXSize(length, slider->getContentSize().height));
    }
}

}  // namespace gx::extension
