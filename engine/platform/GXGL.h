#pragma once

// The one place the engine includes the GL ES 2 headers, so that every GL
// user sees the same declarations, extension enums included.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace gx {

// Reads the pending GL error, if any, and logs it with where it was noticed.
// Drawing carries on: a GL error is reported, never fatal.
void gxCheckGLError(const char* pszFile, const char* pszFunction, int nLine);

// The driver's entry point of that name, or null. Each platform finds it its
// own way (here through EGL); the caller checks the extension list first,
// since a lookup may answer with a stub for a name the driver lacks.
void* gxGLGetProcAddress(const char* pszName);

}  // namespace gx

#define GX_CHECK_GL_ERROR_DEBUG() ::gx::gxCheckGLError(__FILE__, __func__, __LINE__)
