/*
 * Lookup helpers over the shared armature data manager, and the bookkeeping of ArmatureFileTest.
 * Every registration goes through registerFile or registerFileWithSheet, which note the path
 * before handing it to the manager; TearDown removes each noted path and then pops the current
 * autorelease pool.
 */
#include "tests/armature/ArmatureTestSupport.h"

#include "engine/foundation/GXAutoreleasePool.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"

namespace gx::test {

using namespace extension;

GXArmatureDataManager* manager()
{
    return GXArmatureDataManager::sharedArmatureDataManager();
}

GXMovementBoneData* boneMovement(const char* animation, const char* movement, const char* bone)
{
    // Any link of the chain may be missing; a missing animation, movement or bone gives null,
    // which the tests can assert on.
    GXAnimationData* animationData = manager()->getAnimationData(animation);
    GXMovementData* movementData = animationData ? animationData->getMovement(movement) : nullptr;
    return movementData ? movementData->getMovementBoneData(bone) : nullptr;
}

std::vector<int> frameIndexes(const GXMovementBoneData* movBoneData)
{
    std::vector<int> indexes;
    GXObject* object = nullptr;
    // Each entry is cast to GXFrameData, so the list must hold only frame data.
    GXARRAY_FOREACH(&movBoneData->frameList, object)
    {
        indexes.push_back(static_cast<GXFrameData*>(object)->frameIndex);
    }
    return indexes;
}

void ArmatureFileTest::TearDown()
{
    // A path registered twice is in the list twice and is removed twice.
    for (const std::string& path : m_registered) {
        GXArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo(path.c_str());
    }
    GXAutoreleasePoolManager::sharedManager()->popPool();
}

std::string ArmatureFileTest::registerJson(const std::string& name, const std::string& json)
{
    const std::string path = m_dir.write(name, json);
    registerFile(path);
    return path;
}

void ArmatureFileTest::registerFile(const std::string& path)
{
    // Noted first, so TearDown removes the path whatever the add does.
    m_registered.push_back(path);
    GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(path.c_str());
}

}  // namespace gx::test

namespace gx::test {

void ArmatureFileTest::registerFileWithSheet(const std::string& image, const std::string& plist,
                                             const std::string& path)
{
    m_registered.push_back(path);
    GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(image.c_str(), plist.c_str(), path.c_str());
}

}  // namespace gx::test
