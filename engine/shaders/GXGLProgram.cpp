/*
 * Compiles, links and feeds one GL program. Each shader is compiled from three strings: a
 * precision line, the built-in uniform header and the caller's source. After link, updateUniforms
 * looks up the built-in locations and points the sampler at texture unit 0. Before each draw,
 * setUniformsForBuiltins sends the matrices and the time and random values. Every setter goes
 * through a per-program cache keyed by location, so a value equal to the last one sent there makes
 * no GL call.
 */
#include "engine/shaders/GXGLProgram.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/GXDirector.h"
#include "engine/gxmath/gxmath.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/support/GXRandom.h"

namespace gx {

namespace {

// Prepended to every source, so the shaders use these names without declaring them; the last line
// is a GLSL comment marking where the header stops.
const GLchar* kBuiltinUniformHeader =
    "uniform mat4 GX_PMatrix;\n"
    "uniform mat4 GX_MVMatrix;\n"
    "uniform mat4 GX_MVPMatrix;\n"
    "uniform vec4 GX_Time;\n"
    "uniform vec4 GX_SinTime;\n"
    "uniform vec4 GX_CosTime;\n"
    "uniform vec4 GX_Random01;\n"
    "//GX INCLUDES END\n\n";

// Reads a shader's or a program's text (source or info log) of the given
// length query; an empty text gives "".
template <typename GetLength, typename GetText>
std::string readGLText(GLuint object, GLenum lengthName, GetLength getLength, GetText getText)
{
    // GL's reported length counts the terminating null and the written count does not, so the
    // resize drops it. For a 12-character log, length is 13 and written is 12.
    GLint length = 0;
    getLength(object, lengthName, &length);
    if (length <= 0) {
        return std::string();
    }
    std::string text(size_t(length), '\0');
    GLsizei written = 0;
    getText(object, length, &written, text.data());
    text.resize(size_t(written));
    return text;
}

std::string shaderInfoLog(GLuint shader)
{
    return readGLText(shader, GL_INFO_LOG_LENGTH, glGetShaderiv, glGetShaderInfoLog);
}

std::string programInfoLog(GLuint program)
{
    return readGLText(program, GL_INFO_LOG_LENGTH, glGetProgramiv, glGetProgramInfoLog);
}

// GL hands out uniform locations as small indices into the program's uniform
// storage, so the cache indexes its slots by location. A location at or past
// this bound, which no driver the engine runs on gives, is sent uncached
// rather than growing the table without limit.
constexpr GLint kMaxCachedLocation = 4096;

// The cache's compare-and-remember, inline so that a caller with a constant
// size (one matrix on every draw) gets its compare and copy unrolled.
inline bool cacheUniform(std::vector<GXUniformCacheSlot>& slots, std::vector<unsigned char>& values, GLint location,
                         const void* data, uint32_t bytes)
{
    // GL gives -1 for a uniform the program lacks; such a value is neither remembered nor sent.
    if (location < 0) {
        return false;
    }
    // True without remembering, so a location this high is sent on every call.
    if (location >= kMaxCachedLocation) {
        return true;
    }
    // New slots start unsent, so the first value for any location is always sent.
    if (size_t(location) >= slots.size()) {
        slots.resize(size_t(location) + 1);
    }
    GXUniformCacheSlot& slot = slots[size_t(location)];
    // A value of another size than the one stored is a change.
    if (slot.sent && slot.size == bytes && std::memcmp(values.data() + slot.offset, data, bytes) == 0) {
        return false;
    }
    // A slot that outgrows its room gets fresh room at the end of the store, and its old bytes
    // stay unused. Growing may move the store, but slots hold offsets rather than pointers, so
    // every slot stays valid.
    if (bytes > slot.capacity) {
        slot.offset = uint32_t(values.size());
        slot.capacity = bytes;
        values.resize(values.size() + bytes);
    }
    std::memcpy(values.data() + slot.offset, data, bytes);
    // Size may be below capacity. A 16-byte value after a 64-byte one reuses the room, and the
    // size check above treats the change as a new value.
    slot.size = bytes;
    slot.sent = true;
    return true;
}

}  // namespace

// m_pUniforms{} zeroes the locations until updateUniforms fills them.
GXGLProgram::GXGLProgram() : m_uProgram(0), m_uVertShader(0), m_uFragShader(0), m_pUniforms{}, m_bUsesTime(false) {}

GXGLProgram::~GXGLProgram()
{
    // link deletes and zeroes both shaders, so a program destroyed before linking fails these
    // checks.
    GXAssert(m_uVertShader == 0, "Vertex Shaders should have been already deleted");
    GXAssert(m_uFragShader == 0, "Fragment Shaders should have been already deleted");
    // After a failed link the name is already 0, since link deleted the program.
    if (m_uProgram) {
        gxGLDeleteProgram(m_uProgram);
    }
    freeUniformCache();
}

bool GXGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray)
{
    // Every call makes a new program name; the shader names are cleared first so that a null
    // source leaves its shader at 0 and out of the program.
    m_uProgram = glCreateProgram();
    GX_CHECK_GL_ERROR_DEBUG();
    m_uVertShader = m_uFragShader = 0;

    if (vShaderByteArray && !compileShader(&m_uVertShader, GL_VERTEX_SHADER, vShaderByteArray)) {
        gxLog("gx: ERROR: Failed to compile vertex shader");
        return false;
    }
    if (fShaderByteArray && !compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fShaderByteArray)) {
        gxLog("gx: ERROR: Failed to compile fragment shader");
        return false;
    }
    if (m_uVertShader) {
        glAttachShader(m_uProgram, m_uVertShader);
    }
    GX_CHECK_GL_ERROR_DEBUG();
    if (m_uFragShader) {
        glAttachShader(m_uProgram, m_uFragShader);
    }
    // Values remembered for earlier locations would not match this program's.
    freeUniformCache();
    GX_CHECK_GL_ERROR_DEBUG();
    return true;
}

