// Reads arbitrary bytes as a JSON layout file: widgets of every class the
// factory knows, their options, children and animations.
#include <cstddef>
#include <cstdint>

#include "engine/foundation/GXAutoreleasePool.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "tests/fuzz/FuzzGLContext.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Images that a file names may be found and uploaded.
    gxFuzzMakeGLContextCurrent();
    gx::extension::GUIReader::sharedReader()->createWidgetFromJsonFile(gxFuzzInputFile(data, size).c_str());
    gx::extension::ActionManager::purgeSharedManager();
    gx::extension::GUIReader::purgeSharedReader();
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
