#include "bench/support/GXBenchTable.h"

#include <cstdio>

namespace gx::bench {

namespace {

// Picks the unit that keeps three to four significant digits in view.
std::string formatDuration(double seconds)
{
    char text[32];
    if (seconds >= 1e-3) {
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    } else if (seconds >= 1e-6) {
        std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.2f ns", seconds * 1e9);
    }
    return text;
}

std::string formatRate(double perSecond)
{
    char text[32];
    if (perSecond >= 1e6) {
        std::snprintf(text, sizeof text, "%.2f M", perSecond / 1e6);
    } else if (perSecond >= 1e4) {
        std::snprintf(text, sizeof text, "%.1f k", perSecond / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.1f", perSecond);
    }
    return text;
}

}  // namespace

void gxBenchPrintHeader()
{
    std::printf("%-44s %-9s %12s %10s %12s %11s\n", "benchmark", "unit", "time/unit", "units/s", "main thread",
                "draws/frame");
    std::printf("%-44s %-9s %12s %10s %12s %11s\n", "---------", "----", "---------", "-------", "-----------",
                "-----------");
    std::fflush(stdout);
}

void gxBenchPrintRow(const std::string& name, const char* unit, double secondsPerUnit, double mainThreadSeconds,
                     double drawCalls)
{
    char draws[32] = "";
    if (drawCalls >= 0) {
        std::snprintf(draws, sizeof draws, "%.0f", drawCalls);
    }
    const std::string mainThread = mainThreadSeconds >= 0 ? formatDuration(mainThreadSeconds) : "";
    std::printf("%-44s %-9s %12s %10s %12s %11s\n", name.c_str(), unit, formatDuration(secondsPerUnit).c_str(),
                formatRate(secondsPerUnit > 0 ? 1.0 / secondsPerUnit : 0.0).c_str(), mainThread.c_str(), draws);
    std::fflush(stdout);
}

}  // namespace gx::bench
