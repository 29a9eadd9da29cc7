/*
 * Formats printf-style log lines into strings and hands each to the single installed sink, with a
 * process-wide switch that lets detail lines through or drops them.
 */
#include "engine/platform/GXCommon.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace gx {

namespace {

GXLogSink s_pLogSink = nullptr;
bool s_bLogDetails = true;

std::string formatted(const char* pszFormat, va_list args)
{
    va_list measure;
    // vsnprintf consumes the va_list it is given, so the measuring pass works on a copy and the
    // writing pass still gets an unread list.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, pszFormat, measure);
    va_end(measure);
    std::string line;
    // A format that prints nothing, or fails with a negative length, yields an empty line, which
    // is still passed to the sink.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pszFormat, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    return line;
}

}  // namespace

GXLogSink gxSetLogSink(GXLogSink pSink)
{
    GXLogSink previous = s_pLogSink;
    s_pLogSink = pSink;
    return previous;
}

void gxSetLogDetails(bool bShown)
{
    s_bLogDetails = bShown;
}

void gxLog(const char* pszFormat, ...)
{
    // Returning here means the arguments are never formatted while no sink is installed.
    if (!s_pLogSink) {
        return;
    }
    va_list args;
    va_start(args, pszFormat);
    s_pLogSink(formatted(pszFormat, args));
    va_end(args);
}

void gxLogDetail(const char* pszFormat, ...)
{
    if (!s_pLogSink || !s_bLogDetails) {
        return;
    }
    va_list args;
    va_start(args, pszFormat);
    s_pLogSink(formatted(pszFormat, args));
    va_end(args);
}

}  // namespace gx
