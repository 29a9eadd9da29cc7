// Reads arbitrary bytes as a binary armature file, then removes
// whatever the read registered, so that every input starts from an empty
// manager.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/Armature/utils/GXDataReaderHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gx::extension;
    _DataInfo dataInfo;
    dataInfo.filename = "fuzz/input.csb";
    dataInfo.baseFilePath = "fuzz/";
    GXDataReaderHelper::sharedDataReaderHelper()->addDataFromBinaryContent(
        std::string(reinterpret_cast<const char*>(data), size), &dataInfo);
    GXArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo(dataInfo.filename.c_str());
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
