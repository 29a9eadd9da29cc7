/*
 * Builds widget trees from the JSON layout files of one older format. createWidgetFromJsonValue
 * looks the record's class name up in the kClasses table, makes the widget, runs that row's setter
 * on its options and then recurses into its children, adding each one it could build. Every
 * per-class setter starts with setPropsForWidgetFromJson for size and common keys and ends with
 * the colour keys; picture names go through readImage, which joins file names to the m_strFilePath
 * that createWidgetTree stores. The binary entry points build nothing.
 */
#include "extensions/studio/readers/WidgetPropertiesReader0250.h"

#include <cstdint>
#include <cstring>

#include "engine/GXDirector.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/LegacyOptions.h"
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

using legacy::hasBoth;
using legacy::sizeOf;
using legacy::textOf;

namespace {

using Setter = void (WidgetPropertiesReader0250::*)(ui::Widget*, const rapidjson::Value&);

// One row of the class table: the name a file gives, a creator for the widget and the member that
// reads its options.
struct ClassEntry {
    const char* className;
    ui::Widget* (*create)();
    Setter setter;
};

// Adapts each widget class's static create to the table's plain function pointer type.
template <class W>
ui::Widget* make()
{
    return W::create();
}

// The old names "TextArea", "TextButton", "Panel" and "DragPanel" are kept
// beside the current ones; "Layout", "ListView" and "PageView" came later.
const ClassEntry kClasses[] = {
    {"Button", make<ui::Button>, &WidgetPropertiesReader0250::setPropsForButtonFromJson},
    {"CheckBox", make<ui::CheckBox>, &WidgetPropertiesReader0250::setPropsForCheckBoxFromJson},
    {"Label", make<ui::Label>, &WidgetPropertiesReader0250::setPropsForLabelFromJson},
    {"LabelAtlas", make<ui::LabelAtlas>, &WidgetPropertiesReader0250::setPropsForLabelAtlasFromJson},
    {"LoadingBar", make<ui::LoadingBar>, &WidgetPropertiesReader0250::setPropsForLoadingBarFromJson},
    {"ScrollView", make<ui::ScrollView>, &WidgetPropertiesReader0250::setPropsForScrollViewFromJson},
    {"TextArea", make<ui::Label>, &WidgetPropertiesReader0250::setPropsForLabelFromJson},
    {"TextButton", make<ui::Button>, &WidgetPropertiesReader0250::setPropsForButtonFromJson},
    {"TextField", make<ui::TextField>, &WidgetPropertiesReader0250::setPropsForTextFieldFromJson},
    {"ImageView", make<ui::ImageView>, &WidgetPropertiesReader0250::setPropsForImageViewFromJson},
    {"Panel", make<ui::Layout>, &WidgetPropertiesReader0250::setPropsForLayoutFromJson},
    {"Slider", make<ui::Slider>, &WidgetPropertiesReader0250::setPropsForSliderFromJson},
    {"LabelBMFont", make<ui::LabelBMFont>, &WidgetPropertiesReader0250::setPropsForLabelBMFontFromJson},
    {"DragPanel", make<ui::ScrollView>, &WidgetPropertiesReader0250::setPropsForScrollViewFromJson},
};

// Shorthand for the shared JSON helper used throughout this file.
JsonHelper* json()
{
    return JsonHelper::sharedHelper();
}

// A missing, null or empty name gives no image; a sprite-frame name stands as
// it is, a file name is completed with the layout's folder.
WidgetReader::JsonImage readImage(const rapidjson::Value& options, const char* key, bool merged,
                                  const std::string& filePath)
{
    WidgetReader::JsonImage image;
    // Type 1 for merged textures and 0 otherwise, set even when there is no name: unmerged
    // "bg.png" with path "ui/" gives "ui/bg.png" and type 0; merged gives "bg.png" and type 1.
    image.resourceType = merged ? 1 : 0;
    const char* name = json()->getStringValue(options, key);
    if (name && name[0] != '\0') {
        image.name = merged ? std::string(name) : filePath + name;
        image.hasName = true;
    }
    return image;
}

}  // namespace

