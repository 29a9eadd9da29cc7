#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <string>

#include "engine/platform/linux/GXHostOptions.h"

namespace gx {

// The engine's log on a program's stderr, every line under the program's
// name, while one of these lives: routine details only with --verbose,
// nothing at all with --quiet. A program makes it as soon as it has read its
// command line, so that nothing logged at the start (where saved files go
// when HOME is unset, a broken save template) is lost. A sink already in
// place (a test capturing the log) keeps the log.
class GXStderrLog {
public:
    GXStderrLog(const std::string& programName, const GXHostOptions& options);
    ~GXStderrLog();
    GXStderrLog(const GXStderrLog&) = delete;
    GXStderrLog& operator=(const GXStderrLog&) = delete;

private:
    bool m_bOwnsLogSink = false;
};

}  // namespace gx
