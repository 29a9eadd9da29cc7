#include <gtest/gtest.h>

#include <string>

#include "extensions/studio/widgets/CheckBox.h"
#include "extensions/studio/widgets/ImageView.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "extensions/studio/widgets/Slider.h"
#include "tests/harness/GXResources.h"
#include "tests/layout_readers/LayoutReaderTestSupport.h"

namespace gx::test {
namespace {

// Leaf widgets inside a sized panel, so that the design size given to a
// root without size does not reach them; their pictures come from the
// generated studio sheet.
class LeafReaderTest : public LayoutReaderTest {
protected:
    void SetUp() override
    {
        LayoutReaderTest::SetUp();
        GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            resourcePath("UI/studio/studio.plist").c_str());
    }

    static std::string inPanel(const std::string& leaf)
    {
        return layoutOf(R"({"classname":"Panel","options":{"width":100,"height":100},"children":[)" + leaf + "]}");
    }
    template <class Leaf>
    Leaf* firstChild(ui::Widget* root)
    {
        return root && root->getChildrenCount() == 1 ? dynamic_cast<Leaf*>(root->getChildren()->objectAtIndex(0))
                                                     : nullptr;
    }
    template <class Leaf>
    Leaf* json(const std::string& leaf)
    {
        return firstChild<Leaf>(readJson(inPanel(leaf)));
    }
    template <class Leaf>
    Leaf* binary(const std::string& leaf)
    {
        return firstChild<Leaf>(readBinary(inPanel(leaf)));
    }
};

TEST_F(LeafReaderTest, ALoadingBarIsFullInJsonAndEmptyInBinaryUnlessTold)
{
    const std::string bar = R"({"classname":"LoadingBar","options":{"direction":1,
        "textureData":{"path":"studio_orange","plistFile":"","resourceType":1}}})";
    auto* json = this->json<ui::LoadingBar>(bar);
    auto* binary = this->binary<ui::LoadingBar>(bar);
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(json->getPercent(), 100);
    EXPECT_EQ(binary->getPercent(), 0);
    EXPECT_EQ(json->getDirection(), 1);
    EXPECT_EQ(binary->getDirection(), 1);
}

TEST_F(LeafReaderTest, ANineSliceImageViewTakesItsSizeByForm)
{
    const std::string view = R"({"classname":"ImageView","options":{"scale9Enable":true,"width":30,"height":20,
        "ignoreSize":false,"fileNameData":{"path":"studio_orange","plistFile":"","resourceType":1}}})";
    auto* json = this->json<ui::ImageView>(view);
    auto* binary = this->binary<ui::ImageView>(view);
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    EXPECT_TRUE(json->isScale9Enabled());
    // JSON sizes a nine-slice view by its own keys, 80 by 80 when missing;
    // binary keeps the staged size.
    EXPECT_TRUE(json->getSize().equals(GXSize(80, 80)));
    EXPECT_TRUE(binary->getSize().equals(GXSize(30, 20)));
}

TEST_F(LeafReaderTest, ANineSliceSliderTakesItsLength)
{
    const std::string slider = R"({"classname":"Slider","options":{"scale9Enable":true,"percent":40,
        "barFileNameData":{"path":"studio_orange","plistFile":"","resourceType":1}}})";
    auto* json = this->json<ui::Slider>(slider);
    auto* binary = this->binary<ui::Slider>(slider);
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    EXPECT_FLOAT_EQ(json->getSize().width, 290);
    EXPECT_FLOAT_EQ(binary->getSize().width, 0);
    EXPECT_EQ(json->getPercent(), 40);
    EXPECT_EQ(binary->getPercent(), 40);
}

TEST_F(LeafReaderTest, ABinaryCheckBoxIsReadByTheStagedPassAlone)
{
    auto* box = binary<ui::CheckBox>(R"({"classname":"CheckBox","options":{
        "visible":"0","x":12,"backGroundBoxData":{"path":"studio_blue","plistFile":"","resourceType":1}}})");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FLOAT_EQ(box->getPosition().x, 12);
}

}  // namespace
}  // namespace gx::test
