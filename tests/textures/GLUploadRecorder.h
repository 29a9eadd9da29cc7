#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/GXGL.h"

namespace gx::test {

// One glTexImage2D call as the driver received it, with the unpack alignment
// in force and a copy of the bytes GL read.
struct GXTexUpload {
    GLint level;
    GLenum internalFormat;
    GLsizei width;
    GLsizei height;
    GLenum format;
    GLenum type;
    GLint unpackAlignment;
    std::vector<uint8_t> bytes;

    uint16_t shortAt(size_t index) const;
};

// Records texture uploads while it lives. This test program replaces
// glTexImage2D and glPixelStorei with recording ones that forward to the driver.
class GLUploadRecorder {
public:
    GLUploadRecorder();
    ~GLUploadRecorder();
    const std::vector<GXTexUpload>& uploads() const;
};

}  // namespace gx::test
