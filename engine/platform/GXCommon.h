#pragma once

#include <string>

namespace gx {

// The engine's and the game's printf-style log. It prints nothing unless a
// sink is installed: tests capture it, a host may send it to stderr.
void gxLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

using GXLogSink = void (*)(const std::string& line);

// Installs the sink that receives every formatted log line; null silences the log.
// Returns the previous sink.
GXLogSink gxSetLogSink(GXLogSink pSink);

}  // namespace gx
