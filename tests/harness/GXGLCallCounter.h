#pragma once

#include <cstddef>

namespace gx::test {

// GL entry points counted on their way to the driver.
enum class GXGLCall {
    UseProgram,
    DeleteProgram,
    Enable,
    Disable,
    BlendFunc,
    ActiveTexture,
    BindTexture,
    DeleteTextures,
    EnableVertexAttribArray,
    DisableVertexAttribArray,
    Uniform1i,
    Uniform1f,
    Uniform4f,
    Uniform4fv,
    UniformMatrix4fv,
    BufferData,
    DrawArrays,
    DrawElements,
    Count
};

// Counts the GL calls that actually reach the driver, to check what the state
// and uniform caches promise to save. A test program that uses this class gets
// these GL entry points replaced, for the whole program, by counting ones that
// forward to the driver (the definitions in the test program take precedence
// over the GL library's); a program that does not use it calls GL directly.
// Counting starts from zero at construction.
class GXGLCallCounter {
public:
    GXGLCallCounter();
    void reset();
    unsigned int count(GXGLCall call) const;
    unsigned int total() const;

private:
    unsigned int m_start[size_t(GXGLCall::Count)];
};

}  // namespace gx::test
