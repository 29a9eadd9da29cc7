/*
 * Puts the OES vertex-array and buffer-mapping entry points behind checks. A single table is
 * filled the first time any wrapper runs with a current context. After that, each wrapper either
 * forwards to the entry point that was found or takes its fallback.
 */
#include "engine/shaders/gxGLExtensions.h"

#include <cstring>

namespace gx {

namespace {

struct GXGLExtensionProcs {
    // Set only once the extension string has been read; until then every call tries the lookup
    // again.
    bool resolved;
    PFNGLGENVERTEXARRAYSOESPROC genVertexArrays;
    PFNGLBINDVERTEXARRAYOESPROC bindVertexArray;
    PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArrays;
    PFNGLMAPBUFFEROESPROC mapBuffer;
    PFNGLUNMAPBUFFEROESPROC unmapBuffer;
    // A flag only, since this extension adds no entry points.
    bool elementIndexUint;
};

// Static storage, so all pointers start null and resolved starts false.
GXGLExtensionProcs s_procs;

// The lookup may hand out a dispatch stub for any name, so an entry point
// counts only when the driver also lists its extension.
template <typename Proc>
Proc lookUp(const char* pszExtensions, const char* pszExtension, const char* pszName)
{
    // A substring search over the space-separated extension list.
    if (!std::strstr(pszExtensions, pszExtension)) {
        return nullptr;
    }
    return reinterpret_cast<Proc>(gxGLGetProcAddress(pszName));
}

// Resolved on the first use with a current context (the extension list needs
// one); the entry points found dispatch to whichever context is current.
const GXGLExtensionProcs& procs()
{
    if (s_procs.resolved) {
        return s_procs;
    }
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // With no current context the table stays unresolved and empty. Every wrapper falls back for
    // now, and the lookup is retried on the next call.
    if (!extensions) {
        return s_procs;
    }
    const char* vao = "GL_OES_vertex_array_object";
    const char* map = "GL_OES_mapbuffer";
    // Filled in one assignment, so resolved never becomes true while the pointers are still unset.
    s_procs = {
        true,
        lookUp<PFNGLGENVERTEXARRAYSOESPROC>(extensions, vao, "glGenVertexArraysOES"),
        lookUp<PFNGLBINDVERTEXARRAYOESPROC>(extensions, vao, "glBindVertexArrayOES"),
        lookUp<PFNGLDELETEVERTEXARRAYSOESPROC>(extensions, vao, "glDeleteVertexArraysOES"),
        lookUp<PFNGLMAPBUFFEROESPROC>(extensions, map, "glMapBufferOES"),
        lookUp<PFNGLUNMAPBUFFEROESPROC>(extensions, map, "glUnmapBufferOES"),
        std::strstr(extensions, "GL_OES_element_index_uint") != nullptr,
    };
    return s_procs;
}

}  // namespace

bool gxGLHasVertexArrayObjects()
{
    const GXGLExtensionProcs& p = procs();
    // All three entry points are needed; a driver that gives only some of them counts as having
    // none.
    return p.genVertexArrays && p.bindVertexArray && p.deleteVertexArrays;
}

void gxGLGenVertexArrays(GLsizei n, GLuint* pArrays)
{
    if (gxGLHasVertexArrayObjects()) {
        procs().genVertexArrays(n, pArrays);
        return;
    }
    // The fallback names are 0, the default vertex array, so binding them later changes nothing.
    for (GLsizei i = 0; i < n; ++i) {
        pArrays[i] = 0;
    }
}

void gxGLBindVertexArray(GLuint array)
{
    if (gxGLHasVertexArrayObjects()) {
        procs().bindVertexArray(array);
    }
}

void gxGLDeleteVertexArrays(GLsizei n, const GLuint* pArrays)
{
    if (gxGLHasVertexArrayObjects()) {
        procs().deleteVertexArrays(n, pArrays);
    }
}

bool gxGLHasMapBuffer()
{
    // Mapping counts as available only when both map and unmap were found.
    return procs().mapBuffer && procs().unmapBuffer;
}

bool gxGLHasElementIndexUint()
{
    return procs().elementIndexUint;
}

void* gxGLMapBuffer(GLenum target, GLenum access)
{
    return gxGLHasMapBuffer() ? procs().mapBuffer(target, access) : nullptr;
}

GLboolean gxGLUnmapBuffer(GLenum target)
{
    return gxGLHasMapBuffer() ? procs().unmapBuffer(target) : GL_FALSE;
}

}  // namespace gx
