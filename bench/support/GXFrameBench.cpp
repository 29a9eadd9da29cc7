#include "bench/support/GXFrameBench.h"

#include <chrono>
#include <cstdio>

#include "bench/support/GXBenchSurface.h"
#include "bench/support/GXBenchTable.h"
#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace gx::bench {

namespace {

constexpr int kWarmUpFrames = 20;
constexpr int kMinFrames = 20;
constexpr int kMaxFrames = 600;
constexpr double kMinSeconds = 1.5;

}  // namespace

bool gxBenchRunScene(const std::string& name, const std::function<GXScene*()>& makeScene)
{
    std::string why;
    if (!gxBenchMakeSurfaceCurrent(why)) {
        std::fprintf(stderr, "%s: no headless GL context: %s\n", name.c_str(), why.c_str());
        return false;
    }
    static GXBenchView s_view;
    GXVirtualClock clock;
    GXDirector* director = GXDirector::sharedDirector();
    director->setClock(&clock);
    director->setOpenGLView(&s_view);
    director->setProjection(kGXDirectorProjection2D);
    director->runWithScene(makeScene());

    auto frame = [&] {
        clock.tick();
        director->mainLoop();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        frame();
    }

    using Clock = std::chrono::steady_clock;
    unsigned long drawCalls = 0;
    int frames = 0;
    const Clock::time_point start = Clock::now();
    double elapsed = 0.0;
    while (frames < kMaxFrames && (frames < kMinFrames || elapsed < kMinSeconds)) {
        g_uDrawCalls = 0;
        frame();
        drawCalls += g_uDrawCalls;
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    director->purgeDirector();

    gxBenchPrintRow(name, "frame", elapsed / frames, double(drawCalls) / frames);
    return true;
}

}  // namespace gx::bench
