#pragma once

#include <string>

namespace gx::bench {

// One table for every benchmark: a row gives the time of one unit of work (a
// frame, or one container operation), its rate, and for frames the GL draw
// calls each one made.
void gxBenchPrintHeader();
// drawCalls < 0 leaves the column empty.
void gxBenchPrintRow(const std::string& name, const char* unit, double secondsPerUnit, double drawCalls);

}  // namespace gx::bench
