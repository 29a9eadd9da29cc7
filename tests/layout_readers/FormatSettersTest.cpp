/*
 * Calls WidgetPropertiesReader0300's per-class JSON setters one at a time, each on a fresh widget,
 * against a generated fixture with a node of each kind. It then checks what every setter applied.
 * SetterReader only sets the folder that the setters look in for the fonts, character maps and
 * images named by a layout. A map from class name to setter member pointer routes each child node
 * to its setter, and each widget but the plain one comes from createWidgetByClassName. A second
 * test feeds image view options whose image data has an unknown type, an empty path, a null value
 * or no entry, and expects no image loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <rapidjson/document.h>

#include "extensions/studio/readers/WidgetPropertiesReader0300.h"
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
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"
#include "tests/layout_readers/LayoutReaderTestSupport.h"

namespace gx::test {
namespace {

using extension::WidgetPropertiesReader0300;
using Setter = void (WidgetPropertiesReader0300::*)(ui::Widget*, const rapidjson::Value&);

// The format reader as a caller of its setters holds it: reading options of
// a layout in a known folder.
class SetterReader : public WidgetPropertiesReader0300 {
public:
    // The setters read the folder from m_strFilePath; both callers end it with a slash so that
    // file names can be appended to it.
    explicit SetterReader(const std::string& folder) { m_strFilePath = folder; }
};

::testing::AssertionResult near(GXPoint point, float x, float y)
{
    // Each coordinate may differ by less than 0.001; a failure prints the actual point.
    if (std::fabs(point.x - x) < 0.001f && std::fabs(point.y - y) < 0.001f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << point.x << ", " << point.y << ")";
}

::testing::AssertionResult sized(GXSize size, float width, float height)
{
    // Treats width and height as a point, so sizes share the same tolerance and failure message.
    return near(GXPoint(size.width, size.height), width, height);
}

::testing::AssertionResult insets(const GXRect& rect, float x, float y, float width, float height)
{
    // A failure prints the whole actual rectangle, origin and size, rather than just the part that
    // missed.
    if (near(rect.origin, x, y) && sized(rect.size, width, height)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width
                                         << ", " << rect.size.height << ")";
}

// The generated layout of every kind, read node by node through the setter
// of its kind, each node's options applied to a widget of its class.
TEST_F(LayoutReaderTest, TheFormatSettersReadEveryKindOfTheFixture)
{
    const std::string path = resourcePath("UI/studio/setters.json");
    rapidjson::Document document;
    document.Parse(readFile(path).c_str());
    ASSERT_TRUE(document.IsObject());
    // The sheet's frames are cached before any setter runs, so options that name a frame can be
    // resolved.
    GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        resourcePath("UI/studio/studio.plist").c_str());
    // For ".../UI/studio/setters.json" the folder is ".../UI/studio/" with its trailing slash.
    SetterReader reader(std::filesystem::path(path).parent_path().string() + "/");
    // Fourteen setters; the Panel one reads the root's options, and the rest handle the root's
    // children.
    const std::map<std::string, Setter> setters = {
        {"Panel", &WidgetPropertiesReader0300::setPropsForLayoutFromJson},
        {"Widget", &WidgetPropertiesReader0300::setPropsForWidgetFromJson},
        {"Button", &WidgetPropertiesReader0300::setPropsForButtonFromJson},
        {"CheckBox", &WidgetPropertiesReader0300::setPropsForCheckBoxFromJson},
        {"ImageView", &WidgetPropertiesReader0300::setPropsForImageViewFromJson},
        {"Label", &WidgetPropertiesReader0300::setPropsForLabelFromJson},
        {"LabelAtlas", &WidgetPropertiesReader0300::setPropsForLabelAtlasFromJson},
        {"LabelBMFont", &WidgetPropertiesReader0300::setPropsForLabelBMFontFromJson},
        {"LoadingBar", &WidgetPropertiesReader0300::setPropsForLoadingBarFromJson},
        {"Slider", &WidgetPropertiesReader0300::setPropsForSliderFromJson},
        {"TextField", &WidgetPropertiesReader0300::setPropsForTextFieldFromJson},
        {"ScrollView", &WidgetPropertiesReader0300::setPropsForScrollViewFromJson},
        {"ListView", &WidgetPropertiesReader0300::setPropsForListViewFromJson},
        {"PageView", &WidgetPropertiesReader0300::setPropsForPageViewFromJson},
    };
    const rapidjson::Value& tree = document["widgetTree"];
    auto* root = static_cast<ui::Layout*>(WidgetPropertiesReader0300::createWidgetByClassName("Panel"));
    ASSERT_NE(root, nullptr);
    (reader.*setters.at("Panel"))(root, tree["options"]);
    std::map<std::string, ui::Widget*> made;
    // Children are read in file order; made is keyed by class name, so a repeated class keeps only
    // its last widget.
    for (const rapidjson::Value& node : tree["children"].GetArray()) {
        const std::string className = node["classname"].GetString();
        SCOPED_TRACE(className);
        // The plain widget has no creator of its own in the factory.
        ui::Widget* widget = className == "Widget" ? ui::Widget::create()
                                                   : WidgetPropertiesReader0300::createWidgetByClassName(className);
        ASSERT_NE(widget, nullptr);
        // Checked before at(), so a class with no setter fails this assertion instead of at()
        // throwing std::out_of_range.
        ASSERT_EQ(setters.count(className), 1u);
        (reader.*setters.at(className))(widget, node["options"]);
        root->addChild(widget);
        made[className] = widget;
    }
    // made holds one entry per distinct child class, so exactly one of the fourteen kinds must be
    // absent from the children.
    ASSERT_EQ(made.size(), setters.size() - 1) << "one node of every kind";
    // The plain setter sets no colour keys; the colour setter does.
    ui::Widget* plain = made["Widget"];
    // Takes the first child's options as the plain widget's node, and applies the colour setter to
    // the same options the plain setter already read.
    reader.setColorPropsForWidgetFromJson(plain, document["widgetTree"]["children"][0]["options"]);

    EXPECT_TRUE(sized(root->getSize(), 480, 320));
    EXPECT_TRUE(root->isClippingEnabled());
    EXPECT_EQ(root->getBackGroundColorType(), 1);
    EXPECT_EQ(root->getBackGroundColorOpacity(), 200);
    EXPECT_TRUE(insets(root->getBackGroundImageCapInsets(), 1, 2, 3, 4));
    EXPECT_EQ(root->getLayoutType(), 1);
    EXPECT_TRUE(near(root->getAnchorPoint(), 0, 0)) << "a container grows from its corner";

    EXPECT_TRUE(plain->isIgnoreSize());
    EXPECT_EQ(plain->getSizeType(), 1);
    EXPECT_EQ(plain->getPositionType(), 1);
    EXPECT_TRUE(near(plain->getSizePercent(), 0.5f, 0.25f));
    EXPECT_TRUE(near(plain->getPositionPercent(), 0.25f, 0.75f));
    EXPECT_EQ(plain->getActionTag(), 9);
    EXPECT_EQ(plain->getZOrder(), 3);
    // The options give no name, so the widget keeps "default".
    EXPECT_EQ(plain->getName(), std::string("default")) << "no name reads as the default";
    EXPECT_TRUE(near(plain->getAnchorPoint(), 0.5f, 0.5f));

    auto* button = static_cast<ui::Button*>(made["Button"]);
    EXPECT_EQ(button->getTag(), 7);
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_TRUE(sized(button->getSize(), 120, 40));
    EXPECT_STREQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleColor().g, 20);
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 18);
    EXPECT_EQ(button->getOpacity(), 128);
    EXPECT_EQ(button->getColor().r, 200);
    EXPECT_TRUE(near(button->getAnchorPoint(), 0, 1));
    // The button's options give a linear parameter, and the check box's below give a relative one;
    // a null cast means the setter built no parameter of that kind.
    auto* linear = dynamic_cast<ui::LinearLayoutParameter*>(button->getLayoutParameter(ui::kLayoutParameterLinear));
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->getGravity(), 2);
    EXPECT_FLOAT_EQ(linear->getMargin().right, 3);
    EXPECT_FLOAT_EQ(linear->getMargin().bottom, 4);

    ui::Widget* check = made["CheckBox"];
    EXPECT_FALSE(check->isVisible());
    auto* relative =
        dynamic_cast<ui::RelativeLayoutParameter*>(check->getLayoutParameter(ui::kLayoutParameterRelative));
    ASSERT_NE(relative, nullptr);
    EXPECT_STREQ(relative->getRelativeName(), "check");
    EXPECT_STREQ(relative->getRelativeToName(), "button");
    EXPECT_EQ(relative->getAlign(), 5);
    EXPECT_FLOAT_EQ(relative->getMargin().left, 8);

    auto* image = static_cast<ui::ImageView*>(made["ImageView"]);
    EXPECT_FLOAT_EQ(image->getRotation(), 30);
    EXPECT_FLOAT_EQ(image->getScaleX(), 2);
    EXPECT_TRUE(image->isScale9Enabled());
    EXPECT_TRUE(sized(image->getSize(), 50, 60));

    auto* label = static_cast<ui::Label*>(made["Label"]);
    EXPECT_STREQ(label->getText(), "Hello");
    EXPECT_TRUE(label->isTouchScaleEnabled());

    auto* digits = static_cast<ui::LabelAtlas*>(made["LabelAtlas"]);
    EXPECT_EQ(digits->getText(), "42");
    // The 16 x 8 content size only appears if the character map beside the fonts was loaded from
    // the reader's folder.
    EXPECT_TRUE(sized(digits->getContentSize(), 16, 8)) << "the character map beside the fonts was loaded";

    auto* bitmap = static_cast<ui::LabelBMFont*>(made["LabelBMFont"]);
    EXPECT_STREQ(bitmap->getText(), "AB");
    EXPECT_GT(bitmap->getContentSize().width, 0) << "the font was found from the layout's folder";

    auto* loading = static_cast<ui::LoadingBar*>(made["LoadingBar"]);
    EXPECT_TRUE(loading->isScale9Enabled());
    EXPECT_TRUE(sized(loading->getSize(), 90, 12));
    EXPECT_EQ(loading->getDirection(), 1);
    EXPECT_EQ(loading->getPercent(), 40);

    auto* slider = static_cast<ui::Slider*>(made["Slider"]);
    EXPECT_TRUE(slider->isScale9Enabled());
    EXPECT_FLOAT_EQ(slider->getSize().width, 150);
    EXPECT_EQ(slider->getPercent(), 60);

    auto* field = static_cast<ui::TextField*>(made["TextField"]);
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 5);
    EXPECT_TRUE(field->isPasswordEnabled());

    auto* scroll = static_cast<ui::ScrollView*>(made["ScrollView"]);
    EXPECT_TRUE(sized(scroll->getInnerContainerSize(), 200, 80));
    // The fixture's direction has a fractional part, which the setter drops.
    EXPECT_EQ(scroll->getDirection(), 2) << "the direction is truncated";
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_EQ(scroll->getBackGroundColorType(), 1);

    auto* list = static_cast<ui::ListView*>(made["ListView"]);
    EXPECT_EQ(list->getDirection(), 1);
    EXPECT_EQ(list->getGravity(), 2);
    EXPECT_FLOAT_EQ(list->getItemMargin(), 6.5f);
    // The list's opacity comes from the colour keys applied through the layout setter.
    EXPECT_EQ(list->getOpacity(), 100) << "the layout's colour keys";

    ui::Widget* pages = made["PageView"];
    EXPECT_NE(dynamic_cast<ui::PageView*>(pages), nullptr);
    // A page view that adapts to the screen takes the 960 x 640 size instead of one from its
    // options.
    EXPECT_TRUE(sized(pages->getSize(), 960, 640)) << "a page view that adapts to the screen takes its size";
}

// Image data objects: an unknown resource type and an empty file path load
// nothing, and a missing object is no image.
TEST_F(LayoutReaderTest, AnImageOfAnUnknownTypeOrWithoutAPathLoadsNothing)
{
    // The folder is the fixture's temporary directory, so a path named in the options is looked
    // for there.
    SetterReader reader(m_dir.path() + "/");
    const struct {
        const char* options;
    } cases[] = {
        {R"({"fileNameData":{"path":"studio.png","resourceType":7}})"},
        {R"({"fileNameData":{"path":"","resourceType":0}})"},
        {R"({"fileNameData":null})"},
        {R"({})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        rapidjson::Document options;
        options.Parse(c.options);
        auto* image = static_cast<ui::ImageView*>(WidgetPropertiesReader0300::createWidgetByClassName("ImageView"));
        ASSERT_NE(image, nullptr);
        reader.setPropsForImageViewFromJson(image, options);
        // In every case the image view stays at a 0 x 0 content size, showing that no texture was
        // loaded.
        EXPECT_TRUE(sized(image->getContentSize(), 0, 0));
    }
}

}  // namespace
}  // namespace gx::test
