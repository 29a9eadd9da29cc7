#pragma once

#include <string>
#include <vector>

#include "tests/support/GXTestGL.h"

namespace gx::test {

using Bytes = std::vector<unsigned char>;

// The bytes of a file of the generated bundle; empty when it is missing.
Bytes readResource(const std::string& name);

// A current GL context with a clean state cache and the GPU's capabilities
// gathered, and the texture class-wide settings back at their start values
// after each test.
class TextureGLTest : public GXGLTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace gx::test