ui::Widget* WidgetPropertiesReader0250::createWidgetFromJsonValue(const rapidjson::Value& data)
{
    JsonHelper* h = json();
    const char* className = h->getStringValue(data, "classname");
    // A record without a class name builds nothing, and so neither do its children.
    if (!className) {
        return nullptr;
    }
    const rapidjson::Value& options = h->getSubValue(data, "options");
    ui::Widget* widget = nullptr;
    // Linear search, first match wins; an unknown class name leaves widget null, so the record and
    // its whole subtree are dropped.
    for (const ClassEntry& entry : kClasses) {
        if (std::strcmp(entry.className, className) == 0) {
            // Properties are set before any child is added.
            widget = entry.create();
            (this->*entry.setter)(widget, options);
            break;
        }
    }
    if (!widget) {
        return nullptr;
    }
    const int childCount = h->getArrayCount(data, "children");
    for (int i = 0; i < childCount; ++i) {
        // Recursion depth is bounded only by the check createWidgetTree makes before calling here;
        // children that fail to build are skipped and the rest keep their order.
        if (ui::Widget* child = createWidgetFromJsonValue(h->getSubValueFromArray(data, "children", i))) {
            widget->addChild(child);
        }
    }
    return widget;
}

// The reader-based and binary entry points do nothing here, and the builders among them return
// null; this reader builds only from JSON.
void WidgetPropertiesReader0250::setPropsWithReader(WidgetReaderProtocol*, ui::Widget*, const rapidjson::Value&) {}

void WidgetPropertiesReader0250::setCustomWidgetProps(const std::string&, ui::Widget*, const rapidjson::Value&) {}

ui::Widget* WidgetPropertiesReader0250::createWidgetTreeFromBinary(BinLoader*, BinNode*, const char*)
{
    return nullptr;
}

ui::Widget* WidgetPropertiesReader0250::createWidgetFromBinaryNode(BinLoader*, BinNode*)
{
    return nullptr;
}

void WidgetPropertiesReader0250::setPropsWithReaderFromBinary(WidgetReaderProtocol*, ui::Widget*, BinLoader*, BinNode*)
{
}

void WidgetPropertiesReader0250::setPropsForWidgetFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    // ignoreSize is touched only when present, so an absent key keeps the widget's own setting.
    if (h->hasMember(options, "ignoreSize")) {
        widget->setIgnoreSize(h->getBoolValue(options, "ignoreSize"));
    }
    // Size is set after ignoreSize and before the shared common keys.
    widget->setSize(sizeOf(options, "width", "height"));
    legacy::applyCommon(widget, options);
}

void WidgetPropertiesReader0250::setColorPropsForWidgetFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    legacy::applyColor(widget, options);
}

