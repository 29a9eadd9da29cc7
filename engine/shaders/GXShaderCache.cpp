#include "engine/shaders/GXShaderCache.h"

#include <cstring>

#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaders.h"
#include "engine/shaders/gxGLStateCache.h"

namespace gx {

namespace {

GXShaderCache* s_pSharedShaderCache = nullptr;

struct GXAttributeBinding {
    const char* name;
    GLuint index;
};

struct GXBuiltinShader {
    const char* key;
    const GLchar* const* vertexSource;
    const GLchar* const* fragmentSource;
    // In binding order; unused slots have a null name.
    GXAttributeBinding attributes[3];
};

const GXAttributeBinding kPosition = {kGXAttributeNamePosition, kGXVertexAttrib_Position};
const GXAttributeBinding kColor = {kGXAttributeNameColor, kGXVertexAttrib_Color};
const GXAttributeBinding kTexCoord = {kGXAttributeNameTexCoord, kGXVertexAttrib_TexCoords};
const GXAttributeBinding kNone = {nullptr, 0};

// Indexed by shader type. The sources are pointed at, not copied, because
// they are constants of another translation unit.
const GXBuiltinShader kBuiltinShaders[kGXShaderType_MAX] = {
    {kGXShader_PositionTextureColor,
     &gxPositionTextureColor_vert,
     &gxPositionTextureColor_frag,
     {kPosition, kColor, kTexCoord}},
    {kGXShader_PositionTextureColorAlphaTest,
     &gxPositionTextureColor_vert,
     &gxPositionTextureColorAlphaTest_frag,
     {kPosition, kColor, kTexCoord}},
    {kGXShader_PositionColor, &gxPositionColor_vert, &gxPositionColor_frag, {kPosition, kColor, kNone}},
    {kGXShader_PositionTexture, &gxPositionTexture_vert, &gxPositionTexture_frag, {kPosition, kTexCoord, kNone}},
    {kGXShader_PositionTexture_uColor,
     &gxPositionTexture_vert,
     &gxPositionTexture_uColor_frag,
     {kPosition, kTexCoord, kNone}},
    {kGXShader_PositionTextureA8Color,
     &gxPositionTextureColor_vert,
     &gxPositionTextureA8Color_frag,
     {kPosition, kColor, kTexCoord}},
    {kGXShader_Position_uColor, &gxPosition_uColor_vert, &gxPositionColor_frag, {kPosition, kNone, kNone}},
    {kGXShader_PositionLengthTextureColor,
     &gxPositionLengthTextureColor_vert,
     &gxPositionLengthTextureColor_frag,
     {kPosition, {"a_texcoord", kGXVertexAttrib_TexCoords}, kColor}},
    {kGXShader_ControlSwitch, &gxPositionTextureColor_vert, &gxControlSwitch_frag, {kPosition, kColor, kTexCoord}},
};

}  // namespace

GXShaderCache::GXShaderCache() : m_pPrograms(nullptr) {}

GXShaderCache::~GXShaderCache()
{
    GX_SAFE_RELEASE(m_pPrograms);
}

GXShaderCache* GXShaderCache::sharedShaderCache()
{
    if (!s_pSharedShaderCache) {
        s_pSharedShaderCache = new GXShaderCache();
        s_pSharedShaderCache->init();
    }
    return s_pSharedShaderCache;
}

void GXShaderCache::purgeSharedShaderCache()
{
    GX_SAFE_RELEASE_NULL(s_pSharedShaderCache);
}

bool GXShaderCache::init()
{
    m_pPrograms = new GXDictionary();
    return true;
}

void GXShaderCache::loadDefaultShaders()
{
    for (int type = 0; type < kGXShaderType_MAX; ++type) {
        addDefaultProgram(type);
    }
}

GXGLProgram* GXShaderCache::addDefaultProgram(int type)
{
    // Compiling uses the new program; a caller that set another one up, and
    // asked for this one on the way to its draw, still draws with its own.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    auto* program = new GXGLProgram();
    loadDefaultShader(program, type);
    // A program deleted while in use is no longer a name to go back to.
    if (previous != 0 && glIsProgram(static_cast<GLuint>(previous))) {
        gxGLUseProgram(static_cast<GLuint>(previous));
    }
    m_pPrograms->setObject(program, kBuiltinShaders[type].key);
    program->release();
    return program;
}

void GXShaderCache::loadDefaultShader(GXGLProgram* program, int type)
{
    if (type < 0 || type >= kGXShaderType_MAX) {
        gxLog("gx: %s:%d, error shader type", __FILE__, __LINE__);
        return;
    }
    const GXBuiltinShader& shader = kBuiltinShaders[type];
    program->initWithVertexShaderByteArray(*shader.vertexSource, *shader.fragmentSource);
    for (const GXAttributeBinding& attribute : shader.attributes) {
        if (attribute.name) {
            program->bindAttribute(attribute.name, attribute.index);
        }
    }
    bool linked = program->link();
    // Drawing with an unlinked program shows nothing and reports nothing: stop
    // here, where the info log just logged says why.
    GXAssert(linked, "Failed to link a built-in shader program");
    program->updateUniforms();
    GX_CHECK_GL_ERROR_DEBUG();
}

GXGLProgram* GXShaderCache::programForKey(const char* key)
{
    if (auto* program = static_cast<GXGLProgram*>(m_pPrograms->objectForKey(key))) {
        return program;
    }
    // Each built-in program is compiled when first asked for: most scenes use
    // three or four of the nine, and a software driver spends a megabyte and
    // milliseconds on each.
    for (int type = 0; type < kGXShaderType_MAX; ++type) {
        if (key && std::strcmp(key, kBuiltinShaders[type].key) == 0) {
            return addDefaultProgram(type);
        }
    }
    return nullptr;
}

}  // namespace gx
