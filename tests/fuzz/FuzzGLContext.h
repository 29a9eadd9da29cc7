#pragma once

#include <cstdlib>

#include "engine/GXConfiguration.h"
#include "tests/harness/GXTestGL.h"

// A headless GL context made current once, with the GPU's limits gathered
// into the configuration, for targets whose code uploads textures or checks
// sizes against the GPU. A machine without one cannot run them.
inline void gxFuzzMakeGLContextCurrent()
{
    static const bool ready = [] {
        if (!gx::test::gxTestMakeGLContextCurrent()) {
            std::abort();
        }
        gx::GXConfiguration::sharedConfiguration()->gatherGPUInfo();
        return true;
    }();
    (void)ready;
}
