/*
 * Fills widgets of each kind from the JSON options of one node. Every kind setter starts with
 * setPropsForWidgetFromJson, then reads its own keys, and most end with the color setter. Images
 * come from objects under keys ending in Data and are resolved by imageData against m_strFilePath.
 * That folder is empty until a binary tree load has set it, so until then file paths are used as
 * read. The container setters chain: page, scroll and list views run the layout setter first. Each
 * setter casts with static_cast, so the caller must pass a widget of the matching kind.
 */
#include <functional>
#include <string>

#include "engine/GXDirector.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/LegacyOptions.h"
#include "extensions/studio/readers/WidgetPropertiesReader0300.h"
#include "extensions/studio/readers/WidgetReader.h"
#include "extensions/studio/widgets/Button.h"
#include "extensions/studio/widgets/CheckBox.h"
#include "extensions/studio/widgets/ImageView.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/LabelAtlas.h"
#include "extensions/studio/widgets/LabelBMFont.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/ListView.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "extensions/studio/widgets/ScrollView.h"
#include "extensions/studio/widgets/Slider.h"
#include "extensions/studio/widgets/TextField.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::extension {

namespace {

JsonHelper* json()
{
    return JsonHelper::sharedHelper();
}

// An image given by an object under a key ending in "Data": a file (type 0)
// completed with the layout's folder when its path is not empty, a sprite
// frame (type 1) by its name as it stands.
WidgetReader::JsonImage imageData(const rapidjson::Value& options, const char* key, const std::string& filePath)
{
    JsonHelper* h = json();
    const rapidjson::Value& data = h->getSubValue(options, key);
    WidgetReader::JsonImage image;
    image.resourceType = h->getIntValue(data, "resourceType");
    const char* path = h->getStringValue(data, "path");
    // Example with filePath /res/ui/: type 0 and path btn.png give /res/ui/btn.png, while type 1
    // and the same path give btn.png. A type 0 image with an empty path gets no name, but type 1
    // accepts an empty one; any other type sets no name here.
    if (image.resourceType == 0 && path && path[0] != '\0') {
        image.name = filePath + path;
        image.hasName = true;
    } else if (image.resourceType == 1 && path) {
        image.name = path;
        image.hasName = true;
    }
    return image;
}

// Hands the image to a loader; an image of an unknown type loads nothing.
void loadImage(const WidgetReader::JsonImage& image, const std::function<void(const char*, int)>& load)
{
    // The resource type is passed through as read, so the widget's own loader tells a file from a
    // sprite frame.
    if (image.isKnownType()) {
        load(image.nameOrNull(), image.resourceType);
    }
}

GXRect capInsets(const rapidjson::Value& options)
{
    // Every caller here passes 0 as the second argument.
    return WidgetReader::capInsetsFromJson(options, 0.0f);
}

}  // namespace

// Runs first in every kind setter in this file, so the values each kind sets afterwards take
// effect over what it sets.
void WidgetPropertiesReader0300::setPropsForWidgetFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    // No width and height here: containers take their size in their own setter.
    WidgetReader::setSizeTypesFromJson(widget, options);
    legacy::applyCommon(widget, options);
    WidgetReader::setLayoutParameterFromJson(widget, options);
}

void WidgetPropertiesReader0300::setColorPropsForWidgetFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    legacy::applyColor(widget, options);
}

