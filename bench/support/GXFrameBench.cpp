/*
 * Owns the benchmarks' shared director, virtual clock and --only filter, and their timing loops.
 * gxBenchDirector builds the headless surface and the director once. gxBenchRunScene drives it
 * through gxBenchDirectorFrame, which ticks s_clock before each main loop, and gxBenchTimeFrames
 * times any frame function a caller passes. Wall time comes from steady_clock with glFinish at
 * both ends, CPU time from the calling thread's clock, and draw calls from the engine's
 * g_uDrawCalls counter, which is reset before each frame.
 */
#include "bench/support/GXFrameBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "bench/support/GXBenchTable.h"
#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXGL.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"

namespace gx::bench {

namespace {

// The loop runs at least 20 frames, then goes on until 1.5 s have passed or 600 frames are done.
// Frames of 1 ms stop at 600 (0.6 s), frames of 50 ms at 30, and frames of 100 ms at 20.
constexpr int kMinFrames = 20;
constexpr int kMaxFrames = 600;
constexpr double kMinSeconds = 1.5;

// The director takes its time from this clock, so scenes advance only when it ticks.
GXVirtualClock s_clock;
// The empty filter selects every name, because find of an empty string returns 0.
std::string s_filter;

double threadCPUSeconds()
{
    timespec now{};
    // now starts at zero, so a failed call reads as zero time.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace

GXDirector* gxBenchDirector()
{
    // The lambda runs only once, so a failure is cached as null and later calls do not retry.
    static GXDirector* s_director = []() -> GXDirector* {
        EAGLView* surface = EAGLView::viewWithFrame(GXRect(0, 0, 960, 640), GXSurfaceKind::kHeadless,
                                                    kEAGLColorFormatRGB565, GL_DEPTH24_STENCIL8_OES, false, false, 0);
        if (!surface) {
            std::fprintf(stderr, "run-benchmarks: cannot make a headless GL ES 2 surface\n");
            return nullptr;
        }
        // This retain is never released, so the surface lasts for the life of the process.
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
    // Finishing first keeps GL work queued before the timing out of it.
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

void gxBenchPrintMachine()
{
    // Read before anything is drawn, so that the run's own threads are not in it.
    double load[3] = {-1.0, -1.0, -1.0};
    // getloadavg returns how many averages it read; fewer than three counts as unknown.
    const bool hasLoad = getloadavg(load, 3) == 3;
    const char* renderer = nullptr;
    // Builds the director and surface if no earlier call has; the renderer is queried only when a
    // context exists.
    if (gxBenchDirector()) {
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    }
    std::printf("renderer: %s\n", renderer ? renderer : "none (no GL ES 2 surface)");
    std::printf("cores: %u\n", std::thread::hardware_concurrency());
    if (hasLoad) {
        std::printf("load average at start: %.2f %.2f %.2f (1, 5, 15 minutes)\n\n", load[0], load[1], load[2]);
    } else {
        std::printf("load average at start: unknown\n\n");
    }
    std::fflush(stdout);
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
    // A benchmark left out by the filter counts as a success, so filtering never fails the run.
    if (!gxBenchSelected(name)) {
        return true;
    }
    GXDirector* director = gxBenchDirector();
    if (!director) {
        return false;
    }
    // The first scene must be run; later ones replace the scene that is running.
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
    // Starting this high lets the first frame set the fastest time.
    double fastest = 1e30;
    double slowest = 0.0;
    glFinish();
    const Clock::time_point start = Clock::now();
    const double cpuStart = threadCPUSeconds();
    Clock::time_point frameStart = start;
    double elapsed = 0.0;
    while (frames < kMinFrames || (frames < kMaxFrames && elapsed < kMinSeconds)) {
        // Reset before each frame, added to the total, then averaged per frame in the row.
        g_uDrawCalls = 0;
        gxBenchDirectorFrame();
        drawCalls += g_uDrawCalls;
        ++frames;
        // From one frame's start to the next: the driver finishing earlier
        // frames while it takes this one shows here, not in the mean alone.
        const Clock::time_point now = Clock::now();
        const double frame = std::chrono::duration<double>(now - frameStart).count();
        fastest = std::min(fastest, frame);
        slowest = std::max(slowest, frame);
        frameStart = now;
        elapsed = std::chrono::duration<double>(now - start).count();
    }
    glFinish();
    // Measured again after the final glFinish, so the mean includes work still queued after the
    // last frame; fastest and slowest keep the unfinished per-frame times.
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = threadCPUSeconds() - cpuStart;
    GXBenchRow row;
    row.name = name;
    row.frames = frames;
    // For example, 120 frames over 1.8 s give 15 ms per frame, printed as a rate of 66.7 per
    // second.
    row.secondsPerUnit = elapsed / frames;
    row.fastest = fastest;
    row.slowest = slowest;
    row.mainThreadSeconds = cpu / frames;
    row.drawCalls = double(drawCalls) / frames;
    gxBenchPrintRow(row);
    return true;
}

}  // namespace gx::bench
