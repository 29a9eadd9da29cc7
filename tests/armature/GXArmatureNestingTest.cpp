// Armatures shown in the bones of armatures: each is made as its holder is,
// so one that shows itself, a ring of them or a chain deeper than any rig
// would never end, or end the program's stack first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXDecorativeDisplay.h"
#include "extensions/studio/Armature/GXDisplayFactory.h"
#include "extensions/studio/Armature/GXDisplayManager.h"
#include "tests/armature/ArmatureTestSupport.h"
#include "tests/harness/GXLogCapture.h"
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

}  // namespace
}  // namespace gx::test