bool GXGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source)
{
    if (!source) {
        return false;
    }
    // In GLSL ES a fragment shader has no default float precision, so this line must come before
    // the header's float uniforms for them to compile.
    const GLchar* precision = type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n";
    const GLchar* sources[] = {precision, kBuiltinUniformHeader, source};

    *shader = glCreateShader(type);
    // Three null-terminated strings with null lengths, which GL joins in order.
    glShaderSource(*shader, 3, sources, nullptr);
    glCompileShader(*shader);
    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        // The logged text is the joined source, header included.
        std::string text = readGLText(*shader, GL_SHADER_SOURCE_LENGTH, glGetShaderiv, glGetShaderSource);
        gxLog("gx: ERROR: Failed to compile shader:\n%s", text.c_str());
        gxLog("gx: %s", shaderInfoLog(*shader).c_str());
    }
    // A built-in source that does not compile leaves the engine nothing to draw with.
    GXAssert(status, "Failed to compile shader");
    return status == GL_TRUE;
}

void GXGLProgram::bindAttribute(const char* attributeName, GLuint index)
{
    // Bindings take effect at the next link, so they have to come before it.
    glBindAttribLocation(m_uProgram, index, attributeName);
}

bool GXGLProgram::link()
{
    GXAssert(m_uProgram != 0, "Cannot link invalid program");
    // GL keeps a shader alive while it is attached, so deleting here only marks the shaders for
    // deletion with the program.
    glLinkProgram(m_uProgram);
    if (m_uVertShader) {
        glDeleteShader(m_uVertShader);
    }
    if (m_uFragShader) {
        glDeleteShader(m_uFragShader);
    }
    m_uVertShader = m_uFragShader = 0;

    GLint status = GL_TRUE;
    glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    if (status == GL_FALSE) {
        gxLog("gx: ERROR: Failed to link program: %i\n%s", m_uProgram, programInfoLog(m_uProgram).c_str());
        gxGLDeleteProgram(m_uProgram);
        m_uProgram = 0;
    }
    return status == GL_TRUE;
}

void GXGLProgram::updateUniforms()
{
    const char* names[kGXUniform_MAX] = {kGXUniformPMatrix_s,  kGXUniformMVMatrix_s, kGXUniformMVPMatrix_s,
                                         kGXUniformTime_s,     kGXUniformSinTime_s,  kGXUniformCosTime_s,
                                         kGXUniformRandom01_s, kGXUniformSampler_s};
    for (int i = 0; i < kGXUniform_MAX; ++i) {
        // A name the program lacks, or one the compiler dropped as unused, gives -1.
        m_pUniforms[i] = glGetUniformLocation(m_uProgram, names[i]);
    }
    // Time values are computed per draw only when at least one of the three time uniforms is
    // present.
    m_bUsesTime = m_pUniforms[kGXUniformTime] != -1 || m_pUniforms[kGXUniformSinTime] != -1 ||
                  m_pUniforms[kGXUniformCosTime] != -1;
    // Setting a uniform acts on the current program, so this one is made current first.
    use();
    setUniformInt(m_pUniforms[kGXUniformSampler], 0);
}

