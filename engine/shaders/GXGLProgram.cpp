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

}  // namespace

GXGLProgram::GXGLProgram()
    : m_uProgram(0), m_uVertShader(0), m_uFragShader(0), m_pUniforms{}, m_pHashForUniforms(nullptr), m_bUsesTime(false)
{
}

GXGLProgram::~GXGLProgram()
{
    GXAssert(m_uVertShader == 0, "Vertex Shaders should have been already deleted");
    GXAssert(m_uFragShader == 0, "Fragment Shaders should have been already deleted");
    if (m_uProgram) {
        gxGLDeleteProgram(m_uProgram);
    }
    freeUniformCache();
}

bool GXGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray)
{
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
    freeUniformCache();
    GX_CHECK_GL_ERROR_DEBUG();
    return true;
}

bool GXGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source)
{
    if (!source) {
        return false;
    }
    const GLchar* precision = type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n";
    const GLchar* sources[] = {precision, kBuiltinUniformHeader, source};

    *shader = glCreateShader(type);
    glShaderSource(*shader, 3, sources, nullptr);
    glCompileShader(*shader);
    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (!status) {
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
    glBindAttribLocation(m_uProgram, index, attributeName);
}

bool GXGLProgram::link()
{
    GXAssert(m_uProgram != 0, "Cannot link invalid program");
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
        m_pUniforms[i] = glGetUniformLocation(m_uProgram, names[i]);
    }
    m_bUsesTime = m_pUniforms[kGXUniformTime] != -1 || m_pUniforms[kGXUniformSinTime] != -1 ||
                  m_pUniforms[kGXUniformCosTime] != -1;
    use();
    setUniformInt(m_pUniforms[kGXUniformSampler], 0);
}

void GXGLProgram::use()
{
    gxGLUseProgram(m_uProgram);
}

void GXGLProgram::setUniformsForBuiltins()
{
    mtMat4 matrixP;
    mtMat4 matrixMV;
    mtMat4 matrixMVP;
    mtGLGetMatrix(GL_PROJECTION, &matrixP);
    mtGLGetMatrix(GL_MODELVIEW, &matrixMV);
    mtMat4Multiply(&matrixMVP, &matrixP, &matrixMV);

    setUniformMatrix4Array(m_pUniforms[kGXUniformPMatrix], matrixP.mat, 1);
    setUniformMatrix4Array(m_pUniforms[kGXUniformMVMatrix], matrixMV.mat, 1);
    setUniformMatrix4Array(m_pUniforms[kGXUniformMVPMatrix], matrixMVP.mat, 1);

    if (m_bUsesTime) {
        GXDirector* director = GXDirector::sharedDirector();
        setUniformsForTime(float(director->getTotalFrames() * director->getAnimationInterval()));
    }
    if (m_pUniforms[kGXUniformRandom01] != -1) {
        float r0 = gxRandom01();
        float r1 = gxRandom01();
        float r2 = gxRandom01();
        float r3 = gxRandom01();
        setUniformFloat4(m_pUniforms[kGXUniformRandom01], r0, r1, r2, r3);
    }
}

void GXGLProgram::setUniformsForTime(float t)
{
    setUniformFloat4(m_pUniforms[kGXUniformTime], t / 10.0f, t, t * 2, t * 4);
    setUniformFloat4(m_pUniforms[kGXUniformSinTime], t / 8.0f, t / 4.0f, t / 2.0f, std::sin(t));
    setUniformFloat4(m_pUniforms[kGXUniformCosTime], t / 8.0f, t / 4.0f, t / 2.0f, std::cos(t));
}

bool GXGLProgram::updateUniformCache(GLint location, const GLvoid* data, unsigned int bytes)
{
    if (location < 0) {
        return false;
    }
    const auto* newValue = static_cast<const unsigned char*>(data);
    GXUniformCacheEntry* element = nullptr;
    HASH_FIND_INT(m_pHashForUniforms, &location, element);
    if (!element) {
        element = new GXUniformCacheEntry();
        element->location = location;
        element->value.assign(newValue, newValue + bytes);
        HASH_ADD_INT(m_pHashForUniforms, location, element);
        return true;
    }
    // The stored copy keeps its own size: a value of another size is a change,
    // and replaces the copy whole instead of being written past its end.
    if (element->value.size() == bytes && std::memcmp(element->value.data(), newValue, bytes) == 0) {
        return false;
    }
    element->value.assign(newValue, newValue + bytes);
    return true;
}

void GXGLProgram::setUniformInt(GLint location, GLint i1)
{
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
    if (updateUniformCache(location, floats, sizeof(float) * 4 * numberOfArrays)) {
        glUniform4fv(location, GLsizei(numberOfArrays), floats);
    }
}

void GXGLProgram::setUniformMatrix4Array(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices)
{
    if (updateUniformCache(location, matrixArray, sizeof(float) * 16 * numberOfMatrices)) {
        glUniformMatrix4fv(location, GLsizei(numberOfMatrices), GL_FALSE, matrixArray);
    }
}

void GXGLProgram::freeUniformCache()
{
    GXUniformCacheEntry* element = nullptr;
    GXUniformCacheEntry* tmp = nullptr;
    HASH_ITER(hh, m_pHashForUniforms, element, tmp)
    {
        HASH_DEL(m_pHashForUniforms, element);
        delete element;
    }
}

}  // namespace gx
