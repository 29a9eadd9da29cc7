/*
 * Prints the shared result table: a header once per process, then one line per row, with durations
 * scaled to ms, us or ns, rates scaled to k or M, and empty cells for negative fields. Every print
 * flushes stdout, so rows appear as each benchmark ends even when the output is piped.
 */
#include "bench/support/GXBenchTable.h"

#include <cstdio>

namespace gx::bench {

namespace {

struct Unit {
    double scale;
    const char* name;
    const char* format;
};

// The unit that keeps three to four significant digits in view.
Unit unitFor(double seconds)
{
    // For example, 0.0042 s gives "4.200 ms", 2.5e-5 s gives "25.000 us", and 3.5e-7 s gives
    // "350.00 ns".
    if (seconds >= 1e-3) {
        return {1e3, "ms", "%.3f"};
    }
    if (seconds >= 1e-6) {
        return {1e6, "us", "%.3f"};
    }
    return {1e9, "ns", "%.2f"};
}

std::string formatRate(double perSecond)
{
    char text[32];
    // For example, 2,500,000 gives "2.50 M", 12,345 gives "12.3 k", and 9,999 stays "9999.0".
    if (perSecond >= 1e6) {
        std::snprintf(text, sizeof text, "%.2f M", perSecond / 1e6);
    } else if (perSecond >= 1e4) {
        std::snprintf(text, sizeof text, "%.1f k", perSecond / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.1f", perSecond);
    }
    return text;
}

// printf widths are minimums, so a name longer than 44 characters pushes the rest of its row to
// the right.
const char* const kRowFormat = "%-44s %-9s %6s %12s %24s %10s %12s %11s\n";

void printHeader()
{
    // Shared by every group's rows, so the header appears once however many groups print.
    static bool s_printed = false;
    if (s_printed) {
        return;
    }
    s_printed = true;
    std::printf(kRowFormat, "benchmark", "unit", "frames", "time/unit", "spread", "units/s", "main thread",
                "draws/frame");
    std::printf(kRowFormat, "---------", "----", "------", "---------", "------", "-------", "-----------",
                "-----------");
    std::fflush(stdout);
}

}  // namespace

std::string gxBenchFormatDuration(double seconds)
{
    const Unit unit = unitFor(seconds);
    char number[32];
    std::snprintf(number, sizeof number, unit.format, seconds * unit.scale);
    return std::string(number) + " " + unit.name;
}

std::string gxBenchFormatSpread(double lowest, double highest)
{
    if (lowest < 0 || highest < 0) {
        return "";
    }
    // Both ends use the unit of the highest, so 0.0009 and 0.0012 s give "0.900 to 1.200 ms".
    const Unit unit = unitFor(highest);
    char text[64];
    // The unit's format appears twice, for example "%.3f to %.3f %s".
    const std::string format = std::string(unit.format) + " to " + unit.format + " %s";
    std::snprintf(text, sizeof text, format.c_str(), lowest * unit.scale, highest * unit.scale, unit.name);
    return text;
}

void gxBenchPrintRow(const GXBenchRow& row)
{
    printHeader();
    char frames[16] = "";
    if (row.frames >= 0) {
        std::snprintf(frames, sizeof frames, "%d", row.frames);
    }
    char draws[32] = "";
    if (row.drawCalls >= 0) {
        std::snprintf(draws, sizeof draws, "%.0f", row.drawCalls);
    }
    const std::string mainThread = row.mainThreadSeconds >= 0 ? gxBenchFormatDuration(row.mainThreadSeconds) : "";
    std::printf(kRowFormat, row.name.c_str(), row.unit, frames, gxBenchFormatDuration(row.secondsPerUnit).c_str(),
                gxBenchFormatSpread(row.fastest, row.slowest).c_str(),
                formatRate(row.secondsPerUnit > 0 ? 1.0 / row.secondsPerUnit : 0.0).c_str(), mainThread.c_str(), draws);
    std::fflush(stdout);
}

}  // namespace gx::bench
