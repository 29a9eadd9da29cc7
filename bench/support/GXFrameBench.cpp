#include "bench/support/GXFrameBench.h"

#include <chrono>
#include <cstdio>

#include "bench/support/GXBenchTable.h"
#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GXEGLView.h"

namespace gx::bench {

namespace {

constexpr int kWarmUpFrames = 20;
constexpr int kMinFrames = 20;
constexpr int kMaxFrames = 600;
constexpr double kMinSeconds = 1.5;

GXVirtualClock s_clock;

// The surface and the director live as long as the process, as in the game:
// textures cached by one scene stay valid for the next.
GXDirector* headlessDirector()
{
    static GXDirector* s_director = [] () -> GXDirector* {
        EAGLView* surface = EAGLView::viewWithFrame(GXRect(0, 0, 960, 640), GXSurfaceKind::kHeadless,
                                                    kEAGLColorFormatRGB565, GL_DEPTH24_STENCIL8_OES, false, false, 0);
        if (!surface) {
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

}  // namespace

bool gxBenchRunScene(const std::string& name, const std::function<GXScene*()>& makeScene)
{
    GXDirector* director = headlessDirector();
    if (!director) {
        std::fprintf(stderr, "%s: cannot make a headless GL ES 2 surface\n", name.c_str());
        return false;
    }
    if (director->getRunningScene()) {
        director->replaceScene(makeScene());
    } else {
        director->runWithScene(makeScene());
    }

    auto frame = [director] {
        s_clock.tick();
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
    while (frames < kMinFrames || (frames < kMaxFrames && elapsed < kMinSeconds)) {
        g_uDrawCalls = 0;
        frame();
        drawCalls += g_uDrawCalls;
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    gxBenchPrintRow(name, "frame", elapsed / frames, double(drawCalls) / frames);
    return true;
}

}  // namespace gx::bench
