#pragma once

struct mtMat4;

struct mtVec3 {
    float x;
    float y;
    float z;
};

mtVec3* mtVec3Fill(mtVec3* pOut, float x, float y, float z);
// No zero-length test: a zero vector gives NaN components.
mtVec3* mtVec3Normalize(mtVec3* pOut, const mtVec3* pIn);
mtVec3* mtVec3Cross(mtVec3* pOut, const mtVec3* pV1, const mtVec3* pV2);
// (v, 1) times the matrix, then x, y and z divided by the resulting w.
mtVec3* mtVec3TransformCoord(mtVec3* pOut, const mtVec3* pV, const mtMat4* pM);
