#pragma once

#include "game/screens/KZSelectScroll.h"

// Puts the selection strip on an entry at once, as a swipe that ends there
// leaves it; the caller lets the screen settle.
inline void PlaceStripOn(KZSelectScroll* scroll, int entry)
{
    const int remembered = KZSelectScroll::s_nLastCharacter;
    KZSelectScroll::s_nLastCharacter = entry;
    scroll->PlaceNodes(static_cast<short>(entry), 0, false);
    KZSelectScroll::s_nLastCharacter = remembered;
    scroll->SnapFinished();
}
