// Reads arbitrary bytes as a property-list file, with both readers. The bytes
// live in an in-memory file reached through its /proc path. A dictionary that
// reads is written back and read again, and must come back unchanged, since
// the game's save file makes that trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXFileUtils.h"

namespace {

bool sameTree(gx::GXObject* a, gx::GXObject* b)
{
    if (auto* s = dynamic_cast<gx::GXString*>(a)) {
        return s->isEqual(b);
    }
    if (auto* array = dynamic_cast<gx::GXArray*>(a)) {
        auto* other = dynamic_cast<gx::GXArray*>(b);
        if (!other || other->count() != array->count()) {
            return false;
        }
        for (unsigned int i = 0; i < array->count(); ++i) {
            if (!sameTree(array->objectAtIndex(i), other->objectAtIndex(i))) {
                return false;
            }
        }
        return true;
    }
    auto* dict = dynamic_cast<gx::GXDictionary*>(a);
    auto* other = dynamic_cast<gx::GXDictionary*>(b);
    if (!dict || !other || dict->count() != other->count()) {
        return false;
    }
    gx::GXDictElement* element = nullptr;
    gx::GXDictElement* otherElement = other->m_pElements;
    GXDICT_FOREACH(dict, element)
    {
        if (std::string(element->getStrKey()) != otherElement->getStrKey() ||
            !sameTree(element->getObject(), otherElement->getObject())) {
            return false;
        }
        otherElement = otherElement->nextElement();
    }
    return true;
}

std::string s_scratchFolder;

void removeScratchFolder()
{
    unlink((s_scratchFolder + "/again.plist").c_str());
    rmdir(s_scratchFolder.c_str());
}

// A file in a fresh folder, in memory where the machine offers it, removed at exit.
std::string scratchFile()
{
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/gx-fuzz-XXXXXX" : "/tmp/gx-fuzz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::abort();
    }
    s_scratchFolder = name.data();
    std::atexit(removeScratchFolder);
    return s_scratchFolder + "/again.plist";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("plist", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    static const std::string again = scratchFile();
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    gx::GXFileUtils* files = gx::GXFileUtils::sharedFileUtils();
    gx::GXDictionary* dict = files->createGXDictionaryWithContentsOfFile(path);
    if (dict) {
        if (!files->writeToFile(dict, again)) {
            std::abort();
        }
        gx::GXDictionary* back = files->createGXDictionaryWithContentsOfFile(again);
        if (!back || !sameTree(dict, back)) {
            std::abort();
        }
        back->release();
        dict->release();
    }
    gx::GXArray* array = files->createGXArrayWithContentsOfFile(path);
    if (!array) {
        std::abort();
    }
    array->release();
    return 0;
}
