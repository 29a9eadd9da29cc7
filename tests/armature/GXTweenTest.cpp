/*
 * Drives whole armatures built from small JSON exports and checks where their one bone's x lands
 * after a given number of updates of 1/60 s. trackFile writes the export, and xAfterTicks
 * registers it under a fresh name, plays movement "m", samples the bone tick by tick, then removes
 * the file again, so the cases in one test do not see each other's data.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "tests/armature/ArmatureTestSupport.h"

namespace gx::test {
namespace {

using namespace gx::extension;

// One bone "b" resting at x 0 and one movement "m" of 11 frames (passes of
// 10, so tick n plays frame n) whose two key frames are given.
std::string trackFile(const char* loop, const char* frames)
{
    // The export is spliced together from raw string pieces, so loop must be JSON true or false
    // and frames must be a JSON array of frame objects.
    return std::string(R"({"armature_data":[{"name":"T","version":1.2,"bone_data":[{"name":"b"}]}],
        "animation_data":[{"name":"T","mov_data":[{"name":"m","dr":11,"drTW":10,"lp":)") +
           loop + R"(,"mov_bone_data":[{"name":"b","frame_data":)" + frames + "}]}]}]}";
}

class TweenTest : public ArmatureFileTest {
protected:
    // The bone's x after each of the ticks, from play on.
    std::vector<float> xAfterTicks(const std::string& file, const std::vector<int>& ticks)
    {
        // m_files makes each registered name unique, and the same counter minus one rebuilds that
        // name for the removal below.
        registerJson("track" + std::to_string(m_files++) + ".ExportJson", file);
        GXArmature* armature = GXArmature::create("T");
        EXPECT_NE(armature, nullptr);
        if (!armature) {
            return {};
        }
        armature->getAnimation()->play("m", 0);
        std::vector<float> xs;
        int played = 0;
        for (int tick : ticks) {
            // played carries over between samples, so ticks must be ascending. A tick of 0 samples
            // the pose right after play.
            for (; played < tick; ++played) {
                armature->update(1.0f / 60.0f);
            }
            xs.push_back(armature->getBone("b")->getWorldInfo()->x);
        }
        GXArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo(
            m_dir.file("track" + std::to_string(m_files - 1) + ".ExportJson").c_str());
        return xs;
    }

    int m_files = 0;
};

TEST_F(TweenTest, KeyFramesAreEasedHeldAndLooped)
{
    struct Case {
        const char* what;
        const char* loop;
        const char* frames;
        std::vector<int> ticks;
        std::vector<float> expected;
    };
    // In the loop case, tick 11 lands one frame into the second pass, giving 100 * 1 / 10 = 10,
    // and tick 13 gives 30. The last case runs from -5 to 15, so halfway is -5 + 20 * 0.5 = 5 on
    // the bone resting at 0.
    const Case cases[] = {
        {"linear, then the last key frame holds",
         "false",
         R"([{"fi":0,"x":0},{"fi":10,"x":100}])",
         {0, 3, 5, 10, 12},
         {0, 30, 50, 100, 100}},
        {"quad in: 100 t squared", "false", R"([{"fi":0,"x":0,"twE":4},{"fi":10,"x":100}])", {3, 5, 8}, {9, 25, 64}},
        {"sine out", "false", R"([{"fi":0,"x":0,"twE":2},{"fi":10,"x":100}])", {5}, {70.710678f}},
        {"easing 10000 holds the values until the next key frame",
         "false",
         R"([{"fi":0,"x":0,"twE":10000},{"fi":10,"x":100}])",
         {3, 9},
         {0, 0}},
        {"a loop starts again from the first key frame",
         "true",
         R"([{"fi":0,"x":0},{"fi":10,"x":100}])",
         {5, 11, 13},
         {50, 10, 30}},
        {"relative to the rest pose", "false", R"([{"fi":0,"x":-5},{"fi":10,"x":15}])", {5}, {5}},
    };
    for (const Case& c : cases) {
        const std::vector<float> xs = xAfterTicks(trackFile(c.loop, c.frames), c.ticks);
        ASSERT_EQ(xs.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_NEAR(xs[i], c.expected[i], 1e-3f) << c.what << " at tick " << c.ticks[i];
        }
    }
}

TEST_F(TweenTest, AJumpAndATrackOfOneFrameGoWhereTheySay)
{
    registerJson("jump.ExportJson", trackFile("false", R"([{"fi":0,"x":0},{"fi":10,"x":100}])"));
    GXArmature* armature = GXArmature::create("T");
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("m", 0);
    // gotoAndPlay moves to frame 4 and poses the bone at once, 100 * 4 / 10 = 40, with no update
    // in between.
    armature->getAnimation()->gotoAndPlay(4);
    EXPECT_NEAR(armature->getBone("b")->getWorldInfo()->x, 40, 1e-3f);

    registerJson("short.ExportJson", R"({"armature_data":[{"name":"S","version":1.2,"bone_data":[{"name":"b"}]}],
        "animation_data":[{"name":"S","mov_data":[{"name":"m","dr":1,"mov_bone_data":[{"name":"b",
        "frame_data":[{"fi":0,"x":7}]}]}]}]})");
    GXArmature* single = GXArmature::create("S");
    ASSERT_NE(single, nullptr);
    single->getAnimation()->play("m", 0);
    // Movement "m" of "S" lasts one frame and its export gives no drTW, so the update runs over a
    // pass without length and must still pose the single key frame.
    single->getAnimation()->gotoAndPlay(0);
    single->update(1.0f / 60.0f);
    EXPECT_NEAR(single->getBone("b")->getWorldInfo()->x, 7, 1e-3f) << "no division by a zero-length pass";
}

}  // namespace
}  // namespace gx::test
