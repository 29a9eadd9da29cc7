/*
 * Renders scrolling containers into a 960 x 640 test framebuffer and checks sampled pixels, so
 * clipping is judged by what is actually drawn rather than by node positions. The fixture runs an
 * empty scene under a flat 2D projection; band builds solid-colour layouts whose colour index
 * picks from kColours, with the matching expected pixel in kPixels. One test checks a scroll view
 * under both stencil and scissor clipping before and after a scroll; the other checks a page view
 * before and after turning to its second page.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "extensions/studio/widgets/PageView.h"
#include "extensions/studio/widgets/ScrollView.h"
#include "tests/director/DirectorFixture.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace gx::test {
namespace {

using ui::Layout;

// Index i here and in kPixels name the same colour, so band(..., i) can be checked against
// kPixels[i].
constexpr _gxColor3B kColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
constexpr GXTestPixel kPixels[] = {kRed, kGreen, kBlue};

// Draws a running scene into a 960 x 640 framebuffer, one pixel a point.
class ScrollDrawTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_pFramebuffer = std::make_unique<GXTestFramebuffer>(960, 640);
        // A flat projection keeps one point on one framebuffer pixel, so sample coordinates equal
        // layout coordinates.
        m_pDirector->setProjection(kGXDirectorProjection2D);
        m_pScene = GXScene::create();
        m_pDirector->runWithScene(m_pScene);
    }

    static Layout* band(float x, float y, float width, float height, int colour)
    {
        Layout* layout = layoutAt(x, y, width, height);
        layout->setBackGroundColorType(ui::kLayoutColorSolid);
        layout->setBackGroundColor(kColours[colour]);
        return layout;
    }
    void expectPixels(std::initializer_list<PixelCase> cases)
    {
        for (const PixelCase& c : cases) {
            // The final 3 is passed as the tolerance of the colour comparison.
            EXPECT_TRUE(m_pFramebuffer->pixelNear(c.x, c.y, c.expected, 3)) << c.what;
        }
    }

    std::unique_ptr<GXTestFramebuffer> m_pFramebuffer;
    GXScene* m_pScene = nullptr;
};

TEST_F(ScrollDrawTest, OnlyTheContentInsideTheViewIsDrawn)
{
    // A view 200 x 200 at (100, 100) over content 600 high in bands of
    // red, green and blue from the bottom; the top band shows first.
    for (int clipping : {ui::kLayoutClippingStencil, ui::kLayoutClippingScissor}) {
        SCOPED_TRACE(clipping);
        // Clears the view left by the previous clipping mode so each pass draws only its own view.
        m_pScene->removeAllChildren();
        ui::ScrollView* scroll = ui::ScrollView::create();
        scroll->setClippingType(clipping);
        scroll->setSize(GXSize(200, 200));
        scroll->setPosition(GXPoint(100, 100));
        scroll->setInnerContainerSize(GXSize(200, 600));
        for (int i = 0; i < 3; ++i) {
            // Bands sit at content y 0, 200 and 400, red at the bottom and blue at the top.
            scroll->addChild(band(0, 200.0f * static_cast<float>(i), 200, 200, i));
        }
        m_pScene->addChild(scroll);
        tick();
        expectPixels({
            {"the top band in view", 200, 200, kBlue},
            {"the green band below the view is cut off", 200, 95, kBlack},
            {"right of the view", 305, 200, kBlack},
        });
        // Moving the content up by 200 lifts the blue band out above the window and brings the
        // green band, content y 200 to 400, into it.
        scroll->scrollChildren(0, 200);
        tick();
        expectPixels({
            {"scrolled: the middle band in view", 200, 200, kGreen},
            {"the blue band above the view is cut off", 200, 305, kBlack},
            {"the red band below is cut off", 200, 95, kBlack},
        });
    }
}

TEST_F(ScrollDrawTest, APageViewShowsOnePageAtATime)
{
    ui::PageView* pages = ui::PageView::create();
    pages->setSize(GXSize(300, 200));
    pages->setPosition(GXPoint(100, 100));
    for (int i = 0; i < 3; ++i) {
        pages->addPage(band(0, 0, 300, 200, i));
    }
    m_pScene->addChild(pages);
    tick();
    expectPixels({
        {"the first page", 250, 200, kPixels[0]},
        {"the second page, right of the view, is cut off", 450, 200, kBlack},
    });
    pages->scrollToPage(1);
    // The page slide lasts 12 frames; the thirteenth lets it come to rest before sampling.
    for (int i = 0; i < 13; ++i) {
        tick();
    }
    // The view spans x 100 to 400, so 101 is just inside its left edge and 95 and 405 lie just
    // outside.
    expectPixels({
        {"the second page in view", 250, 200, kPixels[1]},
        {"its left edge", 101, 200, kPixels[1]},
        {"the first page, left of the view, is cut off", 95, 200, kBlack},
        {"the third page, right of the view, is cut off", 405, 200, kBlack},
    });
}

}  // namespace
}  // namespace gx::test
