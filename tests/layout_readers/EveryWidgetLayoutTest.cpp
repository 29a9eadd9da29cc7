/*
 * Reads one fixture layout in three stored forms: JSON, binary, and zlib-compressed binary. Every
 * form must give the same widget tree, leave the same sprite frame and timeline animation
 * registered, and draw the same pixels. describe turns a tree into indented text, one line a
 * widget, so two trees compare as strings. readForm sends a name to the shared GUIReader's JSON or
 * binary entry point by its extension. The fixture adds a 960 x 640 test framebuffer and a 2D
 * projection for every test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "extensions/studio/readers/WidgetPropertiesReader.h"
#include "extensions/studio/timeline/ActionObject.h"
#include "extensions/studio/widgets/Layout.h"
#include "tests/harness/GXResources.h"
#include "tests/layout_readers/LayoutReaderTestSupport.h"

namespace gx::test {
namespace {

using extension::GUIReader;

// The JSON form comes first; the pixel test starts the director with it and compares the other two
// forms against its readings.
const char* const kForms[] = {"UI/studio/everything.json", "UI/studio/everything.csb", "UI/studio/everything-zlib.csb"};

ui::Widget* readForm(const std::string& name)
{
    const std::string path = resourcePath(name);
    GUIReader* reader = GUIReader::sharedReader();
    // Only a name longer than five characters that ends in ".json" goes to the JSON reader; both
    // ".csb" names, and anything else, go to the binary reader.
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0
               ? reader->createWidgetFromJsonFile(path.c_str())
               : reader->createWidgetFromBinaryFile(path.c_str());
}

// Class (by its reader), name, size, position, anchor, action tag, layout
// parameters and children, one line a widget, indented by depth.
void describe(ui::Widget* widget, int depth, std::ostringstream& out)
{
    // Widgets are named by the reader class that handles them, so every panel-like container
    // prints as LayoutReader.
    out << std::string(depth * 2, ' ') << extension::WidgetPropertiesReader::readerNameForWidget(widget) << " "
        << widget->getName() << " size " << widget->getSize().width << "x" << widget->getSize().height << " at "
        << widget->getPosition().x << "," << widget->getPosition().y << " anchor " << widget->getAnchorPoint().x << ","
        << widget->getAnchorPoint().y << " tag " << widget->getActionTag();
    // Only linear and relative parameters are printed: gravity and top margin for linear, align
    // and relative name for relative.
    if (auto* linear =
            dynamic_cast<ui::LinearLayoutParameter*>(widget->getLayoutParameter(ui::kLayoutParameterLinear))) {
        out << " linear " << linear->getGravity() << " top " << linear->getMargin().top;
    }
    if (auto* relative =
            dynamic_cast<ui::RelativeLayoutParameter*>(widget->getLayoutParameter(ui::kLayoutParameterRelative))) {
        out << " relative " << relative->getAlign() << " " << relative->getRelativeName();
    }
    out << "\n";
    // Each child is described one level deeper, two more spaces of indent, in child order.
    GXArray* children = widget->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        describe(static_cast<ui::Widget*>(children->objectAtIndex(i)), depth + 1, out);
    }
}

// Starts the walk at depth 0, so the root line has no indent.
std::string describe(ui::Widget* root)
{
    std::ostringstream out;
    describe(root, 0, out);
    return out.str();
}

class EveryWidgetLayoutTest : public LayoutReaderTest {
protected:
    void SetUp() override
    {
        LayoutReaderTest::SetUp();
        // Made after the base SetUp, which provides m_pDirector used on the next line.
        m_pFramebuffer = std::make_unique<GXTestFramebuffer>(960, 640);
        m_pDirector->setProjection(kGXDirectorProjection2D);
    }

    std::unique_ptr<GXTestFramebuffer> m_pFramebuffer;
};

TEST_F(EveryWidgetLayoutTest, AllFormsReadToTheSameTree)
{
    // Containers sit at anchor 0,0 and the other widgets at 0.5,0.5; labels, bitmap text and the
    // text field read as 0x0 in every form.
    const std::string expected =
        "LayoutReader root size 480x320 at 0,0 anchor 0,0 tag 0\n"
        "  LayoutReader gradient size 100x200 at 10,10 anchor 0,0 tag 1\n"
        "    LayoutReader first size 80x40 at 0,0 anchor 0,0 tag 0 linear 1 top 10\n"
        "    LayoutReader second size 60x40 at 0,0 anchor 0,0 tag 0 linear 3 top 10\n"
        "  LayoutReader clipper size 100x100 at 130,10 anchor 0,0 tag 2\n"
        "    LayoutReader overhang size 150x40 at 0,0 anchor 0,0 tag 0 relative 4 overhang\n"
        "  LayoutReader framed size 32x32 at 250,40 anchor 0,0 tag 3\n"
        "  LayoutReader file size 64x32 at 250,200 anchor 0,0 tag 4\n"
        "  ImageViewReader image size 32x32 at 366,56 anchor 0.5,0.5 tag 5\n"
        "  CheckBoxReader check size 32x32 at 416,56 anchor 0.5,0.5 tag 6\n"
        "  LoadingBarReader loading size 64x32 at 282,136 anchor 0.5,0.5 tag 7\n"
        "  SliderReader slider size 64x32 at 382,136 anchor 0.5,0.5 tag 8\n"
        "  ButtonReader button size 32x32 at 150,150 anchor 0.5,0.5 tag 12\n"
        "  LabelAtlasReader digits size 64x32 at 200,150 anchor 0.5,0.5 tag 13\n"
        "  LabelReader label size 0x0 at 150,190 anchor 0.5,0.5 tag 14\n"
        "  LabelBMFontReader bitmapText size 0x0 at 180,190 anchor 0.5,0.5 tag 15\n"
        "  TextFieldReader field size 0x0 at 210,190 anchor 0.5,0.5 tag 16\n"
        "  ScrollViewReader scroll size 100x60 at 10,230 anchor 0,0 tag 9\n"
        "  ListViewReader list size 100x60 at 130,230 anchor 0,0 tag 10\n"
        "    LayoutReader item size 30x30 at 0,0 anchor 0,0 tag 0 linear 2 top 0\n"
        "  PageViewReader pages size 100x60 at 330,230 anchor 0,0 tag 11\n"
        "    LayoutReader page size 100x60 at 0,0 anchor 0,0 tag 0\n";
    for (const char* form : kForms) {
        ui::Widget* root = readForm(form);
        ASSERT_NE(root, nullptr) << form;
        EXPECT_EQ(describe(root), expected) << form;
        // The frame must be cached after each read. The purge below empties the cache, so the next
        // form has to load the sheet again on its own.
        EXPECT_NE(GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("studio_blue"), nullptr) << form;
        // The timeline keeps a file's animations by its name without the folder.
        const std::string fileName = std::string(form).substr(std::string(form).rfind('/') + 1);
        GXArray* actions = extension::ActionManager::sharedManager()->getActionList(fileName.c_str());
        ASSERT_NE(actions, nullptr) << form;
        ASSERT_EQ(actions->count(), 1u) << form;
        EXPECT_STREQ(static_cast<extension::ActionObject*>(actions->objectAtIndex(0))->getName(), "slide");
        GXSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
}

TEST_F(EveryWidgetLayoutTest, AllFormsDrawTheSamePixels)
{
    // Points of the 480 x 320 screen, drawn one pixel a point.
    const struct {
        const char* what;
        int x, y;
        GXTestPixel expected;
    } probes[] = {
        {"root background", 400, 300, {20, 60, 30, 255}},
        {"first, yellow, against the left", 20, 170, {255, 255, 0, 255}},
        {"second, magenta, against the right", 105, 120, {255, 0, 255, 255}},
        {"overhang, inside the clipper", 200, 60, {0, 0, 0, 255}},
        {"overhang cut off by the clipper", 240, 60, {20, 60, 30, 255}},
        {"framed, the sheet's blue frame", 265, 55, {30, 80, 220, 255}},
        {"file, orange half of the image", 260, 215, {255, 140, 0, 255}},
        {"file, blue half of the image", 300, 215, {30, 80, 220, 255}},
        {"image view, the orange frame", 366, 56, {255, 140, 0, 255}},
        {"check box, the blue frame", 416, 56, {30, 80, 220, 255}},
        {"loading bar, its filled orange half", 266, 136, {255, 140, 0, 255}},
        {"loading bar, its empty half", 298, 136, {20, 60, 30, 255}},
        {"slider track, orange half", 366, 136, {255, 140, 0, 255}},
        {"slider track, blue half", 398, 136, {30, 80, 220, 255}},
        {"scroll view background", 60, 260, {255, 150, 100, 255}},
        {"the page view's page", 380, 260, {0, 200, 200, 255}},
    };
    // One row per form, holding the exact colours read at each probe in table order.
    std::vector<std::vector<GXTestPixel>> seen;
    for (const char* form : kForms) {
        ui::Widget* root = readForm(form);
        ASSERT_NE(root, nullptr) << form;
        GXScene* scene = GXScene::create();
        scene->addChild(root);
        // The first form starts the director; each later form replaces the running scene.
        if (seen.empty()) {
            m_pDirector->runWithScene(scene);
        } else {
            m_pDirector->replaceScene(scene);
        }
        tick();
        tick();
        std::vector<GXTestPixel> pixels;
        for (const auto& probe : probes) {
            // Each probe is checked against its expected colour within a margin of 3, and its
            // exact reading is kept for comparing the forms.
            EXPECT_TRUE(m_pFramebuffer->pixelNear(probe.x, probe.y, probe.expected, 3)) << form << ": " << probe.what;
            pixels.push_back(m_pFramebuffer->readPixel(probe.x, probe.y));
        }
        seen.push_back(pixels);
    }
    // The binary forms must match the JSON form's readings exactly, not just within the margin.
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
}

}  // namespace
}  // namespace gx::test
