/*
 * Converts a bone's decomposed transform (position, two skews, two scales) to and from an affine
 * matrix. It re-expresses an absolute node relative to its parent by going through matrices.
 * nodeConcat and nodeSub instead work on the six fields one by one, with no matrix.
 */
#include "extensions/studio/Armature/utils/GXTransformHelp.h"

#include <cmath>

namespace gx::extension {

void GXTransformHelp::transformFromParent(GXBaseData& node, const GXBaseData& parentNode)
{
    GXAffineTransform matrix;
    GXAffineTransform parentMatrix;
    nodeToMatrix(node, matrix);
    nodeToMatrix(parentNode, parentMatrix);
    // The node's matrix is combined with the inverse of the parent's, then decomposed back into
    // the node's fields, so the node's scales come out non-negative.
    matrix = GXAffineTransformConcat(matrix, GXAffineTransformInvert(parentMatrix));
    matrixToNode(matrix, node);
}

void GXTransformHelp::nodeToMatrix(const GXBaseData& node, GXAffineTransform& matrix)
{
    // Equal and opposite skews are a plain rotation.
    if (node.skewX == -node.skewY) {
        // Gives the same matrix as the general branch, since sin(-s) is -sin(s), but with one sine
        // and one cosine.
        const float sine = std::sin(node.skewX);
        const float cosine = std::cos(node.skewX);
        matrix.a = node.scaleX * cosine;
        matrix.b = node.scaleX * -sine;
        matrix.c = node.scaleY * sine;
        matrix.d = node.scaleY * cosine;
    } else {
        matrix.a = node.scaleX * std::cos(node.skewY);
        matrix.b = node.scaleX * std::sin(node.skewY);
        matrix.c = node.scaleY * std::sin(node.skewX);
        matrix.d = node.scaleY * std::cos(node.skewX);
    }
    matrix.tx = node.x;
    matrix.ty = node.y;
}

void GXTransformHelp::matrixToNode(const GXAffineTransform& matrix, GXBaseData& node)
{
    // The images of the unit axes give the skews, their lengths the scales.
    const GXPoint up(matrix.c, matrix.d);
    const GXPoint right(matrix.a, matrix.b);
    // The image of the y axis lies at an angle of pi/2 less skewX, hence the shift. Example: a=2,
    // b=0, c=0, d=3 gives skewX 0, skewY 0, scaleX 2 and scaleY 3.
    node.skewX = -(std::atan2(up.y, up.x) - 1.5707964f);
    node.skewY = std::atan2(right.y, right.x);
    node.scaleX = std::sqrt(matrix.a * matrix.a + matrix.b * matrix.b);
    node.scaleY = std::sqrt(matrix.c * matrix.c + matrix.d * matrix.d);
    node.x = matrix.tx;
    node.y = matrix.ty;
}

void GXTransformHelp::nodeConcat(GXBaseData& target, const GXBaseData& source)
{
    target.x += source.x;
    target.y += source.y;
    target.skewX += source.skewX;
    target.skewY += source.skewY;
    // Scales are summed like the other fields, not multiplied.
    target.scaleX += source.scaleX;
    target.scaleY += source.scaleY;
}

void GXTransformHelp::nodeSub(GXBaseData& target, const GXBaseData& source)
{
    // Undoes nodeConcat with the same source, up to rounding.
    target.x -= source.x;
    target.y -= source.y;
    target.skewX -= source.skewX;
    target.skewY -= source.skewY;
    target.scaleX -= source.scaleX;
    target.scaleY -= source.scaleY;
}

}  // namespace gx::extension
