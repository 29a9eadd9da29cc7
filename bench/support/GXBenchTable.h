#pragma once

#include <string>

namespace gx::bench {

// One row of the shared table: the time of one unit of work (a frame, or one
// container operation) and its rate, with the spread of the measurements it
// is the median or mean of; for frames also the number of frames timed, the
// CPU time of the thread that ran the engine (the rest of a frame is the
// software rasteriser's own threads, which the frame waits for) and the GL
// draw calls. Negative values leave their columns empty.
struct GXBenchRow {
    std::string name;
    const char* unit = "frame";
    int frames = -1;
    double secondsPerUnit = 0.0;
    double fastest = -1.0;
    double slowest = -1.0;
    double mainThreadSeconds = -1.0;
    double drawCalls = -1.0;
};

// The first row prints the header.
void gxBenchPrintRow(const GXBenchRow& row);

// "1.234 ms", "56.789 us", "12.34 ns": three to four significant digits.
std::string gxBenchFormatDuration(double seconds);
// "lowest to highest" in the unit of the highest, or empty when either is negative.
std::string gxBenchFormatSpread(double lowest, double highest);

}  // namespace gx::bench
