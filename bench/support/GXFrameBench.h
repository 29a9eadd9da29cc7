#pragma once

#include <functional>
#include <string>

namespace gx {
class GXDirector;
class GXScene;
}  // namespace gx

namespace gx::bench {

// Frames drawn before any timing: textures, shaders and buffers are made and
// the driver's caches are warm.
constexpr int kBenchWarmUpFrames = 20;

// Runs a scene on the shared director over the engine's headless surface
// (the game's 960 by 640 surface format), on the virtual clock: every
// frame advances the scene by exactly 1/60 s however long it takes to draw,
// so every machine animates the same frames. After a warm-up, in which the
// scene replaces the previous one, it times whole frames until enough time
// has passed and finishes GL, so that the time includes the rasteriser's
// work on every frame, and prints the row with the number of frames and
// the shortest and longest of them. makeScene is called once the director
// exists, so that its nodes find the director's scheduler and action
// manager. False when there is no GL.
bool gxBenchRunScene(const std::string& name, const std::function<GXScene*()>& makeScene);

// The director over the headless surface, both made on the first call and
// kept for the life of the process, as in the game: textures loaded for one
// scene stay valid for the next. Null, with the reason on stderr, when there
// is no GL.
GXDirector* gxBenchDirector();

// The time of one frame, and the CPU time of the calling thread in it, over
// frames calls of drawFrame. GL finishes once before the clock starts and
// once before it stops, never in between, so the driver pipelines frames as
// it does for a window. A profiler can collect inside this function alone
// (it is never inlined) to count the instructions of the timed frames.
struct GXFrameTimes {
    double seconds;
    double mainThreadSeconds;
};
GXFrameTimes gxBenchTimeFrames(int frames, const std::function<void()>& drawFrame);

// The renderer the frames are drawn with, the number of cores and the load
// average as the run starts: wall-clock times mean little without them.
void gxBenchPrintMachine();

// One frame of the shared director: the virtual clock's tick and the main loop.
void gxBenchDirectorFrame();

// Only the benchmarks whose names contain the text run (for profiling one of
// them); the empty text runs them all.
void gxBenchSetSceneFilter(const std::string& text);
bool gxBenchSelected(const std::string& name);

}  // namespace gx::bench
