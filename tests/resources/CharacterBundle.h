#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GXConfiguration.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureCache.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTestGL.h"

namespace gx::test {

// The sixteen fighters by letter, and how many set levels each one's sheet
// holds: 9 and 15 keep their own displays and wear no set.
struct Fighter {
    char letter;
    int setLevels;
};
inline const Fighter kFighters[] = {{'0', 5}, {'1', 5}, {'2', 5}, {'3', 5}, {'4', 5}, {'5', 5}, {'6', 5}, {'7', 5},
                                    {'8', 5}, {'v', 1}, {'A', 5}, {'B', 5}, {'C', 5}, {'D', 5}, {'E', 5}, {'F', 1}};

inline std::string characterStem(char letter)
{
    return std::string("Char") + letter + "_0";
}

// A dressed fighter (all but 9 and 15) wears five equipment parts, each on
// a bone in front of its body part (layer 1) and one behind (layer 0); hands
// and feet have a left and a right side.
struct EquipmentPart {
    const char* name;
    bool sided;
};
inline const EquipmentPart kEquipmentParts[] = {
    {"achd", false}, {"acbd", false}, {"ach", true}, {"acf", true}, {"acet", false}};
constexpr int kPartsLevels = 6;

inline bool isDressed(const Fighter& fighter)
{
    return fighter.setLevels > 1;
}

// The part bones of a fighter, "%c%s0_1", "%c%s0_0" and with the side,
// "%c%s%c0_1", "%c%s%c0_0"; none for a fighter that wears nothing.
inline std::vector<std::string> partBoneNames(const Fighter& fighter)
{
    std::vector<std::string> names;
    if (!isDressed(fighter)) {
        return names;
    }
    for (const EquipmentPart& part : kEquipmentParts) {
        for (const char* side : part.sided ? std::vector<const char*>{"l", "r"} : std::vector<const char*>{""}) {
            for (const char* layer : {"0_1", "0_0"}) {
                names.push_back(fighter.letter + std::string(part.name) + side + layer);
            }
        }
    }
    return names;
}

// The frame of a part bone at a parts level: the level's digit before the "_".
inline std::string partFrameName(const std::string& bone, int level)
{
    return bone.substr(0, bone.size() - 3) + std::to_string(level) + bone.substr(bone.size() - 2) + ".png";
}

// Every part frame of a fighter: each part bone at levels 0 to 5.
inline std::vector<std::string> partFrameNames(const Fighter& fighter)
{
    std::vector<std::string> names;
    for (const std::string& bone : partBoneNames(fighter)) {
        for (int level = 0; level < kPartsLevels; ++level) {
            names.push_back(partFrameName(bone, level));
        }
    }
    return names;
}

inline std::string printLetter(const ::testing::TestParamInfo<Fighter>& info)
{
    return std::string("Char_") + info.param.letter;
}

// Loads characters of the bundle as the fighter does. Loading a sheet makes a
// texture, so these tests need the GL context.
class GeneratedCharacterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(gxTestMakeGLContextCurrent(&why)) << why;
        gxGLInvalidateStateCache();
        GXConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    void TearDown() override
    {
        for (const std::string& path : m_loaded) {
            extension::GXArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo(path.c_str());
        }
        GXSpriteFrameCache::purgeSharedSpriteFrameCache();
        GXTextureCache::purgeSharedTextureCache();
    }

    extension::GXArmature* load(char letter)
    {
        m_loaded.push_back(resourcePath(characterStem(letter) + ".ExportJson"));
        extension::GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(m_loaded.back().c_str());
        return extension::GXArmature::create(characterStem(letter).c_str());
    }

private:
    std::vector<std::string> m_loaded;
};

}  // namespace gx::test
