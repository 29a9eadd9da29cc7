/*
 * Checks that an array of _gxV3F_C4B_T2F_Quad is packed the way GL reads vertices: 24 bytes per
 * vertex, four vertices per quad and the colour at offset 12. Also checks that byte colours become
 * float colours by dividing by 255.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/GXTypes.h"

using namespace gx;

namespace {

TEST(GXTypes, QuadArrayIsATightVertexArray)
{
    _gxV3F_C4B_T2F_Quad quads[2] = {};
    static_assert(sizeof(quads) == 192, "two quads");
    quads[1].tl.colors = _gxColor4B{1, 2, 3, 4};

    // The fifth vertex's colour, read the way GL reads it: stride 24, offset 12.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(quads);
    const unsigned char expected[4] = {1, 2, 3, 4};
    // quads[1].tl is vertex 4 counting from 0, so its colour sits at 4 * 24 + 12 = 108 bytes,
    // which the next line confirms by address.
    EXPECT_EQ(std::memcmp(bytes + 4 * 24 + 12, expected, 4), 0);
    EXPECT_EQ(bytes + 108, reinterpret_cast<const unsigned char*>(&quads[1].tl.colors));
}

TEST(GXTypes, ByteColourBecomesFloatColour)
{
    _gxColor4F color = gxColor4FFromColor4B(_gxColor4B{255, 128, 0, 255});
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    // 128 becomes 128 / 255, about 0.502, with no rounding to a half.
    EXPECT_FLOAT_EQ(color.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
    EXPECT_FLOAT_EQ(color.a, 1.0f);
}

}  // namespace
