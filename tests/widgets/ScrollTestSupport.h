#pragma once

#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "tests/harness/GXHeadlessHostTest.h"
#include "tests/widgets/WidgetTestSupport.h"

namespace gx::test {

// Records the codes a scrolling container sends its listener, whatever
// the container's own event type.
class EventCodeRecorder : public GXObject {
public:
    template <typename EventType>
    void onEvent(GXObject*, EventType event)
    {
        codes.push_back(static_cast<int>(event));
    }

    std::vector<int> codes;
};

// A touch group in a running scene on the headless host: touches go in
// through the GL view's entry points, and each tick moves the virtual clock
// one frame of 1/60 s. Points are in design coordinates, y up.
class ScrollTouchTest : public GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        GXHeadlessHostTest::SetUp();
        // Flat, so that a touch lands on the very point it was given.
        m_pDirector->setProjection(kGXDirectorProjection2D);
        GXScene* scene = GXScene::create();
        m_pGroup = ui::TouchGroup::create();
        scene->addChild(m_pGroup);
        m_pDirector->runWithScene(scene);
        tick();
    }

    void touch(void (GXEGLViewProtocol::*phase)(int, int[], float[], float[]), float x, float y)
    {
        int ids[] = {3};
        float xs[] = {x};
        float ys[] = {768.0f - y};
        (GXEGLView::sharedOpenGLView()->*phase)(1, ids, xs, ys);
    }
    void press(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesBegin, x, y); }
    void move(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesMove, x, y); }
    void release(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesEnd, x, y); }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            tick();
        }
    }

    ui::TouchGroup* m_pGroup = nullptr;
    EventCodeRecorder m_events;
};

}  // namespace gx::test
