#pragma once

#include "engine/foundation/GXGeometry.h"

namespace gx {
class GXNode;
class GXSprite;
}  // namespace gx

namespace gx::ui {

class Widget;

// What the image widgets share about their renderers: each is a plain
// sprite or, in nine-slice mode, a nine-slice sprite.

// A new empty renderer of the kind the flag names, autoreleased.
GXNode* createImageRenderer(bool scale9);

// Loads an image into the renderer, re-initialising it in place: texture type
// 0 is an image file, 1 a sprite-frame name, any other type loads nothing. A
// frame the cache lacks is logged and leaves the renderer as it was, as does
// a file that cannot be loaded. owner names the widget in the log line.
void loadImageRenderer(GXNode* renderer, const char* name, int textureType, const char* owner);

// Nine-slice mode stretches to the widget's size, so switching it on makes
// the widget use its size, remembering the choice before in prevIgnoreSize;
// switching it off gives that choice back.
void switchIgnoreSizeForScale9(Widget* widget, bool scale9, bool& prevIgnoreSize);

// Nothing for a plain sprite, which keeps no insets.
void setRendererCapInsets(GXNode* renderer, const GXRect& capInsets);
void setRendererPreferredSize(GXNode* renderer, const GXSize& size);

// Scales the renderer so that a picture of textureSize fills size, each axis
// apart; an empty picture leaves it at scale 1. Returns whether it scaled.
bool stretchRenderer(GXNode* renderer, const GXSize& size, const GXSize& textureSize);

// The fit of a renderer that sets the widget's size: with the size ignored
// it draws at scale 1 and the widget takes its size, else it is stretched
// to the widget's size.
void fitRendererToWidget(GXNode* renderer, bool ignoreSize, GXSize& widgetSize);

// Mirrors a plain sprite by its flip; a nine-slice sprite has no flip of its
// own and is mirrored through the sign of its scale instead.
void flipRendererX(GXNode* renderer, bool flip);
void flipRendererY(GXNode* renderer, bool flip);

// Shows the left part of a plain sprite's texture rectangle, width wide: the
// rectangle keeps its origin, height and rotation.
void cropSpriteWidth(GXSprite* sprite, float width);

}  // namespace gx::ui
