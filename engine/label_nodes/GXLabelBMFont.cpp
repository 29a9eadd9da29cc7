#include "engine/label_nodes/GXLabelBMFont.h"

#include "engine/foundation/GXDictionary.h"
#include "engine/label_nodes/GXBMFontConfiguration.h"

namespace gx {

namespace {
GXDictionary* s_pConfigurations = nullptr;
}

GXBMFontConfiguration* GXLabelBMFont::loadConfiguration(const char* fntFile)
{
    if (!s_pConfigurations) {
        s_pConfigurations = new GXDictionary();
    }
    auto* configuration = static_cast<GXBMFontConfiguration*>(s_pConfigurations->objectForKey(fntFile));
    if (!configuration) {
        configuration = GXBMFontConfiguration::create(fntFile);
        if (configuration) {
            s_pConfigurations->setObject(configuration, fntFile);
        }
    }
    return configuration;
}

void GXLabelBMFont::purgeCachedData()
{
    if (s_pConfigurations) {
        s_pConfigurations->removeAllObjects();
        s_pConfigurations->release();
        s_pConfigurations = nullptr;
    }
}

}  // namespace gx
