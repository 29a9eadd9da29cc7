/*
 * Tests the JSON armature reader by registering small hand-written files and checking the records
 * the manager then holds. framesFile builds a file of one animation track whose frames are given
 * as raw JSON. Each ReaderCase is written under its own name by registerJson, checked, and
 * removed; after removal the "A" lookups must fail. Separate tests cover the log messages for
 * unnamed records, files that must register nothing, a path that is read only once until it is
 * forgotten or removed, and two files that name the same armature.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/platform/GXGL.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/Armature/utils/GXDataReaderHelper.h"
#include "tests/armature/ArmatureTestSupport.h"
#include "tests/harness/GXLogCapture.h"

namespace gx::test {
namespace {

using namespace gx::extension;

// Used to check skews shifted by a whole turn, for example −3 + 2π ≈ 3.2832.
constexpr float kPi = 3.14159265358979f;

// A file with one animation "A" of one movement "m" of one bone "b" with the
// frames given, read as the version given.
std::string framesFile(const char* version, const char* frames)
{
    // version is pasted in unquoted, so it must be a JSON number literal. For example,
    // framesFile("0.2", "[]") yields
    // {"armature_data":[{"name":"A","version":0.2}],"animation_data":[{"name":"A","mov_data":[{"name":"m","mov_bone_data":[{"name":"b","frame_data":[]}]}]}]}.
    return std::string(R"({"armature_data":[{"name":"A","version":)") + version +
           R"(}],"animation_data":[{"name":"A","mov_data":[{"name":"m","mov_bone_data":[{"name":"b","frame_data":)" +
           frames + "}]}]}]}";
}

// name is a file name relative to m_dir and may include a subfolder. check receives the registered
// path.
struct ReaderCase {
    const char* what;
    const char* name;
    std::string json;
    std::function<void(const std::string& path)> check;
};

class ArmatureReaderTest : public ArmatureFileTest {};

TEST_F(ArmatureReaderTest, ReadsEachRuleOfTheFormat)
{
    const ReaderCase cases[] = {
        {"content scale doubles positions but not skews", "scale.ExportJson",
         R"({"content_scale":2,"armature_data":[{"name":"A","bone_data":[{"name":"b","x":10,"y":-4,"kX":1.5}]}]})",
         [](const std::string&) {
             GXBoneData* bone = manager()->getArmatureData("A")->getBoneData("b");
             ASSERT_NE(bone, nullptr);
             // The content scale of 2 doubles positions (10 becomes 20, −4 becomes −8), but the
             // skew kX of 1.5 and the default scaleX of 1 are left as they are.
             EXPECT_FLOAT_EQ(bone->x, 20);
             EXPECT_FLOAT_EQ(bone->y, -8);
             EXPECT_FLOAT_EQ(bone->skewX, 1.5f);
             EXPECT_FLOAT_EQ(bone->scaleX, 1);
         }},
        {"version 0.2 frames are laid end to end with a closing frame", "old.ExportJson",
         framesFile("0.2", R"([{"dr":3,"x":1,"fi":50},{"dr":2},{"dr":4,"x":8}])"),
         [](const std::string&) {
             GXMovementBoneData* bone = boneMovement("A", "m", "b");
             ASSERT_NE(bone, nullptr);
             // In version 0.2, indexes are running totals of dr (0, 3, 3+2=5, 5+4=9), and "fi":50
             // is ignored. A closing frame at 9 copies the last frame, which is why its x is 8.
             EXPECT_EQ(frameIndexes(bone), (std::vector<int>{0, 3, 5, 9}));
             EXPECT_FLOAT_EQ(bone->duration, 9);
             EXPECT_FLOAT_EQ(bone->getFrameData(3)->x, 8) << "the closing frame holds the last pose";
         }},
        {"version 1.1 frames keep their indexes", "new.ExportJson",
         framesFile("1.1", R"([{"dr":3,"fi":0},{"dr":2,"fi":4},{"dr":4,"fi":7}])"),
         [](const std::string&) {
             GXMovementBoneData* bone = boneMovement("A", "m", "b");
             ASSERT_NE(bone, nullptr);
             // In version 1.1, fi is taken as given and no closing frame is added, so there are
             // three frames and the track's duration stays 0.
             EXPECT_EQ(frameIndexes(bone), (std::vector<int>{0, 4, 7}));
             EXPECT_FLOAT_EQ(bone->duration, 0);
             EXPECT_EQ(bone->getFrameData(1)->duration, 1);
         }},
        {"version 0.9 skews turn the short way", "skew.ExportJson",
         framesFile("0.9", R"([{"fi":0,"kX":3.0,"kY":-3.0},{"fi":5,"kX":-3.0,"kY":3.0}])"),
         [](const std::string&) {
             GXMovementBoneData* bone = boneMovement("A", "m", "b");
             ASSERT_NE(bone, nullptr);
             // The two skews are 6 apart, more than π, so frame 0's kX of 3 becomes 3 − 2π ≈
             // −3.283, which lies 0.283 from −3. kY is mirrored to −3 + 2π. The later frame keeps
             // its stored value.
             EXPECT_NEAR(bone->getFrameData(0)->skewX, 3.0f - 2 * kPi, 1e-5f);
             EXPECT_NEAR(bone->getFrameData(0)->skewY, -3.0f + 2 * kPi, 1e-5f);
             EXPECT_FLOAT_EQ(bone->getFrameData(1)->skewX, -3.0f);
         }},
        {"a file without armatures reads its animations as version 0.1", "animations.ExportJson",
         R"({"animation_data":[{"name":"A","mov_data":[{"name":"m","mov_bone_data":[{"name":"b",
             "frame_data":[{"dr":2},{"dr":3,"fi":40}]}]}]}]})",
         [](const std::string&) {
             GXMovementBoneData* bone = boneMovement("A", "m", "b");
             ASSERT_NE(bone, nullptr);
             // With no armature to give a version, the dr lengths 2 and 3 give indexes 0, 2 and 5,
             // and "fi":40 is ignored, exactly as in the 0.2 layout.
             EXPECT_EQ(frameIndexes(bone), (std::vector<int>{0, 2, 5}));
         }},
        {"a contour is stored last vertex first", "contour.ExportJson",
         R"({"texture_data":[{"name":"t","contour_data":[{"vertex":[{"x":1,"y":10},{"x":2,"y":20},{"x":3}]}]}]})",
         [](const std::string&) {
             GXTextureData* texture = manager()->getTextureData("t");
             ASSERT_NE(texture, nullptr);
             GXContourData* contour = texture->getContourData(0);
             ASSERT_NE(contour, nullptr);
             ASSERT_EQ(contour->vertexList.count(), 3u);
             auto vertex = [&](unsigned int i) {
                 return static_cast<GXContourVertex2*>(contour->vertexList.objectAtIndex(i));
             };
             // Reversed order: the last stored vertex (x 3, no y) comes first, and its missing y
             // reads as 0. The first stored vertex, with y 10, ends up at index 2.
             EXPECT_FLOAT_EQ(vertex(0)->x, 3);
             EXPECT_FLOAT_EQ(vertex(0)->y, 0);
             EXPECT_FLOAT_EQ(vertex(2)->y, 10);
         }},
        {"a texture without pivots gets 0, not the record's 0.5", "pivot.ExportJson",
         R"({"texture_data":[{"name":"t","width":8,"height":4},{"name":"u","pX":0.25,"pY":1}]})",
         [](const std::string&) {
             // A texture with no pX or pY gets 0 for both; the binary reader keeps 0.5 in that
             // case. The given width is still read.
             EXPECT_FLOAT_EQ(manager()->getTextureData("t")->pivotX, 0);
             EXPECT_FLOAT_EQ(manager()->getTextureData("t")->pivotY, 0);
             EXPECT_FLOAT_EQ(manager()->getTextureData("t")->width, 8);
             EXPECT_FLOAT_EQ(manager()->getTextureData("u")->pivotX, 0.25f);
         }},
        {"displays of every kind", "chars/hero.ExportJson",
         R"({"armature_data":[{"name":"A","bone_data":[{"name":"b","display_data":[
             {"displayType":2,"plist":"fx/spark.plist","name":"ignored"},
             {"displayType":1,"name":"Nested"},
             {"name":"skin.png","skin_data":[{"x":3,"y":4,"cX":2,"kY":0.5,"z":9}]},
             {"displayType":7,"name":"odd"}]}]}]})",
         [this](const std::string&) {
             GXBoneData* bone = manager()->getArmatureData("A")->getBoneData("b");
             ASSERT_NE(bone, nullptr);
             ASSERT_EQ(bone->displayDataList.count(), 4u);
             EXPECT_EQ(bone->getDisplayData(0)->displayType, GX_DISPLAY_PARTICLE);
             // The plist path is resolved against the folder of the JSON file, chars/, and the
             // display's "name" is not used.
             EXPECT_EQ(bone->getDisplayData(0)->displayName, m_dir.path() + "/chars/fx/spark.plist");
             EXPECT_EQ(bone->getDisplayData(1)->displayType, GX_DISPLAY_ARMATURE);
             EXPECT_EQ(bone->getDisplayData(1)->displayName, "Nested");
             // A display without displayType is read as a sprite. Its skin data sets scaleX from
             // cX, leaves scaleY at 1, sets skewY from kY, and ignores z, so zOrder stays 0.
             auto* skin = dynamic_cast<GXSpriteDisplayData*>(bone->getDisplayData(2));
             ASSERT_NE(skin, nullptr);
             EXPECT_EQ(skin->displayName, "skin.png");
             EXPECT_FLOAT_EQ(skin->skinData.y, 4);
             EXPECT_FLOAT_EQ(skin->skinData.scaleX, 2);
             EXPECT_FLOAT_EQ(skin->skinData.scaleY, 1);
             EXPECT_FLOAT_EQ(skin->skinData.skewY, 0.5f);
             EXPECT_EQ(skin->skinData.zOrder, 0);
             // An unknown type number is kept as it is, the object is still a sprite display, and
             // the name is not read.
             auto* odd = dynamic_cast<GXSpriteDisplayData*>(bone->getDisplayData(3));
             ASSERT_NE(odd, nullptr);
             EXPECT_EQ(odd->displayType, 7);
             EXPECT_EQ(odd->displayName, "");
         }},
        {"colour objects count from version 1.1", "colour.ExportJson",
         R"({"armature_data":[{"name":"A","version":1.0,"bone_data":[{"name":"b","color":{"r":10}}]},
             {"name":"B","version":1.1,"bone_data":[{"name":"b","color":{"r":10,"a":20}}]}]})",
         [](const std::string&) {
             // Below version 1.1, the colour object is ignored: useColor stays false and red keeps
             // its default of 255. From version 1.1 on, the given channels are set and a missing
             // channel such as green stays 255.
             GXBoneData* old = manager()->getArmatureData("A")->getBoneData("b");
             EXPECT_FALSE(old->useColor);
             EXPECT_EQ(old->red, 255);
             GXBoneData* current = manager()->getArmatureData("B")->getBoneData("b");
             EXPECT_TRUE(current->useColor);
             EXPECT_EQ(current->red, 10);
             EXPECT_EQ(current->alpha, 20);
             EXPECT_EQ(current->green, 255);
         }},
        {"frame and movement defaults", "defaults.ExportJson",
         framesFile("1.5",
                    R"([{"fi":2,"evt":"hit","twEP":[0.5,null]},{"fi":6,"tweenFrame":false,"bd_src":770,"dI":-1}])"),
         [](const std::string&) {
             GXMovementData* movement = manager()->getAnimationData("A")->getMovement("m");
             // Without sc the scale is 1, and without lp the movement loops.
             EXPECT_FLOAT_EQ(movement->scale, 1);
             EXPECT_TRUE(movement->loop);
             GXFrameData* first = movement->getMovementBoneData("b")->getFrameData(0);
             EXPECT_TRUE(first->isTween);
             // With no bd_src or bd_dst, the frame uses ONE and ONE_MINUS_SRC_ALPHA. The second
             // frame's bd_src of 770 is stored as the raw number.
             EXPECT_EQ(first->blendFunc.src, static_cast<uint32_t>(GL_ONE));
             EXPECT_EQ(first->blendFunc.dst, static_cast<uint32_t>(GL_ONE_MINUS_SRC_ALPHA));
             EXPECT_EQ(first->eventName, "hit");
             // easingParamCount stays 0 even though the array is allocated. The null in the list
             // reads as 0, and the array reaches at least index 7.
             EXPECT_EQ(first->easingParamCount, 0);
             ASSERT_NE(first->easingParams, nullptr);
             EXPECT_FLOAT_EQ(first->easingParams[0], 0.5f);
             EXPECT_FLOAT_EQ(first->easingParams[1], 0);
             EXPECT_FLOAT_EQ(first->easingParams[7], 0) << "short lists are padded for the custom curve";
             GXFrameData* second = movement->getMovementBoneData("b")->getFrameData(1);
             EXPECT_FALSE(second->isTween);
             EXPECT_EQ(second->blendFunc.src, 770u);
             EXPECT_EQ(second->displayIndex, -1);
         }},
        {"values of the wrong type read as defaults", "types.ExportJson",
         R"({"content_scale":"2","armature_data":[{"name":"A","version":"0.1","bone_data":[
             {"name":"b","x":"ten","z":2.5,"cX":true,"display_data":{"name":"x"}},
             {"name":7},{"x":1}]},{"name":""},"text",null]})",
         [](const std::string&) {
             // Mistyped values fall back to defaults: x "ten" gives 0, z 2.5 gives 0, cX true
             // gives scaleX 1, and a display_data object that is not an array gives no displays. A
             // bone whose name is the number 7 and a bone with no name are both dropped.
             GXArmatureData* armature = manager()->getArmatureData("A");
             ASSERT_NE(armature, nullptr);
             EXPECT_EQ(armature->boneDataDic.count(), 1u) << "bones without a name are skipped";
             GXBoneData* bone = armature->getBoneData("b");
             EXPECT_FLOAT_EQ(bone->x, 0);
             EXPECT_EQ(bone->zOrder, 0);
             EXPECT_FLOAT_EQ(bone->scaleX, 1);
             EXPECT_EQ(bone->displayDataList.count(), 0u);
             EXPECT_FLOAT_EQ(armature->dataVersion, 0.1f);
         }},
    };
    // registerJson writes the case's JSON under its name and registers it. The lookups after
    // removal make sure "A" does not outlive its case.
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = registerJson(c.name, c.json);
        c.check(path);
        manager()->removeArmatureFileInfo(path.c_str());
        EXPECT_EQ(manager()->getArmatureData("A"), nullptr);
        EXPECT_EQ(manager()->getAnimationData("A"), nullptr);
    }
}

TEST_F(ArmatureReaderTest, UnnamedRecordsAreSkippedWithALogLine)
{
    GXLogCapture log;
    // Holds an unnamed armature, an unnamed movement {"dr":3}, an unnamed bone movement inside the
    // named movement "m", and an unnamed texture. Each must be dropped while its named siblings
    // are kept.
    const std::string path = registerJson(
        "unnamed.ExportJson",
        R"({"armature_data":[{"bone_data":[]}],"animation_data":[{"name":"A","mov_data":[{"dr":3},{"name":"m",
            "mov_bone_data":[{"frame_data":[]}]}]}],"texture_data":[{"width":3}]})");
    EXPECT_EQ(manager()->getRelativeData(path.c_str())->armatures.size(), 0u);
    EXPECT_EQ(manager()->getRelativeData(path.c_str())->textures.size(), 0u);
    GXAnimationData* animation = manager()->getAnimationData("A");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->movementNames, std::vector<std::string>{"m"});
    // The unnamed bone movement leaves "m" with no tracks at all.
    EXPECT_EQ(animation->getMovement("m")->boneMovementDic.count(), 0u);
    for (const char* what : {"armature without a name", "texture without a name", "movement without a name",
                             "bone movement without a name"}) {
        EXPECT_TRUE(log.contains(what)) << what;
    }
}

TEST_F(ArmatureReaderTest, FilesThatAreNoArmatureJsonRegisterNothing)
{
    // 200000 levels of nested arrays: the reader must fail on this input without registering
    // anything.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // Truncated JSON, the deep nesting, a top-level array, an upper-case extension, no extension,
    // and XML with no armature. None of them may register "A".
    const std::string files[][2] = {
        {"broken.ExportJson", R"({"armature_data":[{"name":"A")"},
        {"deep.json", deep},
        {"array.json", "[1, 2, 3]"},
        {"upper.EXPORTJSON", R"({"armature_data":[{"name":"A"}]})"},
        {"noextension", R"({"armature_data":[{"name":"A"}]})"},
        {"model.xml", "<skeleton/>"},
    };
    for (const auto& file : files) {
        const std::string path = registerJson(file[0], file[1]);
        EXPECT_EQ(manager()->getArmatureData("A"), nullptr) << file[0];
        EXPECT_TRUE(manager()->getRelativeData(path.c_str())->armatures.empty()) << file[0];
    }
    // A file that does not exist must not register anything either.
    registerFile(m_dir.file("missing.ExportJson"));
    EXPECT_EQ(manager()->getArmatureData("A"), nullptr);
}

TEST_F(ArmatureReaderTest, APathIsReadOnceUntilItIsRemoved)
{
    // version() returns −1 when "A" is not registered, so "absent" can be told apart from any
    // version read.
    const std::string path = registerJson("once.ExportJson", R"({"armature_data":[{"name":"A","version":0.5}]})");
    auto version = [] {
        GXArmatureData* armature = manager()->getArmatureData("A");
        return armature ? armature->dataVersion : -1.0f;
    };
    EXPECT_FLOAT_EQ(version(), 0.5f);
    // The file's content changes while its path stays registered.
    m_dir.write("once.ExportJson", R"({"armature_data":[{"name":"A","version":0.7}]})");
    registerFile(path);
    EXPECT_FLOAT_EQ(version(), 0.5f) << "the second registration reads nothing";
    EXPECT_EQ(manager()->getRelativeData(path.c_str())->armatures.size(), 1u);

    // Forgetting the path in the reader helper, while leaving the manager's records in place, is
    // enough for the next registration to read the file again.
    GXDataReaderHelper::sharedDataReaderHelper()->removeConfigFile(path.c_str());
    registerFile(path);
    EXPECT_FLOAT_EQ(version(), 0.7f) << "read again after its path was forgotten";

    // Removing the file's info drops both its records and its relative data, and the path can then
    // be registered afresh.
    manager()->removeArmatureFileInfo(path.c_str());
    EXPECT_FLOAT_EQ(version(), -1.0f);
    EXPECT_FALSE(manager()->hasRelativeData(path.c_str()));
    registerFile(path);
    EXPECT_FLOAT_EQ(version(), 0.7f);
}

TEST_F(ArmatureReaderTest, OfTwoFilesNamingOneArmatureTheLaterWins)
{
    // Both files list "A"; the second registration replaces the first one's record.
    const std::string first = registerJson("first.ExportJson", R"({"armature_data":[{"name":"A","version":0.5}]})");
    const std::string second = registerJson("second.ExportJson", R"({"armature_data":[{"name":"A","version":0.7}]})");
    ASSERT_NE(manager()->getArmatureData("A"), nullptr);
    EXPECT_FLOAT_EQ(manager()->getArmatureData("A")->dataVersion, 0.7f);
    manager()->removeArmatureFileInfo(first.c_str());
    // The first file's relative data still lists "A", so removing that file removes the record the
    // second file wrote.
    EXPECT_EQ(manager()->getArmatureData("A"), nullptr) << "either file removes the name it lists";

    // Removing a path that was never registered does nothing and leaves no relative data behind.
    manager()->removeArmatureFileInfo("never-registered.ExportJson");
    EXPECT_FALSE(manager()->hasRelativeData("never-registered.ExportJson"));
}

}  // namespace
}  // namespace gx::test
