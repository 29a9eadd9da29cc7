/*
 * Checks how each leaf widget reader fills its widget from JSON and from the binary form, and pins
 * down case by case where the two forms differ. The LeafReaderTest fixture loads the studio sprite
 * sheet before each test so that frame names such as studio_orange resolve. It wraps every leaf in
 * a 100 x 100 panel and hands back the panel's single child cast to the expected class. A null
 * result from json or binary therefore means the read failed, the panel held other than one child,
 * or the child was of another class.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/label_nodes/GXLabelTTF.h"
#include "extensions/studio/widgets/Button.h"
#include "extensions/studio/widgets/CheckBox.h"
#include "extensions/studio/widgets/ImageView.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/LabelAtlas.h"
#include "extensions/studio/widgets/LabelBMFont.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "extensions/studio/widgets/Slider.h"
#include "extensions/studio/widgets/TextField.h"
#include "extensions/studio/widgets/UIGXTextField.h"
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
        // The base SetUp runs first so the fixture is ready before the sheet's frames go into the
        // shared cache.
        LayoutReaderTest::SetUp();
        GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            resourcePath("UI/studio/studio.plist").c_str());
    }

    static std::string inPanel(const std::string& leaf)
    {
        // The panel has its own width and height, so the root-without-size rule, which gives a
        // root the design size, never applies here.
        return layoutOf(R"({"classname":"Panel","options":{"width":100,"height":100},"children":[)" + leaf + "]}");
    }
    template <class Leaf>
    Leaf* firstChild(ui::Widget* root)
    {
        // The count is checked before indexing, so an empty or crowded panel gives null instead of
        // a wrong child.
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
    // No percent key is given, so the result rests on each form's default.
    const std::string bar = R"({"classname":"LoadingBar","options":{"direction":1,
        "textureData":{"path":"studio_orange","plistFile":"","resourceType":1}}})";
    auto* json = this->json<ui::LoadingBar>(bar);
    auto* binary = this->binary<ui::LoadingBar>(bar);
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    // JSON makes the bar full at 100, while binary leaves it at 0; the direction of 1 is read by
    // both.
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
    // The node has scale9Enable with width 30 and height 20, but no scale9Width or scale9Height
    // keys.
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
    // With no length key, the JSON slider is 290 wide and the binary one 0, while the percent of
    // 40 reaches both.
    EXPECT_FLOAT_EQ(json->getSize().width, 290);
    EXPECT_FLOAT_EQ(binary->getSize().width, 0);
    EXPECT_EQ(json->getPercent(), 40);
    EXPECT_EQ(binary->getPercent(), 40);
}

TEST_F(LeafReaderTest, ABinaryCheckBoxIsReadByTheStagedPassAlone)
{
    // visible is given as the text "0", which the binary value reader takes as false. The x of 12
    // is applied too, so the staged pass alone sets these common keys.
    auto* box = binary<ui::CheckBox>(R"({"classname":"CheckBox","options":{
        "visible":"0","x":12,"backGroundBoxData":{"path":"studio_blue","plistFile":"","resourceType":1}}})");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FLOAT_EQ(box->getPosition().x, 12);
}

TEST_F(LeafReaderTest, ANineSliceButtonIsSizedAndTitledByForm)
{
    const std::string button = R"({"classname":"Button","options":{"scale9Enable":true,"width":30,"height":20,
        "ignoreSize":false,"scale9Width":50,"text":"Go","textColorR":10,
        "normalData":{"path":"studio_orange","plistFile":"","resourceType":1}}})";
    auto* json = this->json<ui::Button>(button);
    auto* binary = this->binary<ui::Button>(button);
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    // JSON sizes only from both nine-slice sides; binary always sizes a
    // nine-slice button, from (0, 0) for a missing side.
    EXPECT_TRUE(json->getSize().equals(GXSize(30, 20)));
    // Only scale9Width, 50, is given. JSON therefore keeps the 30 x 20 from width and height,
    // while binary sizes the button to 50 x 0.
    EXPECT_TRUE(binary->getSize().equals(GXSize(50, 0)));
    EXPECT_STREQ(json->getTitleText(), "Go");
    EXPECT_STREQ(binary->getTitleText(), "Go");
    for (ui::Button* read : {json, binary}) {
        // Only textColorR is given. Green stays 255 in both forms, so each title colour channel is
        // read on its own.
        EXPECT_EQ(read->getTitleColor().r, 10);
        EXPECT_EQ(read->getTitleColor().g, 255);
    }
    // JSON fills in the file's default font name when fontName is absent, and binary leaves the
    // widget's own font.
    EXPECT_STREQ(json->getTitleFontName(), "微软雅黑");
    EXPECT_STRNE(binary->getTitleFontName(), "微软雅黑");
}

TEST_F(LeafReaderTest, ALabelFontIsCompletedByForm)
{
    const struct {
        const char* fontName;
        bool jsonCompleted;
    } cases[] = {
        {"fonts/round.ttf", true},
        {"fonts/round.TtF", true},
        {"Thonburi", false},
        {"fonts/round.ttf2", false},
    };
    // JSON prefixes the reader's file path only when the name ends in ".ttf" in any letter case.
    // So "fonts/round.TtF" is completed, while "Thonburi" and "fonts/round.ttf2" stay as given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fontName);
        const std::string label =
            std::string(R"({"classname":"Label","options":{"text":"Hi","fontName":")") + c.fontName + "\"}}";
        auto* json = this->json<ui::Label>(label);
        auto* binary = this->binary<ui::Label>(label);
        ASSERT_NE(json, nullptr);
        ASSERT_NE(binary, nullptr);
        // Both files lie in the same temporary folder, so the reader's path after the reads is the
        // prefix either form completes with.
        const std::string folder = extension::GUIReader::sharedReader()->getFilePath();
        const std::string completed = folder + c.fontName;
        auto fontOf = [](ui::Label* read) {
            return std::string(static_cast<GXLabelTTF*>(read->getRendererNode())->getFontName());
        };
        EXPECT_EQ(fontOf(json), c.jsonCompleted ? completed : c.fontName);
        // Binary completes every name.
        EXPECT_EQ(fontOf(binary), completed);
        EXPECT_STREQ(json->getText(), "Hi");
        EXPECT_STREQ(binary->getText(), "Hi");
    }
}

TEST_F(LeafReaderTest, AbsentLabelAndTextFieldKeysTakeTheFileDefaultsOnlyInJson)
{
    auto* jsonLabel = json<ui::Label>(R"({"classname":"Label","options":{}})");
    auto* binaryLabel = binary<ui::Label>(R"({"classname":"Label","options":{"x":1}})");
    ASSERT_NE(jsonLabel, nullptr);
    ASSERT_NE(binaryLabel, nullptr);
    // With no options at all, JSON gives the label the file default text and font.
    EXPECT_STREQ(jsonLabel->getText(), "Text Label");
    EXPECT_STREQ(static_cast<GXLabelTTF*>(jsonLabel->getRendererNode())->getFontName(), "微软雅黑");
    // The binary label is read from options that hold only x, and it does not take the JSON
    // default font name.
    EXPECT_STRNE(static_cast<GXLabelTTF*>(binaryLabel->getRendererNode())->getFontName(), "微软雅黑");

    auto* jsonField = json<ui::TextField>(R"({"classname":"TextField","options":{}})");
    ASSERT_NE(jsonField, nullptr);
    // An absent placeholder and text take the JSON file defaults as well.
    EXPECT_STREQ(jsonField->getTextFieldRenderer()->getPlaceHolder(), "inputs words here");
    EXPECT_STREQ(jsonField->getText(), "Text Field");
}

TEST_F(LeafReaderTest, ATextFieldLengthLimitIsReadOnlyWhenOnInJsonButAlwaysInBinary)
{
    const std::string field = R"({"classname":"TextField","options":{"maxLengthEnable":false,"maxLength":5,
        "placeHolder":"name","passwordEnable":true,"passwordStyleText":"#"}})";
    auto* json = this->json<ui::TextField>(field);
    auto* binary = this->binary<ui::TextField>(field);
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    // With maxLengthEnable false, JSON skips the maxLength key entirely, while binary reads the 5
    // regardless.
    EXPECT_FALSE(json->isMaxLengthEnabled());
    EXPECT_NE(json->getMaxLength(), 5);
    EXPECT_EQ(binary->getMaxLength(), 5);
    for (ui::TextField* read : {json, binary}) {
        EXPECT_STREQ(read->getTextFieldRenderer()->getPlaceHolder(), "name");
        EXPECT_STREQ(read->getTextFieldRenderer()->getPasswordStyleText(), "#");
    }
}

TEST_F(LeafReaderTest, CharMapAndBitmapFontLabelsReadOnlyFiles)
{
    const std::string atlasOfFrame = R"({"classname":"LabelAtlas","options":{"stringValue":"42",
        "charMapFileData":{"path":"studio_orange","plistFile":"","resourceType":1}}})";
    // A char map given as a sprite frame, resourceType 1, leaves the label without the string "42"
    // in either form.
    for (ui::LabelAtlas* read : {json<ui::LabelAtlas>(atlasOfFrame), binary<ui::LabelAtlas>(atlasOfFrame)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_NE(read->getText(), "42");
    }
    const std::string atlasOfFile = R"({"classname":"LabelAtlas","options":{"stringValue":"42","itemWidth":24.9,
        "charMapFileData":{"path":"missing.png","plistFile":"","resourceType":0}}})";
    // A plain file, resourceType 0, gets the string even though the file is missing and itemWidth
    // is fractional.
    for (ui::LabelAtlas* read : {json<ui::LabelAtlas>(atlasOfFile), binary<ui::LabelAtlas>(atlasOfFile)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getText(), "42");
    }

    const std::string fontOfFrame = R"({"classname":"LabelBMFont","options":{"text":"7",
        "fileNameData":{"path":"studio_orange","plistFile":"","resourceType":1}}})";
    // A bitmap-font label given a frame still keeps its text "7" in both forms.
    for (ui::LabelBMFont* read : {json<ui::LabelBMFont>(fontOfFrame), binary<ui::LabelBMFont>(fontOfFrame)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->getText(), "7");
    }
}

TEST_F(LeafReaderTest, ATextAreaIsALabelReadByTheLabelReader)
{
    const std::string area = R"({"classname":"TextArea","options":{"text":"Once","customProperty":"{\"a\":1}"}})";
    // TextArea is mapped to the Label reader in both forms, and a customProperty holding escaped
    // JSON text does not stop the read.
    for (ui::Label* read : {json<ui::Label>(area), binary<ui::Label>(area)}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->getText(), "Once");
    }
    // LabelArea has no mapping, so nothing is made and firstChild returns null.
    EXPECT_EQ(json<ui::Label>(R"({"classname":"LabelArea","options":{"text":"Once"}})"), nullptr);
}

}  // namespace
}  // namespace gx::test
