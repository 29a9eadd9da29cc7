#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/studio/Armature/GXDatas.h"
#include "tests/harness/GXTempDir.h"

namespace gx::extension {
class GXArmatureDataManager;
}

namespace gx::test {

extension::GXArmatureDataManager* manager();
// The bone's track in a movement of a registered animation, or null.
extension::GXMovementBoneData* boneMovement(const char* animation, const char* movement, const char* bone);
// The frame index of each key frame of the track, in order.
std::vector<int> frameIndexes(const extension::GXMovementBoneData* movBoneData);

// Armature files written into a temporary folder and registered with the
// shared data manager; every file registered is removed again after the test,
// with the records and sheets it brought in.
class ArmatureFileTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Writes the text under the name in the folder and registers it, loading
    // the sheets it names. Returns the path it is registered under.
    std::string registerJson(const std::string& name, const std::string& json);
    // Registers a file by path, as the game does.
    void registerFile(const std::string& path);
    // Registers a file with the one sheet given, ignoring those the file names.
    void registerFileWithSheet(const std::string& image, const std::string& plist, const std::string& path);

    GXTempDir m_dir;

private:
    std::vector<std::string> m_registered;
};

}  // namespace gx::test
