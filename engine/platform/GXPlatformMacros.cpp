/*
 * Reports a failed engine assertion and aborts the process. A null message counts as empty.
 */
#include "engine/platform/GXPlatformMacros.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/GXCommon.h"
#include "engine/script_support/GXScriptSupport.h"

namespace gx {

void gxAssertFailed(const char* pszMessage, const char* pszCondition, const char* pszFunction, const char* pszFile,
                    int nLine)
{
    const char* message = pszMessage ? pszMessage : "";
    bool hasMessage = std::strlen(message) > 0;
    // The log line is skipped when the script engine takes the message, or when the message is
    // empty.
    if (!gxScriptHandlesAssert(message) && hasMessage) {
        gxLog("Assert failed: %s", message);
    }
    // The platform's report: always on stderr, whatever the log sink does.
    if (hasMessage) {
        std::fprintf(stderr, "Assert failed: %s\n", message);
    }
    std::fprintf(stderr, "%s:%d: %s: assertion '%s' failed\n", pszFile, nLine, pszFunction, pszCondition);
    // Flushed so that the report is written out before abort ends the process.
    std::fflush(stderr);
    std::abort();
}

}  // namespace gx
