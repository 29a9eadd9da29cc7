// Armature files a program could not make a rig of: bone chains deeper than
// any rig are refused at load, and broken JSON says where it broke.
#include <gtest/gtest.h>

#include <string>

#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/Armature/utils/GXDataReaderRules.h"
#include "tests/armature/ArmatureTestSupport.h"
#include "tests/harness/GXLogCapture.h"

namespace gx::test {
namespace {

using namespace gx::extension;

// An armature of `bones` bones, each the parent of the next.
std::string chainFile(const std::string& name, int bones)
{
    // Names go into the JSON unescaped. For example, chainFile("X", 3) gives
    // {"armature_data":[{"name":"X","bone_data":[{"name":"b0"},{"name":"b1","parent":"b0"},{"name":"b2","parent":"b1"}]}]}.
    std::string json = R"({"armature_data":[{"name":")" + name + R"(","bone_data":[{"name":"b0"})";
    for (int i = 1; i < bones; ++i) {
        // Each bone b(i) names b(i-1) as its parent, so a file of n bones has a chain n deep.
        json += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"b)" + std::to_string(i - 1) + R"("})";
    }
    return json + "]}]}";
}

class ArmatureFileLimitsTest : public ArmatureFileTest {};

TEST_F(ArmatureFileLimitsTest, BoneChainsAtTheLimitAreMadeAndDeeperOnesRefusedAtLoad)
{
    // A chain exactly kMaxBoneChain long must still load.
    registerJson("limit.ExportJson", chainFile("AtLimit", kMaxBoneChain));
    GXArmature* armature = GXArmature::create("AtLimit");
    ASSERT_NE(armature, nullptr);
    // One update walks the whole chain, so a chain at the limit has to survive a full pass as well
    // as the load.
    armature->update(1.0f / 60.0f);
    // The bone names b999 and b998 assume a limit of 1000, the same number the refusal line below
    // expects.
    EXPECT_EQ(armature->getBone("b999")->getParentBone(), armature->getBone("b998"));

    // One bone over the limit and a chain a hundred times deeper are refused in the same way, with
    // the same line.
    for (int bones : {kMaxBoneChain + 1, 100000}) {
        const std::string name = "Chain" + std::to_string(bones);
        GXLogCapture log;
        const std::string path = registerJson(name + ".ExportJson", chainFile(name, bones));
        // The refusal happens at load, so no armature data is ever registered under the name.
        EXPECT_EQ(manager()->getArmatureData(name.c_str()), nullptr) << bones;
        EXPECT_TRUE(log.contains("gx: armature file '" + path + "': armature '" + name +
                                 "' chains its bones more than 1000 deep: refused"))
            << bones;
        // With no data, create returns null instead of building a partial rig.
        EXPECT_EQ(GXArmature::create(name.c_str()), nullptr) << bones;
    }
}

TEST_F(ArmatureFileLimitsTest, ACutFileSaysWhereItBroke)
{
    // The text stops after the first name, with arrays and objects still open.
    const std::string cut = R"({"armature_data":[{"name":"A")";
    GXLogCapture log;
    const std::string path = registerJson("cut.ExportJson", cut);
    EXPECT_EQ(manager()->getArmatureData("A"), nullptr);
    // The reported byte equals the text's length, the first position past the end where the parser
    // needed more input.
    EXPECT_TRUE(log.contains("gx: armature file '" + path + "' is not JSON at byte " + std::to_string(cut.size())));
}

}  // namespace
}  // namespace gx::test
