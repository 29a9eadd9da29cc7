#include "engine/support/GXRandom.h"

#include <random>

namespace gx {

namespace {

// A fixed default seed: two runs without --seed still draw the same values.
std::mt19937& engine()
{
    static std::mt19937 s_engine(5489u);
    return s_engine;
}

}  // namespace

void gxRandomSeed(uint32_t seed)
{
    engine().seed(seed);
}

int32_t gxRandomInt()
{
    return static_cast<int32_t>(engine()() >> 1);
}

float gxRandom01()
{
    return float(gxRandomInt()) * (1.0f / 2147483648.0f);
}

float gxRandomMinus1To1()
{
    return gxRandom01() * 2.0f - 1.0f;
}

}  // namespace gx
