/*
 * Records every glTexImage2D call made while a GLUploadRecorder lives, by defining glTexImage2D
 * and glPixelStorei here and forwarding each call to the driver's entry point from
 * eglGetProcAddress. The constructor empties the shared list and turns recording on, and the
 * destructor turns it off and empties the list again. glPixelStorei tracks the unpack alignment
 * even when nothing is being recorded, so each upload knows how GL steps between its rows.
 */
#include "tests/textures/GLUploadRecorder.h"

#include <EGL/egl.h>

#include <cstring>

namespace gx::test {

namespace {

bool s_recording = false;
// Starts at 4, which is GL's default unpack alignment, so uploads made before any glPixelStorei
// call still get the right stride.
GLint s_unpackAlignment = 4;
std::vector<GXTexUpload> s_uploads;

size_t bytesPerPixel(GLenum format, GLenum type)
{
    // Any type other than GL_UNSIGNED_BYTE is counted as two bytes per pixel, whatever the format.
    if (type != GL_UNSIGNED_BYTE) {
        return 2;
    }
    switch (format) {
    case GL_RGBA:
    case GL_BGRA_EXT:
        return 4;
    case GL_RGB:
        return 3;
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 1;
    }
}

}  // namespace

uint16_t GXTexUpload::shortAt(size_t index) const
{
    uint16_t value = 0;
    // The index counts 16-bit values, not bytes. memcpy reads at any alignment and keeps the
    // machine's byte order.
    std::memcpy(&value, bytes.data() + index * 2, 2);
    return value;
}

GLUploadRecorder::GLUploadRecorder()
{
    s_uploads.clear();
    s_recording = true;
}

GLUploadRecorder::~GLUploadRecorder()
{
    s_recording = false;
    s_uploads.clear();
}

const std::vector<GXTexUpload>& GLUploadRecorder::uploads() const
{
    return s_uploads;
}

}  // namespace gx::test

using gx::test::GXTexUpload;

// EGL hands out the driver's entry points, never these, so forwarding cannot loop.
extern "C" void GL_APIENTRY glPixelStorei(GLenum pname, GLint param)
{
    // The function-local static resolves the driver's entry point once, on the first call.
    static auto driver = reinterpret_cast<void(GL_APIENTRY*)(GLenum, GLint)>(eglGetProcAddress("glPixelStorei"));
    if (pname == GL_UNPACK_ALIGNMENT) {
        gx::test::s_unpackAlignment = param;
    }
    driver(pname, param);
}

extern "C" void GL_APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                                         GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels)
{
    static auto driver = reinterpret_cast<void(GL_APIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum,
                                                             GLenum, const void*)>(eglGetProcAddress("glTexImage2D"));
    // Uploads with a zero or negative size are forwarded but not recorded.
    if (gx::test::s_recording && width > 0 && height > 0) {
        GXTexUpload upload{level, static_cast<GLenum>(internalformat), width, height, format,
                           type,  gx::test::s_unpackAlignment,         {}};
        size_t rowBytes = static_cast<size_t>(width) * gx::test::bytesPerPixel(format, type);
        size_t alignment = static_cast<size_t>(gx::test::s_unpackAlignment);
        // Rounds each row up to the alignment. For example, width 5 in RGB gives 15 row bytes, and
        // alignment 4 gives a stride of 16.
        size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
        if (pixels) {
            const auto* bytes = static_cast<const uint8_t*>(pixels);
            // The last row is read without its padding, so 3 rows of 15 bytes copy 16 * 2 + 15 =
            // 47 bytes. A null pixels pointer leaves bytes empty.
            upload.bytes.assign(bytes, bytes + stride * static_cast<size_t>(height - 1) + rowBytes);
        }
        gx::test::s_uploads.push_back(std::move(upload));
    }
    driver(target, level, internalformat, width, height, border, format, type, pixels);
}
