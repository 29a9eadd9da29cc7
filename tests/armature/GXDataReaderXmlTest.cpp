/*
 * Tests the XML armature reader with small generated skeleton documents, then draws the XML copy
 * of the walker beside the JSON one and compares the pixels. xmlFile builds a document holding
 * armature "A", animation "A" with movement "m", and an optional texture atlas. Each XmlCase is
 * registered under its own numbered file name, checked and removed. XmlWalkerDrawTest registers
 * walker.xml around each test, and runWalkers places both walkers in one scene.
 * differencesBetweenWalkers then reads back two screen squares kShift apart and counts the pixels
 * that neither match nor fit the expected dimming at the arm's edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/GXGL.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "tests/armature/ArmatureSceneSupport.h"
#include "tests/armature/ArmatureTestSupport.h"
#include "tests/harness/GXLogCapture.h"

namespace gx::test {
namespace {

using namespace gx::extension;

// Used to turn the degree values in these documents into the radians the records hold.
constexpr float kPi = 3.14159265358979f;

// An XML armature file of the version given (none when empty) holding an
// armature "A" with the bones given and an animation "A" of one movement "m"
// with the bone movements given.
std::string xmlFile(const std::string& version, const std::string& bones, const std::string& boneMovements,
                    const std::string& textures = "")
{
    // An empty version leaves the attribute out entirely, so the reader's default applies (the
    // bones case expects 0.1).
    const std::string versionAttribute = version.empty() ? "" : " version=\"" + version + "\"";
    // The movement's dr is fixed at 10.
    return "<skeleton" + versionAttribute + "><armatures><armature name=\"A\">" + bones +
           "</armature></armatures><animations><animation name=\"A\"><mov name=\"m\" dr=\"10\">" + boneMovements +
           "</mov></animation></animations><TextureAtlas>" + textures + "</TextureAtlas></skeleton>";
}

// The call is qualified because an unqualified call would find only this one-argument overload,
// hiding the three-argument helper.
GXMovementBoneData* boneMovement(const char* bone)
{
    return test::boneMovement("A", "m", bone);
}

// The first frame of the bone movement "b".
GXFrameData* firstFrame()
{
    GXMovementBoneData* movBoneData = boneMovement("b");
    // Returns null when the bone movement is missing or has no frames, so that callers can assert
    // on the result before using it.
    return movBoneData && movBoneData->frameList.count() > 0 ? movBoneData->getFrameData(0) : nullptr;
}

// One frame element of the bone movement "b", read as the version given.
std::string oneFrame(const std::string& version, const std::string& frame)
{
    return xmlFile(version, "<b name=\"b\"/>", "<b name=\"b\">" + frame + "</b>");
}

struct XmlCase {
    const char* what;
    std::string xml;
    std::function<void()> check;
};

class XmlReaderTest : public ArmatureFileTest {};

TEST_F(XmlReaderTest, ReadsEachRuleOfTheFormat)
{
    const XmlCase cases[] = {
        {"skews are degrees and y points down; nothing is scaled", oneFrame("", R"(<f kX="90" kY="90" y="10"/>)"),
         [] {
             GXFrameData* frame = firstFrame();
             ASSERT_NE(frame, nullptr);
             // 90 degrees becomes π/2. The skew kY and the y position come out negated, because y
             // points down in the file.
             EXPECT_NEAR(frame->skewX, kPi / 2, 1e-6f);
             EXPECT_NEAR(frame->skewY, -kPi / 2, 1e-6f);
             EXPECT_FLOAT_EQ(frame->y, -10);
         }},
        {"version 2.0 reads the prefixed position", oneFrame("2.0", R"(<f x="5" gx_x="7" y="1" gx_y="3"/>)"),
         [] {
             ASSERT_NE(firstFrame(), nullptr);
             // From version 2.0, gx_x and gx_y take the place of x and y; y is still negated, so 3
             // becomes −3.
             EXPECT_FLOAT_EQ(firstFrame()->x, 7);
             EXPECT_FLOAT_EQ(firstFrame()->y, -3);
         }},
        {"version 1.5 reads the plain position", oneFrame("1.5", R"(<f x="5" gx_x="7"/>)"),
         [] {
             ASSERT_NE(firstFrame(), nullptr);
             // At version 1.5, the plain x is read and gx_x is ignored.
             EXPECT_FLOAT_EQ(firstFrame()->x, 5);
         }},
        {"easing: NaN is none, 2 is the curve 3, others stay",
         xmlFile("", "<b name=\"b\"/><b name=\"c\"/><b name=\"d\"/>",
                 R"(<b name="b"><f twE="NaN"/></b><b name="c"><f twE="2"/></b><b name="d"><f twE="5"/></b>)"),
         [] {
             std::vector<int> easings;
             for (const char* bone : {"b", "c", "d"}) {
                 ASSERT_NE(boneMovement(bone), nullptr) << bone;
                 easings.push_back(boneMovement(bone)->getFrameData(0)->tweenEasing);
             }
             // One bone per easing value, so each value is read as the first frame of a separate
             // track.
             EXPECT_EQ(easings, (std::vector<int>{0, 3, 5}));
         }},
        {"blend modes", xmlFile("", "<b name=\"b\"/>", R"(<b name="b"><f bd="8"/><f bd="2"/><f bd="3"/><f/></b>)"),
         [] {
             GXMovementBoneData* movBoneData = boneMovement("b");
             ASSERT_NE(movBoneData, nullptr);
             // The expected source and destination blend factors for bd 8, 2 and 3 and for a frame
             // with no bd. Frames with bd 2 and with no bd both get ONE and ONE_MINUS_SRC_ALPHA.
             const std::pair<uint32_t, uint32_t> expected[] = {{GL_SRC_ALPHA, GL_ONE},
                                                               {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
                                                               {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
                                                               {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}};
             for (int i = 0; i < 4; ++i) {
                 const _gxBlendFunc blend = movBoneData->getFrameData(i)->blendFunc;
                 EXPECT_EQ(std::make_pair(blend.src, blend.dst), expected[i]) << "frame " << i;
             }
         }},
        {"a colour transform adds 2.55 times the offset to the percentage",
         xmlFile("", "<b name=\"b\"/><b name=\"c\"/>",
                 R"(<b name="b"><f><colorTransform a="0" aM="100" r="10" rM="-20"/></f></b>
                    <b name="c"><f><colorTransform a="50"/></f></b>)"),
         [] {
             GXFrameData* full = firstFrame();
             ASSERT_NE(full, nullptr);
             EXPECT_TRUE(full->useColor);
             // The expected values work out as the M attribute times 2.55 plus the plain
             // attribute. aM 100 gives 255 plus a 0, exactly 255. rM −20 gives −51, and adding r
             // 10 gives −41.
             EXPECT_EQ(full->alpha, 255) << "exactly, not 254";
             EXPECT_EQ(full->red, -41) << "truncated towards zero";
             GXFrameData* half = boneMovement("c")->getFrameData(0);
             EXPECT_TRUE(half->useColor);
             // With only a 50 given, alpha is 50.
             EXPECT_EQ(half->alpha, 50);
             EXPECT_EQ(half->green, 100);
         }},
        {"frames follow each other by length and end with a closing frame; dl counts from 1",
         xmlFile("", "<b name=\"b\"/><b name=\"c\"/>",
                 R"(<b name="b" dl="0.25" sc="2"><f dr="4" x="1"/><f dr="6" x="8"/></b><b name="c" dl="0"/>)"),
         [] {
             GXMovementBoneData* movBoneData = boneMovement("b");
             ASSERT_NE(movBoneData, nullptr);
             // The frame lengths 4 and 6 give indexes 0 and 4, plus a closing frame at 10, which
             // is also the track's duration.
             EXPECT_EQ(frameIndexes(movBoneData), (std::vector<int>{0, 4, 10}));
             EXPECT_FLOAT_EQ(movBoneData->duration, 10);
             EXPECT_FLOAT_EQ(movBoneData->getFrameData(2)->x, 8) << "the closing frame holds the last pose";
             // dl 0.25 becomes 0.25 − 1 = −0.75. The frameless bone movement "c", whose dl is 0,
             // keeps a delay of 0.
             EXPECT_FLOAT_EQ(movBoneData->delay, -0.75f);
             EXPECT_FLOAT_EQ(movBoneData->scale, 2);
             GXMovementBoneData* empty = boneMovement("c");
             ASSERT_NE(empty, nullptr);
             EXPECT_EQ(empty->frameList.count(), 0u);
             EXPECT_FLOAT_EQ(empty->delay, 0);
         }},
        {"skews of consecutive frames turn the short way", oneFrame("", R"(<f dr="5" kX="170"/><f kX="-170"/>)"),
         [] {
             GXMovementBoneData* movBoneData = boneMovement("b");
             ASSERT_NE(movBoneData, nullptr);
             // 170° and −170° are 340° apart, so frame 0 becomes 170° − 360° = −190°, only 20°
             // from the next frame's −170°.
             EXPECT_NEAR(movBoneData->getFrameData(0)->skewX, 170 * kPi / 180 - 2 * kPi, 1e-4f);
         }},
        {"a child frame is read against the parent frame whose span holds its start",
         xmlFile("", R"(<b name="p"/><b name="c" parent="p"/>)",
                 R"(<b name="c"><f dr="5" x="11"/><f dr="5" x="103" y="-2"/></b>
                    <b name="p"><f dr="4" x="10"/><f dr="6" x="100" kX="90" kY="90"/></b>)"),
         [] {
             // Child frame 0 starts at 0, inside the span of parent frame 0 (0 to 4), so its x is
             // 11 − 10 = 1. Child frame 1 starts at 5, inside the span of parent frame 1 (4 to
             // 10).
             GXMovementBoneData* child = boneMovement("c");
             ASSERT_NE(child, nullptr);
             EXPECT_NEAR(child->getFrameData(0)->x, 1, 1e-4f);
             // Against the second parent frame, turned a quarter: the child's
             // offset (3, 2) seen from the parent's axes.
             GXFrameData* second = child->getFrameData(1);
             EXPECT_NEAR(second->x, -2, 1e-4f);
             EXPECT_NEAR(second->y, 3, 1e-4f);
             EXPECT_NEAR(std::remainder(second->skewX + kPi / 2, 2 * kPi), 0, 1e-4f) << "a quarter turn back";
         }},
        {"bones and displays",
         xmlFile("", R"(<b name="b" parent="p" z="4" x="9"><d name="skin.png"/>
                    <d name="Nested" isArmature="1"/><d isArmature="0"/></b>)",
                 ""),
         [] {
             GXArmatureData* armature = manager()->getArmatureData("A");
             ASSERT_NE(armature, nullptr);
             GXBoneData* bone = armature->getBoneData("b");
             ASSERT_NE(bone, nullptr);
             EXPECT_EQ(bone->parentName, "p");
             EXPECT_EQ(bone->zOrder, 4);
             // The bone's x attribute of 9 is not read.
             EXPECT_FLOAT_EQ(bone->x, 0) << "the rest pose is not in the file";
             EXPECT_FLOAT_EQ(armature->dataVersion, 0.1f);
             // A display with no isArmature, or with isArmature "0", is a sprite; "1" makes it an
             // armature display.
             ASSERT_EQ(bone->displayDataList.count(), 3u);
             EXPECT_EQ(bone->getDisplayData(0)->displayType, GX_DISPLAY_SPRITE);
             EXPECT_EQ(bone->getDisplayData(0)->displayName, "skin.png");
             EXPECT_EQ(bone->getDisplayData(1)->displayType, GX_DISPLAY_ARMATURE);
             EXPECT_EQ(bone->getDisplayData(1)->displayName, "Nested");
             EXPECT_EQ(bone->getDisplayData(2)->displayType, GX_DISPLAY_SPRITE);
         }},
        {"movements", R"(<skeleton><animations><animation name="A">
                  <mov name="m" dr="12" to="3" drTW="24" lp="0" twE="2"/><mov name="n"/>
                  </animation></animations></skeleton>)",
         [] {
             GXAnimationData* animation = manager()->getAnimationData("A");
             ASSERT_NE(animation, nullptr);
             GXMovementData* movement = animation->getMovement("m");
             ASSERT_NE(movement, nullptr);
             // A movement reads dr, to, drTW and lp the same way frames do. lp="0" turns looping
             // off, and twE 2 becomes easing 3, as it does in frames.
             EXPECT_EQ(movement->duration, 12);
             EXPECT_EQ(movement->durationTo, 3);
             EXPECT_EQ(movement->durationTween, 24);
             EXPECT_FALSE(movement->loop);
             EXPECT_EQ(movement->tweenEasing, 3);
             EXPECT_TRUE(animation->getMovement("n")->loop) << "no lp loops";
         }},
        {"textures: pivots in pixels from the top, contours with y up",
         xmlFile("", "", "",
                 R"(<SubTexture name="t" pX="25" pY="10" width="50" height="40">
                      <con><con_vt x="1" y="2"/><con_vt x="3" y="4"/></con></SubTexture>
                    <SubTexture name="u" gx_pX="4" pX="1"/>)"),
         [] {
             GXTextureData* texture = manager()->getTextureData("t");
             ASSERT_NE(texture, nullptr);
             // pX 25 over a width of 50 gives 0.5. pY 10 is measured from the top, so over a
             // height of 40 it becomes 1 − 10/40 = 0.75. The width attribute itself is not stored.
             EXPECT_FLOAT_EQ(texture->pivotX, 0.5f);
             EXPECT_FLOAT_EQ(texture->pivotY, 0.75f);
             EXPECT_FLOAT_EQ(texture->width, 0);
             ASSERT_EQ(texture->contourDataList.count(), 1u);
             GXArray& vertices = texture->getContourData(0)->vertexList;
             ASSERT_EQ(vertices.count(), 2u);
             auto* first = static_cast<GXContourVertex2*>(vertices.objectAtIndex(0));
             auto* second = static_cast<GXContourVertex2*>(vertices.objectAtIndex(1));
             EXPECT_FLOAT_EQ(first->x, 1);
             // Contour vertices keep their stored order, unlike the JSON and binary readers, and
             // their y values are negated (2 becomes −2, 4 becomes −4).
             EXPECT_FLOAT_EQ(first->y, -2);
             EXPECT_FLOAT_EQ(second->y, -4);
             GXTextureData* sizeless = manager()->getTextureData("u");
             ASSERT_NE(sizeless, nullptr);
             // Without a width and height to divide by, neither pX nor gx_pX moves the pivot away
             // from 0.5.
             EXPECT_FLOAT_EQ(sizeless->pivotX, 0.5f) << "without a size the pivot stays centred";
             EXPECT_FLOAT_EQ(sizeless->pivotY, 0.5f);
         }},
    };
    // Numbering the files gives each case a distinct path.
    int file = 0;
    for (const XmlCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = registerJson("case" + std::to_string(file++) + ".xml", c.xml);
        c.check();
        manager()->removeArmatureFileInfo(path.c_str());
        EXPECT_EQ(manager()->getArmatureData("A"), nullptr);
        EXPECT_EQ(manager()->getAnimationData("A"), nullptr);
    }
}

TEST_F(XmlReaderTest, UnnamedRecordsAreSkippedWithALogLine)
{
    GXLogCapture log;
    // Contains unnamed records at every level: an armature whose only bone is named, a named
    // armature with an unnamed bone, an unnamed movement, an unnamed bone movement inside "m", two
    // bone movements both named "b", an unnamed animation, and an unnamed SubTexture.
    const std::string path = registerJson(
        "unnamed.xml", R"(<skeleton><armatures><armature><b name="b"/></armature><armature name="A"><b/></armature>
            </armatures><animations><animation name="A"><mov><b name="b"/></mov><mov name="m"><b><f/></b>
            <b name="b"><f x="1"/></b><b name="b"><f x="2"/></b></mov></animation><animation/></animations>
            <TextureAtlas><SubTexture width="3"/></TextureAtlas></skeleton>)");
    const GXRelativeData* relative = manager()->getRelativeData(path.c_str());
    EXPECT_EQ(relative->armatures, std::vector<std::string>{"A"});
    EXPECT_EQ(relative->animations, std::vector<std::string>{"A"});
    EXPECT_TRUE(relative->textures.empty());
    EXPECT_EQ(manager()->getArmatureData("A")->boneDataDic.count(), 0u);
    GXAnimationData* animation = manager()->getAnimationData("A");
    EXPECT_EQ(animation->movementNames, std::vector<std::string>{"m"});
    ASSERT_EQ(animation->getMovement("m")->boneMovementDic.count(), 1u);
    // The duplicate "b" with x 2 is dropped, and the first one, with x 1, is kept.
    EXPECT_FLOAT_EQ(boneMovement("b")->getFrameData(0)->x, 1) << "the first bone movement of a name counts";
    for (const char* what : {"armature without a name", "bone without a name", "animation without a name",
                             "movement without a name", "bone movement without a name", "texture without a name"}) {
        EXPECT_TRUE(log.contains(what)) << what;
    }
}

TEST_F(XmlReaderTest, FilesThatAreNoArmatureXmlRegisterNothing)
{
    std::string deep;
    // 100000 nested <a> elements that are never closed: the reader must fail on this without
    // registering anything.
    for (int i = 0; i < 100000; ++i) {
        deep += "<a>";
    }
    // Unclosed XML, the deep nesting, an empty file, JSON under a .xml name, and an upper-case
    // .XML extension. None of them may register "A".
    const std::string files[][2] = {
        {"broken.xml", R"(<skeleton><armatures><armature name="A"></armatures>)"},
        {"deep.xml", deep},
        {"empty.xml", ""},
        {"json.xml", R"({"armature_data":[{"name":"A"}]})"},
        {"upper.XML", R"(<skeleton><armatures><armature name="A"/></armatures></skeleton>)"},
    };
    for (const auto& file : files) {
        const std::string path = registerJson(file[0], file[1]);
        EXPECT_EQ(manager()->getArmatureData("A"), nullptr) << file[0];
        EXPECT_TRUE(manager()->getRelativeData(path.c_str())->armatures.empty()) << file[0];
    }
}

// The generated walker, read from its JSON and its XML copy, both paused on
// the first frame of "walk", side by side.
class XmlWalkerDrawTest : public ArmatureSceneTest {
protected:
    // The XML walker is registered after the base fixture's setup and removed before the base
    // fixture's teardown, so it lives only for the duration of each test.
    void SetUp() override
    {
        ArmatureSceneTest::SetUp();
        manager()->addArmatureFileInfo(resourcePath("armature/walker0.png").c_str(),
                                       resourcePath("armature/walker0.plist").c_str(), xmlPath().c_str());
    }
    void TearDown() override
    {
        manager()->removeArmatureFileInfo(xmlPath().c_str());
        ArmatureSceneTest::TearDown();
    }
    static std::string xmlPath() { return resourcePath("armature/walker.xml"); }
};

// 300 is more than the 140-pixel comparison square, so the two squares read at x 40 and x 340 do
// not overlap.
constexpr int kShift = 300;

// Both walkers, the JSON one at (100, 50) and the XML one kShift to its right,
// starting the movement.
std::vector<GXArmature*> runWalkers(GXDirector* director, const char* movement)
{
    // Both walkers start the same movement in one new scene. If an armature cannot be created, the
    // vector is returned short, so callers' size check fails instead of running on partial setup.
    std::vector<GXArmature*> walkers;
    GXScene* scene = GXScene::create();
    for (const char* name : {"walker", "walker_xml"}) {
        GXArmature* armature = GXArmature::create(name);
        if (!armature) {
            ADD_FAILURE() << name << " is missing";
            return walkers;
        }
        // Compared as std::string, so the text is compared and not the pointer.
        armature->setPosition(GXPoint(name == std::string("walker") ? 100 : 100 + kShift, 50));
        armature->getAnimation()->play(movement);
        scene->addChild(armature);
        walkers.push_back(armature);
    }
    director->runWithScene(scene);
    return walkers;
}

// Pixels that differ by more than a rounding between the two walkers, edges
// included. The JSON arm adds its colour one to one, the XML one by its
// alpha, which the XML encoding offers instead: where the arm covers a pixel
// in part, the XML copy's pixel is as dim as that cover, in the same channels.
int differencesBetweenWalkers()
{
    // The 140 × 140 square starting at (40, 20) contains the JSON walker placed at (100, 50).
    constexpr int kLeft = 40;
    constexpr int kBottom = 20;
    constexpr int kSize = 140;
    std::vector<uint8_t> json(kSize * kSize * 4);
    std::vector<uint8_t> xml(json.size());
    // Both squares use the same row layout, so index i refers to the same relative pixel in each
    // buffer.
    glReadPixels(kLeft, kBottom, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, json.data());
    glReadPixels(kLeft + kShift, kBottom, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, xml.data());
    constexpr int kRounding = 3;
    int different = 0;
    for (size_t i = 0; i < json.size(); i += 4) {
        bool same = true;
        // Only pixels with blue above the rounding in the JSON copy can count as a dimmed arm
        // edge; the arm draws blue.
        bool dimmedArmEdge = json[i + 2] > kRounding;
        for (size_t channel = i; channel < i + 3; ++channel) {
            // The uint8_t values are promoted to int, so the difference can be negative before
            // std::abs is applied.
            same = same && std::abs(json[channel] - xml[channel]) <= kRounding;
            // The XML channel may be darker but not brighter than the JSON one, and it must be lit
            // in exactly the same channels.
            dimmedArmEdge = dimmedArmEdge && xml[channel] <= json[channel] + kRounding &&
                            (json[channel] > kRounding) == (xml[channel] > kRounding);
        }
        // Alpha, at offset i + 3, is never compared.
        different += same || dimmedArmEdge ? 0 : 1;
    }
    return different;
}

TEST_F(XmlWalkerDrawTest, TheXmlCopyPutsEachSkinWhereTheJsonOneDoes)
{
    GXTestFramebuffer framebuffer(960, 640);
    // The walkers must exist before any pixel is checked.
    ASSERT_EQ(runWalkers(m_pDirector, "walk").size(), 2u);
    // One tick draws the first frame of "walk".
    tick();

    // The points are in the JSON walker; each is checked again kShift to the right for the XML
    // copy.
    const PixelCase cases[] = {
        {"body", 100, 90, kRed},
        {"arm, added onto black", 120, 90, kBlue},
        {"head, tinted half green", 100, 118, {0, 128, 0, 255}},
        {"badge: the nested armature's star", 76, 90, {255, 255, 0, 255}},
    };
    for (const PixelCase& c : cases) {
        EXPECT_TRUE(framebuffer.pixelNear(c.x, c.y, c.expected, 3)) << c.what;
        EXPECT_TRUE(framebuffer.pixelNear(c.x + kShift, c.y, c.expected, 3)) << c.what << " of the XML copy";
    }
    EXPECT_EQ(differencesBetweenWalkers(), 0);
}

TEST_F(XmlWalkerDrawTest, TheCopiesMoveAlike)
{
    GXTestFramebuffer framebuffer(960, 640);
    const std::vector<GXArmature*> walkers = runWalkers(m_pDirector, "walk");
    ASSERT_EQ(walkers.size(), 2u);
    // Frames drawn since the movement started, each case after the one
    // before: halfway through the walk's step, past it, the arm turning and
    // the wave held at its end.
    const struct {
        const char* movement;
        int frames;
    } cases[] = {{"walk", 6}, {"walk", 15}, {"wave", 7}, {"wave", 30}};
    // drawn counts the ticks since the current movement started. Each case runs on from the state
    // the one before it left.
    int drawn = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " after " + std::to_string(c.frames) + " frames");
        // Only the first walker is queried, because both walkers are always given the same
        // movement here. A change of movement restarts both and resets the count.
        if (walkers[0]->getAnimation()->getCurrentMovementID() != c.movement) {
            for (GXArmature* walker : walkers) {
                walker->getAnimation()->play(c.movement);
            }
            drawn = 0;
        }
        for (; drawn < c.frames; ++drawn) {
            tick();
        }
        EXPECT_EQ(differencesBetweenWalkers(), 0);
    }
}

}  // namespace
}  // namespace gx::test
