/*
 * Builds the crowd from minstd_rand with the fixed seed 7, so every call with the same count
 * yields the same members in the same order.
 */
#include "bench/support/GXCrowd.h"

#include <random>

namespace gx::bench {

std::vector<GXCrowdMember> gxCrowdMake(int count)
{
    std::minstd_rand random(7);
    std::uniform_real_distribution<float> x(0.0f, 960.0f);
    std::uniform_real_distribution<float> y(0.0f, 640.0f);
    std::uniform_real_distribution<float> speed(-120.0f, 120.0f);
    std::uniform_real_distribution<float> spin(-180.0f, 180.0f);
    std::vector<GXCrowdMember> crowd;
    crowd.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Value initialisation starts every rotation at zero.
        GXCrowdMember member{};
        member.x = x(random);
        member.y = y(random);
        member.vx = speed(random);
        member.vy = speed(random);
        member.spin = spin(random);
        // Frames cycle 0 to 7 in order of creation.
        member.frame = i % kCrowdFrames;
        crowd.push_back(member);
    }
    return crowd;
}

}  // namespace gx::bench
