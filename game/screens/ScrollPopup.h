#pragma once

#include "engine/actions/GXActionInstant.h"
#include "engine/menu_nodes/GXMenuItem.h"

namespace gx {
class GXLayer;
class GXMenu;
class GXMenuItemSprite;
class GXNode;
class GXProgressTimer;
class GXSprite;
}  // namespace gx

// The paper scroll of the main menu's choice pop-ups (practice, multiplayer):
// a dim sheet, a paper that drops in from above the screen and unrolls
// sideways between two rollers, three buttons with captions that fade in as
// it opens (the middle one at 30 %, the outer two at 65 %) and out as it
// rolls up, and a close button riding on the right-hand roller. The pop-ups
// keep the nodes under their own names; these build and move them.
namespace ScrollPopup {

// The dim sheet at z 0 (opacity 0; the layer takes its size), the paper at
// z 1 just above the top of the screen, unrolled 0 %, and the rollers at z 3.
// False when an image is missing.
bool CreateScroll(gx::GXLayer* layer, gx::GXSprite*& background, gx::GXProgressTimer*& scroll,
                  gx::GXSprite* rollers[2]);
// Three buttons (same image pressed and not, opacity 0) in a menu at z 2
// with touch priority -130, in a row 70 apart at (width / 2, height / 1.8),
// each with its caption centred under it; and the close button at scale 0.77
// in a menu of its own on roller 1. False when an image is missing.
bool CreateButtons(gx::GXLayer* layer, const char* const images[3], const char* const captionImages[3],
                   gx::GXMenuHandler handler, gx::GXSprite* roller, gx::GXMenuItemSprite* items[3], gx::GXMenu*& menu,
                   gx::GXSprite* captions[3], gx::GXMenuItemSprite*& closeItem);

// The opening: the sheet fades to 150 in 0.5 s; the paper drops to the middle
// in 0.3 s (back-out), the scroll sound plays through the layer's sound
// selector, and the paper unrolls in 0.3 s (sine in-out).
void Open(gx::GXLayer* layer, gx::GXSprite* background, gx::GXProgressTimer* scroll, gx::GXCallFuncOSelector playSound);
// Each frame: the rollers on the paper's edges, and the buttons faded in
// (open) or out (closing) as the paper passes their marks.
void Follow(gx::GXProgressTimer* scroll, gx::GXSprite* rollers[2], bool open, gx::GXMenuItemSprite* items[3],
            gx::GXSprite* captions[3]);
// A press: the item pulses by 0.1 three times in 0.3 s.
void Pulse(gx::GXObject* item);
// The closing: the layer's free selector runs 0.5 s later and the sheet
// fades out in 0.5 s.
void Close(gx::GXLayer* layer, gx::GXSprite* background, gx::GXCallFuncSelector freeMe);
// The paper rolls up (0.3 s, sine in-out) and leaves off the top (0.2 s).
void RollUp(gx::GXLayer* layer, gx::GXProgressTimer* scroll);

}  // namespace ScrollPopup
