/*
 * Checks the reading of layout files with no version, or with one below 250, which use an older
 * set of class names and key defaults. oldLayoutOf wraps one node in such a file, and nodeOf
 * builds the node from a class name and an options object. Each test reads the result as JSON
 * through the LayoutReaderTest fixture. kindOf compares exact dynamic types, so a widget of a
 * subclass does not count as its base class.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "extensions/studio/widgets/Button.h"
#include "extensions/studio/widgets/CheckBox.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/LabelBMFont.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/ScrollView.h"
#include "extensions/studio/widgets/TextField.h"
#include "tests/harness/GXResources.h"
#include "tests/layout_readers/LayoutReaderTestSupport.h"

namespace gx::test {
namespace {

using extension::GUIReader;

// A file without a version whose tree is the one widget node.
std::string oldLayoutOf(const std::string& widgetNode)
{
    // Leaving out the version key is what puts the file in the old format.
    return R"({"designWidth":480,"designHeight":320,"widgetTree":)" + widgetNode + "}";
}

std::string nodeOf(const std::string& className, const std::string& options = "{}")
{
    return R"({"classname":")" + className + R"(","options":)" + options + "}";
}

// The exact class made, or null for no widget.
const std::type_info* kindOf(ui::Widget* widget)
{
    // typeid on the dereferenced polymorphic widget gives its dynamic type. A null widget gives
    // null, which matches the cases that expect no widget.
    return widget ? &typeid(*widget) : nullptr;
}

TEST_F(LayoutReaderTest, OldClassNamesMakeTheirWidgetsAndLaterOnesNothing)
{
    const struct {
        const char* className;
        const std::type_info* kind;
    } cases[] = {
        {"TextArea", &typeid(ui::Label)},
        {"TextButton", &typeid(ui::Button)},
        {"Panel", &typeid(ui::Layout)},
        {"DragPanel", &typeid(ui::ScrollView)},
        {"ScrollView", &typeid(ui::ScrollView)},
        {"Label", &typeid(ui::Label)},
        {"TextField", &typeid(ui::TextField)},
        {"LabelBMFont", &typeid(ui::LabelBMFont)},
        {"CheckBox", &typeid(ui::CheckBox)},
        {"Layout", nullptr},
        {"ListView", nullptr},
        {"PageView", nullptr},
    };
    for (const auto& c : cases) {
        // Layout, ListView and PageView give null in this format, while DragPanel and TextArea map
        // to ScrollView and Label.
        EXPECT_EQ(kindOf(readJson(oldLayoutOf(nodeOf(c.className)))), c.kind) << c.className;
    }
    // A version below 250 reads the same way as none.
    EXPECT_EQ(kindOf(readJson(R"({"version":"0.2.4.9","widgetTree":{"classname":"DragPanel"}})")),
              &typeid(ui::ScrollView));
}

TEST_F(LayoutReaderTest, OldFormatChildrenOfUnknownClassesAreLeftOutWithTheirOwn)
{
    ui::Widget* root = readJson(oldLayoutOf(R"({"classname":"Panel","options":{},"children":[
        {"classname":"Layout","options":{"name":"later"},"children":[{"classname":"Panel","options":{"name":"deep"}}]},
        {"classname":"TextArea","options":{"name":"kept","text":"hi"}}]})"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_NE(root->getChildByName("kept"), nullptr);
    EXPECT_EQ(root->getChildByName("later"), nullptr);
    EXPECT_EQ(root->getChildByName("default"), nullptr);
}

TEST_F(LayoutReaderTest, OldFormatColourOpacityAndAnchorDefaults)
{
    const struct {
        const char* what;
        std::string node;
        _gxColor3B color;
        std::uint8_t opacity;
        float anchor;
    } cases[] = {
        {"a label without colour keys", nodeOf("TextArea", R"({"text":""})"), {255, 255, 255}, 255, 0.5f},
        {"a null red, a null opacity",
         nodeOf("TextArea", R"({"text":"","colorR":null,"opacity":null})"),
         {0, 255, 255},
         0,
         0.5f},
        {"every channel and opacity",
         nodeOf("Button", R"({"colorR":10,"colorG":20,"colorB":286,"opacity":300})"),
         {10, 20, 30},
         44,
         0.5f},
        {"a panel", nodeOf("Panel"), {255, 255, 255}, 255, 0.0f},
        {"a drag panel", nodeOf("DragPanel"), {255, 255, 255}, 255, 0.0f},
        {"a null anchor on a label",
         nodeOf("TextArea", R"({"text":"","anchorPointX":null,"anchorPointY":null})"),
         {255, 255, 255},
         255,
         0.0f},
    };
    for (const auto& c : cases) {
        ui::Widget* widget = readJson(oldLayoutOf(c.node));
        ASSERT_NE(widget, nullptr) << c.what;
        const _gxColor3B color = widget->getColor();
        // Channels and opacity wrap to a byte: colorB 286 is stored as 30 and opacity 300 as 44. A
        // null red gives 0 while the absent green and blue stay 255.
        EXPECT_EQ(color.r, c.color.r) << c.what;
        EXPECT_EQ(color.g, c.color.g) << c.what;
        EXPECT_EQ(color.b, c.color.b) << c.what;
        EXPECT_EQ(widget->getOpacity(), c.opacity) << c.what;
        // Labels anchor at 0.5 by default and panels at 0, while a null anchor key gives 0 even on
        // a label.
        EXPECT_FLOAT_EQ(widget->getAnchorPoint().x, c.anchor) << c.what;
        EXPECT_FLOAT_EQ(widget->getAnchorPoint().y, c.anchor) << c.what;
    }
}

TEST_F(LayoutReaderTest, OldFormatCommonKeysKeepDefaultsForAbsentOnes)
{
    ui::Widget* bare = readJson(oldLayoutOf(nodeOf("Panel")));
    ASSERT_NE(bare, nullptr);
    // A node without a name key gets the name "default".
    EXPECT_EQ(bare->getName(), std::string("default"));
    EXPECT_FLOAT_EQ(bare->getScaleX(), 1.0f);
    EXPECT_TRUE(bare->isVisible());

    ui::Widget* set = readJson(oldLayoutOf(
        nodeOf("Panel", R"({"name":"p","x":5,"y":6,"scaleX":2,"scaleY":null,"visible":false,"tag":7,"actiontag":8})")));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getName(), std::string("p"));
    EXPECT_FLOAT_EQ(set->getPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(set->getScaleX(), 2.0f);
    // A null scaleY gives 0, not the default scale of 1.
    EXPECT_FLOAT_EQ(set->getScaleY(), 0.0f);
    EXPECT_FALSE(set->isVisible());
    EXPECT_EQ(set->getTag(), 7);
    EXPECT_EQ(set->getActionTag(), 8);
}

TEST_F(LayoutReaderTest, OldFormatScrollViewsAlwaysClipAndPanelsFollowClipAble)
{
    auto* panel = dynamic_cast<ui::Layout*>(readJson(oldLayoutOf(nodeOf("Panel", R"({"clipAble":true})"))));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isClippingEnabled());
    for (const char* className : {"DragPanel", "ScrollView"}) {
        auto* view = dynamic_cast<ui::ScrollView*>(readJson(oldLayoutOf(nodeOf(
            className,
            R"({"clipAble":false,"innerWidth":50,"innerHeight":400,"width":50,"height":100,"direction":1.9})"))));
        ASSERT_NE(view, nullptr) << className;
        // Scroll views clip even when clipAble is false, and a direction of 1.9 is truncated to 1.
        EXPECT_TRUE(view->isClippingEnabled()) << className;
        EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 400.0f) << className;
        EXPECT_EQ(view->getDirection(), 1) << className;
    }
}

// These keys have no default in the old format; a node without them still
// gives its widget.
TEST_F(LayoutReaderTest, OldFormatTextsAndFontsMissingOrNull)
{
    // Both absent and null text keys give an empty text, and the widget is still made.
    for (const char* options : {"{}", R"({"text":null,"fontName":null,"placeHolder":null})"}) {
        auto* label = dynamic_cast<ui::Label*>(readJson(oldLayoutOf(nodeOf("TextArea", options))));
        ASSERT_NE(label, nullptr) << options;
        EXPECT_STREQ(label->getText(), "") << options;
        auto* field = dynamic_cast<ui::TextField*>(readJson(oldLayoutOf(nodeOf("TextField", options))));
        ASSERT_NE(field, nullptr) << options;
        EXPECT_STREQ(field->getText(), "") << options;
    }
    auto* font = dynamic_cast<ui::LabelBMFont*>(readJson(oldLayoutOf(nodeOf("LabelBMFont", R"({"text":"12"})"))));
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->getText(), "12");
}

TEST_F(LayoutReaderTest, TheGeneratedOldFormatFileReadsWhole)
{
    ui::Widget* root =
        GUIReader::sharedReader()->createWidgetFromJsonFile(resourcePath("UI/studio/old-format.json").c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(kindOf(root), &typeid(ui::Layout));
    EXPECT_FLOAT_EQ(root->getSize().width, 240.0f);
    auto* area = dynamic_cast<ui::Label*>(root->getChildByName("area"));
    ASSERT_NE(area, nullptr);
    EXPECT_STREQ(area->getText(), "Hello");
    EXPECT_EQ(kindOf(root->getChildByName("button")), &typeid(ui::Button));
    auto* drag = dynamic_cast<ui::ScrollView*>(root->getChildByName("drag"));
    ASSERT_NE(drag, nullptr);
    EXPECT_FLOAT_EQ(drag->getInnerContainerSize().height, 200.0f);
    EXPECT_TRUE(drag->isBounceEnabled());
    EXPECT_NE(drag->getChildByName("inside"), nullptr);
}

}  // namespace
}  // namespace gx::test
