#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/GXDirector.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/GXEGLViewProtocol.h"
#include "tests/harness/GXTestGL.h"
#include "tests/harness/GXTestNodes.h"

namespace gx::test {

// A view over the test's framebuffer that logs each presented frame.
class GXTestView : public GXEGLViewProtocol {
public:
    explicit GXTestView(GXEventLog* pLog) : m_pLog(pLog) { setFrameSize(960, 640); }

    void end() override { m_pLog->push_back("view.end"); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override
    {
        m_pLog->push_back("swap");
        if (m_onSwap) {
            m_onSwap();
        }
    }
    void setIMEKeyboardState(bool) override {}

    std::function<void()> m_onSwap;

private:
    GXEventLog* m_pLog;
};

// Logs "drain" when the autorelease pool lets it go.
class GXDrainProbe : public GXObject {
public:
    explicit GXDrainProbe(GXEventLog* pLog) : m_pLog(pLog) {}
    ~GXDrainProbe() override { m_pLog->push_back("drain"); }

private:
    GXEventLog* m_pLog;
};

// Each test gets a fresh director on a virtual clock, holding a test view;
// the teardown purges it.
class DirectorTest : public GXGLTest {
protected:
    void SetUp() override
    {
        GXGLTest::SetUp();
        m_pDirector = GXDirector::sharedDirector();
        m_pDirector->setClock(&m_clock);
        m_pDirector->setOpenGLView(&m_view);
    }
    void TearDown() override { m_pDirector->purgeDirector(); }

    // One display-link tick.
    void tick()
    {
        m_clock.tick();
        m_pDirector->mainLoop();
    }
    GXRecordingScene* scene(const char* name) { return GXRecordingScene::create(name, &m_log); }
    GXEventLog takeLog()
    {
        GXEventLog log;
        log.swap(m_log);
        return log;
    }

    GXEventLog m_log;
    GXTestView m_view{&m_log};
    GXVirtualClock m_clock;
    GXDirector* m_pDirector = nullptr;
};

}  // namespace gx::test
