/*
 * Checks three things about how the layout reader builds container widgets. With no colour keys in
 * the options, each container class gets its own background start and end colour. Scroll view and
 * list view defaults come out as asserted, and differ between the JSON and binary forms. Children
 * of a page view or list view become its pages or items. Each case builds layout text with
 * layoutOf, reads it through the fixture's readJson or readBinary, and casts the result to the
 * class it should be.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/ListView.h"
#include "extensions/studio/widgets/PageView.h"
#include "extensions/studio/widgets/ScrollView.h"
#include "tests/layout_readers/LayoutReaderTestSupport.h"

namespace gx::test {
namespace {

// Compares all three channels, so a failing case can be reported through EXPECT_TRUE tagged with
// its class name.
bool sameColor(const _gxColor3B& a, const _gxColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(LayoutReaderTest, EachContainerClassHasItsOwnBackGroundColour)
{
    // Each row gives a class and the start and end background colours expected when the options
    // carry only a size; PageView is the one row whose end colour differs from its start.
    const struct {
        const char* className;
        _gxColor3B expected;
        _gxColor3B expectedEnd;
    } cases[] = {
        {"Panel", {150, 200, 255}, {150, 200, 255}},
        {"PageView", {150, 150, 100}, {255, 150, 100}},
        {"ListView", {150, 150, 255}, {150, 150, 255}},
        {"ScrollView", {255, 150, 100}, {255, 150, 100}},
    };
    for (const auto& c : cases) {
        // For "Panel" the node text is {"classname":"Panel","options":{"width":50,"height":50}}; a
        // null cast means the read failed or built some other class.
        auto* layout = dynamic_cast<ui::Layout*>(readJson(
            layoutOf(std::string(R"({"classname":")") + c.className + R"(","options":{"width":50,"height":50}})")));
        ASSERT_NE(layout, nullptr) << c.className;
        EXPECT_TRUE(sameColor(layout->getBackGroundColor(), c.expected)) << c.className;
        EXPECT_TRUE(sameColor(layout->getBackGroundEndColor(), c.expectedEnd)) << c.className;
    }
}

TEST_F(LayoutReaderTest, ScrollAndListDefaultsDifferBetweenJsonAndBinary)
{
    const std::string scroll = layoutOf(R"({"classname":"ScrollView","options":{"width":100,"height":100}})");
    auto* json = dynamic_cast<ui::ScrollView*>(readJson(scroll));
    auto* binary = dynamic_cast<ui::ScrollView*>(readBinary(scroll));
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    // With no inner size keys, the JSON reader gives a 200 x 200 inner container and direction 1.
    EXPECT_TRUE(json->getInnerContainerSize().equals(GXSize(200, 200)));
    EXPECT_EQ(json->getDirection(), 1);
    // The binary form asks for (0, 0), which the view raises to its own size.
    EXPECT_TRUE(binary->getInnerContainerSize().equals(GXSize(100, 100)));

    auto* list = dynamic_cast<ui::ListView*>(
        readJson(layoutOf(R"({"classname":"ListView","options":{"width":100,"height":100}})")));
    ASSERT_NE(list, nullptr);
    // List defaults are direction 2 and gravity 3; the last test shows explicit keys overriding
    // both.
    EXPECT_EQ(list->getDirection(), 2);
    EXPECT_EQ(list->getGravity(), 3);

    // A fractional direction is cut toward zero: 2.9 reads as 2.
    auto* truncated = dynamic_cast<ui::ScrollView*>(
        readJson(layoutOf(R"({"classname":"ScrollView","options":{"direction":2.9,"innerWidth":300}})")));
    ASSERT_NE(truncated, nullptr);
    EXPECT_EQ(truncated->getDirection(), 2);
    // A direction far beyond the range of int must still yield a widget; its direction is not
    // checked.
    auto* huge =
        dynamic_cast<ui::ScrollView*>(readJson(layoutOf(R"({"classname":"ScrollView","options":{"direction":1e30}})")));
    ASSERT_NE(huge, nullptr);
}

TEST_F(LayoutReaderTest, PageChildrenBecomePagesAndListChildrenItems)
{
    const std::string tree = layoutOf(R"({"classname":"Panel","options":{"name":"root","width":300,"height":300},
      "children":[
        {"classname":"PageView","options":{"name":"pages","width":100,"height":100},"children":[
            {"classname":"Panel","options":{"name":"p1"}},{"classname":"Panel","options":{"name":"p2"}}]},
        {"classname":"ListView","options":{"name":"list","width":100,"height":100,"gravity":1,"itemMargin":4},
         "children":[{"classname":"Panel","options":{"name":"i1"}},{"classname":"Panel","options":{"name":"i2"}}]}]})");
    // The same text is read both ways, and each root must pass every check below.
    for (ui::Widget* root : {readJson(tree), readBinary(tree)}) {
        ASSERT_NE(root, nullptr);
        auto* pages = dynamic_cast<ui::PageView*>(root->getChildByName("pages"));
        auto* list = dynamic_cast<ui::ListView*>(root->getChildByName("list"));
        ASSERT_NE(pages, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(pages->getPages()->count(), 2u);
        ASSERT_EQ(list->getItems()->count(), 2u);
        // Items keep the order of the children, so index 1 is "i2", not "i1".
        EXPECT_STREQ(static_cast<ui::Widget*>(list->getItems()->objectAtIndex(1))->getName(), "i2");
        EXPECT_EQ(list->getGravity(), 1);
        EXPECT_FLOAT_EQ(list->getItemMargin(), 4);
    }
}

}  // namespace
}  // namespace gx::test
