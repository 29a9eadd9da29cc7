#pragma once

namespace gx::ui {

class Layout;

// The placements of a layout's child widgets by their layout parameters.
// Children without the parameter a placement reads stay where they are.

// Top to bottom from the layout's top edge, each across by its gravity.
void placeLinearVertical(Layout* layout);
// Left to right from the layout's left edge, each across by its gravity.
void placeLinearHorizontal(Layout* layout);
// Against the layout's edges or a named sibling, in passes until every child
// is placed or a pass places none (siblings waiting on each other keep their
// positions).
void placeRelative(Layout* layout);

}  // namespace gx::ui
