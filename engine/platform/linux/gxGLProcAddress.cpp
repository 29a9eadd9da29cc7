/*
 * Resolves the engine's GL entry points by name through EGL.
 */
#include <EGL/egl.h>

#include "engine/platform/GXGL.h"

namespace gx {

void* gxGLGetProcAddress(const char* pszName)
{
    return reinterpret_cast<void*>(eglGetProcAddress(pszName));
}

}  // namespace gx
