/*
 * Checks how the director and its view fit a 960 by 640 design area into the frame and map points
 * through that fit. The areas covered are the resolution policies, viewport and scissor
 * conversion, the view name limit, the 2D and 3D projection matrices, turning view points into GL
 * points, and the configured defaults. Most tests loop over a table of cases under SCOPED_TRACE,
 * so a failure names its case.
 */
#include "tests/director/DirectorFixture.h"

#include <string>

#include "engine/gxmath/src/GL/matrix.h"
#include "engine/gxmath/src/mat4.h"
#include "engine/textures/GXTexture2D.h"
#include "tests/harness/GXLogCapture.h"

namespace gx::test {
namespace {

using DirectorViewTest = DirectorTest;

// Rects come out of float scale arithmetic (for example 1136/960), so each field is compared
// within 1e-3 rather than exactly.
void expectRectNear(const GXRect& actual, const GXRect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

// One row per policy: the frame set, the expected scales, the viewport in frame pixels and the
// design size the view ends up with.
struct PolicyCase {
    const char* name;
    ResolutionPolicy policy;
    GXSize frame;
    float scaleX, scaleY;
    GXRect viewport;
    GXSize design;
};

TEST_F(DirectorViewTest, DesignResolutionPoliciesFitTheFrame)
{
    // Show all with frame 1136x640 scales by the smaller ratio, 1, and centres 960 wide at x =
    // (1136-960)/2 = 88. No border on 1136x1136 scales by the larger ratio, 1136/640 = 1.775:
    // 960*1.775 = 1704 wide at x = (1136-1704)/2 = -284. Fixed height and fixed width stretch the
    // free side of the design to the frame.
    const PolicyCase cases[] = {
        {"exact fit", kResolutionExactFit, {1136, 640}, 1136.0f / 960, 1, {0, 0, 1136, 640}, {960, 640}},
        {"no border",
         kResolutionNoBorder,
         {1136, 1136},
         1136.0f / 640,
         1136.0f / 640,
         {-284, 0, 1704, 1136},
         {960, 640}},
        {"show all", kResolutionShowAll, {1136, 640}, 1, 1, {88, 0, 960, 640}, {960, 640}},
        {"fixed height", kResolutionFixedHeight, {1136, 640}, 1, 1, {0, 0, 1136, 640}, {1136, 640}},
        {"fixed width", kResolutionFixedWidth, {960, 700}, 1, 1, {0, 0, 960, 700}, {960, 700}},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_view.setFrameSize(c.frame.width, c.frame.height);
        m_view.setDesignResolutionSize(960, 640, c.policy);
        EXPECT_FLOAT_EQ(m_view.getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(m_view.getScaleY(), c.scaleY);
        expectRectNear(m_view.getViewPortRect(), c.viewport);
        EXPECT_TRUE(m_view.getDesignResolutionSize().equals(c.design));
        EXPECT_TRUE(m_pDirector->getWinSize().equals(c.design)) << "the director follows the design size";
    }
    // Covering the frame hides a band of the design area: the visible part is
    // the frame seen through the scale, centred.
    EXPECT_TRUE(m_view.getVisibleSize().equals(GXSize(960, 700)));
    // Visible width is 1136/1.775 = 640, centred in the 960 design width at x = (960-640)/2 = 160.
    m_view.setFrameSize(1136, 1136);
    m_view.setDesignResolutionSize(960, 640, kResolutionNoBorder);
    EXPECT_NEAR(m_view.getVisibleSize().width, 640, 1e-3);
    EXPECT_NEAR(m_view.getVisibleOrigin().x, 160, 1e-3);
    EXPECT_NEAR(m_view.getVisibleOrigin().y, 0, 1e-3);
}

TEST_F(DirectorViewTest, ZeroOrUnknownDesignSizes)
{
    // A zero design side leaves the policy unknown, while passing the unknown policy itself is a
    // fatal precondition.
    m_view.setDesignResolutionSize(0, 640, kResolutionShowAll);
    EXPECT_EQ(m_view.getResolutionPolicy(), kResolutionUnKnown);
    EXPECT_DEATH(m_view.setDesignResolutionSize(960, 640, kResolutionUnKnown), "should set resolutionPolicy");
}

TEST_F(DirectorViewTest, ViewportAndScissorMapPointsThroughTheFit)
{
    m_view.setFrameSize(1136, 640);
    m_view.setDesignResolutionSize(960, 640, kResolutionShowAll);
    // At show-all scale 1, design x 0 lands on frame pixel 88.
    m_view.setViewPortInPoints(0, 0, 960, 640);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 88);
    EXPECT_EQ(viewport[2], 960);

    // x becomes 10.7*1 + 88 = 98.7, stored as 98, and reading it back through the fit gives 10
    // points.
    m_view.setScissorInPoints(10.7f, 20, 30, 40);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 98) << "truncated toward zero";
    const GXRect back = m_view.getScissorRect();
    EXPECT_TRUE(back.equals(GXRect(10, 20, 30, 40)));

    // The scissor flag is read from GL state, so enabling it directly is seen.
    EXPECT_FALSE(m_view.isScissorEnabled());
    glEnable(GL_SCISSOR_TEST);
    EXPECT_TRUE(m_view.isScissorEnabled());
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(DirectorViewTest, ViewNameKeepsFiftyCharacters)
{
    // An empty name is ignored and the previous one stays, while a longer name is cut to 50
    // characters.
    m_view.setViewName("main");
    m_view.setViewName("");
    EXPECT_STREQ(m_view.getViewName(), "main");
    m_view.setViewName(std::string(80, 'v').c_str());
    EXPECT_EQ(std::string(m_view.getViewName()), std::string(50, 'v'));
}

// entry indexes the 4x4 matrix column-major (12 to 14 hold the translation), and mode picks the
// projection or model-view stack.
struct ProjectionCase {
    const char* name;
    int kind;
    int entry;
    unsigned int mode;
    float expected;
};

TEST_F(DirectorViewTest, ProjectionsBuildTheirMatrices)
{
    // The 3D eye distance for a 640 high design, about 553.3.
    const float zeye = 640 / 1.1566f;
    // 2D is orthographic: 2/width in x, a depth span of 2048, origin shifted to -1 and an identity
    // model-view. 3D puts -1 in entry 11 for the perspective divide and moves the eye to the
    // design centre x = 480.
    const ProjectionCase cases[] = {
        {"2D x scale", kGXDirectorProjection2D, 0, GL_PROJECTION, 2.0f / 960},
        {"2D depth", kGXDirectorProjection2D, 10, GL_PROJECTION, -2.0f / 2048},
        {"2D origin", kGXDirectorProjection2D, 12, GL_PROJECTION, -1},
        {"2D model-view", kGXDirectorProjection2D, 12, GL_MODELVIEW, 0},
        {"3D perspective", kGXDirectorProjection3D, 11, GL_PROJECTION, -1},
        {"3D eye x", kGXDirectorProjection3D, 12, GL_MODELVIEW, -480},
        {"3D eye z", kGXDirectorProjection3D, 14, GL_MODELVIEW, -zeye},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDirector->setProjection(c.kind);
        mtMat4 matrix;
        mtGLGetMatrix(c.mode, &matrix);
        EXPECT_NEAR(matrix.mat[c.entry], c.expected, 1e-3);
        EXPECT_EQ(m_pDirector->getProjection(), c.kind);
    }

    // The custom projection and the unknown value 7 both leave the projection matrix as it was.
    // The value 7 is still stored and logged as unrecognised.
    mtMat4 before;
    mtGLGetMatrix(GL_PROJECTION, &before);
    m_pDirector->setProjection(kGXDirectorProjectionCustom);
    GXLogCapture capture;
    m_pDirector->setProjection(7);
    EXPECT_TRUE(capture.contains("gx: Director: unrecognized projection"));
    EXPECT_EQ(m_pDirector->getProjection(), 7);
    mtMat4 after;
    mtGLGetMatrix(GL_PROJECTION, &after);
    EXPECT_EQ(after.mat[14], before.mat[14]);
}

TEST_F(DirectorViewTest, ConvertToGLFlipsViewCoordinatesUnder2D)
{
    // Under 2D, y is flipped against the 640 height: view y 40 becomes 600.
    m_pDirector->setProjection(kGXDirectorProjection2D);
    const GXPoint topLeft = m_pDirector->convertToGL(GXPoint(0, 0));
    EXPECT_NEAR(topLeft.x, 0, 1e-2);
    EXPECT_NEAR(topLeft.y, 640, 1e-2);
    const GXPoint inside = m_pDirector->convertToGL(GXPoint(100, 40));
    EXPECT_NEAR(inside.x, 100, 1e-2);
    EXPECT_NEAR(inside.y, 600, 1e-2);
}

// The 3D projection's eye sits at height / 1.1566, slightly nearer than a
// 60-degree view needs to see the window exactly, so the design plane shows a
// little magnified: convertToGL, which inverts that projection, lands off the
// flat 2D mapping by up to about 0.8 units at the corners, and the point it
// returns is drawn under the touch. Inverting in single precision, with the
// clip-space depth of the plane close to 1, adds up to about 0.13 units.
TEST_F(DirectorViewTest, ConvertToGLInvertsThe3DProjection)
{
    // Covers the roughly 0.13 single-precision error described above.
    const float kSinglePrecision = 0.15f;
    m_pDirector->setProjection(kGXDirectorProjection3D);
    mtMat4 transform;
    m_pDirector->getTransformMatrix(&transform);
    const struct {
        GXPoint view;
        GXPoint gl;
    } cases[] = {
        {{480, 320}, {480, 320}},
        {{0, 0}, {0.798f, 639.468f}},
        {{100, 40}, {100.632f, 599.534f}},
        {{960, 640}, {959.202f, 0.532f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view (" << c.view.x << ", " << c.view.y << ")");
        const GXPoint gl = m_pDirector->convertToGL(c.view);
        EXPECT_NEAR(gl.x, c.gl.x, kSinglePrecision);
        EXPECT_NEAR(gl.y, c.gl.y, kSinglePrecision);

        // Drawn through the projection, the point shows where the touch was.
        const float* m = transform.mat;
        // Projects the converted point with z 0, divides by w, and maps NDC -1..1 back to view
        // pixels with y flipped, which must return the touched point.
        const float clipX = m[0] * gl.x + m[4] * gl.y + m[12];
        const float clipY = m[1] * gl.x + m[5] * gl.y + m[13];
        const float clipW = m[3] * gl.x + m[7] * gl.y + m[15];
        EXPECT_NEAR((clipX / clipW + 1) / 2 * 960, c.view.x, kSinglePrecision);
        EXPECT_NEAR((1 - clipY / clipW) / 2 * 640, c.view.y, kSinglePrecision);
    }
}

TEST_F(DirectorViewTest, DefaultsComeFromTheConfiguration)
{
    // 60 frames per second, statistics off, content scale 1, and pixel size equal to the 960x640
    // design.
    EXPECT_DOUBLE_EQ(m_pDirector->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(m_pDirector->isDisplayStats());
    EXPECT_EQ(m_pDirector->getContentScaleFactor(), 1.0f);
    EXPECT_TRUE(m_pDirector->getWinSizeInPixels().equals(GXSize(960, 640)));
    EXPECT_EQ(GXTexture2D::defaultAlphaPixelFormat(), kGXTexture2DPixelFormat_RGBA8888);

    // Resetting the GL defaults turns depth testing off again and leaves blending on.
    m_pDirector->setDepthTest(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    m_pDirector->setGLDefaultValues();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

}  // namespace
}  // namespace gx::test
