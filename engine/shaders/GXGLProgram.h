#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/GXObject.h"
#include "engine/platform/GXGL.h"
#include "engine/shaders/gxGLStateCache.h"

namespace gx {

// Slots of the built-in uniform locations, in the order they are looked up.
enum {
    kGXUniformPMatrix,
    kGXUniformMVMatrix,
    kGXUniformMVPMatrix,
    kGXUniformTime,
    kGXUniformSinTime,
    kGXUniformCosTime,
    kGXUniformRandom01,
    kGXUniformSampler,
    kGXUniform_MAX,
};

// Keys of the built-in programs in the shader cache.
#define kGXShader_PositionTextureColor "ShaderPositionTextureColor"
#define kGXShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest"
#define kGXShader_PositionColor "ShaderPositionColor"
#define kGXShader_PositionTexture "ShaderPositionTexture"
#define kGXShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kGXShader_PositionTextureA8Color "ShaderPositionTextureA8Color"
#define kGXShader_Position_uColor "ShaderPosition_uColor"
#define kGXShader_PositionLengthTextureColor "ShaderPositionLengthTextureColor"
#define kGXShader_ControlSwitch "Shader_ControlSwitch"

// Names of the built-in uniforms.
#define kGXUniformPMatrix_s "GX_PMatrix"
#define kGXUniformMVMatrix_s "GX_MVMatrix"
#define kGXUniformMVPMatrix_s "GX_MVPMatrix"
#define kGXUniformTime_s "GX_Time"
#define kGXUniformSinTime_s "GX_SinTime"
#define kGXUniformCosTime_s "GX_CosTime"
#define kGXUniformRandom01_s "GX_Random01"
#define kGXUniformSampler_s "GX_Texture0"
#define kGXUniformAlphaTestValue "GX_alpha_value"

// Attribute names the built-in programs bind to the engine's fixed indices.
#define kGXAttributeNameColor "a_color"
#define kGXAttributeNamePosition "a_position"
#define kGXAttributeNameTexCoord "a_texCoord"

// Where the last value sent to one uniform location is kept in its program's
// value store: offset and size of the value, and the room it has there.
struct GXUniformCacheSlot {
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t capacity = 0;
    bool sent = false;
};

// One linked GL program: compiled from a vertex and a fragment source behind
// the built-in uniform header, with the engine's attribute indices bound, the
// built-in uniforms located and uploaded before each draw, and a cache of the
// uniform values last sent so that unchanged ones are not sent again.
// Lifecycle: init, bindAttribute, link, updateUniforms; then shared by the
// nodes that draw with it.
class GXGLProgram : public GXObject {
public:
    GXGLProgram();
    ~GXGLProgram() override;

    // Either source may be null, and its shader is then left out. A source
    // that fails to compile stops the program (see compileShader).
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    // False for a null source. A source GL cannot compile is logged with its
    // info log and stops the program.
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    // Between init and link.
    void bindAttribute(const char* attributeName, GLuint index);
    // Deletes the shaders whatever the outcome; a program that fails to link
    // is logged, deleted and left with name 0.
    bool link();
    void updateUniforms();
    // Inline: every draw makes its program current, and the state cache
    // usually finds it so already.
    void use() { gxGLUseProgram(m_uProgram); }
    GLuint getProgram() const { return m_uProgram; }

    // Uploads the projection, model-view and their product from the matrix
    // stacks, then the time and random values the program uses. Time t is the
    // director's frames drawn times its animation interval: GX_Time gets
    // (t/10, t, 2t, 4t), GX_SinTime and GX_CosTime (t/8, t/4, t/2, sin or cos of t).
    void setUniformsForBuiltins();

    // True when the value differs from the one last sent to the location and
    // is now remembered; false for a location of -1 or an unchanged value.
    bool updateUniformCache(GLint location, const GLvoid* data, unsigned int bytes);
    void setUniformInt(GLint location, GLint i1);
    void setUniformFloat(GLint location, GLfloat f1);
    void setUniformFloat4(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformFloat4Array(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformMatrix4Array(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);

    GLuint m_uProgram;
    GLuint m_uVertShader;
    GLuint m_uFragShader;
    GLint m_pUniforms[kGXUniform_MAX];
    bool m_bUsesTime;

private:
    void setUniformsForTime(float t);
    void freeUniformCache();

    // The uniform cache, read on every draw: a slot per location, indexed by
    // the location itself, and the bytes of the values in one store.
    std::vector<GXUniformCacheSlot> m_uniformSlots;
    std::vector<unsigned char> m_uniformValues;
};

}  // namespace gx
