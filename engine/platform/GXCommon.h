#pragma once

#include <string>

namespace gx {

// The engine's and the game's printf-style log. It prints nothing unless a
// sink is installed: tests capture it, a host may send it to stderr.
void gxLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// The log's routine details (the surface's size, the configuration, objects
// going away): they reach the sink only while details are on. They are on
// unless a host turns them off, so that a user on a terminal reads what
// went wrong without a page of what went as planned.
void gxLogDetail(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
void gxSetLogDetails(bool bShown);

using GXLogSink = void (*)(const std::string& line);

// Installs the sink that receives every formatted log line; null silences the log.
// Returns the previous sink.
GXLogSink gxSetLogSink(GXLogSink pSink);

}  // namespace gx
