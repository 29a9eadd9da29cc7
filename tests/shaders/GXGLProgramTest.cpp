/*
 * Checks how GXGLProgram caches uniform values so that unchanged ones are not sent to GL, how the
 * built-in matrix, time and random uniforms are filled, and how compile and link failures behave.
 * Programs come from makeProgram (the test's own sources, linked and located) or makeBuiltin (the
 * shader cache's default sources). Both helpers put them in m_programs for TearDown to release.
 * GXGLCallCounter counts the GL calls made from its construction until reset, and SetUp
 * invalidates the GL state cache so state cached by an earlier test is not trusted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/gxmath/gxmath.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/support/GXRandom.h"
#include "tests/harness/GXGLCallCounter.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTestGL.h"

namespace gx {
namespace {

using test::GXGLCall;
using test::GXGLCallCounter;

// GX_MVPMatrix is not declared in this source, so it must come from text the program adds in front
// of it before compiling.
const GLchar* kPlainVertex = R"(
attribute vec4 a_position;
void main() { gl_Position = GX_MVPMatrix * a_position; }
)";

const GLchar* kPlainFragment = R"(
void main() { gl_FragColor = vec4(1.0); }
)";

class GLProgramTest : public test::GXGLTest {
protected:
    void SetUp() override
    {
        test::GXGLTest::SetUp();
        gxGLInvalidateStateCache();
    }

    void TearDown() override
    {
        // Releases every program made by the helpers or pushed by a test, including those whose
        // initialisation failed.
        for (GXGLProgram* program : m_programs) {
            program->release();
        }
    }

    // A linked program with its uniforms located and an empty uniform cache
    // apart from the sampler.
    GXGLProgram* makeProgram(const GLchar* vertex, const GLchar* fragment)
    {
        auto* program = new GXGLProgram();
        m_programs.push_back(program);
        // EXPECT_TRUE is used because ASSERT cannot return a value from this function: a failure
        // is reported and the program is still returned.
        EXPECT_TRUE(program->initWithVertexShaderByteArray(vertex, fragment));
        // The position attribute must be bound before link, because GL takes bound attribute
        // locations only at link time.
        program->bindAttribute(kGXAttributeNamePosition, kGXVertexAttrib_Position);
        EXPECT_TRUE(program->link());
        // Locates the built-in uniforms. As the comment above says, this also sets the sampler,
        // which leaves that value in the uniform cache.
        program->updateUniforms();
        return program;
    }

    GXGLProgram* makeBuiltin(int type)
    {
        auto* program = new GXGLProgram();
        m_programs.push_back(program);
        // Compiles, links and locates uniforms for the given built-in type. The shader cache tests
        // show that an out-of-range type leaves the program without a GL name.
        GXShaderCache::sharedShaderCache()->loadDefaultShader(program, type);
        return program;
    }

    static std::vector<GLfloat> uniformValues(GXGLProgram* program, GLint location, size_t count)
    {
        // Prefilled with -1 so that a failed read cannot pass for an expected zero.
        std::vector<GLfloat> values(count, -1.0f);
        // Reads straight from GL rather than from the program's cache, so the test sees what GL
        // really holds.
        glGetUniformfv(program->getProgram(), location, values.data());
        return values;
    }

    std::vector<GXGLProgram*> m_programs;
};

TEST_F(GLProgramTest, AnUnchangedUniformIsNotSentAgain)
{
    GXGLProgram* program = makeBuiltin(kGXShaderType_Position_uColor);
    GLint color = glGetUniformLocation(program->getProgram(), "u_color");
    GLint pointSize = glGetUniformLocation(program->getProgram(), "u_pointSize");
    ASSERT_NE(color, -1);
    ASSERT_NE(pointSize, -1);
    const GLfloat red[4] = {1, 0, 0, 1};
    const GLfloat green[4] = {0, 1, 0, 1};

    GXGLCallCounter calls;
    program->setUniformFloat4Array(color, red, 1);
    // The repeated red is found in the cache and skipped, so only one Uniform4fv reaches GL.
    program->setUniformFloat4Array(color, red, 1);
    EXPECT_EQ(calls.count(GXGLCall::Uniform4fv), 1u);
    program->setUniformFloat4Array(color, green, 1);
    EXPECT_EQ(calls.count(GXGLCall::Uniform4fv), 2u);
    // GL now holds green, which shows that the changed value got through and not only the count.
    EXPECT_EQ(uniformValues(program, color, 4), std::vector<GLfloat>(green, green + 4));

    program->setUniformFloat(pointSize, 3);
    program->setUniformFloat(pointSize, 3);
    EXPECT_EQ(calls.count(GXGLCall::Uniform1f), 1u);

    // The sampler was set to unit 0 when the uniforms were located.
    program->setUniformInt(program->m_pUniforms[kGXUniformSampler], 0);
    EXPECT_EQ(calls.count(GXGLCall::Uniform1i), 0u);

    calls.reset();
    // Location -1 is what GL reports for a missing uniform. Every setter, including a matrix array
    // with count 0, drops it before any GL call.
    program->setUniformFloat4(-1, 1, 2, 3, 4);
    program->setUniformFloat(-1, 1);
    program->setUniformInt(-1, 1);
    program->setUniformMatrix4Array(-1, red, 0);
    EXPECT_EQ(calls.total(), 0u) << "location -1 never reaches GL";
}

TEST_F(GLProgramTest, EveryChangeReachesGLAndEachProgramKeepsItsOwnValues)
{
    GXGLProgram* first = makeBuiltin(kGXShaderType_Position_uColor);
    GXGLProgram* second = makeBuiltin(kGXShaderType_Position_uColor);
    const GLint color = glGetUniformLocation(first->getProgram(), "u_color");
    ASSERT_NE(color, -1);
    // Both programs use the same location, so a cache keyed only by location would mix their
    // values up; the steps below show that each program keeps its own.
    ASSERT_EQ(glGetUniformLocation(second->getProgram(), "u_color"), color) << "both programs share the location";
    const std::vector<GLfloat> red = {1, 0, 0, 1};
    const std::vector<GLfloat> green = {0, 1, 0, 1};

    struct Step {
        GXGLProgram* program;
        const std::vector<GLfloat>* value;
        bool reachesGL;
    };
    // Each step calls use() and then sets one value. reachesGL is false only when that program's
    // own cache already holds the value: step 3 sends red to second even though first's last value
    // is also red.
    const Step steps[] = {
        {first, &red, true},    {first, &green, true}, {first, &red, true},   // back to an earlier value
        {second, &red, true},   {second, &red, false}, {first, &red, false},  // the other program's red is its own
        {second, &green, true}, {first, &red, false},  {first, &green, true},
    };
    // GL starts every uniform at zero.
    std::map<GXGLProgram*, std::vector<GLfloat>> expected = {{first, {0, 0, 0, 0}}, {second, {0, 0, 0, 0}}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        GXGLCallCounter calls;
        step.program->use();
        step.program->setUniformFloat4Array(color, step.value->data(), 1);
        // The counter is made fresh inside the loop, so each step counts only its own calls.
        EXPECT_EQ(calls.count(GXGLCall::Uniform4fv), step.reachesGL ? 1u : 0u) << "step " << i;
        expected[step.program] = *step.value;
        for (GXGLProgram* program : {first, second}) {
            // Both programs are read after every step, so a value sent to the wrong program would
            // show up in the other program's expected row.
            EXPECT_EQ(uniformValues(program, color, 4), expected[program]) << "step " << i;
        }
    }
}

TEST_F(GLProgramTest, ALocationPastTheCachedRangeIsSentEveryTime)
{
    GXGLProgram* program = makeProgram(kPlainVertex, kPlainFragment);
    const GLfloat value = 1;
    // 5000 and 1 << 30 lie past the range the cache tracks, so a repeated value is not recognised
    // there.
    for (GLint location : {5000, 1 << 30}) {
        // A true result means the value counts as changed and must be sent to GL.
        EXPECT_TRUE(program->updateUniformCache(location, &value, sizeof(value)));
        EXPECT_TRUE(program->updateUniformCache(location, &value, sizeof(value))) << location;
    }
}

TEST_F(GLProgramTest, ALargerValueForTheSameLocationReplacesTheStoredCopy)
{
    GXGLProgram* program = makeProgram(R"(
attribute vec4 a_position;
uniform vec4 u_values[2];
void main() { gl_Position = GX_MVPMatrix * a_position + u_values[0] + u_values[1]; }
)",
                                       kPlainFragment);
    GLint values = glGetUniformLocation(program->getProgram(), "u_values");
    ASSERT_NE(values, -1);
    const GLfloat one[4] = {1, 2, 3, 4};
    const GLfloat two[8] = {1, 2, 3, 4, 5, 6, 7, 8};

    GXGLCallCounter calls;
    // Stored values are compared by size as well as bytes. One vec4 is 16 bytes and two are 32, so
    // the second call is a change and its copy replaces the first.
    program->setUniformFloat4Array(values, one, 1);
    program->setUniformFloat4Array(values, two, 2);
    program->setUniformFloat4Array(values, two, 2);
    // The third call matches the 32 stored bytes and is skipped, which leaves two calls.
    EXPECT_EQ(calls.count(GXGLCall::Uniform4fv), 2u);
    // Back to the shorter value: its size differs, so it is a change too.
    program->setUniformFloat4Array(values, one, 1);
    EXPECT_EQ(calls.count(GXGLCall::Uniform4fv), 3u);
}

TEST_F(GLProgramTest, BuiltinMatricesAreSentOnlyWhenTheyChange)
{
    GXGLProgram* program = makeBuiltin(kGXShaderType_PositionColor);
    // The model-view stack is set to identity so that the first call sends a known product.
    mtGLMatrixMode(GL_MODELVIEW);
    mtGLLoadIdentity();
    program->use();

    GXGLCallCounter calls;
    program->setUniformsForBuiltins();
    // Records whatever the first call sent, projection and product together, so that later counts
    // are measured from it.
    const unsigned int first = calls.count(GXGLCall::UniformMatrix4fv);
    EXPECT_GE(first, 1u) << "at least the product is used";
    program->setUniformsForBuiltins();
    EXPECT_EQ(calls.count(GXGLCall::UniformMatrix4fv), first);

    // Translating by (10, 20) changes only the model-view stack, so exactly one more matrix upload
    // is expected.
    mtGLTranslatef(10, 20, 0);
    program->setUniformsForBuiltins();
    EXPECT_EQ(calls.count(GXGLCall::UniformMatrix4fv), first + 1) << "the product changes, the projection does not";
    std::vector<GLfloat> mvp = uniformValues(program, program->m_pUniforms[kGXUniformMVPMatrix], 16);
    // In GL's column-major layout, elements 12 and 13 hold the x and y translation, so the upload
    // carried the 10 and 20.
    EXPECT_EQ(mvp[12], 10.0f);
    EXPECT_EQ(mvp[13], 20.0f);
}

TEST_F(GLProgramTest, BuiltinMatricesFollowTheStacksAcrossProgramSwitches)
{
    GXGLProgram* first = makeBuiltin(kGXShaderType_PositionColor);
    GXGLProgram* second = makeBuiltin(kGXShaderType_PositionColor);
    mtGLMatrixMode(GL_PROJECTION);
    mtGLLoadIdentity();
    mtMat4 projection;
    mtMat4OrthographicProjection(&projection, 0, 100, 0, 50, -1, 1);
    // The 100 by 50 orthographic projection is set once; only the model-view changes from step to
    // step.
    mtGLMultMatrix(&projection);
    mtGLMatrixMode(GL_MODELVIEW);

    struct Step {
        GXGLProgram* program;
        float x, y;
        bool reachesGL;
    };
    // Step 2 gives first (10, 0) again. Second sent (0, 20) in between, but first still holds its
    // own product, so nothing reaches GL.
    const Step steps[] = {
        {first, 10, 0, true}, {second, 0, 20, true},  {first, 10, 0, false},  // each remembers its own product
        {first, 0, 20, true}, {second, 0, 20, false}, {second, 50, 25, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        // Each step rebuilds the model-view from identity so that translations do not add up.
        mtGLLoadIdentity();
        mtGLTranslatef(step.x, step.y, 0);
        GXGLCallCounter calls;
        step.program->use();
        step.program->setUniformsForBuiltins();
        EXPECT_EQ(calls.count(GXGLCall::UniformMatrix4fv), step.reachesGL ? 1u : 0u) << "step " << i;
        // The orthographic projection of 100 by 50 maps (x, y) to (x / 50 - 1, y / 25 - 1).
        const std::vector<GLfloat> mvp =
            uniformValues(step.program, step.program->m_pUniforms[kGXUniformMVPMatrix], 16);
        // 2 / 100 = 0.02 and 2 / 50 = 0.04 are the projection's x and y scales, and translation
        // does not change them.
        EXPECT_FLOAT_EQ(mvp[0], 0.02f) << "step " << i;
        EXPECT_FLOAT_EQ(mvp[5], 0.04f) << "step " << i;
        // For example, step 5's (50, 25) maps to 50 / 50 - 1 = 0 and 25 / 25 - 1 = 0, the centre
        // of the view.
        EXPECT_FLOAT_EQ(mvp[12], step.x / 50 - 1) << "step " << i;
        EXPECT_FLOAT_EQ(mvp[13], step.y / 25 - 1) << "step " << i;
    }
}

TEST_F(GLProgramTest, TimeUniformsFollowTheDirectorsFramesWithOneSineAndOneCosine)
{
    GXGLProgram* program = makeProgram(R"(
attribute vec4 a_position;
void main() { gl_Position = GX_MVPMatrix * a_position + GX_Time + GX_SinTime + GX_CosTime; }
)",
                                       kPlainFragment);
    ASSERT_TRUE(program->m_bUsesTime);
    GXDirector* director = GXDirector::sharedDirector();
    director->setAnimationInterval(0.25);
    // The director's frame count carries over from earlier tests in the process, so only enough
    // frames to reach a total of 8 are drawn.
    const unsigned int frames = 8 - director->getTotalFrames();
    for (unsigned int i = 0; i < frames; ++i) {
        director->drawScene();
    }
    ASSERT_EQ(director->getTotalFrames(), 8u);
    // 8 frames at 0.25 s each give t = 2 s, the time the expected values are built from.
    const float t = 2.0f;
    program->use();
    program->setUniformsForBuiltins();

    auto expectValues = [&](int uniform, std::vector<GLfloat> expected) {
        std::vector<GLfloat> actual = uniformValues(program, program->m_pUniforms[uniform], 4);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(actual[i], expected[i]) << "uniform " << uniform << " component " << i;
        }
    };
    // With t = 2, GX_Time is (0.2, 2, 4, 8).
    expectValues(kGXUniformTime, {t / 10, t, 2 * t, 4 * t});
    // Only w is a real sine: with t = 2 the values are (0.25, 0.5, 1, sin 2), and GX_CosTime is
    // the same with cos 2.
    expectValues(kGXUniformSinTime, {t / 8, t / 4, t / 2, std::sin(t)});
    expectValues(kGXUniformCosTime, {t / 8, t / 4, t / 2, std::cos(t)});
    // The shared director is purged at the end, because this test changed its animation interval
    // and frame count.
    director->purgeDirector();
}

TEST_F(GLProgramTest, RandomValuesAreFourFreshDrawsInComponentOrder)
{
    GXGLProgram* program = makeProgram(R"(
attribute vec4 a_position;
void main() { gl_Position = GX_MVPMatrix * a_position + GX_Random01; }
)",
                                       kPlainFragment);
    program->use();
    // Two seeds show that the values follow the generator rather than being fixed.
    for (uint32_t seed : {5u, 6u}) {
        gxRandomSeed(seed);
        std::vector<GLfloat> expected;
        // Draws four values in order, then reseeds so that setUniformsForBuiltins draws the same
        // four. A match shows the uniform takes exactly four fresh draws, in x, y, z, w order.
        for (int i = 0; i < 4; ++i) {
            expected.push_back(gxRandom01());
        }
        gxRandomSeed(seed);
        program->setUniformsForBuiltins();
        EXPECT_EQ(uniformValues(program, program->m_pUniforms[kGXUniformRandom01], 4), expected) << "seed " << seed;
    }
}

TEST_F(GLProgramTest, ANullSourceLeavesItsShaderOut)
{
    auto* program = new GXGLProgram();
    m_programs.push_back(program);
    // A null vertex source still initialises: only the fragment shader is compiled and attached.
    ASSERT_TRUE(program->initWithVertexShaderByteArray(nullptr, kPlainFragment));
    EXPECT_EQ(program->m_uVertShader, 0u);
    EXPECT_NE(program->m_uFragShader, 0u);
    GLint attached = 0;
    glGetProgramiv(program->getProgram(), GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 1);
    // Link output is captured. Only the shader cleanup is checked, not whether linking without a
    // vertex stage succeeds.
    test::GXLogCapture log;
    program->link();
    // Linking deletes the attached shader and zeroes its name, just as the built-in programs end
    // with both names at 0.
    EXPECT_EQ(program->m_uFragShader, 0u);
}

TEST_F(GLProgramTest, AFailedLinkIsLoggedAndLeavesNoProgram)
{
    auto* program = new GXGLProgram();
    m_programs.push_back(program);
    // The fragment stage reads a varying the vertex stage never declares.
    ASSERT_TRUE(program->initWithVertexShaderByteArray(kPlainVertex, R"(
varying vec4 v_missing;
void main() { gl_FragColor = v_missing; }
)"));
    GLuint name = program->getProgram();
    test::GXLogCapture log;
    // A failed link deletes the GL program, zeroes the stored name, logs the old name and also
    // clears the shaders.
    EXPECT_FALSE(program->link());
    EXPECT_EQ(program->getProgram(), 0u);
    EXPECT_FALSE(glIsProgram(name));
    EXPECT_TRUE(log.contains("gx: ERROR: Failed to link program: " + std::to_string(name)));
    EXPECT_EQ(program->m_uVertShader, 0u);
}

TEST_F(GLProgramTest, AShaderThatDoesNotCompileStopsTheProgram)
{
    // The threadsafe style re-runs the test binary for the child instead of forking a process that
    // holds a live GL context.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* program = new GXGLProgram();
    m_programs.push_back(program);
    // A compile failure aborts the process rather than returning false, so it can only be tested
    // as a death.
    EXPECT_DEATH(program->initWithVertexShaderByteArray("void main() { gl_Position = nothing; }", kPlainFragment),
                 "Failed to compile shader");
}

}  // namespace
}  // namespace gx
