// Armatures shown in the bones of armatures: each is made as its holder is,
// so one that shows itself, a ring of them or a chain deeper than any rig
// would never end, or end the program's stack first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/GXAutoreleasePool.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXDecorativeDisplay.h"
#include "extensions/studio/Armature/GXDisplayFactory.h"
#include "extensions/studio/Armature/GXDisplayManager.h"
#include "tests/armature/ArmatureTestSupport.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXPeakAllocation.h"
#include "tests/harness/GXTestGL.h"

namespace gx::test {
namespace {

using namespace gx::extension;

// One armature record whose single bone "b" shows the armature named, or
// nothing when the name is empty.
std::string showing(const std::string& name, const std::string& shown)
{
    const std::string display = shown.empty() ? "" : R"(,"display_data":[{"name":")" + shown + R"(","displayType":1}])";
    return R"({"name":")" + name + R"(","bone_data":[{"name":"b")" + display + "}]}";
}

std::string armatureFile(const std::vector<std::string>& records)
{
    std::string json = R"({"armature_data":[)";
    for (size_t i = 0; i < records.size(); ++i) {
        json += (i ? "," : "") + records[i];
    }
    return json + "]}";
}

// How many armatures are shown one inside the other below this one.
int nestedDepth(GXArmature* armature)
{
    int depth = 0;
    while (armature) {
        GXBone* bone = armature->getBone("b");
        GXDecorativeDisplay* shown = bone ? bone->getDisplayManager()->getDecorativeDisplayByIndex(0) : nullptr;
        armature = shown ? dynamic_cast<GXArmature*>(shown->getDisplay()) : nullptr;
        depth += armature ? 1 : 0;
    }
    return depth;
}

// Armatures F0 to F<levels - 1>, each with one bone whose two displays both
// show the next: a file of a few kilobytes, no chain deep, that asks for
// 2^levels armatures. Written as JSON or XML.
std::string fanOutFile(int levels, bool xml)
{
    std::string text = xml ? "<skeleton name=\"F0\" version=\"2.0\">\n<armatures>\n" : R"({"armature_data":[)";
    for (int i = 0; i < levels; ++i) {
        const std::string name = "F" + std::to_string(i);
        const std::string next = "F" + std::to_string(i + 1);
        const int shown = i + 1 < levels ? 2 : 0;
        if (xml) {
            text += "<armature name=\"" + name + "\">\n<b name=\"b\">\n";
            for (int d = 0; d < shown; ++d) {
                text += "<d name=\"" + next + "\" isArmature=\"1\"/>\n";
            }
            text += "</b>\n</armature>\n";
        } else {
            text +=
                std::string(i ? "," : "") + R"({"name":")" + name + R"(","bone_data":[{"name":"b","display_data":[)";
            for (int d = 0; d < shown; ++d) {
                text += std::string(d ? "," : "") + R"({"name":")" + next + R"(","displayType":1})";
            }
            text += "]}]}";
        }
    }
    return text + (xml ? "</armatures>\n</skeleton>\n" : "]}");
}

// Every armature made inside this one, at any depth, in any display.
int armaturesInside(GXArmature* armature)
{
    int count = 0;
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(armature->getBoneDic(), element)
    {
        GXArray* displays = static_cast<GXBone*>(element->getObject())->getDisplayManager()->getDecorativeDisplayList();
        GXObject* object = nullptr;
        GXARRAY_FOREACH(displays, object)
        {
            if (auto* shown = dynamic_cast<GXArmature*>(static_cast<GXDecorativeDisplay*>(object)->getDisplay())) {
                count += 1 + armaturesInside(shown);
            }
        }
    }
    return count;
}

// Armatures take their shader program, so these tests need the GL context.
class ArmatureNestingTest : public ArmatureFileTest {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(gxTestMakeGLContextCurrent(&why)) << why;
    }
};

TEST_F(ArmatureNestingTest, AnArmatureShownInsideItselfIsRefusedWithALine)
{
    struct Case {
        const char* what;
        std::vector<std::string> records;
        const char* made;
        int depth;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"itself",
         {showing("Self", "Self")},
         "Self",
         0,
         "gx: armature 'Self' is shown inside itself, through bone 'b'"},
        {"a pair", {showing("P", "Q"), showing("Q", "P")}, "P", 1, "gx: armature 'P' is shown inside itself"},
        {"a ring of three",
         {showing("R1", "R2"), showing("R2", "R3"), showing("R3", "R1")},
         "R1",
         2,
         "gx: armature 'R1' is shown inside itself"},
        {"a nest that ends", {showing("Outer", "Inner"), showing("Inner", "")}, "Outer", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        registerJson(std::string(c.made) + ".ExportJson", armatureFile(c.records));
        GXLogCapture log;
        GXArmature* armature = GXArmature::create(c.made);
        ASSERT_NE(armature, nullptr);
        armature->update(1.0f / 60.0f);
        EXPECT_EQ(nestedDepth(armature), c.depth);
        if (c.said.empty()) {
            EXPECT_FALSE(log.contains("inside itself"));
        } else {
            EXPECT_TRUE(log.contains(c.said));
        }
    }
}

TEST_F(ArmatureNestingTest, AChainDeeperThanAnyRigStopsAtTheNestingLimit)
{
    const int length = 20000;
    std::vector<std::string> records;
    for (int i = 0; i < length; ++i) {
        records.push_back(showing("C" + std::to_string(i), i + 1 < length ? "C" + std::to_string(i + 1) : ""));
    }
    registerJson("chain.ExportJson", armatureFile(records));
    GXLogCapture log;
    GXArmature* armature = GXArmature::create("C0");
    ASSERT_NE(armature, nullptr);
    armature->update(1.0f / 60.0f);
    EXPECT_EQ(nestedDepth(armature), GXDisplayFactory::kMaxArmatureNesting - 1);
    EXPECT_TRUE(log.contains("gx: armature 'C" + std::to_string(GXDisplayFactory::kMaxArmatureNesting) +
                             "' would be nested more than " + std::to_string(GXDisplayFactory::kMaxArmatureNesting) +
                             " deep, in bone 'b': not shown"));

    // A chain as deep as the limit is made whole.
    GXArmature* atLimit =
        GXArmature::create(("C" + std::to_string(length - GXDisplayFactory::kMaxArmatureNesting)).c_str());
    ASSERT_NE(atLimit, nullptr);
    EXPECT_EQ(nestedDepth(atLimit), GXDisplayFactory::kMaxArmatureNesting - 1);
}

TEST_F(ArmatureNestingTest, ArmaturesFanningOutStopAtTheirPartLimitWithOneLine)
{
    struct Case {
        const char* what;
        int levels;
        bool xml;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"a small fan in JSON, made whole", 8, false, true},
        {"a fan 20 levels deep in JSON", 20, false, false},
        {"a fan 20 levels deep in XML", 20, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = fanOutFile(c.levels, c.xml);
        EXPECT_LT(file.size(), size_t(3500));
        registerJson(std::string("fan") + std::to_string(c.levels) + (c.xml ? ".xml" : ".ExportJson"), file);
        GXLogCapture log;
        GXArmature* armature = nullptr;
        size_t peak = 0;
        {
            GXPeakAllocation measure;
            armature = GXArmature::create("F0");
            peak = measure.peakBytes();
        }
        ASSERT_NE(armature, nullptr);
        armature->update(1.0f / 60.0f);
        const int made = armaturesInside(armature);
        const std::string line = "gx: armature 'F0' and those shown in it would make more than " +
                                 std::to_string(GXDisplayFactory::kMaxArmatureParts) + " bones and displays";
        if (c.whole) {
            EXPECT_EQ(made, (1 << c.levels) - 2);
            EXPECT_FALSE(log.contains(line));
        } else {
            // Each armature is one or three parts: many are made, and no
            // more than the limit allows.
            EXPECT_LT(made, GXDisplayFactory::kMaxArmatureParts);
            EXPECT_GT(made, GXDisplayFactory::kMaxArmatureParts / 3);
            const auto& lines = log.lines();
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&line](const std::string& said) { return said.rfind(line, 0) == 0; }),
                      1);
        }
        EXPECT_LT(peak, size_t(150) * 1024 * 1024);
        // The next file's records replace these, once nothing shows them.
        GXAutoreleasePoolManager::sharedManager()->popPool();
    }
}

}  // namespace
}  // namespace gx::test
