#pragma once

#include <string>

namespace gx {

// The engine's and the game's printf-style log, in two levels. It prints
// nothing unless a sink is installed: tests capture it, a host may send it
// to stderr. A line never carries a pointer: an address tells the reader
// nothing, and it differs from run to run.
//
// gxLog is for what a player must know: something went wrong (a file that
// cannot be read or written, a resource that is missing, a packet or a
// record that is refused) or something the player asked for did not happen
// (a network game that ended without a result, a save that is not being
// written). A match that goes as planned logs none of these.
void gxLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// gxLogDetail is for the routine: events and state changes, sizes, caches
// and their clean-ups, objects going away, and the logged intents of the
// services only a phone has (vibration, sharing, store pages, reminders,
// ads). Details reach the sink only while they are on. They are on unless a
// host turns them off (the programs do, but for --verbose), so that a user
// on a terminal reads what went wrong without a page of what went as planned.
void gxLogDetail(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
void gxSetLogDetails(bool bShown);

using GXLogSink = void (*)(const std::string& line);

// Installs the sink that receives every formatted log line; null silences the log.
// Returns the previous sink.
GXLogSink gxSetLogSink(GXLogSink pSink);

}  // namespace gx