void GXGLProgram::setUniformsForBuiltins()
{
    // Each matrix goes through the cache with its size known here, so that
    // its compare and copy are a few vector moves rather than library calls.
    const auto sendMatrix = [this](int uniform, const mtMat4& matrix) {
        const GLint location = m_pUniforms[uniform];
        // Only a changed matrix reaches GL.
        if (cacheUniform(m_uniformSlots, m_uniformValues, location, matrix.mat, sizeof(matrix.mat))) {
            glUniformMatrix4fv(location, 1, GL_FALSE, matrix.mat);
        }
    };
    // The tops of the stacks are read in place, not copied out: nothing
    // below changes them.
    mtGLLazyInitialize();
    const mtMat4& matrixP = *mtGLStackForMode(GL_PROJECTION)->top;
    const mtMat4& matrixMV = *mtGLStackForMode(GL_MODELVIEW)->top;
    sendMatrix(kGXUniformPMatrix, matrixP);
    sendMatrix(kGXUniformMVMatrix, matrixMV);
    // A program that does not use the product is spared computing it.
    if (m_pUniforms[kGXUniformMVPMatrix] != -1) {
        mtMat4 matrixMVP;
        // The product is recomputed on every draw; the cache still skips the upload when it comes
        // out equal.
        mtMat4Multiply(&matrixMVP, &matrixP, &matrixMV);
        sendMatrix(kGXUniformMVPMatrix, matrixMVP);
    }

    if (m_bUsesTime) {
        GXDirector* director = GXDirector::sharedDirector();
        // At a 1/60 interval, 120 frames give t = 2, so GX_Time gets (0.2, 2, 4, 8).
        setUniformsForTime(float(director->getTotalFrames() * director->getAnimationInterval()));
    }
    if (m_pUniforms[kGXUniformRandom01] != -1) {
        // Four fresh values on every draw, so this upload is seldom skipped by the cache.
        float r0 = gxRandom01();
        float r1 = gxRandom01();
        float r2 = gxRandom01();
        float r3 = gxRandom01();
        setUniformFloat4(m_pUniforms[kGXUniformRandom01], r0, r1, r2, r3);
    }
}

void GXGLProgram::setUniformsForTime(float t)
{
    // With t = 2, GX_SinTime gets (0.25, 0.5, 1, sin 2) and GX_CosTime gets (0.25, 0.5, 1, cos 2).
    setUniformFloat4(m_pUniforms[kGXUniformTime], t / 10.0f, t, t * 2, t * 4);
    setUniformFloat4(m_pUniforms[kGXUniformSinTime], t / 8.0f, t / 4.0f, t / 2.0f, std::sin(t));
    setUniformFloat4(m_pUniforms[kGXUniformCosTime], t / 8.0f, t / 4.0f, t / 2.0f, std::cos(t));
}

bool GXGLProgram::updateUniformCache(GLint location, const GLvoid* data, unsigned int bytes)
{
    return cacheUniform(m_uniformSlots, m_uniformValues, location, data, bytes);
}

void GXGLProgram::setUniformInt(GLint location, GLint i1)
{
    // Each setter calls GL only when the cache reports a change, so a location of -1 sends
    // nothing.
    if (updateUniformCache(location, &i1, sizeof(i1))) {
        glUniform1i(location, i1);
    }
}

void GXGLProgram::setUniformFloat(GLint location, GLfloat f1)
{
    if (updateUniformCache(location, &f1, sizeof(f1))) {
        glUniform1f(location, f1);
    }
}

void GXGLProgram::setUniformFloat4(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4)
{
    GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformCache(location, floats, sizeof(floats))) {
        glUniform4f(location, f1, f2, f3, f4);
    }
}

void GXGLProgram::setUniformFloat4Array(GLint location, const GLfloat* floats, unsigned int numberOfArrays)
{
    // The whole array is compared as one value, so a change in any element resends all of it;
    // three vec4s compare 48 bytes.
    if (updateUniformCache(location, floats, sizeof(float) * 4 * numberOfArrays)) {
        glUniform4fv(location, GLsizei(numberOfArrays), floats);
    }
}

void GXGLProgram::setUniformMatrix4Array(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices)
{
    // 64 bytes per matrix, so two matrices compare 128 bytes.
    if (updateUniformCache(location, matrixArray, sizeof(float) * 16 * numberOfMatrices)) {
        glUniformMatrix4fv(location, GLsizei(numberOfMatrices), GL_FALSE, matrixArray);
    }
}

void GXGLProgram::freeUniformCache()
{
    // Every location goes back to unsent, so the next value for each is sent; clear keeps the
    // vectors' capacity.
    m_uniformSlots.clear();
    m_uniformValues.clear();
}

}  // namespace gx
