#pragma once

#include <string>

namespace gx::bench {

// One table for every benchmark: a row gives the time of one unit of work (a
// frame, or one container operation) and its rate; for frames also the CPU
// time of the thread that ran the engine (the rest of a frame is the software
// rasteriser's own threads, which the frame waits for) and the GL draw calls.
void gxBenchPrintHeader();
// Negative values leave their columns empty.
void gxBenchPrintRow(const std::string& name, const char* unit, double secondsPerUnit, double mainThreadSeconds,
                     double drawCalls);

}  // namespace gx::bench
