#include "extensions/studio/readers/WidgetPropertiesReader.h"

#include "extensions/studio/readers/ObjectFactory.h"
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
#include "extensions/studio/widgets/PageView.h"
#include "extensions/studio/widgets/ScrollView.h"
#include "extensions/studio/widgets/Slider.h"
#include "extensions/studio/widgets/TextField.h"
#include "extensions/studio/widgets/Widget.h"

namespace gx::extension {

std::string WidgetPropertiesReader::mapLegacyClassName(const std::string& className)
{
    if (className == "Panel") {
        return "Layout";
    }
    if (className == "TextArea") {
        return "Label";
    }
    if (className == "TextButton") {
        return "Button";
    }
    return className;
}

ui::Widget* WidgetPropertiesReader::createWidgetByClassName(const std::string& className)
{
    return dynamic_cast<ui::Widget*>(ObjectFactory::sharedFactory()->createObjectByName(mapLegacyClassName(className)));
}

std::string WidgetPropertiesReader::readerNameForClassName(const std::string& className)
{
    std::string name = className;
    if (name == "Panel") {
        name = "Layout";
    } else if (name == "LabelArea") {
        name = "Label";
    } else if (name == "TextButton") {
        name = "Button";
    }
    return name + "Reader";
}

WidgetReaderProtocol* WidgetPropertiesReader::createReaderByName(const std::string& readerName)
{
    return dynamic_cast<WidgetReaderProtocol*>(ObjectFactory::sharedFactory()->createObjectByName(readerName));
}

std::string WidgetPropertiesReader::readerNameForWidget(ui::Widget* widget)
{
    if (!widget) {
        return std::string();
    }
    // Most specific first: a derived class without a reader of its own is
    // read by its nearest base's reader.
    if (dynamic_cast<ui::Button*>(widget)) {
        return "ButtonReader";
    }
    if (dynamic_cast<ui::CheckBox*>(widget)) {
        return "CheckBoxReader";
    }
    if (dynamic_cast<ui::ImageView*>(widget)) {
        return "ImageViewReader";
    }
    if (dynamic_cast<ui::LabelAtlas*>(widget)) {
        return "LabelAtlasReader";
    }
    if (dynamic_cast<ui::LabelBMFont*>(widget)) {
        return "LabelBMFontReader";
    }
    if (dynamic_cast<ui::Label*>(widget)) {
        return "LabelReader";
    }
    if (dynamic_cast<ui::LoadingBar*>(widget)) {
        return "LoadingBarReader";
    }
    if (dynamic_cast<ui::Slider*>(widget)) {
        return "SliderReader";
    }
    if (dynamic_cast<ui::TextField*>(widget)) {
        return "TextFieldReader";
    }
    if (dynamic_cast<ui::ListView*>(widget)) {
        return "ListViewReader";
    }
    if (dynamic_cast<ui::ScrollView*>(widget)) {
        return "ScrollViewReader";
    }
    if (dynamic_cast<ui::PageView*>(widget)) {
        return "PageViewReader";
    }
    if (dynamic_cast<ui::Layout*>(widget)) {
        return "LayoutReader";
    }
    return "WidgetReader";
}

}  // namespace gx::extension
