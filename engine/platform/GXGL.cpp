/*
 * Reads one pending GL error and, if there is one, logs its code with the caller's file, function
 * and line.
 */
#include "engine/platform/GXGL.h"

#include "engine/platform/GXCommon.h"

namespace gx {

void gxCheckGLError(const char* pszFile, const char* pszFunction, int nLine)
{
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        gxLog("OpenGL error 0x%04X in %s %s %d\n", error, pszFile, pszFunction, nLine);
    }
}

}  // namespace gx
