// Reads arbitrary bytes as an armature file, XML when it starts with "<" and
// JSON otherwise, then makes every armature it holds, shown armatures
// included, plays each of its movements for a few frames and removes the
// file again. Eight movements are played at most, so that each input
// costs milliseconds. This is where armatures that show each other, at any depth
// and in any number, are made. Armatures take the shader program of the
// headless GL context.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/GXAutoreleasePool.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/Armature/utils/GXDataReaderHelper.h"
#include "tests/fuzz/FuzzGLContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gx::extension;
    gxFuzzMakeGLContextCurrent();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool xml =
        text.find_first_not_of(" \t\r\n") != std::string::npos && text[text.find_first_not_of(" \t\r\n")] == '<';
    _DataInfo dataInfo;
    dataInfo.filename = xml ? "fuzz/input.xml" : "fuzz/input.ExportJson";
    dataInfo.baseFilePath = "fuzz/";
    GXDataReaderHelper* reader = GXDataReaderHelper::sharedDataReaderHelper();
    if (xml) {
        reader->addDataFromXmlContent(text, &dataInfo);
    } else {
        reader->addDataFromJsonContent(text, &dataInfo);
    }
    GXArmatureDataManager* manager = GXArmatureDataManager::sharedArmatureDataManager();
    const std::vector<std::string> names = manager->getRelativeData(dataInfo.filename.c_str())->armatures;
    for (const std::string& name : names) {
        GXArmature* armature = GXArmature::create(name.c_str());
        if (!armature) {
            continue;
        }
        GXAnimationData* animation = manager->getAnimationData(name.c_str());
        const int movements = animation ? std::min(animation->getMovementCount(), 8) : 0;
        for (int movement = 0; movement < movements; ++movement) {
            armature->getAnimation()->play(animation->movementNames[movement].c_str());
            for (int frame = 0; frame < 3; ++frame) {
                armature->update(1.0f / 60.0f);
            }
        }
        armature->getBoundingBox();
    }
    // The armatures go before the records they were made of.
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    manager->removeArmatureFileInfo(dataInfo.filename.c_str());
    return 0;
}
