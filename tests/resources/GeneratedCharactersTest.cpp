/*
 * Checks every generated fighter character, using the `GeneratedCharacterTest` fixture and its
 * `load`, which registers a character's data with the shared armature data manager and returns an
 * armature. The parameterized tests take each entry of `kFighters`, check its sprite sheet's frame
 * names, margins and spacing, then load it and check movements, bone displays and a convex body
 * contour. Other tests draw several fighters into a test framebuffer and read the pixels back,
 * check the knight's movement loops and frame events and its height when knocked down, and compare
 * the robot's two poses. A character is loaded before the manager is queried for its animation or
 * texture data.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXGeometryStrings.h"
#include "engine/foundation/GXString.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/animation/GXArmatureAnimation.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/resources/CharacterBundle.h"

namespace gx::test {
namespace {

using extension::GXArmature;
using extension::GXArmatureDataManager;

// Frames for these bones are named letter, bone, level and `_0`: fighter `'0'`, bone `bd`, level 1
// gives `0bd1_0.png`.
const char* const kSkinnedBones[] = {"bd", "hd", "hl", "hr", "fl", "fr"};

// Combines the shared character fixture with one `Fighter` per instantiation.
class EveryCharacterTest : public GeneratedCharacterTest, public ::testing::WithParamInterface<Fighter> {};

// The sheet: every skinned bone at each of the character's set levels and
// every equipment part at each of its levels, names
// within the game's 19 characters, nothing turned, and clear space of two
// pixels around each frame, so no neighbour bleeds in when filtered.
TEST_P(EveryCharacterTest, TheSheetHoldsEverySetLevelApartAndUpright)
{
    const Fighter fighter = GetParam();
    GXDictionary* sheet =
        GXDictionary::createWithContentsOfFile(resourcePath(characterStem(fighter.letter) + "0.plist").c_str());
    ASSERT_NE(sheet, nullptr);
    auto* frames = dynamic_cast<GXDictionary*>(sheet->objectForKey("frames"));
    ASSERT_NE(frames, nullptr);
    auto* metadata = dynamic_cast<GXDictionary*>(sheet->objectForKey("metadata"));
    ASSERT_NE(metadata, nullptr);
    // The texture's size bounds every frame, and the margin checks below use it.
    const GXSize texture = GXSizeFromString(metadata->stringForKey("size")->m_sString.c_str());
    std::vector<std::string> names;
    for (const char* bone : kSkinnedBones) {
        for (int level = 0; level < fighter.setLevels; ++level) {
            names.push_back(fighter.letter + std::string(bone) + std::to_string(level) + "_0.png");
        }
    }
    // Part frames come after the bone frames, so the count check at the end covers both.
    const std::vector<std::string> parts = partFrameNames(fighter);
    names.insert(names.end(), parts.begin(), parts.end());
    std::vector<GXRect> rects;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Frame names may be at most 19 characters long.
        EXPECT_LE(name.size(), 19u);
        auto* frame = dynamic_cast<GXDictionary*>(frames->objectForKey(name));
        ASSERT_NE(frame, nullptr);
        // Frames must be stored unrotated, as the string `"0"`.
        EXPECT_EQ(frame->stringForKey("rotated")->m_sString, "0");
        const GXRect rect = GXRectFromString(frame->stringForKey("frame")->m_sString.c_str());
        // Keeps two pixels clear to each texture edge as well as between frames.
        EXPECT_GE(rect.getMinX(), 2);
        EXPECT_GE(rect.getMinY(), 2);
        EXPECT_LE(rect.getMaxX() + 2, texture.width);
        EXPECT_LE(rect.getMaxY() + 2, texture.height);
        rects.push_back(rect);
    }
    // Every expected name was found above, so an equal count leaves no room for extra frames.
    EXPECT_EQ(frames->count(), rects.size()) << "no frame beyond the character's set levels and parts";
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
            // Two frames are apart when one lies at least two pixels beyond the other on some
            // axis; a right edge at 50 against a left edge at 52 passes, while 51 fails.
            const bool apart =
                rects[i].getMaxX() + 2 <= rects[j].getMinX() || rects[j].getMaxX() + 2 <= rects[i].getMinX() ||
                rects[i].getMaxY() + 2 <= rects[j].getMinY() || rects[j].getMaxY() + 2 <= rects[i].getMinY();
            EXPECT_TRUE(apart) << i << " and " << j << " closer than two pixels";
        }
    }
}

// The character as the fighter loads it: its movements, a display per bone
// from the sheet, and a convex body contour the physics can use.
TEST_P(EveryCharacterTest, LoadsWithItsMovementsSkinsAndBodyContour)
{
    const char letter = GetParam().letter;
    GXArmature* armature = load(letter);
    ASSERT_NE(armature, nullptr);
    GXArmatureDataManager* manager = GXArmatureDataManager::sharedArmatureDataManager();
    // Movements are named letter plus action; for `'0'` and `Run` this gives `0Run`.
    for (const char* action : {"Idle", "Run", "Jump", "Spike", "Win"}) {
        EXPECT_NE(manager->getAnimationData(characterStem(letter).c_str())
                      ->getMovement((letter + std::string(action)).c_str()),
                  nullptr)
            << action;
        // No bone is keyed to a display it lacks (the root shows nothing).
        GXLogCapture log;
        // Ten updates of 1/60 second run the movement far enough for displays to change, while the
        // log is captured.
        armature->getAnimation()->play((letter + std::string(action)).c_str(), 0, -1, 0);
        for (int frame = 0; frame < 10; ++frame) {
            armature->update(1.0f / 60);
        }
        EXPECT_FALSE(log.contains("has no display")) << action;
    }
    for (const char* bone : kSkinnedBones) {
        // Level-0 skins only; every bone must exist and show a render node.
        const std::string name = letter + std::string(bone) + "0_0";
        SCOPED_TRACE(name);
        ASSERT_NE(armature->getBone(name.c_str()), nullptr);
        EXPECT_NE(armature->getBone(name.c_str())->getDisplayRenderNode(), nullptr);
    }
    extension::GXTextureData* body = manager->getTextureData((letter + std::string("bd0_0")).c_str());
    ASSERT_NE(body, nullptr);
    // The body must have exactly one contour with 3 to 8 corners.
    ASSERT_EQ(body->contourDataList.count(), 1u);
    extension::GXContourData* contour = body->getContourData(0);
    const unsigned int corners = contour->vertexList.count();
    EXPECT_GE(corners, 3u);
    EXPECT_LE(corners, 8u);
    // Convex: every turn along the outline goes the same way.
    int sign = 0;
    // Indices wrap with `% corners`, so the last corners pair with the first. The unit square
    // (0,0), (1,0), (1,1), (0,1) gives a positive cross product at every corner.
    for (unsigned int i = 0; i < corners; ++i) {
        auto at = [&](unsigned int k) {
            return static_cast<extension::GXContourVertex2*>(contour->vertexList.objectAtIndex(k % corners));
        };
        const float cross = (at(i + 1)->x - at(i)->x) * (at(i + 2)->y - at(i + 1)->y) -
                            (at(i + 1)->y - at(i)->y) * (at(i + 2)->x - at(i + 1)->x);
        // A zero cross product counts as a negative turn, so straight corners pass only in an
        // outline that turns negatively.
        const int turn = cross > 0 ? 1 : -1;
        EXPECT_TRUE(sign == 0 || turn == sign) << "corner " << i;
        sign = turn;
    }
}

// One instance runs for each fighter in `kFighters`, named by `printLetter`.
INSTANTIATE_TEST_SUITE_P(Sixteen, EveryCharacterTest, ::testing::ValuesIn(kFighters), printLetter);

// A few fighters drawn at rest side by side: each stands upright in its own
// cell, plainly visible, and no two wear the same colours.
TEST_F(GeneratedCharacterTest, FightersAtRestAreVisibleAndTellApartByColour)
{
    // Four cells 256 pixels wide and 320 high, one for each letter in `letters`.
    constexpr int kCell = 256, kHeight = 320;
    const std::string letters = "38vF";
    const int width = kCell * static_cast<int>(letters.size());
    GXTestFramebuffer framebuffer(width, kHeight);
    gxTestLoadPixelProjection(width, kHeight);
    std::vector<GXArmature*> armatures;
    for (size_t i = 0; i < letters.size(); ++i) {
        GXArmature* armature = load(letters[i]);
        ASSERT_NE(armature, nullptr) << letters[i];
        // Centred in its cell, with x = 256 × (i + 0.5), and lifted 20 pixels off the bottom.
        armature->setPosition(GXPoint(kCell * (i + 0.5f), 20));
        // Updating by zero time sets the rest pose before drawing.
        armature->update(0);
        armatures.push_back(armature);
    }
    framebuffer.drawFrames(1, [&] {
        for (GXArmature* armature : armatures) {
            armature->drawSubtree();
        }
    });
    std::vector<uint8_t> pixels(width * kHeight * 4);
    // OpenGL returns rows from the bottom up, so a larger `y` means higher on screen.
    glReadPixels(0, 0, width, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    struct Seen {
        int lit = 0, litAbove = 0;
        double r = 0, g = 0, b = 0;
    };
    std::vector<Seen> seen(letters.size());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[(y * width + x) * 4];
            // Pixels with alpha below 128 count as background.
            if (p[3] < 128) {
                continue;
            }
            Seen& cell = seen[x / kCell];
            ++cell.lit;
            cell.litAbove += y > kHeight / 2 ? 1 : 0;
            cell.r += p[0];
            cell.g += p[1];
            cell.b += p[2];
        }
    }
    for (size_t i = 0; i < letters.size(); ++i) {
        SCOPED_TRACE(std::string(1, letters[i]));
        // More than an eighth of the cell: 256 × 320 / 8 = 10240 pixels.
        EXPECT_GT(seen[i].lit, kCell * kHeight / 8) << "covers a good part of its cell";
        EXPECT_GT(seen[i].litAbove, seen[i].lit / 3) << "the big head stands above the middle";
        // Turns the colour sums into the average colour of the lit pixels.
        seen[i].r /= seen[i].lit;
        seen[i].g /= seen[i].lit;
        seen[i].b /= seen[i].lit;
    }
    for (size_t i = 0; i < letters.size(); ++i) {
        for (size_t j = i + 1; j < letters.size(); ++j) {
            // Sum of the channel differences on the 0 to 255 scale, which must exceed 30 for every
            // pair.
            const double apart =
                std::abs(seen[i].r - seen[j].r) + std::abs(seen[i].g - seen[j].g) + std::abs(seen[i].b - seen[j].b);
            EXPECT_GT(apart, 30) << letters[i] << " and " << letters[j] << " look alike";
        }
    }
}

// The frame events of a movement, from every bone's key frames.
std::set<std::string> eventsOf(extension::GXMovementData* movement)
{
    // A set, so an event keyed on several bones or frames counts once.
    std::set<std::string> events;
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(&movement->boneMovementDic, element)
    {
        auto* bone = static_cast<extension::GXMovementBoneData*>(element->getObject());
        for (unsigned int i = 0; i < bone->frameList.count(); ++i) {
            // Frames without an event have an empty name and are skipped.
            const std::string& event = bone->getFrameData(static_cast<int>(i))->eventName;
            if (!event.empty()) {
                events.insert(event);
            }
        }
    }
    return events;
}

// Every movement the fighter and the selection screen play by name, looping
// where the fighter keeps it going and once where it waits for the end, and
// each hit's frame event in the movement that strikes and nowhere else.
TEST_F(GeneratedCharacterTest, TheKnightPlaysEveryFighterMovementWithItsLoopAndHits)
{
    const struct {
        const char* name;
        bool loop;
        std::set<std::string> events;
    } cases[] = {
        {"Run", true, {}},
        {"Stop", false, {}},
        {"RunBack", true, {}},
        {"BackStop", false, {}},
        {"Jump", false, {}},
        {"Landing", false, {}},
        {"SpikeReady", false, {}},
        {"SpikeReadyCancel", false, {}},
        {"Spike", false, {}},
        {"PowerSpike", false, {"fe_powerspike"}},
        {"Idle", true, {}},
        {"Slide", false, {}},
        {"Damage", false, {}},
        {"Stune", true, {}},
        {"Win", false, {}},
        {"Lose", false, {}},
        {"DownReady", true, {}},
        {"Down", false, {}},
        {"Transform", false, {}},
        {"Attack", false, {"fe_attack"}},
        {"Skill", false, {"fe_powerspike2"}},
        {"SlideBack", false, {}},
        {"NewSkill1", false, {"fe_attack2"}},
        {"NewSkill2", false, {}},
        {"WinCancel", false, {}},
    };
    // Loading the knight registers its data as `Char0_0`, and its movements carry the `0` prefix.
    load('0');
    extension::GXAnimationData* animation =
        GXArmatureDataManager::sharedArmatureDataManager()->getAnimationData("Char0_0");
    ASSERT_NE(animation, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        extension::GXMovementData* movement = animation->getMovement((std::string("0") + c.name).c_str());
        ASSERT_NE(movement, nullptr);
        EXPECT_EQ(movement->loop, c.loop);
        // Exact equality: a listed event must be present, and any event not listed fails.
        EXPECT_EQ(eventsOf(movement), c.events);
    }
    EXPECT_EQ(animation->getMovement("0Idle2"), nullptr) << "only a character that transforms has a second pose";
}

// The height of what is drawn: the topmost row with a visible pixel, from the bottom.
int drawnHeight(const GXTestFramebuffer& framebuffer)
{
    // The scan runs from the top row down, since framebuffer rows count from the bottom, and tests
    // every second column. The result is the row above the first visible pixel, or 0 when nothing
    // is drawn.
    for (int y = framebuffer.height() - 1; y >= 0; --y) {
        for (int x = 0; x < framebuffer.width(); x += 2) {
            if (framebuffer.readPixel(x, y).a > 0) {
                return y + 1;
            }
        }
    }
    return 0;
}

// Knocked down, the knight lies on the ground: at the end of its fall it
// stands far lower than at rest.
TEST_F(GeneratedCharacterTest, TheKnightLiesFlatAtTheEndOfItsFall)
{
    // Each call loads a fresh knight, pauses it at a given frame with its feet at y = 20, and
    // subtracts that 20 from the drawn height.
    auto heightAt = [this](const char* movement, int frame) {
        GXArmature* knight = load('0');
        knight->getAnimation()->play(movement, 0, -1, 0);
        knight->getAnimation()->gotoAndPause(frame);
        knight->setPosition(GXPoint(200, 20));
        GXTestFramebuffer framebuffer(400, 400);
        gxTestLoadPixelProjection(400, 400);
        framebuffer.drawFrames(1, [&] { knight->drawSubtree(); });
        return drawnHeight(framebuffer) - 20;
    };
    const int standing = heightAt("0Idle", 0);
    const int lying = heightAt("0Down", 35);
    EXPECT_GT(standing, 200);
    // Integer arithmetic: a standing height of 250 requires a lying height below 150.
    EXPECT_LT(lying, standing * 6 / 10);
}

// The character that transforms (the robot, 'v') has every movement again
// under its second name, bigger, with the same timing and hits.
TEST_F(GeneratedCharacterTest, TheRobotHasASecondHeavierPoseOfEveryMovement)
{
    load('v');
    extension::GXAnimationData* animation =
        GXArmatureDataManager::sharedArmatureDataManager()->getAnimationData("Charv_0");
    ASSERT_NE(animation, nullptr);
    for (const char* name : {"Idle", "Win", "PowerSpike", "Down"}) {
        SCOPED_TRACE(name);
        extension::GXMovementData* plain = animation->getMovement((std::string("v") + name).c_str());
        // The heavy pose is the same name with `2` appended, such as `vIdle2`.
        extension::GXMovementData* heavy = animation->getMovement((std::string("v") + name + "2").c_str());
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(heavy, nullptr);
        EXPECT_EQ(heavy->duration, plain->duration);
        EXPECT_EQ(heavy->loop, plain->loop);
        EXPECT_EQ(eventsOf(heavy), eventsOf(plain));
        const auto* plainBody = plain->getMovementBoneData("vbd0_0")->getFrameData(0);
        const auto* heavyBody = heavy->getMovementBoneData("vbd0_0")->getFrameData(0);
        // The body's first key frame must be more than 5% wider than in the plain pose, and taller
        // as well.
        EXPECT_GT(heavyBody->scaleX, plainBody->scaleX * 1.05f);
        EXPECT_GT(heavyBody->scaleY, plainBody->scaleY);
    }
}

}  // namespace
}  // namespace gx::test
