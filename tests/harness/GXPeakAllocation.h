#pragma once

#include <cstddef>

namespace gx::test {

// The most heap memory held at once while the object lives, above what was
// held when it began. It reads the sanitizer allocator's own count, so that
// an allocation of any size is seen whichever allocation call made it; a
// build without the sanitizer counts nothing. One measure at a time.
class GXPeakAllocation {
public:
    GXPeakAllocation();
    ~GXPeakAllocation();
    GXPeakAllocation(const GXPeakAllocation&) = delete;
    GXPeakAllocation& operator=(const GXPeakAllocation&) = delete;

    size_t peakBytes() const;
    // Whether this build can count at all (a build with the sanitizer).
    static bool counts();

private:
    size_t m_base;
};

}  // namespace gx::test
