/*
 * Checks that the gxGL state cache sends a call to GL only when it changes the cached value: the
 * program in use, the blend pair, the texture bound on each unit and the set of enabled vertex
 * arrays. A GXGLCallCounter counts the GL calls that get through, and integer and attribEnabled
 * read GL's own state to confirm it matches. SetUp invalidates the cache and then sets program 0
 * and no arrays, so every test starts from the same known state.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "engine/shaders/gxGLExtensions.h"
#include "engine/shaders/gxGLStateCache.h"
#include "tests/harness/GXGLCallCounter.h"
#include "tests/harness/GXTestGL.h"

namespace gx {
namespace {

using test::GXGLCall;
using test::GXGLCallCounter;

class GLStateCacheTest : public test::GXGLTest {
protected:
    void SetUp() override
    {
        test::GXGLTest::SetUp();
        gxGLInvalidateStateCache();
        // After invalidation these calls reach GL, so GL and the cache both end up with no arrays
        // enabled and program 0.
        gxGLEnableVertexAttribs(0);
        gxGLUseProgram(0);
        // Start without errors left over from earlier tests.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // Starts at -1 so that a query which writes nothing is not taken for 0.
    static GLint integer(GLenum name)
    {
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    }

    static bool attribEnabled(GLuint index)
    {
        GLint enabled = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        return enabled != 0;
    }
};

TEST_F(GLStateCacheTest, SameProgramReachesGLOnce)
{
    GLuint program = glCreateProgram();
    GXGLCallCounter calls;
    gxGLUseProgram(program);
    gxGLUseProgram(program);
    EXPECT_EQ(calls.count(GXGLCall::UseProgram), 1u);
    gxGLUseProgram(0);
    EXPECT_EQ(calls.count(GXGLCall::UseProgram), 2u);
    glDeleteProgram(program);
}

TEST_F(GLStateCacheTest, DeletingTheCurrentProgramForgetsIt)
{
    gxGLUseProgram(0);
    GXGLCallCounter calls;
    // Deleting program 0 clears the cached current program, so the next use of 0 is sent again:
    // one call of each kind.
    gxGLDeleteProgram(0);
    gxGLUseProgram(0);
    EXPECT_EQ(calls.count(GXGLCall::DeleteProgram), 1u);
    EXPECT_EQ(calls.count(GXGLCall::UseProgram), 1u);
}

TEST_F(GLStateCacheTest, OneZeroSwitchesBlendingOffAndOtherPairsOn)
{
    GXGLCallCounter calls;
    // GL_ONE, GL_ZERO is treated as no blending: only glDisable(GL_BLEND) is sent, and the factors
    // are not.
    gxGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(calls.count(GXGLCall::Disable), 1u);
    EXPECT_EQ(calls.count(GXGLCall::BlendFunc), 0u);

    // Any other pair turns blending on and sends the factors.
    gxGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(calls.count(GXGLCall::BlendFunc), 1u);

    calls.reset();
    gxGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Repeating the pair costs nothing, not even a glEnable.
    EXPECT_EQ(calls.total(), 0u);

    // The pair is compared as a whole: one changed factor is a change.
    gxGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(calls.count(GXGLCall::BlendFunc), 1u);
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
}

TEST_F(GLStateCacheTest, TextureBindsAreCachedPerUnit)
{
    GLuint textures[2];
    glGenTextures(2, textures);
    GXGLCallCounter calls;
    gxGLBindTexture2D(textures[0]);
    gxGLBindTexture2D(textures[0]);
    EXPECT_EQ(calls.count(GXGLCall::BindTexture), 1u);

    gxGLBindTexture2DN(3, textures[1]);
    gxGLBindTexture2DN(3, textures[1]);
    EXPECT_EQ(calls.count(GXGLCall::BindTexture), 2u);
    // gxGLBindTexture2DN makes GL_TEXTURE3 the active unit before it binds.
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(textures[1]));

    // Unit 0 still holds its texture: binding it again is free, even though
    // the active unit is now 3 (the active unit is not cached).
    gxGLBindTexture2D(textures[0]);
    EXPECT_EQ(calls.count(GXGLCall::BindTexture), 2u);
    glDeleteTextures(2, textures);
    // Invalidated because the cache still records the names that were just deleted.
    gxGLInvalidateStateCache();
}

TEST_F(GLStateCacheTest, ANewTextureWithADeletedOnesNameStillBinds)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    gxGLBindTexture2D(texture);
    // gxGLDeleteTexture must drop the cached binding, or the next bind of the same name would be
    // skipped.
    gxGLDeleteTexture(texture);

    // GL ES makes a new texture for a free name at its first bind, just as
    // when a driver hands the freed name out again.
    GXGLCallCounter calls;
    gxGLBindTexture2D(texture);
    EXPECT_EQ(calls.count(GXGLCall::BindTexture), 1u);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(texture));
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gxGLDeleteTexture(texture);
}

TEST_F(GLStateCacheTest, EnablingTheSameAttributesTwiceCostsNothing)
{
    GXGLCallCounter calls;
    gxGLEnableVertexAttribs(kGXVertexAttribFlag_PosColorTex);
    // Three flags give three glEnableVertexAttribArray calls, one for each array.
    EXPECT_EQ(calls.count(GXGLCall::EnableVertexAttribArray), 3u);
    calls.reset();
    gxGLEnableVertexAttribs(kGXVertexAttribFlag_PosColorTex);
    EXPECT_EQ(calls.total(), 0u);

    gxGLEnableVertexAttribs(kGXVertexAttribFlag_Position);
    // Going down to position alone disables colour and texture coordinates and leaves position as
    // it was.
    EXPECT_EQ(calls.count(GXGLCall::DisableVertexAttribArray), 2u);
    EXPECT_EQ(calls.count(GXGLCall::EnableVertexAttribArray), 0u);
    EXPECT_TRUE(attribEnabled(kGXVertexAttrib_Position));
    EXPECT_FALSE(attribEnabled(kGXVertexAttrib_Color));
    EXPECT_FALSE(attribEnabled(kGXVertexAttrib_TexCoords));
}

TEST_F(GLStateCacheTest, SwitchingAttributeSetsTouchesOnlyTheArraysThatDiffer)
{
    const unsigned int position = kGXVertexAttribFlag_Position;
    const unsigned int color = kGXVertexAttribFlag_Color;
    const unsigned int texCoords = kGXVertexAttribFlag_TexCoords;
    struct Step {
        unsigned int flags;
        unsigned int enables;
        unsigned int disables;
    };
    // Each row gives new flags and how many arrays must switch on and off compared with the row
    // before. From position|color to color|texCoords, texCoords is enabled and position disabled:
    // 1 and 1.
    const Step steps[] = {
        {position | color, 2, 0}, {color | texCoords, 1, 1}, {texCoords, 0, 1}, {position | texCoords, 1, 0}, {0, 0, 2},
        {texCoords | 8, 1, 0},  // bits above the three are ignored
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        GXGLCallCounter calls;
        gxGLEnableVertexAttribs(steps[i].flags);
        EXPECT_EQ(calls.count(GXGLCall::EnableVertexAttribArray), steps[i].enables) << "step " << i;
        EXPECT_EQ(calls.count(GXGLCall::DisableVertexAttribArray), steps[i].disables) << "step " << i;
        EXPECT_EQ(attribEnabled(kGXVertexAttrib_Position), (steps[i].flags & position) != 0) << "step " << i;
        EXPECT_EQ(attribEnabled(kGXVertexAttrib_Color), (steps[i].flags & color) != 0) << "step " << i;
        EXPECT_EQ(attribEnabled(kGXVertexAttrib_TexCoords), (steps[i].flags & texCoords) != 0) << "step " << i;
    }
}

TEST_F(GLStateCacheTest, EnablingAttributesReturnsToTheDefaultVertexArray)
{
    ASSERT_TRUE(gxGLHasVertexArrayObjects()) << "Mesa offers GL_OES_vertex_array_object";
    GLuint vao = 0;
    gxGLGenVertexArrays(1, &vao);
    gxGLEnableVertexAttribs(kGXVertexAttribFlag_Position);
    // A newly generated vertex array is bound here, so the enables made on the default array are
    // no longer visible.
    gxGLBindVAO(vao);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), GLint(vao));
    EXPECT_FALSE(attribEnabled(kGXVertexAttrib_Position)) << "a new vertex array starts with nothing enabled";

    GXGLCallCounter calls;
    // The flags match the cache, yet the binding goes back to 0 while the counter records no call.
    // The return to the default vertex array is not one of the counted calls, and position,
    // enabled there earlier, is still on.
    gxGLEnableVertexAttribs(kGXVertexAttribFlag_Position);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), 0);
    EXPECT_TRUE(attribEnabled(kGXVertexAttrib_Position));
    EXPECT_EQ(calls.total(), 0u);
    gxGLDeleteVertexArrays(1, &vao);
}

TEST_F(GLStateCacheTest, AfterInvalidationEveryOperationReachesGLAgain)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // The same four operations run twice; the second run is answered entirely from the cache.
    auto drawState = [texture] {
        gxGLUseProgram(0);
        gxGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gxGLBindTexture2D(texture);
        gxGLEnableVertexAttribs(kGXVertexAttribFlag_PosColorTex);
    };
    drawState();
    GXGLCallCounter calls;
    drawState();
    EXPECT_EQ(calls.total(), 0u);

    gxGLInvalidateStateCache();
    drawState();
    // After invalidation each operation reaches GL once, and all three arrays are enabled again.
    EXPECT_EQ(calls.count(GXGLCall::UseProgram), 1u);
    EXPECT_EQ(calls.count(GXGLCall::BlendFunc), 1u);
    EXPECT_EQ(calls.count(GXGLCall::BindTexture), 1u);
    EXPECT_EQ(calls.count(GXGLCall::EnableVertexAttribArray), 3u);
    gxGLDeleteTexture(texture);
}

// A reset in a live context (a director purged and made again) does not know
// what the last draw left behind: a vertex array still bound, arrays still
// enabled. A client-memory draw after it must not write into that vertex
// array, nor leave an array on that it did not ask for.
TEST_F(GLStateCacheTest, AfterInvalidationNothingLeftBehindIsTakenForTheDefault)
{
    ASSERT_TRUE(gxGLHasVertexArrayObjects()) << "Mesa offers GL_OES_vertex_array_object";
    GLuint vao = 0;
    gxGLGenVertexArrays(1, &vao);
    gxGLBindVAO(vao);
    gxGLInvalidateStateCache();
    // After invalidation the cache does not know that a vertex array is bound, yet enabling arrays
    // still returns GL to array 0.
    gxGLEnableVertexAttribs(kGXVertexAttribFlag_PosColorTex);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), 0);
    gxGLBindVertexArray(vao);
    // The vertex array is bound again only to inspect it: the enables went to the default array,
    // not to this one.
    EXPECT_FALSE(attribEnabled(kGXVertexAttrib_Position)) << "the found vertex array is left as it was";
    gxGLBindVertexArray(0);
    gxGLDeleteVertexArrays(1, &vao);

    gxGLInvalidateStateCache();
    // Only position ends up on. Colour and texture coordinates, enabled in the default array
    // earlier in this test, are switched off even though the cache had forgotten them.
    gxGLEnableVertexAttribs(kGXVertexAttribFlag_Position);
    EXPECT_TRUE(attribEnabled(kGXVertexAttrib_Position));
    EXPECT_FALSE(attribEnabled(kGXVertexAttrib_Color));
    EXPECT_FALSE(attribEnabled(kGXVertexAttrib_TexCoords));
}

TEST(GLStateCacheDeathTest, TextureUnitSixteenStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Texture unit 16 aborts with this message instead of binding.
    EXPECT_DEATH(gxGLBindTexture2DN(16, 1), "textureUnit is too big");
}

}  // namespace
}  // namespace gx