void WidgetPropertiesReader0300::setPropsForButtonFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForWidgetFromJson(widget, options);
    auto* button = static_cast<ui::Button*>(widget);
    const bool scale9 = h->getBoolValue(options, "scale9Enable");
    // Scale 9 is switched on before the textures load, while cap insets and the scale 9 size
    // follow them. The size is set only when both scale9Width and scale9Height exist.
    button->setScale9Enabled(scale9);
    loadImage(imageData(options, "normalData", m_strFilePath),
              [button](const char* name, int type) { button->loadNormalTexture(name, type); });
    loadImage(imageData(options, "pressedData", m_strFilePath),
              [button](const char* name, int type) { button->loadPressedTexture(name, type); });
    loadImage(imageData(options, "disabledData", m_strFilePath),
              [button](const char* name, int type) { button->loadDisabledTexture(name, type); });
    if (scale9) {
        button->setCapInsets(capInsets(options));
        if (legacy::hasBoth(options, "scale9Width", "scale9Height")) {
            button->setSize(legacy::sizeOf(options, "scale9Width", "scale9Height"));
        }
    }
    legacy::applyButtonTitle(button, options);
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForCheckBoxFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJson(widget, options);
    auto* box = static_cast<ui::CheckBox*>(widget);
    // Textures load in the order of this table. The lambda holds the entry by reference, which
    // stays valid because loadImage calls it at once, before the loop moves on.
    const struct {
        const char* key;
        void (ui::CheckBox::*load)(const char*, int);
    } images[] = {
        {"backGroundBoxData", &ui::CheckBox::loadBackGroundTexture},
        {"backGroundBoxSelectedData", &ui::CheckBox::loadBackGroundSelectedTexture},
        {"frontCrossData", &ui::CheckBox::loadFrontCrossTexture},
        {"backGroundBoxDisabledData", &ui::CheckBox::loadBackGroundDisabledTexture},
        {"frontCrossDisabledData", &ui::CheckBox::loadFrontCrossDisabledTexture},
    };
    for (const auto& image : images) {
        loadImage(imageData(options, image.key, m_strFilePath),
                  [box, &image](const char* name, int type) { (box->*image.load)(name, type); });
    }
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForImageViewFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJson(widget, options);
    auto* imageView = static_cast<ui::ImageView*>(widget);
    // Unlike the button, the texture loads before scale 9 is switched on, and the size is set
    // before the cap insets.
    loadImage(imageData(options, "fileNameData", m_strFilePath),
              [imageView](const char* name, int type) { imageView->loadTexture(name, type); });
    const bool scale9 = json()->getBoolValue(options, "scale9Enable");
    imageView->setScale9Enabled(scale9);
    if (scale9) {
        if (legacy::hasBoth(options, "scale9Width", "scale9Height")) {
            imageView->setSize(legacy::sizeOf(options, "scale9Width", "scale9Height"));
        }
        imageView->setCapInsets(capInsets(options));
    }
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForLabelFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJson(widget, options);
    legacy::applyLabel(static_cast<ui::Label*>(widget), options);
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForLabelAtlasFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForWidgetFromJson(widget, options);
    // All five keys must exist, though the image itself is read from charMapFileData; when any is
    // missing, only the common and color options apply.
    const bool complete = h->hasMember(options, "stringValue") && h->hasMember(options, "charMapFile") &&
                          h->hasMember(options, "itemWidth") && h->hasMember(options, "itemHeight") &&
                          h->hasMember(options, "startCharMap");
    if (complete) {
        const WidgetReader::JsonImage charMap = imageData(options, "charMapFileData", m_strFilePath);
        // Only a file makes a character map; the item sizes are taken as read.
        if (charMap.resourceType == 0) {
            static_cast<ui::LabelAtlas*>(widget)->setProperties(
                legacy::textOf(options, "stringValue"), charMap.name, h->getIntValue(options, "itemWidth"),
                h->getIntValue(options, "itemHeight"), legacy::textOf(options, "startCharMap"));
        }
    }
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForLabelBMFontFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJson(widget, options);
    auto* label = static_cast<ui::LabelBMFont*>(widget);
    const WidgetReader::JsonImage font = imageData(options, "fileNameData", m_strFilePath);
    // Only a named file image sets a font, and a sprite frame is passed over; the text is set
    // whatever happens to the font.
    if (font.resourceType == 0 && font.hasName) {
        label->setFntFile(font.name.c_str());
    }
    label->setText(json()->getStringValue(options, "text"));
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForLoadingBarFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForWidgetFromJson(widget, options);
    auto* bar = static_cast<ui::LoadingBar*>(widget);
    const WidgetReader::JsonImage texture = imageData(options, "textureData", m_strFilePath);
    // Unlike the images that go through loadImage, any named image is loaded here, whatever its
    // resource type.
    if (texture.hasName) {
        bar->loadTexture(texture.name.c_str(), texture.resourceType);
    }
    const bool scale9 = h->getBoolValue(options, "scale9Enable");
    bar->setScale9Enabled(scale9);
    if (scale9) {
        bar->setCapInsets(capInsets(options));
        // The scale 9 size comes from width and height, not from the scale9 keys that the button
        // and image view use.
        bar->setSize(legacy::sizeOf(options, "width", "height"));
    }
    bar->setDirection(h->getIntValue(options, "direction"));
    bar->setPercent(h->getIntValue(options, "percent"));
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForSliderFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForWidgetFromJson(widget, options);
    auto* slider = static_cast<ui::Slider*>(widget);
    // The slider's scale 9 flag comes from barTextureScale9Enable, not from scale9Enable.
    const bool scale9 = h->getBoolValue(options, "barTextureScale9Enable");
    slider->setScale9Enabled(scale9);
    // The bar image loads only when the barFileName key exists, though it is read from
    // barFileNameData. With scale 9 the width becomes length, while the height stays whatever the
    // loaded bar texture gave.
    if (h->hasMember(options, "barFileName")) {
        loadImage(imageData(options, "barFileNameData", m_strFilePath),
                  [slider](const char* name, int type) { slider->loadBarTexture(name, type); });
        if (scale9) {
            slider->setSize(GXSize(h->getFloatValue(options, "length"), slider->getContentSize().height));
        }
    }
    loadImage(imageData(options, "ballNormalData", m_strFilePath),
              [slider](const char* name, int type) { slider->loadBallNormalTexture(name, type); });
    loadImage(imageData(options, "ballPressedData", m_strFilePath),
              [slider](const char* name, int type) { slider->loadBallPressedTexture(name, type); });
    loadImage(imageData(options, "ballDisabledData", m_strFilePath),
              [slider](const char* name, int type) { slider->loadBallDisabledTexture(name, type); });
    slider->setPercent(h->getIntValue(options, "percent"));
    loadImage(imageData(options, "progressBarData", m_strFilePath),
              [slider](const char* name, int type) { slider->loadProgressBarTexture(name, type); });
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForTextFieldFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJson(widget, options);
    legacy::applyTextField(static_cast<ui::TextField*>(widget), options);
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForLayoutFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForWidgetFromJson(widget, options);
    auto* layout = static_cast<ui::Layout*>(widget);
    // adaptScreen makes the layout as big as the window and ignores width and height.
    if (h->getBoolValue(options, "adaptScreen")) {
        layout->setSize(GXDirector::sharedDirector()->getWinSize());
    } else {
        layout->setSize(legacy::sizeOf(options, "width", "height"));
    }
    // Scrolling containers always clip to their frame.
    if (!dynamic_cast<ui::ScrollView*>(widget) && !dynamic_cast<ui::ListView*>(widget)) {
        layout->setClippingEnabled(h->getBoolValue(options, "clipAble"));
    }
    // applyLayoutBackground reports whether the background uses scale 9, and that decides whether
    // cap insets are set; they go in after the background image loads.
    const bool scale9 = legacy::applyLayoutBackground(layout, options);
    loadImage(imageData(options, "backGroundImageData", m_strFilePath),
              [layout](const char* name, int type) { layout->setBackGroundImage(name, type); });
    if (scale9) {
        layout->setBackGroundImageCapInsets(capInsets(options));
    }
    layout->setLayoutType(h->getIntValue(options, "layoutType"));
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForPageViewFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    // Page views have no options of their own beyond a layout's.
    setPropsForLayoutFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForScrollViewFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForLayoutFromJson(widget, options);
    auto* scrollView = static_cast<ui::ScrollView*>(widget);
    scrollView->setInnerContainerSize(legacy::sizeOf(options, "innerWidth", "innerHeight"));
    // Direction is stored as a float and turned into an integer by truncateToInt, the same way as
    // for list views.
    scrollView->setDirection(WidgetReader::truncateToInt(h->getFloatValue(options, "direction")));
    scrollView->setBounceEnabled(h->getBoolValue(options, "bounceEnable"));
    // Colors run a second time here, after the layout setter has already applied them.
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0300::setPropsForListViewFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    // No color setter of its own: colors come from the layout setter and so are applied before the
    // list options.
    setPropsForLayoutFromJson(widget, options);
    auto* list = static_cast<ui::ListView*>(widget);
    list->setInnerContainerSize(legacy::sizeOf(options, "innerWidth", "innerHeight"));
    list->setDirection(WidgetReader::truncateToInt(h->getFloatValue(options, "direction")));
    list->setGravity(h->getIntValue(options, "gravity"));
    list->setItemMargin(h->getFloatValue(options, "itemMargin"));
}

}  // namespace gx::extension
