#include "tests/armature/ArmatureTestSupport.h"

#include "engine/foundation/GXAutoreleasePool.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"

namespace gx::test {

using extension::GXArmatureDataManager;

void ArmatureFileTest::TearDown()
{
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
