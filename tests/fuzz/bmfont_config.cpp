// Reads arbitrary bytes as a bitmap-font control file, then looks up every
// glyph it defined and a kerning pair for each. A headless GL context gives
// the page-size check a real limit, so that inputs get past the common line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/label_nodes/GXBMFontConfiguration.h"
#include "tests/fuzz/FuzzGLContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gxFuzzMakeGLContextCurrent();
    static const int fd = memfd_create("font", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    gx::GXBMFontConfiguration* config = gx::GXBMFontConfiguration::create(path.c_str());
    if (config) {
        for (unsigned int code : *config->getCharacterSet()) {
            if (!config->fontDefForCharacter(code)) {
                std::abort();
            }
            config->kerningAmountForPair(code, code);
        }
    }
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
