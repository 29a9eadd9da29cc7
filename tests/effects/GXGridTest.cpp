/*
 * Checks that a node with an active grid draws its subtree into the grid's texture, then blits it
 * back onto the previous framebuffer, leaving the director's projection as set. RecordingGrid
 * replaces the blit with a probe that records the framebuffer and texture bound at that moment and
 * logs "blit" after the nodes' draws. A second test checks that set2DProjection gives a viewport
 * and projection in the window's pixels.
 */
#include "tests/director/DirectorFixture.h"

#include "engine/effects/GXGrid.h"
#include "engine/gxmath/src/GL/matrix.h"
#include "engine/gxmath/src/mat4.h"
#include "engine/gxmath/src/vec3.h"
#include "engine/textures/GXTexture2D.h"

namespace gx::test {
namespace {

// Notes what the drawing pipeline looks like at the moment the mesh would be drawn.
class RecordingGrid : public GXGridBase {
public:
    explicit RecordingGrid(GXEventLog* pLog) : m_pLog(pLog)
    {
        // 16 zero bytes make a 2x2 RGBA texture.
        const unsigned char pixels[4 * 4] = {};
        m_pTexture = new GXTexture2D();
        m_pTexture->initWithData(pixels, kGXTexture2DPixelFormat_RGBA8888, 2, 2, GXSize(2, 2));
    }
    void blit() override
    {
        // Read inside blit, so the test sees the bindings the grid set up just before blitting.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nFrameBufferAtBlit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_nTextureAtBlit);
        m_pLog->push_back("blit");
    }
    GLuint textureName() const { return m_pTexture->getName(); }
    // -1 until a blit runs, so a missing blit fails the comparisons.
    GLint m_nFrameBufferAtBlit = -1;
    GLint m_nTextureAtBlit = -1;

private:
    GXEventLog* m_pLog;
};

using GridTest = DirectorTest;

TEST_F(GridTest, ActiveGridGrabsTheSubtreeThenBlitsItBackUnderTheDirectorsProjection)
{
    GXTestFramebuffer framebuffer(960, 640);
    GLint screen = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    m_pDirector->setProjection(kGXDirectorProjection2D);

    GXRecordingNode* node = GXRecordingNode::create("n", &m_log);
    node->addChild(GXRecordingNode::create("c", &m_log));
    auto* grid = new RecordingGrid(&m_log);
    node->setGrid(grid);
    // After this release the node's reference keeps the grid alive.
    grid->release();

    node->drawSubtree();
    EXPECT_THAT(takeLog(), ::testing::ElementsAre("n.draw", "c.draw")) << "inactive: drawn as usual";

    grid->setActive(true);
    node->drawSubtree();
    EXPECT_THAT(takeLog(), ::testing::ElementsAre("n.draw", "c.draw", "blit"));
    // The framebuffer bound before the subtree was drawn is back by the time of the blit.
    EXPECT_EQ(grid->m_nFrameBufferAtBlit, screen) << "drawing is back on the previous target";
    EXPECT_EQ(static_cast<GLuint>(grid->m_nTextureAtBlit), grid->textureName());
    EXPECT_EQ(m_pDirector->getProjection(), kGXDirectorProjection2D);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the subtree went into the grid's texture";
}

TEST_F(GridTest, TwoDimensionalProjectionCoversTheWindowInPixels)
{
    auto* grid = new RecordingGrid(&m_log);
    grid->set2DProjection();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 960);
    EXPECT_EQ(viewport[3], 640);

    // The projection maps the window's top-right corner (960,640) to clip coordinates (1,1).
    mtMat4 projection;
    mtGLGetMatrix(GL_PROJECTION, &projection);
    mtVec3 corner, clip;
    mtVec3Fill(&corner, 960, 640, 0);
    mtVec3TransformCoord(&clip, &corner, &projection);
    EXPECT_NEAR(clip.x, 1, 1e-5);
    EXPECT_NEAR(clip.y, 1, 1e-5);
    grid->release();
}

}  // namespace
}  // namespace gx::test
