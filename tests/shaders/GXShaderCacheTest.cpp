#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gxmath/gxmath.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "tests/support/GXTestGL.h"

namespace gx {
namespace {

class ShaderCacheTest : public test::GXGLTest {
protected:
    void SetUp() override
    {
        test::GXGLTest::SetUp();
        gxGLInvalidateStateCache();
    }
};

struct BuiltinCase {
    const char* key;
    std::vector<std::pair<const char*, GLint>> attributes;
    bool samplesTexture0;
};

const BuiltinCase kBuiltins[] = {
    {"ShaderPositionTextureColor", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, true},
    {"ShaderPositionTextureColorAlphaTest", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, true},
    {"ShaderPositionColor", {{"a_position", 0}, {"a_color", 1}}, false},
    {"ShaderPositionTexture", {{"a_position", 0}, {"a_texCoord", 2}}, true},
    {"ShaderPositionTexture_uColor", {{"a_position", 0}, {"a_texCoord", 2}}, true},
    {"ShaderPositionTextureA8Color", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, true},
    {"ShaderPosition_uColor", {{"a_position", 0}}, false},
    {"ShaderPositionLengthTextureColor", {{"a_position", 0}, {"a_texcoord", 2}, {"a_color", 1}}, false},
    {"Shader_ControlSwitch", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, false},
};

TEST_F(ShaderCacheTest, AllNineBuiltinProgramsLinkWithTheEngineAttributeIndices)
{
    GXShaderCache* cache = GXShaderCache::sharedShaderCache();
    for (const BuiltinCase& builtin : kBuiltins) {
        SCOPED_TRACE(builtin.key);
        GXGLProgram* program = cache->programForKey(builtin.key);
        ASSERT_NE(program, nullptr);
        ASSERT_NE(program->getProgram(), 0u);
        GLint linked = GL_FALSE;
        glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        for (const auto& [name, index] : builtin.attributes) {
            EXPECT_EQ(glGetAttribLocation(program->getProgram(), name), index) << name;
        }
        EXPECT_NE(program->m_pUniforms[kGXUniformMVPMatrix], -1);
        EXPECT_EQ(program->m_pUniforms[kGXUniformSampler] != -1, builtin.samplesTexture0);
        EXPECT_FALSE(program->m_bUsesTime);
        EXPECT_EQ(program->m_uVertShader, 0u);
        EXPECT_EQ(program->m_uFragShader, 0u);
    }
}

TEST_F(ShaderCacheTest, UnknownKeysGiveNull)
{
    GXShaderCache* cache = GXShaderCache::sharedShaderCache();
    EXPECT_EQ(cache->programForKey("ShaderPositionColour"), nullptr);
    EXPECT_EQ(cache->programForKey(""), nullptr);
}

TEST_F(ShaderCacheTest, ABadShaderTypeLeavesTheProgramUntouched)
{
    auto* program = new GXGLProgram();
    GXShaderCache::sharedShaderCache()->loadDefaultShader(program, kGXShaderType_MAX);
    EXPECT_EQ(program->getProgram(), 0u);
    program->release();
}

TEST_F(ShaderCacheTest, PurgingBuildsNewProgramsAndRetainedOnesStayValid)
{
    GXGLProgram* old = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionColor);
    old->retain();
    GXShaderCache::purgeSharedShaderCache();

    GXGLProgram* fresh = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionColor);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_NE(fresh->getProgram(), old->getProgram());
    EXPECT_TRUE(glIsProgram(old->getProgram()));
    old->release();
}

// A 64 by 64 strip with a colour at each corner, drawn at (32, 32) in a 128 by
// 128 framebuffer through the projection and model-view stacks.
TEST_F(ShaderCacheTest, PositionColorStripShowsItsCornerColours)
{
    test::GXTestFramebuffer framebuffer(128, 128);
    mtMat4 projection;
    mtMat4OrthographicProjection(&projection, 0, 128, 0, 128, -1, 1);
    mtGLMatrixMode(GL_PROJECTION);
    mtGLLoadIdentity();
    mtGLMultMatrix(&projection);
    mtGLMatrixMode(GL_MODELVIEW);
    mtGLLoadIdentity();
    mtGLTranslatef(32, 32, 0);

    const GLfloat positions[] = {0, 0, 64, 0, 0, 64, 64, 64};
    const GLubyte colours[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GXGLProgram* program = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionColor);
    framebuffer.drawFrames(2, [&] {
        program->use();
        program->setUniformsForBuiltins();
        gxGLBlendFunc(GL_ONE, GL_ZERO);
        gxGLEnableVertexAttribs(kGXVertexAttribFlag_Position | kGXVertexAttribFlag_Color);
        glVertexAttribPointer(kGXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(kGXVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    });

    EXPECT_TRUE(framebuffer.pixelNear(32, 32, {255, 0, 0, 255}, 6));
    EXPECT_TRUE(framebuffer.pixelNear(95, 32, {0, 255, 0, 255}, 6));
    EXPECT_TRUE(framebuffer.pixelNear(32, 95, {0, 0, 255, 255}, 6));
    EXPECT_TRUE(framebuffer.pixelNear(95, 95, {255, 255, 255, 255}, 6));
    // Outside the strip the clear colour stays.
    EXPECT_TRUE(framebuffer.pixelNear(31, 31, {0, 0, 0, 0}, 0));
    EXPECT_TRUE(framebuffer.pixelNear(96, 96, {0, 0, 0, 0}, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace gx
