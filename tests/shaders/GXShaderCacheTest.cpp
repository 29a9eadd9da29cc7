/*
 * Checks the shader cache's built-in programs. Each key must link with the engine's attribute
 * indices and expected uniforms, unknown keys and types must give nothing, and purging must build
 * fresh programs. Each program's stages must also produce the expected pixels. Drawing tests
 * render into a GXTestFramebuffer under the pixel projection from gxTestLoadPixelProjection, then
 * read pixels back with a tolerance. SetUp invalidates the GL state cache before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gxmath/gxmath.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "tests/harness/GXTestGL.h"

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

// One row per built-in key: each attribute name with the index it must have after linking, and
// whether the program has a sampler uniform.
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
        // programForKey builds a program the first time it is asked for, so this loop also covers
        // compiling each one.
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
        // The sampler location is -1 exactly for the rows marked as not sampling, such as
        // ShaderPositionColor.
        EXPECT_EQ(program->m_pUniforms[kGXUniformSampler] != -1, builtin.samplesTexture0);
        EXPECT_FALSE(program->m_bUsesTime);
        // Both shader names are zero after linking, so each program keeps only its linked GL
        // program.
        EXPECT_EQ(program->m_uVertShader, 0u);
        EXPECT_EQ(program->m_uFragShader, 0u);
    }
}

TEST_F(ShaderCacheTest, UnknownKeysGiveNull)
{
    GXShaderCache* cache = GXShaderCache::sharedShaderCache();
    // Lookup is exact: a near-miss spelling and the empty key both give null.
    EXPECT_EQ(cache->programForKey("ShaderPositionColour"), nullptr);
    EXPECT_EQ(cache->programForKey(""), nullptr);
}

TEST_F(ShaderCacheTest, ABadShaderTypeLeavesTheProgramUntouched)
{
    auto* program = new GXGLProgram();
    // An out-of-range type leaves the program without a GL program name.
    GXShaderCache::sharedShaderCache()->loadDefaultShader(program, kGXShaderType_MAX);
    EXPECT_EQ(program->getProgram(), 0u);
    // This program was never handed to the cache, so the test releases it itself.
    program->release();
}

TEST_F(ShaderCacheTest, PurgingBuildsNewProgramsAndRetainedOnesStayValid)
{
    GXGLProgram* old = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionColor);
    // The extra retain keeps the old program alive past the purge, which drops the cache's
    // references.
    old->retain();
    GXShaderCache::purgeSharedShaderCache();

    GXGLProgram* fresh = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionColor);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    // The fresh program has its own GL name, and the old GL program still exists because its
    // object is still alive.
    EXPECT_NE(fresh->getProgram(), old->getProgram());
    EXPECT_TRUE(glIsProgram(old->getProgram()));
    old->release();
}

// A 64 by 64 strip with a colour at each corner, drawn at (32, 32) in a 128 by
// 128 framebuffer through the projection and model-view stacks.
// A program is compiled when first asked for, and asking for one on the way
// to a draw leaves the program the caller had set up in use.
TEST_F(ShaderCacheTest, AProgramFirstAskedForLeavesTheOneInUse)
{
    // Purging first means neither program exists yet, so both are compiled inside this test.
    GXShaderCache::purgeSharedShaderCache();
    GXShaderCache* cache = GXShaderCache::sharedShaderCache();
    GXGLProgram* colour = cache->programForKey(kGXShader_PositionColor);
    ASSERT_NE(colour, nullptr);
    colour->use();
    // Building the texture program must not leave it current: afterwards GL_CURRENT_PROGRAM still
    // names the colour program.
    GXGLProgram* texture = cache->programForKey(kGXShader_PositionTexture);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->getProgram(), colour->getProgram());
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), colour->getProgram());
    // The second request returns the cached object instead of compiling again.
    EXPECT_EQ(cache->programForKey(kGXShader_PositionTexture), texture) << "compiled once";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderCacheTest, PositionColorStripShowsItsCornerColours)
{
    test::GXTestFramebuffer framebuffer(128, 128);
    // One unit per pixel, so after the translation the strip covers pixels 32 to 95 on both axes.
    test::gxTestLoadPixelProjection(128, 128);
    mtGLTranslatef(32, 32, 0);

    const GLfloat positions[] = {0, 0, 64, 0, 0, 64, 64, 64};
    const GLubyte colours[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GXGLProgram* program = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionColor);
    // The lambda sets up all the state it needs, so it does not depend on the program or arrays an
    // earlier draw left behind.
    framebuffer.drawFrames(2, [&] {
        program->use();
        program->setUniformsForBuiltins();
        // GL_ONE, GL_ZERO turns blending off in the state cache, so the pixels are the
        // interpolated vertex colours themselves.
        gxGLBlendFunc(GL_ONE, GL_ZERO);
        gxGLEnableVertexAttribs(kGXVertexAttribFlag_Position | kGXVertexAttribFlag_Color);
        glVertexAttribPointer(kGXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(kGXVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    });

    // Pixels 32 and 95 are the strip's edge pixels, each half a pixel from a vertex. Their colour
    // is close to that vertex's but not exact, and a tolerance of 6 allows for this.
    EXPECT_TRUE(framebuffer.pixelNear(32, 32, {255, 0, 0, 255}, 6));
    EXPECT_TRUE(framebuffer.pixelNear(95, 32, {0, 255, 0, 255}, 6));
    EXPECT_TRUE(framebuffer.pixelNear(32, 95, {0, 0, 255, 255}, 6));
    EXPECT_TRUE(framebuffer.pixelNear(95, 95, {255, 255, 255, 255}, 6));
    // Outside the strip the clear colour stays.
    EXPECT_TRUE(framebuffer.pixelNear(31, 31, {0, 0, 0, 0}, 0));
    EXPECT_TRUE(framebuffer.pixelNear(96, 96, {0, 0, 0, 0}, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// What each built-in program draws over an 8 by 8 framebuffer, blending off:
// a quad with one vertex colour, texture coordinates from (-1, -1) at the
// bottom left to (1, 1) at the top right, and a 1 by 1 texture of
// (255, 128, 64, 128) on unit 0, which every sampler reads.
struct BuiltinDrawCase {
    const char* key;
    // One colour shared by all four vertices; rows for programs without a colour attribute leave
    // it at zero.
    test::GXTestPixel vertexColour;
    const char* uniform;  // a float or a vec4 set before the draw, or null
    // One value for a float uniform or four for a vec4; the draw picks the setter by this size.
    std::vector<GLfloat> uniformValue;
    test::GXTestPixel centre;  // where the texture coordinate is near (0, 0)
    test::GXTestPixel corner;  // where it is near (-1, -1)
};

// For example, ShaderPositionTextureColor multiplies the vertex colour (128, 255, 255, 255) by the
// texel (255, 128, 64, 128), giving (128, 128, 64, 128). ShaderPosition_uColor turns 0.75 into
// 191.
const BuiltinDrawCase kBuiltinDraws[] = {
    {"ShaderPositionTextureColor", {128, 255, 255, 255}, nullptr, {}, {128, 128, 64, 128}, {128, 128, 64, 128}},
    // The texture's alpha (0.5) is above 0.25 and kept; at or below 0.75 it is discarded.
    {"ShaderPositionTextureColorAlphaTest",
     {255, 255, 255, 255},
     "GX_alpha_value",
     {0.25f},
     {255, 128, 64, 128},
     {255, 128, 64, 128}},
    {"ShaderPositionTextureColorAlphaTest",
     {255, 255, 255, 255},
     "GX_alpha_value",
     {0.75f},
     {0, 0, 0, 0},
     {0, 0, 0, 0}},
    {"ShaderPositionColor", {128, 255, 64, 255}, nullptr, {}, {128, 255, 64, 255}, {128, 255, 64, 255}},
    {"ShaderPositionTexture", {0, 0, 0, 0}, nullptr, {}, {255, 128, 64, 128}, {255, 128, 64, 128}},
    {"ShaderPositionTexture_uColor",
     {0, 0, 0, 0},
     "u_color",
     {1.0f, 0.5f, 1.0f, 1.0f},
     {255, 64, 64, 128},
     {255, 64, 64, 128}},
    // Colour from the vertex, alpha the vertex's times the texture's.
    {"ShaderPositionTextureA8Color", {128, 255, 255, 128}, nullptr, {}, {128, 255, 255, 64}, {128, 255, 255, 64}},
    {"ShaderPosition_uColor",
     {0, 0, 0, 0},
     "u_color",
     {0.25f, 0.5f, 0.75f, 1.0f},
     {64, 128, 191, 255},
     {64, 128, 191, 255}},
    // The colour premultiplied by its alpha inside the unit circle, nothing outside.
    {"ShaderPositionLengthTextureColor", {255, 128, 0, 128}, nullptr, {}, {128, 64, 0, 128}, {0, 0, 0, 0}},
    // Texture and mask are both unit 0: alpha is the texture's squared.
    {"Shader_ControlSwitch", {255, 255, 255, 255}, nullptr, {}, {255, 128, 64, 64}, {255, 128, 64, 64}},
};

TEST_F(ShaderCacheTest, EachBuiltinProgramDrawsWhatItsStagesSay)
{
    test::GXTestFramebuffer framebuffer(8, 8);
    // The quad covers the whole 8 by 8 framebuffer, so pixel (4, 4) is where the texture
    // coordinate is near (0, 0) and pixel (0, 0) is near (-1, -1).
    test::gxTestLoadPixelProjection(8, 8);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    gxGLBindTexture2D(texture);
    // With nearest filtering, a 1 by 1 texture gives its one texel everywhere. Coordinates outside
    // 0 to 1 read it too under GL's default repeat wrap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const GLubyte texel[4] = {255, 128, 64, 128};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);

    const GLfloat positions[] = {0, 0, 8, 0, 0, 8, 8, 8};
    const GLfloat texCoords[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    for (const BuiltinDrawCase& c : kBuiltinDraws) {
        SCOPED_TRACE(c.key);
        GXGLProgram* program = GXShaderCache::sharedShaderCache()->programForKey(c.key);
        ASSERT_NE(program, nullptr);
        // All four vertices share one colour, so the result does not depend on where in the quad a
        // pixel lies.
        const GLubyte colours[16] = {c.vertexColour.r, c.vertexColour.g, c.vertexColour.b, c.vertexColour.a,
                                     c.vertexColour.r, c.vertexColour.g, c.vertexColour.b, c.vertexColour.a,
                                     c.vertexColour.r, c.vertexColour.g, c.vertexColour.b, c.vertexColour.a,
                                     c.vertexColour.r, c.vertexColour.g, c.vertexColour.b, c.vertexColour.a};
        framebuffer.drawFrames(1, [&] {
            program->use();
            program->setUniformsForBuiltins();
            // The extra uniform is set after setUniformsForBuiltins, inside the frame, through the
            // program's own cache.
            if (c.uniform) {
                GLint location = glGetUniformLocation(program->getProgram(), c.uniform);
                ASSERT_NE(location, -1) << c.uniform;
                if (c.uniformValue.size() == 1) {
                    program->setUniformFloat(location, c.uniformValue[0]);
                } else {
                    program->setUniformFloat4(location, c.uniformValue[0], c.uniformValue[1], c.uniformValue[2],
                                              c.uniformValue[3]);
                }
            }
            gxGLBlendFunc(GL_ONE, GL_ZERO);
            // Bound inside each frame through the state cache, so the texture is on unit 0 for
            // every case.
            gxGLBindTexture2D(texture);
            // All three arrays are enabled for every program; a program that lacks an attribute
            // simply ignores that array.
            gxGLEnableVertexAttribs(kGXVertexAttribFlag_PosColorTex);
            glVertexAttribPointer(kGXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
            glVertexAttribPointer(kGXVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
            glVertexAttribPointer(kGXVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        });
        // A tolerance of 3 allows for rounding, as when 0.75 times 255, which is 191.25, is stored
        // as 191.
        EXPECT_TRUE(framebuffer.pixelNear(4, 4, c.centre, 3));
        EXPECT_TRUE(framebuffer.pixelNear(0, 0, c.corner, 3));
    }
    gxGLDeleteTexture(texture);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace gx
