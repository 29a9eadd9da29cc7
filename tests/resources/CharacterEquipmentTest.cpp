#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXGeometryStrings.h"
#include "engine/foundation/GXString.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/animation/GXArmatureAnimation.h"
#include "tests/resources/BundlePicture.h"
#include "tests/resources/CharacterBundle.h"

namespace gx::test {
namespace {

using extension::GXArmature;
using extension::GXBone;

// The body part each equipment part is worn on, by the part's name.
const std::map<std::string, std::string> kWornOn = {{"achd", "hd0_0"}, {"acbd", "bd0_0"}, {"achl", "hl0_0"},
                                                    {"achr", "hr0_0"}, {"acfl", "fl0_0"}, {"acfr", "fr0_0"},
                                                    {"acet", "bd0_0"}};

// The trims of items 0 to 5, as the icons show them.
const char* const kTrims[kPartsLevels] = {"#c8864a", "#d8e0ec", "#ffd040", "#40d860", "#40a0ff", "#ff4070"};

// The outline every drawing shares; it says nothing about which item it is.
constexpr int kOutline[3] = {0x2d, 0x23, 0x46};

using Colour = std::vector<int>;

// Colours counted to the nearest step of 16, so that the edges' blends fall
// in with the flat colour they belong to.
Colour bucket(const std::vector<int>& rgb)
{
    return {rgb[0] / 16, rgb[1] / 16, rgb[2] / 16};
}

Colour bucket(const char* hex)
{
    const long value = std::strtol(hex + 1, nullptr, 16);
    return bucket(
        {static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xff), static_cast<int>(value & 0xff)});
}

bool isOutline(const Colour& colour)
{
    return colour == Colour{kOutline[0] / 16, kOutline[1] / 16, kOutline[2] / 16};
}

// A picture of the bundle and its colours.
class Picture : public BundlePicture {
public:
    using BundlePicture::BundlePicture;
    // The share of each colour among the clearly shown pixels of a rectangle.
    std::map<Colour, double> colours(const GXRect& rect) const
    {
        std::map<Colour, double> shares;
        int shown = 0;
        for (int y = static_cast<int>(rect.getMinY()); y < static_cast<int>(rect.getMaxY()); ++y) {
            for (int x = static_cast<int>(rect.getMinX()); x < static_cast<int>(rect.getMaxX()); ++x) {
                const std::vector<int> pixel = at(x, y);
                if (pixel[3] > 200) {
                    ++shown;
                    shares[bucket(pixel)] += 1;
                }
            }
        }
        for (auto& [colour, share] : shares) {
            share /= std::max(shown, 1);
        }
        return shares;
    }
    GXRect whole() const { return GXRect(0, 0, width(), height()); }
};

// The most common colour of a picture but its outline.
Colour dominant(const std::map<Colour, double>& shares)
{
    Colour best;
    double most = 0;
    for (const auto& [colour, share] : shares) {
        if (!isOutline(colour) && share > most) {
            most = share;
            best = colour;
        }
    }
    return best;
}

// The share of a picture's colours within one step of a colour: a small
// piece blends its edges into a shade or two of its fill.
double shareNear(const std::map<Colour, double>& shares, const Colour& colour)
{
    double near = 0;
    for (const auto& [each, share] : shares) {
        bool close = true;
        for (int c = 0; c < 3; ++c) {
            close = close && std::abs(each[c] - colour[c]) <= 1;
        }
        near += close ? share : 0;
    }
    return near;
}

// The frames of a character's sheet by name, as rectangles of its picture.
std::map<std::string, GXRect> sheetFrames(char letter)
{
    std::map<std::string, GXRect> rects;
    GXDictionary* sheet =
        GXDictionary::createWithContentsOfFile(resourcePath(characterStem(letter) + "0.plist").c_str());
    auto* frames = sheet ? dynamic_cast<GXDictionary*>(sheet->objectForKey("frames")) : nullptr;
    if (!frames) {
        return rects;
    }
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(frames, element)
    {
        auto* frame = static_cast<GXDictionary*>(element->getObject());
        rects[element->getStrKey()] = GXRectFromString(frame->stringForKey("frame")->m_sString.c_str());
    }
    return rects;
}

class EveryFighterEquipmentTest : public GeneratedCharacterTest, public ::testing::WithParamInterface<Fighter> {};

// A dressed fighter has every part bone on the body part it dresses, each
// listing its six levels' frames in order (the fighter finds the worn one by
// name) and each frame in the sheet; 9 and 15 have no part bone at all.
TEST_P(EveryFighterEquipmentTest, PartBonesListEveryLevelOnTheirBodyPart)
{
    const Fighter fighter = GetParam();
    GXArmature* armature = load(fighter.letter);
    ASSERT_NE(armature, nullptr);
    size_t partBones = 0;
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(armature->getBoneDic(), element)
    {
        partBones += std::string(element->getStrKey()).compare(1, 2, "ac") == 0 ? 1 : 0;
    }
    const std::vector<std::string> names = partBoneNames(fighter);
    EXPECT_EQ(partBones, names.size());
    EXPECT_EQ(names.size(), isDressed(fighter) ? 14u : 0u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GXBone* bone = armature->getBone(name.c_str());
        ASSERT_NE(bone, nullptr);
        ASSERT_NE(bone->getParentBone(), nullptr);
        EXPECT_EQ(bone->getParentBone()->getName(), fighter.letter + kWornOn.at(name.substr(1, 4)));
        extension::GXBoneData* data = bone->getBoneData();
        ASSERT_EQ(data->displayDataList.count(), static_cast<unsigned int>(kPartsLevels));
        for (int level = 0; level < kPartsLevels; ++level) {
            const std::string frame = partFrameName(name, level);
            EXPECT_EQ(data->getDisplayData(level)->displayName, frame);
            EXPECT_NE(GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str()), nullptr) << frame;
        }
    }
}

