/*
 * Counts GL calls by defining, for the whole test program, the listed GL entry points itself. Each
 * one bumps a process-wide tally in s_counts, then forwards to the driver's function, fetched by
 * name through EGL. A GXGLCallCounter never stops or restarts the tallies. It takes a snapshot of
 * them when built or reset, and its counts are the growth since that snapshot, so several counters
 * can run side by side from different starting points.
 */
#include "tests/harness/GXGLCallCounter.h"

#include <EGL/egl.h>

#include <algorithm>
#include <iterator>

#include "engine/platform/GXGL.h"

namespace gx::test {

namespace {

// One tally per GXGLCall, shared by every counter; as a namespace-scope array it starts at zero
// and is only ever incremented.
unsigned int s_counts[size_t(GXGLCall::Count)];

// EGL gives the driver's own entry point, never the counting one below, so
// forwarding cannot loop back.
template <typename Proc>
Proc driverEntry(const char* pszName)
{
    return reinterpret_cast<Proc>(eglGetProcAddress(pszName));
}

void bump(GXGLCall call)
{
    ++s_counts[size_t(call)];
}

}  // namespace

GXGLCallCounter::GXGLCallCounter()
{
    reset();
}

void GXGLCallCounter::reset()
{
    // Takes the snapshot that later counts are measured from; the shared tallies themselves are
    // left untouched.
    std::copy(std::begin(s_counts), std::end(s_counts), std::begin(m_start));
}

unsigned int GXGLCallCounter::count(GXGLCall call) const
{
    // Calls since the last snapshot: with a tally of 12 at reset and 15 now this gives 3, and
    // unsigned arithmetic keeps the difference right even if a tally wraps.
    return s_counts[size_t(call)] - m_start[size_t(call)];
}

unsigned int GXGLCallCounter::total() const
{
    unsigned int sum = 0;
    for (size_t i = 0; i < size_t(GXGLCall::Count); ++i) {
        // Each kind below Count is summed relative to its own snapshot.
        sum += count(GXGLCall(i));
    }
    return sum;
}

}  // namespace gx::test

using gx::test::GXGLCall;

// Defines one counting entry point with C linkage and the GL calling convention. The driver
// function is looked up once, on the first call, through a function-local static, and the tally is
// bumped before forwarding.
#define GX_COUNTED_GL(call, name, params, args)                                         \
    extern "C" void GL_APIENTRY name params                                             \
    {                                                                                   \
        static auto s_driver = gx::test::driverEntry<void(GL_APIENTRYP) params>(#name); \
        gx::test::bump(call);                                                           \
        s_driver args;                                                                  \
    }

// Each entry ties one GXGLCall enumerator to the GL function of matching name and signature; an
// enumerator with no entry here always counts zero.
GX_COUNTED_GL(GXGLCall::UseProgram, glUseProgram, (GLuint program), (program))
GX_COUNTED_GL(GXGLCall::DeleteProgram, glDeleteProgram, (GLuint program), (program))
GX_COUNTED_GL(GXGLCall::Enable, glEnable, (GLenum cap), (cap))
GX_COUNTED_GL(GXGLCall::Disable, glDisable, (GLenum cap), (cap))
GX_COUNTED_GL(GXGLCall::BlendFunc, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
GX_COUNTED_GL(GXGLCall::ActiveTexture, glActiveTexture, (GLenum texture), (texture))
GX_COUNTED_GL(GXGLCall::BindTexture, glBindTexture, (GLenum target, GLuint texture), (target, texture))
GX_COUNTED_GL(GXGLCall::DeleteTextures, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
GX_COUNTED_GL(GXGLCall::EnableVertexAttribArray, glEnableVertexAttribArray, (GLuint index), (index))
GX_COUNTED_GL(GXGLCall::DisableVertexAttribArray, glDisableVertexAttribArray, (GLuint index), (index))
GX_COUNTED_GL(GXGLCall::Uniform1i, glUniform1i, (GLint location, GLint v0), (location, v0))
GX_COUNTED_GL(GXGLCall::Uniform1f, glUniform1f, (GLint location, GLfloat v0), (location, v0))
GX_COUNTED_GL(GXGLCall::Uniform4f, glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3),
              (location, v0, v1, v2, v3))
GX_COUNTED_GL(GXGLCall::Uniform4fv, glUniform4fv, (GLint location, GLsizei count, const GLfloat* value),
              (location, count, value))
GX_COUNTED_GL(GXGLCall::UniformMatrix4fv, glUniformMatrix4fv,
              (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
              (location, count, transpose, value))
GX_COUNTED_GL(GXGLCall::BufferData, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
              (target, size, data, usage))
GX_COUNTED_GL(GXGLCall::DrawArrays, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
GX_COUNTED_GL(GXGLCall::DrawElements, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
              (mode, count, type, indices))
