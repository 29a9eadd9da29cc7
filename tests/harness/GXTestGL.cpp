/*
 * Gives GL tests a headless GL ES 2 context and an offscreen framebuffer to draw into. The context
 * is created once per process, on the first call of gxTestMakeGLContextCurrent. The outcome, with
 * the reason for any failure, stays in s_egl, so later calls only make the context current again.
 * GXTestFramebuffer saves the framebuffer binding, viewport and clear colour, draws into its own
 * RGBA8 renderbuffer, and restores that state on destruction. A failed pixel check writes the
 * whole framebuffer as a PNG named after the running test.
 */
#include "tests/harness/GXTestGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/gxmath/gxmath.h"
#include "engine/platform/linux/gxEGLDisplay.h"
#include "engine/platform/linux/gxPNGWriter.h"

namespace gx::test {

namespace {

// Process-wide state of the single test context: tried limits creation to one attempt, while ok
// and why hold the result.
struct GXTestEGL {
    bool tried = false;
    bool ok = false;
    std::string why;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

GXTestEGL s_egl;

// A null list, which a failed query returns, counts as lacking the extension.
bool hasExtension(const char* list, const char* name)
{
    return list && std::strstr(list, name);
}

bool createContext(std::string& why)
{
    s_egl.display = gxOpenHeadlessEGLDisplay();
    if (s_egl.display == EGL_NO_DISPLAY) {
        why = "no EGL display";
        return false;
    }
    // The API must be bound before the context is created, since EGL creates contexts for the
    // currently bound API.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        why = "EGL cannot bind the GL ES API";
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // At most one matching config is asked for; a count of 0 means none fits.
    if (!eglChooseConfig(s_egl.display, configAttributes, &config, 1, &count) || count == 0) {
        why = "no EGL config for GL ES 2";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    s_egl.context = eglCreateContext(s_egl.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (s_egl.context == EGL_NO_CONTEXT) {
        why = "eglCreateContext failed";
        return false;
    }
    // Tests draw into their own framebuffer object; a surface is only needed
    // where the display cannot make a context current without one.
    const char* extensions = eglQueryString(s_egl.display, EGL_EXTENSIONS);
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        // A 1 by 1 pbuffer is enough, since drawing goes to the test's framebuffer and not to this
        // surface.
        s_egl.surface = eglCreatePbufferSurface(s_egl.display, config, pbufferAttributes);
        if (s_egl.surface == EGL_NO_SURFACE) {
            why = "eglCreatePbufferSurface failed";
            return false;
        }
    }
    return true;
}

std::string outputFolder()
{
    const char* folder = std::getenv("GX_TEST_OUTPUT");
    // An unset or empty GX_TEST_OUTPUT falls back to /tmp.
    return folder && *folder ? folder : "/tmp";
}

std::string currentTestName()
{
    // Null when no test is running, as during global setup.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) {
        return "gl-test";
    }
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        // Slashes from parameterized names would create subfolders in the PNG path;
        // Suite/Param.Case becomes Suite_Param.Case.
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

}  // namespace

bool gxTestMakeGLContextCurrent(std::string* pszWhy)
{
    // Creation is attempted only once; a failure is remembered and reported again without a retry.
    if (!s_egl.tried) {
        s_egl.tried = true;
        s_egl.ok = createContext(s_egl.why);
    }
    // The context is made current on every call, in case something else changed the current
    // context; a failure here also sticks for the rest of the process.
    if (s_egl.ok && !eglMakeCurrent(s_egl.display, s_egl.surface, s_egl.surface, s_egl.context)) {
        s_egl.why = "eglMakeCurrent failed";
        s_egl.ok = false;
    }
    // The reason is written only on failure, and only when the caller asked for it.
    if (!s_egl.ok && pszWhy) {
        *pszWhy = s_egl.why;
    }
    return s_egl.ok;
}

bool GXTestPixel::operator==(const GXTestPixel& other) const
{
    return r == other.r && g == other.g && b == other.b && a == other.a;
}

std::ostream& operator<<(std::ostream& out, const GXTestPixel& pixel)
{
    return out << "(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ", " << int(pixel.a) << ")";
}

GXTestFramebuffer::GXTestFramebuffer(int width, int height) : m_nWidth(width), m_nHeight(height)
{
    // The state to restore is read before anything is bound, so an enclosing framebuffer and
    // viewport come back unchanged.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nPreviousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, m_aPreviousViewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_aPreviousClearColor);
    glGenFramebuffers(1, &m_uFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    glGenRenderbuffers(1, &m_uColorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_uColorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_uColorBuffer);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Depth and stencil share one packed renderbuffer when the extension is present; without it
    // only colour is attached.
    if (hasExtension(extensions, "GL_OES_packed_depth_stencil")) {
        glGenRenderbuffers(1, &m_uDepthStencilBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthStencilBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthStencilBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthStencilBuffer);
    }
    // A non-fatal check, so the test goes on and later pixel checks still show what was drawn.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE)) << "test framebuffer";
    glViewport(0, 0, width, height);
}

GXTestFramebuffer::~GXTestFramebuffer()
{
    // The saved state is restored before deletion, so the deleted framebuffer is never left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nPreviousFramebuffer));
    glViewport(m_aPreviousViewport[0], m_aPreviousViewport[1], m_aPreviousViewport[2], m_aPreviousViewport[3]);
    glClearColor(m_aPreviousClearColor[0], m_aPreviousClearColor[1], m_aPreviousClearColor[2],
                 m_aPreviousClearColor[3]);
    glDeleteRenderbuffers(1, &m_uColorBuffer);
    if (m_uDepthStencilBuffer) {
        glDeleteRenderbuffers(1, &m_uDepthStencilBuffer);
    }
    glDeleteFramebuffers(1, &m_uFramebuffer);
}

void GXTestFramebuffer::clear(GXTestPixel colour)
{
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    // Depth and stencil are cleared along with colour, so each frame starts from the same buffers.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GXTestFramebuffer::drawFrames(int n, const std::function<void()>& drawFrame)
{
    // Every frame is cleared before it is drawn; glFinish then waits for all drawing to end before
    // any pixels are read.
    for (int i = 0; i < n; ++i) {
        clear();
        drawFrame();
    }
    glFinish();
}

GXTestPixel GXTestFramebuffer::readPixel(int x, int y) const
{
    // Filled as four bytes in RGBA order; it stays all zero if the read writes nothing.
    GXTestPixel pixel = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

::testing::AssertionResult GXTestFramebuffer::pixelNear(int x, int y, GXTestPixel expected, int tolerance) const
{
    GXTestPixel actual = readPixel(x, y);
    // Each channel may differ by at most the tolerance: with tolerance 2, an expected 128 accepts
    // 126 through 130.
    auto near = [tolerance](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    // Only a failure writes the framebuffer, to outputFolder()/Suite.Case.png, so passing runs
    // leave no files.
    std::string path = outputFolder() + "/" + currentTestName() + ".png";
    bool written = writePNG(path);
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual << ", expected "
                                         << expected << " within " << tolerance << "; framebuffer "
                                         << (written ? "written to " : "could not be written to ") << path;
}

bool GXTestFramebuffer::writePNG(const std::string& path) const
{
    std::error_code ignored;
    // Missing folders are made and any error here is ignored; a failure then shows up in the
    // result of writing the PNG.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);

    const size_t rowBytes = size_t(m_nWidth) * 4;
    std::vector<uint8_t> pixels(rowBytes * size_t(m_nHeight));
    // Rows are packed without padding, so each one is exactly width*4 bytes, as the buffer size
    // assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_nWidth, m_nHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one.
    std::vector<uint8_t> topFirst(pixels.size());
    for (int row = 0; row < m_nHeight; ++row) {
        // Output row r takes GL row height-1-r: for a height of 4, output rows 0 to 3 come from GL
        // rows 3 to 0.
        std::memcpy(topFirst.data() + size_t(row) * rowBytes, pixels.data() + size_t(m_nHeight - 1 - row) * rowBytes,
                    rowBytes);
    }
    return gxWriteRGBAToPNG(path, topFirst, m_nWidth, m_nHeight);
}

void gxTestLoadPixelProjection(int width, int height)
{
    mtMat4 projection;
    // An orthographic projection over 0 to width and 0 to height with depth -1 to 1, plus an
    // identity modelview, so drawing coordinates are framebuffer pixels.
    mtMat4OrthographicProjection(&projection, 0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    mtGLMatrixMode(GL_PROJECTION);
    mtGLLoadIdentity();
    mtGLMultMatrix(&projection);
    mtGLMatrixMode(GL_MODELVIEW);
    mtGLLoadIdentity();
}

void GXGLTest::SetUp()
{
    std::string why;
    // A fatal assertion in SetUp stops the test before its body runs, reporting why no context
    // could be had.
    ASSERT_TRUE(gxTestMakeGLContextCurrent(&why)) << "no headless GL context: " << why;
}

}  // namespace gx::test
