#pragma once

namespace gx {

class GXBMFontConfiguration;

// The process-wide cache of bitmap-font configurations, keyed by the control
// file's name exactly as callers give it.
class GXLabelBMFont {
public:
    // The cached configuration, parsed and cached on a miss; null on failure.
    static GXBMFontConfiguration* loadConfiguration(const char* fntFile);
    // Empties and releases the cache; the next load parses again.
    static void purgeCachedData();
};

}  // namespace gx
