#pragma once

#include <string>
#include <vector>

#include "tests/harness/GXResources.h"
#include "tests/harness/GXTestGL.h"

namespace gx::test {

using Bytes = std::vector<unsigned char>;

// A current GL context with a clean state cache and the GPU's capabilities
// gathered, and the texture class-wide settings back at their start values
// after each test.
class TextureGLTest : public GXGLTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace gx::test
