#pragma once

#include "engine/foundation/GXAffineTransform.h"
#include "extensions/studio/Armature/GXDatas.h"

namespace gx::extension {

// Converts between the decomposed form of a transform (position, skews that
// also carry the rotation, scales) and an affine matrix.
class GXTransformHelp {
public:
    // Expresses an absolute node relative to its parent.
    static void transformFromParent(GXBaseData& node, const GXBaseData& parentNode);
    static void nodeToMatrix(const GXBaseData& node, GXAffineTransform& matrix);
    static void matrixToNode(const GXAffineTransform& matrix, GXBaseData& node);
    static void nodeConcat(GXBaseData& target, const GXBaseData& source);
    static void nodeSub(GXBaseData& target, const GXBaseData& source);
};

}  // namespace gx::extension
