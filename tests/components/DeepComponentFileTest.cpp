// Files a component reads may nest deeper than any stack could follow: they
// are read without recursion, or refused, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/components/GXComAttribute.h"
#include "extensions/studio/components/GXComRender.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "extensions/studio/widgets/Widget.h"
#include "tests/components/ComponentFixture.h"
#include "tests/components/ComponentTestSupport.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"

namespace gx::test {
namespace {

using extension::GXComAttribute;
using extension::GXComRender;

constexpr int kLevels = 100000;

std::string entry(const char* className, const std::string& path)
{
    return std::string(R"({"classname":")") + className + R"(","name":"deep","fileData":{"path":")" + path +
           R"(","resourceType":0}})";
}

// A layout of panels each holding the next, kLevels deep.
std::string deepLayout()
{
    std::string tree;
    for (int i = 1; i < kLevels; ++i) {
        tree += R"({"classname":"Panel","options":{},"children":[)";
    }
    tree += R"({"classname":"Panel","options":{}})";
    for (int i = 1; i < kLevels; ++i) {
        tree += "]}";
    }
    return R"({"version":"1.2.0.0","designWidth":480,"designHeight":320,"widgetTree":)" + tree + "}";
}

using DeepComponentFileTest = ComponentTest;

TEST_F(DeepComponentFileTest, DeeplyNestedFilesAreReadOrRefusedWithoutACrash)
{
    GXTempDir dir;
    const std::string arrays = dir.write("deep.json", std::string(kLevels, '[') + std::string(kLevels, ']'));
    const std::string armature = dir.write("deep.ExportJson", std::string(kLevels, '[') + std::string(kLevels, ']'));
    const std::string layout = dir.write("layout.json", deepLayout());

    auto attributeEntry = ComponentEntry::fromJson(entry("GXComAttribute", arrays));
    GXComAttribute* attribute = GXComAttribute::create();
    EXPECT_TRUE(attribute->readFromData(attributeEntry->data()));
    EXPECT_TRUE(attribute->getDocument().IsArray());

    // An armature file that names no armature gives an armature of no bones.
    auto armatureEntry = ComponentEntry::fromJson(entry("GXArmature", armature));
    GXComRender* armatureRender = GXComRender::create();
    EXPECT_TRUE(armatureRender->readFromData(armatureEntry->data()));
    auto* made = dynamic_cast<extension::GXArmature*>(armatureRender->getNode());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getBoneDic()->count(), 0u);

    // A layout that cannot be read leaves the render's touch group empty.
    GXLogCapture log;
    auto layoutEntry = ComponentEntry::fromJson(entry("GUIComponent", layout));
    GXComRender* render = GXComRender::create();
    render->readFromData(layoutEntry->data());
    auto* group = dynamic_cast<ui::TouchGroup*>(render->getNode());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getRootWidget()->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("nests its widgets more than 1000 levels deep: refused"));
    extension::GUIReader::purgeSharedReader();
}

}  // namespace
}  // namespace gx::test
