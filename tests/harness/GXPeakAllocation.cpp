#include "tests/harness/GXPeakAllocation.h"

#include <atomic>

// GCC says it builds with the address sanitizer by a macro of its own;
// Clang answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define GX_HAS_ALLOCATOR_COUNT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GX_HAS_ALLOCATOR_COUNT 1
#endif
#endif
#ifdef GX_HAS_ALLOCATOR_COUNT
#include <sanitizer/allocator_interface.h>
#endif

namespace gx::test {

namespace {

std::atomic<bool> g_watching{false};
std::atomic<size_t> g_peak{0};

size_t currentAllocatedBytes()
{
#ifdef GX_HAS_ALLOCATOR_COUNT
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

#ifdef GX_HAS_ALLOCATOR_COUNT
void noteAllocation(const volatile void*, size_t)
{
    if (!g_watching.load(std::memory_order_relaxed)) {
        return;
    }
    const size_t now = currentAllocatedBytes();
    size_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void noteRelease(const volatile void*) {}
#endif

// Hooks cannot be taken back: they are installed once and switched on while
// a measure lives.
void installHooksOnce()
{
#ifdef GX_HAS_ALLOCATOR_COUNT
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteRelease) != 0;
    (void)installed;
#endif
}

}  // namespace

GXPeakAllocation::GXPeakAllocation()
{
    installHooksOnce();
    m_base = currentAllocatedBytes();
    g_peak.store(m_base);
    g_watching.store(true);
}

GXPeakAllocation::~GXPeakAllocation()
{
    g_watching.store(false);
}

bool GXPeakAllocation::counts()
{
#ifdef GX_HAS_ALLOCATOR_COUNT
    return true;
#else
    return false;
#endif
}

size_t GXPeakAllocation::peakBytes() const
{
    return g_peak.load() - m_base;
}

}  // namespace gx::test
