#include "bench/support/GXFrameBench.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "bench/support/GXBenchTable.h"
#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXGL.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"

namespace gx::bench {

namespace {

constexpr int kMinFrames = 20;
constexpr int kMaxFrames = 600;
constexpr double kMinSeconds = 1.5;

GXVirtualClock s_clock;
std::string s_filter;

double threadCPUSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace

GXDirector* gxBenchDirector()
{
    static GXDirector* s_director = []() -> GXDirector* {
        EAGLView* surface = EAGLView::viewWithFrame(GXRect(0, 0, 960, 640), GXSurfaceKind::kHeadless,
                                                    kEAGLColorFormatRGB565, GL_DEPTH24_STENCIL8_OES, false, false, 0);
        if (!surface) {
            std::fprintf(stderr, "run-benchmarks: cannot make a headless GL ES 2 surface\n");
            return nullptr;
        }
        surface->retain();
        GXDirector* director = GXDirector::sharedDirector();
        director->setClock(&s_clock);
        director->setOpenGLView(GXEGLView::sharedOpenGLView());
        director->setProjection(kGXDirectorProjection2D);
        return director;
    }();
    return s_director;
}

__attribute__((noinline)) GXFrameTimes gxBenchTimeFrames(int frames, const std::function<void()>& drawFrame)
{
    using Clock = std::chrono::steady_clock;
    glFinish();
    const Clock::time_point start = Clock::now();
    const double cpuStart = threadCPUSeconds();
    for (int i = 0; i < frames; ++i) {
        drawFrame();
    }
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = threadCPUSeconds() - cpuStart;
    return {seconds / frames, cpu / frames};
}

void gxBenchDirectorFrame()
{
    s_clock.tick();
    GXDirector::sharedDirector()->mainLoop();
}

void gxBenchSetSceneFilter(const std::string& text)
{
    s_filter = text;
}

bool gxBenchSelected(const std::string& name)
{
    return name.find(s_filter) != std::string::npos;
}

bool gxBenchRunScene(const std::string& name, const std::function<GXScene*()>& makeScene)
{
    if (!gxBenchSelected(name)) {
        return true;
    }
    GXDirector* director = gxBenchDirector();
    if (!director) {
        return false;
    }
    if (director->getRunningScene()) {
        director->replaceScene(makeScene());
    } else {
        director->runWithScene(makeScene());
    }

    for (int i = 0; i < kBenchWarmUpFrames; ++i) {
        gxBenchDirectorFrame();
    }

    using Clock = std::chrono::steady_clock;
    unsigned long drawCalls = 0;
    int frames = 0;
    glFinish();
    const Clock::time_point start = Clock::now();
    const double cpuStart = threadCPUSeconds();
    double elapsed = 0.0;
    while (frames < kMinFrames || (frames < kMaxFrames && elapsed < kMinSeconds)) {
        g_uDrawCalls = 0;
        gxBenchDirectorFrame();
        drawCalls += g_uDrawCalls;
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    glFinish();
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = threadCPUSeconds() - cpuStart;
    gxBenchPrintRow(name, "frame", elapsed / frames, cpu / frames, double(drawCalls) / frames);
    return true;
}

}  // namespace gx::bench
