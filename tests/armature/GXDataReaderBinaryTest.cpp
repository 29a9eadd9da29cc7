/*
 * Checks that the binary armature reader registers the same records as the JSON reader, and that
 * it follows each rule of the binary format. The describe helpers turn the armatures, animations
 * and textures a file registered into text, one line per record, so that two reads compare as
 * strings and a mismatch points at the record that differs. describeFile walks the names listed in
 * the file's relative data, in their listed order. Each case registers a file, checks the manager,
 * then removes the file's info so that the next case starts without its names. Files the loader
 * refuses must still leave relative data, but with no armatures listed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/GXGL.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "tests/armature/ArmatureTestSupport.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"

namespace gx::test {
namespace {

using namespace gx::extension;

// Used to check skews that were shifted by a whole turn: 3 − 2π is about −3.2832.
constexpr float kPi = 3.14159265358979f;

// Every field of the records, one line each, so that two reads compare as
// texts and a difference shows where it is.
void describeNode(std::ostream& out, const GXBaseData& node)
{
    // Values are separated by spaces; bool fields print as 0 or 1 because the stream has no
    // boolalpha.
    out << node.x << ' ' << node.y << ' ' << node.zOrder << ' ' << node.skewX << ' ' << node.skewY << ' ' << node.scaleX
        << ' ' << node.scaleY << ' ' << node.tweenRotate << ' ' << node.useColor << ' ' << node.alpha << ' ' << node.red
        << ' ' << node.green << ' ' << node.blue;
}

// Visits the array's objects in index order and hands each to any callable taking a GXObject
// pointer.
template <typename Visit>
void forEachObject(GXArray& array, Visit visit)
{
    for (unsigned int i = 0; i < array.count(); ++i) {
        visit(array.objectAtIndex(i));
    }
}

// Prints a header line for the armature, then each bone in the order GXDICT_FOREACH yields it,
// then that bone's displays in list order.
std::string describeArmature(GXArmatureData* armature)
{
    std::ostringstream out;
    out << "armature " << armature->name << ' ' << armature->dataVersion << '\n';
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(&armature->boneDataDic, element)
    {
        // Every value in boneDataDic is treated as a GXBoneData; nothing is checked.
        auto* bone = static_cast<GXBoneData*>(element->getObject());
        out << " bone " << bone->name << ' ' << bone->parentName << ' ';
        describeNode(out, *bone);
        out << '\n';
        forEachObject(bone->displayDataList, [&out](GXObject* object) {
            auto* display = static_cast<GXDisplayData*>(object);
            out << "  display " << display->displayType << ' ' << display->displayName;
            // Only sprite displays carry skin data, so other kinds print just their type and name.
            if (auto* sprite = dynamic_cast<GXSpriteDisplayData*>(display)) {
                out << ' ';
                describeNode(out, sprite->skinData);
            }
            out << '\n';
        });
    }
    return out.str();
}

// Movements are printed in movementNames order and looked up by name, so the listed order is part
// of what two reads must agree on.
std::string describeAnimation(GXAnimationData* animation)
{
    std::ostringstream out;
    out << "animation " << animation->name << '\n';
    for (const std::string& name : animation->movementNames) {
        // The result is used without a check, so every listed name must resolve to a movement.
        GXMovementData* movement = animation->getMovement(name.c_str());
        out << " movement " << movement->name << ' ' << movement->duration << ' ' << movement->scale << ' '
            << movement->durationTo << ' ' << movement->durationTween << ' ' << movement->loop << ' '
            << movement->tweenEasing << '\n';
        GXDictElement* element = nullptr;
        GXDICT_FOREACH(&movement->boneMovementDic, element)
        {
            auto* track = static_cast<GXMovementBoneData*>(element->getObject());
            out << "  track " << track->name << ' ' << track->delay << ' ' << track->scale << ' ' << track->duration
                << '\n';
            forEachObject(track->frameList, [&out](GXObject* object) {
                auto* frame = static_cast<GXFrameData*>(object);
                // easingParams is printed only as 0 or 1 for whether it is set, so two reads agree
                // even when their arrays live at different addresses.
                out << "   frame " << frame->frameIndex << ' ' << frame->duration << ' ' << frame->tweenEasing << ' '
                    << frame->isTween << ' ' << frame->displayIndex << ' ' << frame->blendFunc.src << ' '
                    << frame->blendFunc.dst << ' ' << frame->eventName << ' ' << (frame->easingParams != nullptr)
                    << ' ';
                describeNode(out, *frame);
                out << '\n';
            });
        }
    }
    return out.str();
}

// Prints the size and pivot, then one line per contour holding its vertices as x,y pairs in list
// order.
std::string describeTexture(GXTextureData* texture)
{
    std::ostringstream out;
    out << "texture " << texture->name << ' ' << texture->width << ' ' << texture->height << ' ' << texture->pivotX
        << ' ' << texture->pivotY << '\n';
    forEachObject(texture->contourDataList, [&out](GXObject* object) {
        out << " contour";
        forEachObject(static_cast<GXContourData*>(object)->vertexList, [&out](GXObject* vertex) {
            out << ' ' << static_cast<GXContourVertex2*>(vertex)->x << ',' << static_cast<GXContourVertex2*>(vertex)->y;
        });
        out << '\n';
    });
    return out.str();
}

// Everything a file registered, in the order it lists the names.
std::string describeFile(const std::string& path)
{
    // The path must already be registered, because the relative data is used without a null check.
    const GXRelativeData* relative = manager()->getRelativeData(path.c_str());
    std::string text;
    for (const std::string& name : relative->armatures) {
        text += describeArmature(manager()->getArmatureData(name.c_str()));
    }
    for (const std::string& name : relative->animations) {
        text += describeAnimation(manager()->getAnimationData(name.c_str()));
    }
    for (const std::string& name : relative->textures) {
        text += describeTexture(manager()->getTextureData(name.c_str()));
    }
    // The sheet count goes last, so a file that registers a different number of plist sheets also
    // shows up as a difference.
    return text + std::to_string(relative->plistFiles.size()) + " sheets\n";
}

class BinaryReaderTest : public ArmatureFileTest {};

// The binary copies name the walker "walker_bin", so that they can be shown
// beside the JSON one; in all else their records are the same.
TEST_F(BinaryReaderTest, TheGeneratedFilesGiveTheRecordsOfTheJsonOne)
{
    // The JSON read gives the expected text. It is removed before any binary copy is registered,
    // so only one file's records are present at a time.
    const std::string json = resourcePath("armature/walker.ExportJson");
    registerFile(json);
    std::string expected = describeFile(json);
    manager()->removeArmatureFileInfo(json.c_str());
    // Guards against an empty or nearly empty description, which would make the comparison below
    // prove nothing.
    ASSERT_NE(expected.find("track body"), std::string::npos) << expected;
    const std::string name = "walker";
    const std::string binaryName = "walker_bin";
    // Renames every occurrence, including occurrences inside longer names. The next search starts
    // after the inserted text, so the "walker" inside "walker_bin" is not matched again. For
    // example, "walker" at offset 9 becomes "walker_bin" spanning 9–18, and the search resumes at
    // 19.
    for (size_t at = expected.find(name); at != std::string::npos; at = expected.find(name, at + binaryName.size())) {
        expected.replace(at, name.size(), binaryName);
    }

    // Both the plain copy and the zlib-compressed copy must give the same text as the JSON file.
    for (const char* copy : {"armature/walker.csb", "armature/walker-zlib.csb"}) {
        SCOPED_TRACE(copy);
        const std::string path = resourcePath(copy);
        registerFile(path);
        EXPECT_EQ(describeFile(path), expected);
        manager()->removeArmatureFileInfo(path.c_str());
    }
}

// file is relative to armature/binary/, what labels failures through SCOPED_TRACE, and check runs
// while the file is registered.
struct BinaryCase {
    const char* file;
    const char* what;
    std::function<void()> check;
};

TEST_F(BinaryReaderTest, ReadsEachRuleOfTheFormat)
{
    const BinaryCase cases[] = {
        {"scale-after.csb", "a content scale counts for what is stored after it",
         [] {
             ASSERT_NE(manager()->getArmatureData("A"), nullptr);
             ASSERT_NE(manager()->getArmatureData("B"), nullptr);
             // The same bone name reads two different x values in the two armatures.
             EXPECT_FLOAT_EQ(manager()->getArmatureData("A")->getBoneData("b")->x, 10);
             EXPECT_FLOAT_EQ(manager()->getArmatureData("B")->getBoneData("b")->x, 20);
         }},
        {"loops.csb", "only the stored text 1 or no flag loops",
         [] {
             GXAnimationData* animation = manager()->getAnimationData("A");
             ASSERT_NE(animation, nullptr);
             std::vector<bool> loops;
             for (const char* name : {"m0", "m1", "m2", "m3", "m4"}) {
                 loops.push_back(animation->getMovement(name)->loop);
             }
             // One flag per movement, in the order m0 to m4.
             EXPECT_EQ(loops, (std::vector<bool>{false, false, true, true, false}));
         }},
        {"displays.csb", "displays read by position; one without its kind second is left out",
         [] {
             GXBoneData* bone = manager()->getArmatureData("A")->getBoneData("b");
             ASSERT_NE(bone, nullptr);
             // Four displays remain; they are read by their position in the record, not by key.
             ASSERT_EQ(bone->displayDataList.count(), 4u);
             auto* sprite = dynamic_cast<GXSpriteDisplayData*>(bone->getDisplayData(0));
             ASSERT_NE(sprite, nullptr);
             EXPECT_EQ(sprite->displayName, "s.png");
             EXPECT_FLOAT_EQ(sprite->skinData.x, 3);
             EXPECT_FLOAT_EQ(sprite->skinData.scaleX, 2);
             EXPECT_FLOAT_EQ(sprite->skinData.skewY, 0.5f);
             EXPECT_EQ(bone->getDisplayData(1)->displayType, GX_DISPLAY_ARMATURE);
             EXPECT_EQ(bone->getDisplayData(1)->displayName, "Nested");
             EXPECT_EQ(bone->getDisplayData(2)->displayType, GX_DISPLAY_PARTICLE);
             // A particle display's plist is resolved against the folder of the .csb file.
             EXPECT_EQ(bone->getDisplayData(2)->displayName, resourcePath("armature/binary/fx/spark.plist"));
             EXPECT_EQ(bone->getDisplayData(3)->displayType, 7);
             EXPECT_EQ(bone->getDisplayData(3)->displayName, "");
         }},
        {"contour.csb", "a contour is stored last point first; a point without its y is left out",
         [] {
             GXTextureData* texture = manager()->getTextureData("t");
             ASSERT_NE(texture, nullptr);
             // A missing pivot here keeps the record's 0.5, whereas the JSON reader gives 0 in the
             // same situation.
             EXPECT_FLOAT_EQ(texture->pivotX, 0.5f) << "no pivot keeps the record's";
             GXArray& vertices = texture->getContourData(0)->vertexList;
             std::vector<float> xs;
             forEachObject(vertices,
                           [&xs](GXObject* vertex) { xs.push_back(static_cast<GXContourVertex2*>(vertex)->x); });
             // Three x values in reverse of their stored order; the point whose y is missing does
             // not appear.
             EXPECT_EQ(xs, (std::vector<float>{4, 2, 1}));
             EXPECT_FLOAT_EQ(static_cast<GXContourVertex2*>(vertices.objectAtIndex(0))->y, 40);
         }},
        {"short-armature.csb", "an armature of fewer than four members is left out",
         [] {
             EXPECT_EQ(manager()->getArmatureData("A"), nullptr);
             ASSERT_NE(manager()->getArmatureData("B"), nullptr);
             // Skipping the short armature A does not stop B, which comes after it, from being
             // read.
             EXPECT_FLOAT_EQ(manager()->getArmatureData("B")->dataVersion, 1.2f);
         }},
        {"old-frames.csb", "version 0.2 frames laid end to end, skews unwrapped, flags and parameters",
         [] {
             GXMovementBoneData* track = boneMovement("A", "m", "b");
             ASSERT_NE(track, nullptr);
             // The indexes come from the frames' lengths added up in turn (steps of 3, 2 and 4),
             // plus a closing frame at 9. The track's duration is that total.
             EXPECT_EQ(frameIndexes(track), (std::vector<int>{0, 3, 5, 9}));
             EXPECT_FLOAT_EQ(track->duration, 9);
             EXPECT_FLOAT_EQ(track->delay, 0.5f);
             EXPECT_FLOAT_EQ(manager()->getAnimationData("A")->getMovement("m")->scale, 1) << "a null scale is 1";
             GXFrameData* first = track->getFrameData(0);
             // 3 − 2π sits within a turn of the next frame's skew, so interpolation takes the
             // short way round.
             EXPECT_NEAR(first->skewX, 3.0f - 2 * kPi, 1e-5f) << "carried from the last frame back";
             ASSERT_NE(first->easingParams, nullptr);
             EXPECT_FLOAT_EQ(first->easingParams[0], 0.5f);
             EXPECT_FLOAT_EQ(first->easingParams[1], 0);
             EXPECT_TRUE(first->isTween);
             EXPECT_FALSE(track->getFrameData(1)->isTween);
             EXPECT_TRUE(track->getFrameData(2)->isTween);
         }},
    };
    // Each case is registered, checked and removed in turn. The checks after removal make sure no
    // "A" records are left over to satisfy a later case by accident.
    for (const BinaryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = resourcePath(std::string("armature/binary/") + c.file);
        registerFile(path);
        c.check();
        manager()->removeArmatureFileInfo(path.c_str());
        EXPECT_EQ(manager()->getArmatureData("A"), nullptr);
        EXPECT_EQ(manager()->getAnimationData("A"), nullptr);
    }
}

TEST_F(BinaryReaderTest, PositionalReadsOfTooFewMembersAreLogged)
{
    // Captures log output for as long as this object is in scope, which covers all three
    // registrations.
    GXLogCapture log;
    for (const char* file : {"short-armature.csb", "displays.csb", "contour.csb"}) {
        registerFile(resourcePath(std::string("armature/binary/") + file));
    }
    // One log message per file registered above, in the same order.
    for (const char* what : {"armature with fewer than 4 members", "display with fewer than 2 members",
                             "contour point with fewer than 2 members"}) {
        EXPECT_TRUE(log.contains(what)) << what;
    }
}

TEST_F(BinaryReaderTest, FilesTheLoaderRefusesRegisterNothing)
{
    // The real file must be longer than 200 bytes, so that cutting it at 200 really truncates it.
    std::vector<unsigned char> walker = readResource("armature/walker.csb");
    ASSERT_GT(walker.size(), 200u);
    // A truncated binary file, an empty file, and valid armature JSON under a .csb name. The third
    // case shows that the loader does not fall back to JSON because of the content.
    const std::string files[][2] = {
        {"cut.csb", std::string(walker.begin(), walker.begin() + 200)},
        {"empty.csb", ""},
        {"json.csb", R"({"armature_data":[{"exporter":"","version":1.2,"name":"walker","bone_data":[]}]})"},
    };
    for (const auto& file : files) {
        // m_dir.write creates the file in the test's directory and returns its full path.
        const std::string path = m_dir.write(file[0], file[1]);
        registerFile(path);
        EXPECT_EQ(manager()->getArmatureData("walker"), nullptr) << file[0];
        // The relative data must exist even for a refused file, but it must list no armatures.
        EXPECT_TRUE(manager()->getRelativeData(path.c_str())->armatures.empty()) << file[0];
    }
}

}  // namespace
}  // namespace gx::test
