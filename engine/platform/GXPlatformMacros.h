#pragma once

// Engine assertions: a caller's error stops the program. The message is offered
// to the script engine, logged, then the platform routine reports the failure
// and aborts. An empty message skips the log line but still aborts.
#define GXAssert(cond, msg)                                                   \
    do {                                                                      \
        if (!(cond)) {                                                        \
            ::gx::gxAssertFailed((msg), #cond, __func__, __FILE__, __LINE__); \
        }                                                                     \
    } while (0)

#define GX_SAFE_RELEASE(p)  \
    do {                    \
        if (p) {            \
            (p)->release(); \
        }                   \
    } while (0)

#define GX_SAFE_RELEASE_NULL(p) \
    do {                        \
        if (p) {                \
            (p)->release();     \
            (p) = nullptr;      \
        }                       \
    } while (0)

#define GX_SAFE_RETAIN(p)  \
    do {                   \
        if (p) {           \
            (p)->retain(); \
        }                  \
    } while (0)

#define GX_SAFE_DELETE(p) \
    do {                  \
        delete (p);       \
        (p) = nullptr;    \
    } while (0)

namespace gx {

[[noreturn]] void gxAssertFailed(const char* pszMessage, const char* pszCondition, const char* pszFunction,
                                 const char* pszFile, int nLine);

}  // namespace gx