void WidgetPropertiesReader0250::setPropsForButtonFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForWidgetFromJson(widget, options);
    auto* button = static_cast<ui::Button*>(widget);
    const bool scale9 = h->getBoolValue(options, "scale9Enable");
    button->setScale9Enabled(scale9);
    const bool merged = h->getBoolValue(options, "useMergedTexture");
    const auto normal = readImage(options, "normal", merged, m_strFilePath);
    const auto pressed = readImage(options, "pressed", merged, m_strFilePath);
    const auto disabled = readImage(options, "disabled", merged, m_strFilePath);
    // All three states load with the normal picture's resource type, so the file's single
    // useMergedTexture flag governs them together.
    button->loadTextures(normal.nameOrNull(), pressed.nameOrNull(), disabled.nameOrNull(), normal.resourceType);
    // Cap insets default to 0; an explicit scale9 size needs both sides and replaces the width and
    // height set earlier.
    if (scale9) {
        button->setCapInsets(WidgetReader::capInsetsFromJson(options, 0.0f));
        if (hasBoth(options, "scale9Width", "scale9Height")) {
            button->setSize(sizeOf(options, "scale9Width", "scale9Height"));
        }
    }
    legacy::applyButtonTitle(button, options);
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0250::setPropsForCheckBoxFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJson(widget, options);
    const bool merged = json()->getBoolValue(options, "useMergedTexture");
    const auto box = readImage(options, "backGroundBox", merged, m_strFilePath);
    const auto boxSelected = readImage(options, "backGroundBoxSelected", merged, m_strFilePath);
    const auto cross = readImage(options, "frontCross", merged, m_strFilePath);
    const auto boxDisabled = readImage(options, "backGroundBoxDisabled", merged, m_strFilePath);
    const auto crossDisabled = readImage(options, "frontCrossDisabled", merged, m_strFilePath);
    // Five pictures in one call, all using the background box's resource type.
    static_cast<ui::CheckBox*>(widget)->loadTextures(box.nameOrNull(), boxSelected.nameOrNull(), cross.nameOrNull(),
                                                     boxDisabled.nameOrNull(), crossDisabled.nameOrNull(),
                                                     box.resourceType);
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0250::setPropsForImageViewFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForWidgetFromJson(widget, options);
    auto* imageView = static_cast<ui::ImageView*>(widget);
    const bool scale9 = h->getBoolValue(options, "scale9Enable");
    imageView->setScale9Enabled(scale9);
    const bool merged = h->getBoolValue(options, "useMergedTexture");
    const auto image = readImage(options, "fileName", merged, m_strFilePath);
    imageView->loadTexture(image.nameOrNull(), image.resourceType);
    // Here the scale9 size comes before the cap insets, the reverse of the button's order.
    if (scale9) {
        if (hasBoth(options, "scale9Width", "scale9Height")) {
            imageView->setSize(sizeOf(options, "scale9Width", "scale9Height"));
        }
        imageView->setCapInsets(WidgetReader::capInsetsFromJson(options, 0.0f));
    }
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJson(widget, options);
    legacy::applyLabel(static_cast<ui::Label*>(widget), options);
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelAtlasFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForWidgetFromJson(widget, options);
    // All five keys must be present and the character map name non-empty, or no atlas properties
    // are set at all.
    const bool complete = h->hasMember(options, "stringValue") && h->hasMember(options, "charMapFile") &&
                          h->hasMember(options, "itemWidth") && h->hasMember(options, "itemHeight") &&
                          h->hasMember(options, "startCharMap");
    const std::string charMapFile = textOf(options, "charMapFile");
    if (complete && !charMapFile.empty()) {
        const float scale = GXDirector::sharedDirector()->getContentScaleFactor();
        // Item sizes are divided by the content scale factor before truncateToInt: 48 with a
        // factor of 2 gives 24.
        const int itemWidth = WidgetReader::truncateToInt(h->getIntValue(options, "itemWidth") / scale);
        const int itemHeight = WidgetReader::truncateToInt(h->getIntValue(options, "itemHeight") / scale);
        // The character map file is joined to the layout's folder; the string and start character
        // are read as text.
        static_cast<ui::LabelAtlas*>(widget)->setProperties(textOf(options, "stringValue"), m_strFilePath + charMapFile,
                                                            itemWidth, itemHeight, textOf(options, "startCharMap"));
    }
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelBMFontFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJson(widget, options);
    auto* label = static_cast<ui::LabelBMFont*>(widget);
    // Without a font name the label is left without a font rather than
    // pointed at the layout's folder.
    if (const char* fileName = json()->getStringValue(options, "fileName")) {
        // Joined to the layout's folder, like the other file names.
        label->setFntFile((m_strFilePath + fileName).c_str());
    }
    label->setText(json()->getStringValue(options, "text"));
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLoadingBarFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForWidgetFromJson(widget, options);
    auto* bar = static_cast<ui::LoadingBar*>(widget);
    const bool merged = h->getBoolValue(options, "useMergedTexture");
    // A missing or empty texture name still calls loadTexture, with null.
    const auto texture = readImage(options, "texture", merged, m_strFilePath);
    bar->loadTexture(texture.nameOrNull(), texture.resourceType);
    // Direction and percent are read as ints, with no default given here.
    bar->setDirection(h->getIntValue(options, "direction"));
    bar->setPercent(h->getIntValue(options, "percent"));
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0250::setPropsForSliderFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForWidgetFromJson(widget, options);
    auto* slider = static_cast<ui::Slider*>(widget);
    // This format names the scale9 switch barTextureScale9Enable and reads length with no default,
    // unlike SliderReader's 290.
    const bool scale9 = h->getBoolValue(options, "barTextureScale9Enable");
    slider->setScale9Enabled(scale9);
    const bool hasBar = h->hasMember(options, "barFileName");
    const float length = h->getFloatValue(options, "length");
    const bool merged = h->getBoolValue(options, "useMergedTexture");
    // The track is loaded and sized only when barFileName is present at all; a present but empty
    // name still loads null and, with scale9 on, sizes to length.
    if (hasBar) {
        const auto bar = readImage(options, "barFileName", merged, m_strFilePath);
        slider->loadBarTexture(bar.nameOrNull(), bar.resourceType);
        if (scale9) {
            slider->setSize(GXSize(length, slider->getContentSize().height));
        }
    }
    const auto normal = readImage(options, "ballNormal", merged, m_strFilePath);
    const auto pressed = readImage(options, "ballPressed", merged, m_strFilePath);
    const auto disabled = readImage(options, "ballDisabled", merged, m_strFilePath);
    // All thumb states share the normal thumb's resource type.
    slider->loadBallTextures(normal.nameOrNull(), pressed.nameOrNull(), disabled.nameOrNull(), normal.resourceType);
    slider->setPercent(h->getIntValue(options, "percent"));
    const auto progress = readImage(options, "progressBarFileName", merged, m_strFilePath);
    slider->loadProgressBarTexture(progress.nameOrNull(), progress.resourceType);
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0250::setPropsForTextFieldFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJson(widget, options);
    legacy::applyTextField(static_cast<ui::TextField*>(widget), options);
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLayoutFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    setPropsForWidgetFromJson(widget, options);
    auto* layout = static_cast<ui::Layout*>(widget);
    // Scrolling containers always clip to their frame.
    if (!dynamic_cast<ui::ScrollView*>(widget) && !dynamic_cast<ui::ListView*>(widget)) {
        // Clipping comes from clipAble only for plain layouts; scroll views and list views are
        // left as created.
        layout->setClippingEnabled(h->getBoolValue(options, "clipAble"));
    }
    // The helper's result decides below whether background cap insets are read.
    const bool scale9 = legacy::applyLayoutBackground(layout, options);
    const bool merged = h->getBoolValue(options, "useMergedTexture");
    const auto image = readImage(options, "backGroundImage", merged, m_strFilePath);
    // Called even with no image, passing null.
    layout->setBackGroundImage(image.nameOrNull(), image.resourceType);
    if (scale9) {
        layout->setBackGroundImageCapInsets(WidgetReader::capInsetsFromJson(options, 0.0f));
    }
    setColorPropsForWidgetFromJson(widget, options);
}

void WidgetPropertiesReader0250::setPropsForScrollViewFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    JsonHelper* h = json();
    // The layout setter runs first, so a scroll view also gets the background keys, and the colour
    // keys are applied once there and again at the end.
    setPropsForLayoutFromJson(widget, options);
    auto* scrollView = static_cast<ui::ScrollView*>(widget);
    // Inner size comes from innerWidth and innerHeight through sizeOf, with none of
    // ScrollViewReader's 200 defaults given here.
    scrollView->setInnerContainerSize(sizeOf(options, "innerWidth", "innerHeight"));
    // Direction is stored as a number and truncated; no default is given, unlike
    // ScrollViewReader's 1.0.
    scrollView->setDirection(WidgetReader::truncateToInt(h->getFloatValue(options, "direction")));
    scrollView->setBounceEnabled(h->getBoolValue(options, "bounceEnable"));
    setColorPropsForWidgetFromJson(widget, options);
}

}  // namespace gx::extension