// Each part frame shows a solid piece, and its front piece looks like the
// item's icon: its main colour, the element's, is a good share of the icon,
// and it wears the item's trim as the icon does.
TEST_P(EveryFighterEquipmentTest, EachPartFrameIsDrawnAndLooksLikeItsIcon)
{
    const Fighter fighter = GetParam();
    if (!isDressed(fighter)) {
        GTEST_SKIP() << "wears nothing";
    }
    const Picture sheet(characterStem(fighter.letter) + "0.png");
    ASSERT_TRUE(sheet.loaded());
    const std::map<std::string, GXRect> frames = sheetFrames(fighter.letter);
    for (const std::string& name : partFrameNames(fighter)) {
        SCOPED_TRACE(name);
        ASSERT_EQ(frames.count(name), 1u);
        const GXRect& rect = frames.at(name);
        EXPECT_GE(rect.size.width, 12);
        EXPECT_GE(rect.size.height, 10);
        int shown = 0;
        for (int y = static_cast<int>(rect.getMinY()); y < static_cast<int>(rect.getMaxY()); ++y) {
            for (int x = static_cast<int>(rect.getMinX()); x < static_cast<int>(rect.getMaxX()); ++x) {
                shown += sheet.at(x, y)[3] > 200 ? 1 : 0;
            }
        }
        EXPECT_GT(shown, rect.size.width * rect.size.height / 4) << "a solid piece, not a faint one";
    }
    for (int type = 0; type < 5; ++type) {
        const EquipmentPart& part = kEquipmentParts[type];
        for (int level = 0; level < kPartsLevels; ++level) {
            const std::string frame =
                partFrameName(fighter.letter + std::string(part.name) + (part.sided ? "l" : "") + "0_1", level);
            const std::string icon = std::string("UI/brimvale_parts/pt_") + fighter.letter + "_" +
                                     std::to_string(type) + "_" + std::to_string(level) + ".png";
            SCOPED_TRACE(frame + " and " + icon);
            const Picture iconPicture(icon);
            ASSERT_TRUE(iconPicture.loaded());
            const std::map<Colour, double> worn = sheet.colours(frames.at(frame));
            const std::map<Colour, double> shown = iconPicture.colours(iconPicture.whole());
            const Colour colour = dominant(worn);
            EXPECT_GT(shareNear(shown, colour), 0.03)
                << "the worn piece's main colour " << colour[0] * 16 << "," << colour[1] * 16 << "," << colour[2] * 16
                << " is not the icon's";
            for (const auto* picture : {&worn, &shown}) {
                const auto trim = picture->find(bucket(kTrims[level]));
                EXPECT_TRUE(trim != picture->end() && trim->second > 0.02) << "the trim " << kTrims[level];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sixteen, EveryFighterEquipmentTest, ::testing::ValuesIn(kFighters), printLetter);

// Pixels close to a colour in what was drawn.
int pixelsNear(const std::vector<uint8_t>& pixels, const char* hex)
{
    const long value = std::strtol(hex + 1, nullptr, 16);
    const int colour[3] = {static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xff),
                           static_cast<int>(value & 0xff)};
    int near = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        near += pixels[i + 3] > 200 && std::abs(pixels[i] - colour[0]) + std::abs(pixels[i + 1] - colour[1]) +
                                               std::abs(pixels[i + 2] - colour[2]) <
                                           40
                    ? 1
                    : 0;
    }
    return near;
}

// The dressed fighters drawn as they stand, each with its parts of one
// level: the item's trim shows on screen, in front of the body and behind
// it, and nowhere when the parts are taken off. The picture goes to
// $GX_TEST_OUTPUT for a look.
TEST_F(GeneratedCharacterTest, DressedFightersShowTheirPartsInFrontAndBehind)
{
    constexpr int kCell = 240, kHeight = 300;
    const int width = kCell * 8;
    GXTestFramebuffer framebuffer(width, kHeight * 2);
    gxTestLoadPixelProjection(width, kHeight * 2);
    struct Dressed {
        Fighter fighter;
        GXArmature* armature;
        int level;
    };
    std::vector<Dressed> dressed;
    for (const Fighter& fighter : kFighters) {
        GXArmature* armature = load(fighter.letter);
        ASSERT_NE(armature, nullptr);
        const int cell = static_cast<int>(dressed.size());
        armature->setPosition(GXPoint(kCell * (cell % 8 + 0.5f), kHeight * (1 - cell / 8) + 20));
        armature->getAnimation()->play((fighter.letter + std::string("Idle")).c_str());
        dressed.push_back({fighter, armature, cell % kPartsLevels});
    }
    // Which layers to show: both, the back pieces alone, none.
    auto draw = [&](bool front, bool back) {
        for (const Dressed& one : dressed) {
            for (const std::string& name : partBoneNames(one.fighter)) {
                const bool shown = name.back() == '1' ? front : back;
                one.armature->getBone(name.c_str())->changeDisplayByIndex(shown ? one.level : -1, true);
            }
            // A display put on places itself when its bone next moves, as
            // the fighter's movements move it every frame.
            one.armature->update(1 / 60.0f);
        }
        framebuffer.drawFrames(1, [&] {
            for (const Dressed& one : dressed) {
                one.armature->drawSubtree();
            }
        });
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * kHeight * 2 * 4);
        glReadPixels(0, 0, width, kHeight * 2, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    // The pixels of one fighter's cell.
    auto cellOf = [&](const std::vector<uint8_t>& pixels, int cell) {
        std::vector<uint8_t> part;
        const int top = (1 - cell / 8) * kHeight;
        for (int y = top; y < top + kHeight; ++y) {
            const auto row = pixels.begin() + (static_cast<long>(y) * width + (cell % 8) * kCell) * 4;
            part.insert(part.end(), row, row + kCell * 4);
        }
        return part;
    };
    const std::vector<uint8_t> none = draw(false, false);
    const std::vector<uint8_t> backs = draw(false, true);
    const std::vector<uint8_t> all = draw(true, true);
    if (const char* folder = std::getenv("GX_TEST_OUTPUT")) {
        framebuffer.writePNG(std::string(folder) + "/dressed-fighters.png");
    }
    for (size_t cell = 0; cell < dressed.size(); ++cell) {
        const Dressed& one = dressed[cell];
        if (!isDressed(one.fighter)) {
            continue;
        }
        SCOPED_TRACE(std::string(1, one.fighter.letter) + " at level " + std::to_string(one.level));
        const char* trim = kTrims[one.level];
        const int bare = pixelsNear(cellOf(none, static_cast<int>(cell)), trim);
        EXPECT_GT(pixelsNear(cellOf(backs, static_cast<int>(cell)), trim), bare + 60) << "the back pieces show";
        EXPECT_GT(pixelsNear(cellOf(all, static_cast<int>(cell)), trim), bare + 300) << "the parts show";
    }
}

}  // namespace
}  // namespace gx::test
