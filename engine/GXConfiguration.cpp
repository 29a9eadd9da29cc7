/*
 * Implements the configuration singleton: a dictionary of named values, filled with engine build
 * values by init and with GPU values by gatherGPUInfo, plus typed fields for the capabilities the
 * engine asks about. sharedConfiguration creates and initialises it on the first call, and its GPU
 * fields stay zero or false until gatherGPUInfo runs with a current context. Lookups return the
 * default for a missing key. They convert only between the kinds each getter accepts and stop the
 * program through the assertion handler for any other kind.
 */
#include "engine/GXConfiguration.h"

#include <cstring>

#include "engine/foundation/GXBool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXDouble.h"
#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXPrettyPrinter.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"

namespace gx {

namespace {

GXConfiguration* s_pSharedConfiguration = nullptr;

const char* glString(GLenum name)
{
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null without a context or for an unknown name; an empty string is stored
    // instead.
    return text ? text : "";
}

GLint glInteger(GLenum name)
{
    GLint value = 0;
    // A name the driver does not know leaves the value at 0 and raises a GL error.
    glGetIntegerv(name, &value);
    return value;
}

// Declared noreturn, so the getters may end with this call and no return statement.
[[noreturn]] void wrongType(const char* pszFunction)
{
    gxAssertFailed("Key found, but from different type", "false", pszFunction, __FILE__, __LINE__);
}

}  // namespace

GXConfiguration* GXConfiguration::sharedConfiguration()
{
    // The first call both creates and initialises it, so callers always get a dictionary to read.
    if (!s_pSharedConfiguration) {
        s_pSharedConfiguration = new GXConfiguration();
        s_pSharedConfiguration->init();
    }
    return s_pSharedConfiguration;
}

void GXConfiguration::purgeConfiguration()
{
    GX_SAFE_RELEASE_NULL(s_pSharedConfiguration);
}

GXConfiguration::GXConfiguration()
    : m_nMaxTextureSize(0),
      m_bSupportsPVRTC(false),
      m_bSupportsNPOT(false),
      m_bSupportsBGRA8888(false),
      m_bSupportsDiscardFramebuffer(false),
      m_bSupportsVAO(false),
      m_nMaxSamplesAllowed(0),
      m_nMaxTextureUnits(0),
      m_pGlExtensions(nullptr),
      m_pValueDict(nullptr)
{
}

GXConfiguration::~GXConfiguration()
{
    GX_SAFE_RELEASE(m_pValueDict);
}

bool GXConfiguration::init()
{
    // Owned by this object and released in the destructor.
    m_pValueDict = new GXDictionary();
    m_pValueDict->setObject(GXString::create(gxVersion()), "gx.engine.version");
    m_pValueDict->setObject(GXBool::create(false), "gx.engine.compiled_with_profiler");
    m_pValueDict->setObject(GXBool::create(true), "gx.engine.compiled_with_gl_state_cache");
    return true;
}

void GXConfiguration::gatherGPUInfo()
{
    m_pValueDict->setObject(GXString::create(glString(GL_VENDOR)), "gl.vendor");
    m_pValueDict->setObject(GXString::create(glString(GL_RENDERER)), "gl.renderer");
    m_pValueDict->setObject(GXString::create(glString(GL_VERSION)), "gl.version");

    // Only the pointer is kept, not a copy. It is null when there is no context, and then every
    // extension check is false.
    m_pGlExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

    m_nMaxTextureSize = glInteger(GL_MAX_TEXTURE_SIZE);
    m_pValueDict->setObject(GXInteger::create(m_nMaxTextureSize), "gl.max_texture_size");
    m_nMaxTextureUnits = glInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    m_pValueDict->setObject(GXInteger::create(m_nMaxTextureUnits), "gl.max_texture_units");
    // An ES 2 driver without the multisample extension reports 0 here.
    m_nMaxSamplesAllowed = glInteger(GL_MAX_SAMPLES_EXT);
    m_pValueDict->setObject(GXInteger::create(m_nMaxSamplesAllowed), "gl.max_samples_allowed");

    // Each extension is found by substring search in the list read above, so gatherGPUInfo must
    // read the list before these checks.
    m_bSupportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    m_pValueDict->setObject(GXBool::create(m_bSupportsPVRTC), "gl.supports_PVRTC");
    // Non-power-of-two textures are always allowed here.
    m_bSupportsNPOT = true;
    m_pValueDict->setObject(GXBool::create(m_bSupportsNPOT), "gl.supports_NPOT");
    m_bSupportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    m_pValueDict->setObject(GXBool::create(m_bSupportsBGRA8888), "gl.supports_BGRA8888");
    m_bSupportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    m_pValueDict->setObject(GXBool::create(m_bSupportsDiscardFramebuffer), "gl.supports_discard_framebuffer");
    // Any extension whose name contains this text counts, for example GL_OES_vertex_array_object.
    m_bSupportsVAO = checkForGLExtension("vertex_array_object");
    m_pValueDict->setObject(GXBool::create(m_bSupportsVAO), "gl.supports_vertex_array_object");

    GX_CHECK_GL_ERROR_DEBUG();
}

void GXConfiguration::dumpInfo() const
{
    // The visitor starts at indent level 0 and collects the whole dictionary as text.
    GXPrettyPrinter visitor(0);
    m_pValueDict->acceptVisitor(visitor);
    gxLogDetail("%s", visitor.getResult().c_str());
}

bool GXConfiguration::checkForGLExtension(const char* searchName) const
{
    // A null list or a null name gives false.
    return m_pGlExtensions && searchName && std::strstr(m_pGlExtensions, searchName);
}

const char* GXConfiguration::getCString(const char* key, const char* defaultValue) const
{
    GXObject* value = m_pValueDict->objectForKey(key);
    if (!value) {
        return defaultValue;
    }
    // The stored object's dynamic type decides which conversion applies.
    if (auto* text = dynamic_cast<GXString*>(value)) {
        return text->getCString();
    }
    wrongType(__func__);
}

bool GXConfiguration::getBool(const char* key, bool defaultValue) const
{
    GXObject* value = m_pValueDict->objectForKey(key);
    if (!value) {
        return defaultValue;
    }
    if (auto* flag = dynamic_cast<GXBool*>(value)) {
        return flag->getValue();
    }
    // A stored string is read as a flag through boolValue.
    if (auto* text = dynamic_cast<GXString*>(value)) {
        return text->boolValue();
    }
    wrongType(__func__);
}

double GXConfiguration::getNumber(const char* key, double defaultValue) const
{
    GXObject* value = m_pValueDict->objectForKey(key);
    if (!value) {
        return defaultValue;
    }
    // A double is tried first, then an integer, then a string parsed as a number.
    if (auto* number = dynamic_cast<GXDouble*>(value)) {
        return number->getValue();
    }
    if (auto* number = dynamic_cast<GXInteger*>(value)) {
        return number->getValue();
    }
    if (auto* text = dynamic_cast<GXString*>(value)) {
        return text->doubleValue();
    }
    wrongType(__func__);
}

}  // namespace gx
