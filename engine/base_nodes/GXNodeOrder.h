#pragma once

namespace gx {

class GXArray;

// Sorts an array of nodes into drawing order: by z order, equal z orders by
// order of arrival, ties kept in place. Linear on an array already in order.
void gxSortNodesByZOrder(GXArray* nodes);

}  // namespace gx
