#include "engine/platform/linux/GXStderrLog.h"

#include <cstdio>

#include "engine/platform/GXCommon.h"

namespace gx {

namespace {

std::string s_logPrefix;

// The engine's log as a user reads it on stderr: every line under the
// program's name, a message of several lines (the configuration) included.
void logToStderr(const std::string& line)
{
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find('\n', start);
        if (end == std::string::npos) {
            end = line.size();
        }
        if (end > start) {
            std::fprintf(stderr, "%s: %.*s\n", s_logPrefix.c_str(), static_cast<int>(end - start), line.data() + start);
        }
        start = end + 1;
    }
}

}  // namespace

GXStderrLog::GXStderrLog(const std::string& programName, const GXHostOptions& options)
{
    if (options.quiet) {
        return;
    }
    if (GXLogSink previous = gxSetLogSink(logToStderr)) {
        gxSetLogSink(previous);
        return;
    }
    s_logPrefix = programName;
    m_bOwnsLogSink = true;
    gxSetLogDetails(options.verbose);
}

GXStderrLog::~GXStderrLog()
{
    if (m_bOwnsLogSink) {
        gxSetLogSink(nullptr);
        gxSetLogDetails(true);
    }
}

}  // namespace gx
