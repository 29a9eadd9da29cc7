/*
 * Checks WidgetReader's value converters and the keys every widget reader shares. The JSON form is
 * compared with the binary form, and the two differ in defaults, in how booleans are spelled, in
 * colour handling and in where the action tag goes. sameColor compares the three channels. child
 * fetches a named child of the root as a Layout, giving null when the root or the child is missing
 * or is of another class.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/studio/readers/WidgetReader.h"
#include "extensions/studio/timeline/TimelineActionData.h"
#include "extensions/studio/widgets/Layout.h"
#include "tests/harness/GXResources.h"
#include "tests/layout_readers/LayoutReaderTestSupport.h"

namespace gx::test {
namespace {

using extension::WidgetReader;
using ui::Layout;

bool sameColor(const _gxColor3B& a, const _gxColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

Layout* child(ui::Widget* root, const char* name)
{
    return dynamic_cast<Layout*>(root ? root->getChildByName(name) : nullptr);
}

TEST(WidgetReaderValueTest, BinaryTextsAndTruncatedFloats)
{
    // Only the exact text "1" is true; "true", "2", "-1" and the empty text are all false.
    EXPECT_TRUE(WidgetReader::valueToBool("1"));
    for (const char* text : {"true", "0", "2", "", "-1"}) {
        EXPECT_FALSE(WidgetReader::valueToBool(text)) << text;
    }
    // A text that is not a number converts to 0.
    EXPECT_EQ(WidgetReader::valueToInt("abc"), 0);
    EXPECT_FLOAT_EQ(WidgetReader::valueToFloat("2.5"), 2.5f);
    const struct {
        float value;
        int expected;
    } cases[] = {{2.9f, 2}, {-2.9f, -2}, {1e20f, 2147483520}, {-1e20f, -2147483647 - 1}, {NAN, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(WidgetReader::truncateToInt(c.value), c.expected) << c.value;
    }
}

TEST_F(LayoutReaderTest, CommonKeysFromJson)
{
    ui::Widget* root = readJson(layoutOf(R"({"classname":"Panel","options":{"name":"root","width":100,"height":100},
      "children":[
        {"classname":"Panel","options":{"width":10,"height":20,"x":5,"y":6,"tag":7,"actiontag":8,"actionTag":9,
            "anchorPointX":0.3,"colorR":10,"colorG":20,"opacity":128,"visible":false,"ZOrder":3,
            "layoutParameter":{"type":2,"relativeToName":"root","align":5,"marginLeft":1,"marginDown":4}}},
        {"classname":"Panel","options":{"name":"","layoutParameter":{"type":0,"marginLeft":3}}}]})"));
    ASSERT_NE(root, nullptr);
    // The first child has no name key and so is "default"; the second's empty name is kept as
    // given.
    Layout* first = child(root, "default");
    Layout* second = child(root, "");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->getSize().equals(GXSize(10, 20)));
    EXPECT_TRUE(first->getPosition().equals(GXPoint(5, 6)));
    EXPECT_EQ(first->getTag(), 7);
    // "actiontag" sets the widget's own action tag to 8, while "actionTag" with a capital T goes
    // to the TimelineActionData user object, checked as 9.
    EXPECT_EQ(first->getActionTag(), 8);
    auto* data = dynamic_cast<studio::timeline::TimelineActionData*>(first->getUserObject());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getActionTag(), 9);
    // A container's anchor defaults to its corner; only the key given moves.
    EXPECT_TRUE(first->getAnchorPoint().equals(GXPoint(0.3f, 0)));
    // Two of three colour keys leave the colour alone; the opacity is set.
    EXPECT_TRUE(sameColor(first->getColor(), _gxColor3B{255, 255, 255}));
    EXPECT_EQ(first->getOpacity(), 128);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->getZOrder(), 3);
    auto* relative =
        dynamic_cast<ui::RelativeLayoutParameter*>(first->getLayoutParameter(ui::kLayoutParameterRelative));
    ASSERT_NE(relative, nullptr);
    // Type 2 makes a relative parameter, and its marginDown key becomes the bottom margin.
    EXPECT_STREQ(relative->getRelativeToName(), "root");
    EXPECT_EQ(relative->getAlign(), 5);
    EXPECT_FLOAT_EQ(relative->getMargin().left, 1);
    EXPECT_FLOAT_EQ(relative->getMargin().bottom, 4);
    // Without an action tag the widget still gets action data, of tag 0.
    data = dynamic_cast<studio::timeline::TimelineActionData*>(second->getUserObject());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getActionTag(), 0);
    // A parameter of type 0 gives the widget neither a linear nor a relative parameter.
    EXPECT_EQ(second->getLayoutParameter(ui::kLayoutParameterLinear), nullptr);
    EXPECT_EQ(second->getLayoutParameter(ui::kLayoutParameterRelative), nullptr);
}

TEST_F(LayoutReaderTest, CommonKeysFromBinary)
{
    ui::Widget* root = readBinary(layoutOf(R"({"classname":"Panel","options":{"name":"root","width":100,"height":100},
      "children":[
        {"classname":"Panel","options":{"name":"","visible":"true","colorG":0,"x":5,
            "layoutParameter":{"type":1,"gravity":3,"marginTop":2}}},
        {"classname":"Panel","options":{"name":"shown","visible":"1","layoutParameter":{"gravity":3}}}]})"));
    ASSERT_NE(root, nullptr);
    Layout* unnamed = child(root, "default");
    Layout* shown = child(root, "shown");
    ASSERT_NE(unnamed, nullptr);
    ASSERT_NE(shown, nullptr);
    // Only "1" is true, so "true" hides.
    EXPECT_FALSE(unnamed->isVisible());
    EXPECT_TRUE(shown->isVisible());
    // Binary applies colorG 0 on its own, unlike JSON, where a partial set of colour keys is
    // ignored.
    EXPECT_TRUE(sameColor(unnamed->getColor(), _gxColor3B{255, 0, 255}));
    EXPECT_FLOAT_EQ(unnamed->getPosition().x, 5);
    auto* linear = dynamic_cast<ui::LinearLayoutParameter*>(unnamed->getLayoutParameter(ui::kLayoutParameterLinear));
    ASSERT_NE(linear, nullptr);
    // Type 1 makes a linear parameter carrying the gravity and the top margin.
    EXPECT_EQ(linear->getGravity(), 3);
    EXPECT_FLOAT_EQ(linear->getMargin().top, 2);
    // A parameter without a type is dropped.
    EXPECT_EQ(shown->getLayoutParameter(ui::kLayoutParameterLinear), nullptr);
    // The binary form attaches no action data, where JSON always does.
    EXPECT_EQ(unnamed->getUserObject(), nullptr);
}

TEST_F(LayoutReaderTest, PanelDefaultsDifferBetweenJsonAndBinary)
{
    const std::string tree = layoutOf(R"({"classname":"Panel","options":{"width":10,"height":10}})");
    auto* json = dynamic_cast<Layout*>(readJson(tree));
    auto* binary = dynamic_cast<Layout*>(readBinary(tree));
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    // JSON gives a panel without background keys a solid coloured background.
    EXPECT_EQ(json->getBackGroundColorType(), ui::kLayoutColorSolid);
    EXPECT_TRUE(sameColor(json->getBackGroundColor(), _gxColor3B{150, 200, 255}));
    EXPECT_TRUE(sameColor(json->getBackGroundStartColor(), _gxColor3B{255, 255, 255}));
    EXPECT_EQ(json->getBackGroundColorOpacity(), 100);
    EXPECT_TRUE(json->getBackGroundColorVector().equals(GXPoint(0, -0.5f)));
    // Binary gives no background type, black and zero opacity.
    EXPECT_EQ(binary->getBackGroundColorType(), ui::kLayoutColorNone);
    EXPECT_TRUE(sameColor(binary->getBackGroundColor(), _gxColor3B{0, 0, 0}));
    EXPECT_EQ(binary->getBackGroundColorOpacity(), 0);
}

TEST_F(LayoutReaderTest, PanelKeysFromBothForms)
{
    const std::string tree = layoutOf(R"({"classname":"Panel","options":{"width":60,"height":40,"clipAble":true,
        "colorType":2,"bgStartColorR":1,"bgStartColorG":2,"bgStartColorB":3,"bgEndColorR":4,"bgEndColorG":5,
        "bgEndColorB":6,"vectorX":1,"vectorY":0,"bgColorOpacity":200,"layoutType":2,
        "backGroundScale9Enable":true,"capInsetsX":2,"capInsetsY":3,"capInsetsWidth":4,"capInsetsHeight":5,
        "backGroundImageData":{"path":"studio_blue","plistFile":"","resourceType":1}}})");
    // LayoutReaderTest does not load the sheet itself, so the frames are added here for
    // studio_blue to resolve in both forms.
    GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        resourcePath("UI/studio/studio.plist").c_str());
    for (auto* layout : {dynamic_cast<Layout*>(readJson(tree)), dynamic_cast<Layout*>(readBinary(tree))}) {
        ASSERT_NE(layout, nullptr);
        EXPECT_TRUE(layout->isClippingEnabled());
        EXPECT_EQ(layout->getBackGroundColorType(), ui::kLayoutColorGradient);
        EXPECT_TRUE(sameColor(layout->getBackGroundStartColor(), _gxColor3B{1, 2, 3}));
        EXPECT_TRUE(sameColor(layout->getBackGroundEndColor(), _gxColor3B{4, 5, 6}));
        EXPECT_TRUE(layout->getBackGroundColorVector().equals(GXPoint(1, 0)));
        EXPECT_EQ(layout->getBackGroundColorOpacity(), 200);
        EXPECT_EQ(layout->getLayoutType(), 2);
        EXPECT_TRUE(layout->getBackGroundImageCapInsets().equals(GXRect(2, 3, 4, 5)));
        EXPECT_STREQ(layout->getBackGroundImageFileName(), "studio_blue");
        // resourceType 1 is read as a plist frame.
        EXPECT_EQ(layout->getBackGroundImageResourceType(), ui::kTextureResPlist);
        EXPECT_TRUE(layout->getSize().equals(GXSize(60, 40)));
    }
}

TEST_F(LayoutReaderTest, ABinaryImageNeedsPathAndTypeAndThreeCharacters)
{
    const std::string tree = layoutOf(R"({"classname":"Panel","options":{"name":"root"},"children":[
        {"classname":"Panel","options":{"name":"short","backGroundImageData":{"path":"studio.png"}}},
        {"classname":"Panel","options":{"name":"tiny","backGroundImageData":{"path":"ab","plistFile":"","resourceType":0}}},
        {"classname":"Panel","options":{"name":"file","backGroundImageData":{"path":"studio.png","plistFile":"","resourceType":0}}}]})");
    ui::Widget* root = readBinary(tree);
    ASSERT_NE(root, nullptr);
    // "short" lacks plistFile and resourceType, and "tiny" has a path of two characters, so
    // neither gets an image.
    EXPECT_STREQ(child(root, "short")->getBackGroundImageFileName(), "");
    EXPECT_STREQ(child(root, "tiny")->getBackGroundImageFileName(), "");
    // A file image, resourceType 0, is resolved against the folder of the layout file read.
    EXPECT_EQ(std::string(child(root, "file")->getBackGroundImageFileName()), m_dir.path() + "/studio.png");
}

// The staged pass of one shared reader starts each widget from its own
// values: a node without a size after one that took the window keeps its own.
TEST_F(LayoutReaderTest, AStagedBinaryPassDoesNotInheritTheWidgetBefore)
{
    const std::string tree = layoutOf(R"({"classname":"Panel","options":{"name":"root","width":100,"height":100},
      "children":[
        {"classname":"Panel","options":{"name":"screen","adaptScreen":true,"width":5,"height":5,
            "sizePercentX":0.5,"positionPercentX":0.25,"x":7}},
        {"classname":"Panel","options":{"name":"plain"}}]})");
    ui::Widget* root = readBinary(tree);
    ASSERT_NE(root, nullptr);
    // adaptScreen overrides the given 5 x 5 and takes the window's 960 x 640.
    EXPECT_TRUE(child(root, "screen")->getSize().equals(GXSize(960, 640)));
    Layout* plain = child(root, "plain");
    // The following node gives no size, percents or position. Each comes out zero rather than
    // carrying over from "screen".
    EXPECT_TRUE(plain->getSize().equals(GXSizeZero));
    EXPECT_TRUE(plain->getSizePercent().equals(GXPoint(0, 0)));
    EXPECT_TRUE(plain->getPositionPercent().equals(GXPoint(0, 0)));
    EXPECT_TRUE(plain->getPosition().equals(GXPoint(0, 0)));
}

TEST_F(LayoutReaderTest, AdaptScreenTakesTheWindowInJsonToo)
{
    ui::Widget* root = readJson(layoutOf(R"({"classname":"Panel","options":{"adaptScreen":true,"width":100}})"));
    ASSERT_NE(root, nullptr);
    // The JSON form also replaces the given width of 100 with the window size.
    EXPECT_TRUE(root->getSize().equals(GXSize(960, 640)));
}

}  // namespace
}  // namespace gx::test
