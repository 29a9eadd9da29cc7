/*
 * A plain aggregate of four floats, x, y, z and w, with no operations beside it.
 */
#pragma once

struct mtVec4 {
    float x;
    float y;
    float z;
    float w;
};
